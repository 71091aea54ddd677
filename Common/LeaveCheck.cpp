#include "Common/LeaveCheck.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

namespace {
// The window whose check is running; its other boxes' focus changes are the check's own.
QPointer<QWidget> checkingWindow;
} // namespace

LeaveCheck *LeaveCheck::install(QLineEdit *box, Check check)
{
    return new LeaveCheck(box, std::move(check));
}

LeaveCheck::LeaveCheck(QLineEdit *box, Check check) : QObject(box), m_check(std::move(check))
{
    box->installEventFilter(this);
}

bool LeaveCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    if (checkingWindow && checkingWindow == window)
        return false;
    checkingWindow = window;
    // The box loses the focus first; the check then runs as its leave handler.
    static_cast<QLineEdit *>(watched)->event(event);
    m_check();
    checkingWindow = nullptr;
    return true;
}

QFont designFont(const QString &family, double points, bool bold)
{
    QFont font(QFontDatabase::hasFamily(family) ? family : QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect centred = window->frameGeometry();
        centred.moveCenter(screen->availableGeometry().center());
        window->move(centred.topLeft());
    }
}
