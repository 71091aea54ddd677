#include "Platform/FixedWindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace Platform {

namespace {

QRect s_testArea;

// What a title bar and thin borders take where no framed window tells better.
constexpr QMargins CommonFrame(4, 30, 4, 4);

QMargins drawnFrame(const QWidget *window)
{
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

bool isFramed(const QWidget *window)
{
    return window->frameGeometry() != window->geometry();
}

void centreOn(QWidget *window, const QMargins &frame)
{
    const QRect available = availableArea(window);
    if (!available.isValid())
        return;
    const QPoint wanted = frameCentredPosition(available, window->size(), frame);
    if (wanted != window->pos())
        window->move(wanted);
}

// Centres its window once more, on its real frame, when the window system has framed it (as
// it shows, or when it moves the window into its new frame), then goes: from then on the
// window stays where the user puts it. A window placed at the top of the area may be framed
// without moving (its title bar above the area): its first paint or activation then tells.
class CentreWhenFramed : public QObject {
public:
    CentreWhenFramed(QWidget *window, const QMargins &assumed)
        : QObject(window), m_window(window), m_assumed(assumed)
    {
        setObjectName(Name);
        window->installEventFilter(this);
    }

    static constexpr QLatin1StringView Name{"centreWhenFramed"};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint ||
             type == QEvent::WindowActivate) &&
            isFramed(m_window)) {
            m_window->removeEventFilter(this);
            deleteLater();
            if (drawnFrame(m_window) != m_assumed)
                centreOn(m_window, drawnFrame(m_window));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    QMargins m_assumed;
};

} // namespace

QRect availableArea(const QWidget *window)
{
    if (s_testArea.isValid())
        return s_testArea;
    const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void setAvailableAreaForTests(const QRect &area)
{
    s_testArea = area;
}

QMargins frameMargins(const QWidget *window)
{
    if (isFramed(window))
        return drawnFrame(window);
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && isFramed(other))
            return drawnFrame(other);
    }
    return CommonFrame;
}

void centreOnScreen(QWidget *window)
{
    const QMargins frame = frameMargins(window);
    centreOn(window, frame);
    if (!isFramed(window) &&
        !window->findChild<QObject *>(CentreWhenFramed::Name, Qt::FindDirectChildrenOnly))
        new CentreWhenFramed(window, frame);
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
    return QPoint(std::max(whole.left(), available.left()), std::max(whole.top(), available.top()));
}

void centreFrameOnScreen(QWidget *window)
{
    centreOnScreen(window);
}

} // namespace Platform
