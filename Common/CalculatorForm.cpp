#include "Common/CalculatorForm.h"

#include "Common/AdvButton.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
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

void setUpCalculatorWindow(QWidget *window, const QString &name, const QString &caption, double widthTwips,
                           double heightTwips)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setWindowIcon(Platform::suiteIcon());
    window->setFixedSize(Platform::twipsSize(widthTwips, heightTwips));
    window->setFont(designFont(QStringLiteral("Arial"), 8.25));
}

QLabel *designLabel(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                    Qt::Alignment alignment)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

QLineEdit *designBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

AdvButton *designButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                        bool bold)
{
    auto *button = new AdvButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setBorderStyle(3);
    button->setFont(designFont(QStringLiteral("Arial"), 8.25, bold));
    button->setAutoDefault(false);
    return button;
}
