/*
 * Gives the shell's labels a common setup. makeLabel wraps designLabel and forces plain text.
 * makeLink and makeDivider restyle a label made that way, and isClick lets event filters treat a
 * left-button release inside a widget as a click.
 */
#include "Varnholt/shell/ShellLabels.h"

#include "Common/DesignWidgets.h"

#include <QLabel>
#include <QMouseEvent>

QFont arialBold(bool underline)
{
    QFont font = arialFont(8.25, true);
    font.setUnderline(underline);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    QLabel *label = designLabel(parent, QString::fromLatin1(name), text, geometry);
    // Set after designLabel has built the label, so any text from a list file shows literally,
    // whatever format designLabel left.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void makeLink(QLabel *label, const QColor &colour)
{
    label->setFont(arialBold(true));
    label->setCursor(Qt::PointingHandCursor);
    setTextColour(label, colour);
    // Sizing comes last, after the bold underlined font is set, so the width fits the text as
    // drawn; LinkBar places each next link and divider from this width.
    label->adjustSize();
}

QLabel *makeDivider(QWidget *parent, const char *name, const QRect &geometry)
{
    QLabel *label = makeLabel(parent, name, QStringLiteral("|"), geometry);
    label->setFont(arialBold());
    // A divider given a rectangle keeps it; only one without a rectangle shrinks to its "|".
    if (geometry.isEmpty())
        label->adjustSize();
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFont pictureFont(int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

bool isClick(QEvent *event, QWidget *widget)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // A press dragged off the widget and released outside is no click. rect() and position() are
    // both in the watched widget's own coordinates.
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}
