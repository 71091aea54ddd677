#pragma once

#include "Platform/MessageBoxes.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// The input checks of the suite's windows: what happens when the user leaves a text box
// whose entry is wrong, shared by every window so that all behave alike.
//
// A check runs when its box loses the focus to another control of the same window: a click
// on another box or on a tab, Tab, Shift+Tab, a shortcut, a page change that hides the box.
// It does not run when the focus goes to another window (another program, a message box), a
// menu or the menu bar, nor for a box that is disabled at that moment or whose window is
// going away. One check at a time per window: the focus moves a check makes itself start no
// other check.
//
// A rejected entry shows its message once; then the box's text is selected where the
// window asks for it, each page the box lies on is brought to the front and the box gets the
// focus back, after its own focus-out handling, so its caret blinks as in any focused box.
namespace LeaveCheck {

// How a rejected entry is reported.
struct Rejection {
    QString text;
    QString title; // empty: the program's own title
    Platform::MsgIcon icon = Platform::MsgIcon::Information;
    bool selectText = false; // the box's whole text is selected after the message
    bool returnFocus = true; // the box's page comes to the front and the box gets the focus
};

// A box's check: nullopt when the entry passes (it may rewrite the box), else the rejection.
using Check = std::function<std::optional<Rejection>()>;

// A check's result: nullopt when the entry passes, else the rejection.
inline std::optional<Rejection> unless(bool passes, const Rejection &rejection)
{
    return passes ? std::nullopt : std::optional<Rejection>(rejection);
}

// Installs a leave check on `box`; the box owns it.
void install(QLineEdit *box, Check check);

// Removes the checks of every box in `window`: for its destructor, as its boxes lose the
// focus while the window goes.
void uninstallAll(QWidget *window);

// Reports a rejected entry of `box` as its check would: message, selection, page and focus.
// Also for checks that run elsewhere (on a change of the text, before a calculation).
void reject(QLineEdit *box, const Rejection &rejection);

// Whether the user can reach the widget now: it is enabled and every tab it lies on is.
bool isReachable(const QWidget *widget);

// Brings to the front every page (of a tab strip or a stack) that holds the widget.
void showPagesOf(QWidget *widget);

} // namespace LeaveCheck
