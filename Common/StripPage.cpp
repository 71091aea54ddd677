/*
 * Keeps a page's surface aligned with its tab strip: after every resize and show, the surface is
 * moved back by the page's offset from the strip's corner, whatever the tab row's height.
 */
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

Tabrill *StripPage::strip() const
{
    // The strip given at construction wins; otherwise the nearest Tabrill among the ancestors.
    if (m_strip)
        return m_strip;
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *strip = qobject_cast<Tabrill *>(up))
            return strip;
    return nullptr;
}

void StripPage::placeSurface()
{
    Tabrill *on = strip();
    if (m_surface && on && on->isAncestorOf(this))
        m_surface->move(-mapTo(on, QPoint(0, 0)));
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
