#pragma once

#include <QMetaType>
#include <QString>

class QLineEdit;
class QTabWidget;
class QWidget;

namespace TestSupport {

// The ways a user moves the focus out of a box, as real input events.
enum class FocusMove { ClickBox, ClickTab, Tab, BackTab };

// One way of leaving a box, for a table of cases: the box by its name, the move, the box
// clicked (ClickBox) or the tab clicked (ClickTab) on the window's tab strip.
struct LeaveBy {
    QString box;
    FocusMove move = FocusMove::Tab;
    QString target;
    int tab = -1;
};

// Clicks into the named box of the active `window`, replaces its text with `typed` by keys
// and leaves it as `how` says; gives the box.
QLineEdit *typeAndLeave(QWidget *window, const LeaveBy &how, const QString &typed);

// Moves the focus out of `box` as the user would: a click on `target` (ClickBox), a click on
// tab `tab` of `tabs` (ClickTab), or Tab / Shift+Tab pressed in the box. The events that the
// move posts are processed before it returns.
void leaveBox(QLineEdit *box, FocusMove move, QWidget *target = nullptr, QTabWidget *tabs = nullptr,
              int tab = -1);

// Whether the box's text cursor shows: grabs of the box over a little more than one blink
// period differ around the cursor, as a blinking caret does.
bool caretBlinks(QLineEdit *box);

// Whether the box, as painted, shows its text from the first character: the place before
// the first character lies inside the box, whatever the text's length and the caret's place.
bool showsItsStart(QLineEdit *box);

// Why the box is not where a rejected entry must leave the user (empty when it is): it has
// the focus, it is visible, and every tab it lies on is the shown one.
QString whyNotBackInBox(QLineEdit *box);

// After a rejected entry: what is wrong with how the user finds the box (empty when all is
// right). The box has the focus and shows (whyNotBackInBox), its caret blinks, and a key
// typed then lands in it: the text becomes `typed` + "9", or "9" where the rejection
// selected the whole text.
QString checkBackInBox(QLineEdit *box, const QString &typed, bool textSelected);

class ScriptedMessageBoxes;

// The whole case of a rejected entry: types "abc" into the box, leaves it as `how` says, and
// tells what is wrong (empty when all is right): exactly one message in `boxes`, and then
// checkBackInBox.
QString leaveRejectedEntry(QWidget *window, const LeaveBy &how, const ScriptedMessageBoxes &boxes,
                           bool textSelected);

} // namespace TestSupport

Q_DECLARE_METATYPE(TestSupport::LeaveBy)
