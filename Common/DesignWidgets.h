#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class AdvButton;
class QLabel;
class QLineEdit;
class QWidget;

// The window kit's design controls: fonts and controls made from a window's design (name,
// caption, place), shared by every program's windows.

// The design's font where the system has it, else Arial (or what stands in for it).
QFont designFont(const QString &family, double points, bool bold = false);
// Arial at the given size, the font most designs use.
QFont arialFont(double points = 8.25, bool bold = false);

// A label with its design name (none when empty) and place; the alignment of its text.
QLabel *designLabel(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A text box with right-aligned text.
QLineEdit *designBox(QWidget *parent, const char *name, const QRect &geometry);
// A button of border style 3 in Arial 8.25; Enter in a box does not press it.
AdvButton *designButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                        bool bold = false);
