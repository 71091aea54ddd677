#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QEvent;
class QLabel;
class QWidget;

// Labels of the shell's pages and link rows, as the designs set them up.

// Arial 8.25 bold, underlined for links.
QFont arialBold(bool underline = false);
void setTextColour(QWidget *widget, const QColor &colour);
// A plain-text label (texts from files are never markup) with its design name.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry);
// A label used as a link: bold, underlined, the hand cursor, as wide as its text.
void makeLink(QLabel *label, const QColor &colour);
// A "|" between links: bold, and clicks pass through it to whatever lies beneath, so a
// divider that overlaps a link never takes the click meant for it.
QLabel *makeDivider(QWidget *parent, const char *name, const QRect &geometry = QRect());
// Bold Arial at a pixel size, for the pictures the program draws.
QFont pictureFont(int pixelSize);
// A left click on the widget: the button released over it.
bool isClick(QEvent *event, QWidget *widget);
