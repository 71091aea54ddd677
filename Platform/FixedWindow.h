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

// The screen area that windows may use (the window's screen, less its panels); tests fake it
// with setAvailableAreaForTests (an empty rect puts the screen's back).
QRect availableArea(const QWidget *window);
void setAvailableAreaForTests(const QRect &area);

// The frame round a window: as the window system drew it once it has framed the window, else
// what a title bar and thin borders are expected to take (the frame of another framed window
// of the program, or a common title bar), since the frame comes only as the window shows.
QMargins frameMargins(const QWidget *window);

// Puts a window, frame and all, in the middle of the screen's available area; once the window
// system has framed the shown window, it is centred again on its real frame.
void centreOnScreen(QWidget *window);

// Gives the window its fixed client size and centres it on the screen's available area.
void fixAndCentre(QWidget *window, const QSize &clientSize);

// Where a window goes (its frame's top-left, as move() takes it) so that its client area of
// `client` with the frame margins `frame` round it stands in the middle of `available`; a
// window wider or higher than the area keeps that corner inside it, so that its title bar
// stays on screen.
QPoint frameCentredPosition(const QRect &available, const QSize &client, const QMargins &frame);

// The same as centreOnScreen (the name Uninstall's window knows it by).
void centreFrameOnScreen(QWidget *window);

} // namespace Platform
