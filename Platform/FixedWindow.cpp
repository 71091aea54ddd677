#include "Platform/FixedWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Platform {

namespace {

// Centres its window once more, with the frame, when the frame first shows, then goes.
class FrameCentring : public QObject {
public:
    explicit FrameCentring(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && m_window->isVisible() &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            // The frame is known once the window system has put it round the window.
            const QRect frame = m_window->frameGeometry(), inner = m_window->geometry();
            const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                                   frame.right() - inner.right(), frame.bottom() - inner.bottom());
            const QScreen *screen = QGuiApplication::primaryScreen();
            if (!margins.isNull() && screen) {
                const QPoint wanted =
                    frameCentredPosition(screen->availableGeometry(), inner.size(), margins);
                m_window->removeEventFilter(this);
                deleteLater();
                if (wanted != frame.topLeft())
                    m_window->move(wanted);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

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

QPoint frameCentredPosition(const QRect &available, const QSize &client, const QMargins &frame)
{
    QRect whole(QPoint(), client.grownBy(frame));
    whole.moveCenter(available.center());
    return whole.topLeft();
}

void centreFrameOnScreen(QWidget *window)
{
    centreOnScreen(window);
    new FrameCentring(window);
}

} // namespace Platform
