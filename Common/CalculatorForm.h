#pragma once

#include <QFont>
#include <QRect>

class AdvButton;
class QLabel;
class QLineEdit;
class QWidget;

// Pieces shared by the calculator windows: their frame and design controls (their leave
// checks: Common/LeaveCheck.h).

// The design's font where the system has it, else Arial (or what stands in for it).
QFont designFont(const QString &family, double points, bool bold = false);

// Puts a window in the middle of the primary screen's available area.
void centreOnScreen(QWidget *window);

// A calculator window: fixed single border, no minimise or maximise button.
constexpr Qt::WindowFlags CalculatorWindowFlags = Qt::Window | Qt::MSWindowsFixedSizeDialogHint |
                                                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                  Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
// Name, caption, fixed client size in twips and the window font, Arial 8.25.
void setUpCalculatorWindow(QWidget *window, const QString &name, const QString &caption, double widthTwips,
                           double heightTwips);

// A transparent label with its design name and place.
QLabel *designLabel(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A text box with right-aligned text.
QLineEdit *designBox(QWidget *parent, const char *name, const QRect &geometry);
// A button of border style 3 in Arial 8.25; Enter in a box does not press it.
AdvButton *designButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                        bool bold = false);
