#include "Platform/FixedWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Platform {

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect centred = window->rect();
        centred.moveCenter(screen->availableGeometry().center());
        window->move(centred.topLeft());
    }
}

void fixAndCentre(QWidget *window, const QSize &clientSize)
{
    window->setFixedSize(clientSize);
    centreOnScreen(window);
}

} // namespace Platform
