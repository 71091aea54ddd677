#include "Varnholt/calculator/DesignControls.h"

#include "Common/DesignWidgets.h"
#include "Platform/Twips.h"

#include <QGroupBox>
#include <QMouseEvent>

#include <utility>

DesignSurface::DesignSurface(QWidget *parent) : QWidget(parent)
{
    // A surface made before it is placed takes the window's font now, so that its boxes lay
    // their text out once, in the font they show, not first in the application's.
    if (!parent)
        setFont(Design::windowFont());
}

QRect DesignSurface::hold(const QRectF &twips)
{
    const QRect rect = Platform::twipsRect(twips.left(), twips.top(), twips.width(), twips.height());
    resize(size().expandedTo(QSize(rect.right() + 1, rect.bottom() + 1)));
    return rect;
}

void DesignSurface::placeWidget(QWidget *control, const QRectF &twips)
{
    // A control made on the surface is not placed on it a second time.
    if (control->parentWidget() != this)
        control->setParent(this);
    control->setGeometry(hold(twips));
}

TextBox *DesignSurface::addTextBox(const char *name, double left, double top, double width, double height,
                                   Qt::Alignment alignment, const QString &text, const QString &toolTip)
{
    auto *box = place(new TextBox(this), left, top, width, height);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(alignment | Qt::AlignVCenter);
    // A new box is empty already: a result box's empty text is not laid out again.
    if (!text.isEmpty())
        box->setText(text);
    box->setToolTip(toolTip);
    return box;
}

QLabel *DesignSurface::addLabel(const char *name, const QString &caption, double left, double top,
                                double width, double height, Qt::Alignment alignment)
{
    auto *label = place(new QLabel(caption, this), left, top, width, height);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

DesignPage::DesignPage()
{
    // Made before it is placed: the window's font now (see DesignSurface).
    setFont(Design::windowFont());
    m_canvas = new DesignSurface(this);
    setSurface(m_canvas);
}

void DesignPage::addCaption(const QString &caption, double left, double top, double width, double height,
                            Qt::Alignment alignment, bool bold)
{
    deferCaption(m_canvas, caption, m_canvas->hold(QRectF(left, top, width, height)), alignment, bold);
}

void DesignPage::addCaption(QWidget *frame, const QString &caption, double left, double top, double width,
                            double height, Qt::Alignment alignment)
{
    deferCaption(frame, caption, Platform::twipsRect(left, top, width, height), alignment, false);
}

void DesignPage::deferCaption(QWidget *parent, const QString &caption, const QRect &geometry,
                              Qt::Alignment alignment, bool bold)
{
    qsizetype index = parent->children().size();
    for (const Caption &waiting : std::as_const(m_captions))
        index += waiting.parent == parent;
    m_captions.append({parent, index, caption, geometry, alignment, bold});
}

void DesignPage::makeCaptions(bool show)
{
    const QList<Caption> captions = std::exchange(m_captions, {});
    for (const Caption &caption : captions) {
        auto *label = new QLabel(caption.text, caption.parent);
        label->setGeometry(caption.geometry);
        label->setAlignment(caption.alignment | Qt::AlignVCenter);
        if (caption.bold) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        // Into the place it would have had among its siblings, made in the page's order.
        const QObjectList &siblings = caption.parent->children();
        for (qsizetype at = caption.index; at < siblings.size() - 1; ++at) {
            if (auto *next = qobject_cast<QWidget *>(siblings.at(at))) {
                label->stackUnder(next);
                break;
            }
        }
        if (show)
            label->show();
    }
}

void DesignPage::setVisible(bool visible)
{
    // Made before the page shows on its strip, the captions show with it.
    if (visible && !m_captions.isEmpty() && parentWidget() && parentWidget()->isVisible())
        makeCaptions(false);
    StripPage::setVisible(visible);
}

void DesignPage::showEvent(QShowEvent *event)
{
    // Shown with its window, the page's children show already.
    if (!m_captions.isEmpty())
        makeCaptions(true);
    StripPage::showEvent(event);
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
