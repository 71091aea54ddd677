#pragma once

#include <QSize>
#include <Qt>

class QWidget;

namespace Platform {

// The frame of a fixed window: a title with the close box, no minimise or maximise box,
// no resizing border.
constexpr Qt::WindowFlags FixedWindowFlags = Qt::Window | Qt::MSWindowsFixedSizeDialogHint |
                                             Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// Puts a window in the middle of the primary screen's available area (before it shows: its
// frame is not counted).
void centreOnScreen(QWidget *window);

// Gives the window its fixed client size and centres it on the primary screen's available area.
void fixAndCentre(QWidget *window, const QSize &clientSize);

} // namespace Platform
