#include "Common/StripPage.h"

#include "Common/Tabrill.h"

StripPage::StripPage(Tabrill *strip) : m_strip(strip)
{
}

void StripPage::setSurface(QWidget *surface)
{
    surface->setParent(this);
    m_surface = surface;
}

void StripPage::placeSurface()
{
    if (m_surface && m_strip && m_strip->isAncestorOf(this))
        m_surface->move(-mapTo(m_strip, QPoint(0, 0)));
}

void StripPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSurface();
}

void StripPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeSurface();
}
