/*
 * Adapts QPushButton with caption, border-style and twips-geometry accessors. The constructor
 * relays clicked to Click, and the border style is kept only as the button's flat flag.
 */
#include "Common/AdvButton.h"

#include "Platform/Twips.h"

AdvButton::AdvButton(QWidget *parent) : AdvButton(QString(), parent)
{
}

AdvButton::AdvButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    connect(this, &QPushButton::clicked, this, &AdvButton::Click);
}

QString AdvButton::Caption() const
{
    return text();
}

void AdvButton::setCaption(const QString &caption)
{
    setText(caption);
}

int AdvButton::BorderStyle() const
{
    // Any flat button reads 0 and any raised one reads 1, whatever number was set.
    return isFlat() ? 0 : 1;
}

void AdvButton::setBorderStyle(int style)
{
    setFlat(style == 0);
}

void AdvButton::setTwipsGeometry(double left, double top, double width, double height)
{
    setGeometry(Platform::twipsRect(left, top, width, height));
}
