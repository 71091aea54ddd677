#include "Varnholt/calculator/DesignControls.h"

#include "Common/DesignWidgets.h"
#include "Common/Tabrill.h"
#include "Platform/Twips.h"

#include <QGroupBox>
#include <QMouseEvent>

DesignPage::DesignPage(QWidget *parent) : QWidget(parent)
{
    // A page made before it is placed takes the window's font now, so that its boxes lay
    // their text out once, in the font they show, not first in the application's.
    if (!parent)
        setFont(Design::windowFont());
}

void DesignPage::placeWidget(QWidget *control, const QRectF &twips)
{
    control->setParent(this);
    m_placed.append({control, twips});
    control->setGeometry(
        Platform::twipsRect(twips.left(), twips.top(), twips.width(), twips.height()).translated(-m_offset));
}

TextBox *DesignPage::addTextBox(const char *name, double left, double top, double width, double height,
                                Qt::Alignment alignment, const QString &text, const QString &toolTip)
{
    auto *box = place(new TextBox(this), left, top, width, height);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(alignment | Qt::AlignVCenter);
    box->setText(text);
    box->setToolTip(toolTip);
    return box;
}

QLabel *DesignPage::addLabel(const char *name, const QString &caption, double left, double top, double width,
                             double height, Qt::Alignment alignment)
{
    auto *label = place(new QLabel(caption, this), left, top, width, height);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

void DesignPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyOffset();
}

void DesignPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyOffset();
}

void DesignPage::applyOffset()
{
    // On a tab page, the design's origin is the tab strip's corner; elsewhere the page's own.
    const QWidget *origin = this;
    for (const QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const Tabrill *>(up)) {
            origin = up;
            break;
        }
    }
    const QPoint offset = origin == this ? QPoint() : mapTo(origin, QPoint());
    if (offset == m_offset)
        return;
    m_offset = offset;
    for (const Placed &placed : std::as_const(m_placed))
        placed.control->setGeometry(Platform::twipsRect(placed.twips.left(), placed.twips.top(),
                                                        placed.twips.width(), placed.twips.height())
                                        .translated(-m_offset));
}

namespace Design {

QFont windowFont()
{
    return arialFont(8.25);
}

void setBackColour(QWidget *control, Platform::RgbValue colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Platform::toQColor(colour));
    palette.setColor(QPalette::Button, Platform::toQColor(colour));
    control->setPalette(palette);
    // A control inside a frame shows the frame through it (the style shades a frame's inside
    // a little); the colour stays the control's own.
    control->setAutoFillBackground(!qobject_cast<const QGroupBox *>(control->parentWidget()));
}

Platform::RgbValue backColour(const QWidget *control)
{
    return Platform::fromQColor(control->palette().color(QPalette::Window));
}

void lock(QLineEdit *box)
{
    box->setReadOnly(true);
}

} // namespace Design
