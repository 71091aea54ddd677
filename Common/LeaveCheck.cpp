#include "Common/LeaveCheck.h"

#include "Common/Tabrill.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace LeaveCheck {

namespace {

// The window whose check runs, and the one whose rejected box is still being given the
// focus back: focus changes in them are the check's own and start no other check.
QPointer<QWidget> checkingWindow;
QPointer<QWidget> restoringWindow;

class Busy {
public:
    explicit Busy(QWidget *window) : m_previous(checkingWindow) { checkingWindow = window; }
    ~Busy() { checkingWindow = m_previous; }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QPointer<QWidget> m_previous;
};

class Filter : public QObject {
public:
    Filter(QLineEdit *box, Check check) : QObject(box), m_check(std::move(check))
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        // No longer a line edit: the box is being destroyed.
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (!box)
            return false;
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::ActiveWindowFocusReason: // another window, a message box
        case Qt::PopupFocusReason:        // a menu or another popup
        case Qt::MenuBarFocusReason: return false;
        default: break;
        }
        QWidget *window = box->window();
        if (checkingWindow == window || restoringWindow == window || !window->isVisible() ||
            !box->isEnabled())
            return false;
        // The box's own focus-out handling first, so nothing after the check switches its
        // caret off again.
        box->event(event);
        const Busy busy(window);
        if (const std::optional<Rejection> rejection = m_check())
            reject(box, *rejection);
        return true;
    }

private:
    Check m_check;
};

// The tab strip or stack that shows `page` as one of its pages, if any.
QStackedWidget *stackOf(const QWidget *page)
{
    return qobject_cast<QStackedWidget *>(page->parentWidget());
}

QTabWidget *tabsOf(const QStackedWidget *stack)
{
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

// Gives the focus back to a rejected box: its pages in front, the focus in it.
void giveFocusBack(QLineEdit *box, bool selectText)
{
    showPagesOf(box);
    if (selectText && !box->hasSelectedText())
        box->setSelection(0, int(box->text().size()));
    if (box->window()->focusWidget() != box || !box->hasFocus())
        box->setFocus(Qt::OtherFocusReason);
}

} // namespace

void install(QLineEdit *box, Check check)
{
    new Filter(box, std::move(check));
}

void uninstallAll(QWidget *window)
{
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        for (QObject *child : box->children()) {
            if (auto *filter = dynamic_cast<Filter *>(child)) {
                box->removeEventFilter(filter);
                delete filter;
            }
        }
    }
}

void reject(QLineEdit *box, const Rejection &rejection)
{
    QWidget *window = box->window();
    const QPointer<QLineEdit> alive(box);
    const QPointer<QWidget> windowAlive(window);
    const Busy busy(window);
    Platform::showMessage(window, rejection.text, Platform::MsgButtons::Ok, rejection.icon, rejection.title);
    if (!alive)
        return;
    if (rejection.selectText)
        box->setSelection(0, int(box->text().size()));
    if (!rejection.returnFocus)
        return;
    giveFocusBack(box, rejection.selectText);
    // The focus may be leaving as part of a page change or another move that is not over
    // yet (the page of the box about to be hidden): once it is, put the box back in front.
    restoringWindow = window;
    QTimer::singleShot(0, window, [alive, windowAlive, selectText = rejection.selectText] {
        const Busy busy(windowAlive);
        if (alive && alive->isEnabled())
            giveFocusBack(alive, selectText);
        if (restoringWindow == windowAlive)
            restoringWindow = nullptr;
    });
}

bool isReachable(const QWidget *widget)
{
    if (!widget->isEnabled())
        return false;
    for (const QWidget *page = widget; page && !page->isWindow(); page = page->parentWidget()) {
        const QStackedWidget *stack = stackOf(page);
        if (const QTabWidget *tabs = tabsOf(stack); tabs && !tabs->isTabEnabled(tabs->indexOf(page)))
            return false;
    }
    return true;
}

void showPagesOf(QWidget *widget)
{
    for (QWidget *page = widget; page && !page->isWindow(); page = page->parentWidget()) {
        QStackedWidget *stack = stackOf(page);
        if (!stack || stack->currentWidget() == page)
            continue;
        QTabWidget *tabs = tabsOf(stack);
        if (auto *strip = qobject_cast<Tabrill *>(tabs))
            strip->setActiveTab(strip->indexOf(page)); // the strip's tab change runs as on a click
        else if (tabs)
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
}

} // namespace LeaveCheck
