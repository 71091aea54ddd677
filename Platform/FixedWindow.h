#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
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

// Where a window goes (its frame's top-left, as move() takes it) so that its client area of
// `client` with the frame margins `frame` round it stands in the middle of `available`.
QPoint frameCentredPosition(const QRect &available, const QSize &client, const QMargins &frame);

// Centres the window as centreOnScreen does, and once more when the window system has put
// its frame round it after it shows, so that an uneven frame (a title bar above, a thin
// border below) leaves the whole window in the middle.
void centreFrameOnScreen(QWidget *window);

} // namespace Platform
