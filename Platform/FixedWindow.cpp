#include "Platform/FixedWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Platform {

void fixAndCentre(QWidget *window, const QSize &clientSize)
{
    window->setFixedSize(clientSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect centred = window->rect();
        centred.moveCenter(screen->availableGeometry().center());
        window->move(centred.topLeft());
    }
}

} // namespace Platform
