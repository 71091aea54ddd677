#include "Varnholt/calculator/DesignControls.h"

#include "Common/DesignWidgets.h"
#include "Platform/Twips.h"

#include <QGroupBox>
#include <QMouseEvent>

DesignSurface::DesignSurface(QWidget *parent) : QWidget(parent)
{
    // A surface made before it is placed takes the window's font now, so that its boxes lay
    // their text out once, in the font they show, not first in the application's.
    if (!parent)
        setFont(Design::windowFont());
}

void DesignSurface::placeWidget(QWidget *control, const QRectF &twips)
{
    control->setParent(this);
    const QRect rect = Platform::twipsRect(twips.left(), twips.top(), twips.width(), twips.height());
    control->setGeometry(rect);
    resize(size().expandedTo(QSize(rect.right() + 1, rect.bottom() + 1)));
}

TextBox *DesignSurface::addTextBox(const char *name, double left, double top, double width, double height,
                                   Qt::Alignment alignment, const QString &text, const QString &toolTip)
{
    auto *box = place(new TextBox(this), left, top, width, height);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(alignment | Qt::AlignVCenter);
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
