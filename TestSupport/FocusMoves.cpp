/*
 * Test helpers that reproduce leaving a line edit with real QTest input, then check where the user
 * ends up. typeAndLeave finds a box by name, replaces its text by keys and calls leaveBox, which
 * performs the move and drains the events it posts. whyNotBackInBox, caretBlinks and
 * checkBackInBox then test focus, visibility, the caret and where a typed key lands.
 * leaveRejectedEntry runs the whole sequence and counts the messages that ScriptedMessageBoxes
 * gained. Each check returns a reason string, empty when all holds.
 */
#include "TestSupport/FocusMoves.h"

#include "TestSupport/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace TestSupport {

void leaveBox(QLineEdit *box, FocusMove move, QWidget *target, QTabWidget *tabs, int tab)
{
    switch (move) {
    // ClickBox and ClickTab use `target` and `tabs` without a check, so the caller must pass them
    // for those moves.
    case FocusMove::ClickBox: QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); break;
    case FocusMove::ClickTab:
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
        break;
    case FocusMove::Tab: QTest::keyClick(box, Qt::Key_Tab); break;
    case FocusMove::BackTab: QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier); break;
    }
    // What the move and the check left for later (a page change, a focus return).
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

QLineEdit *typeAndLeave(QWidget *window, const LeaveBy &how, const QString &typed)
{
    auto *box = window->findChild<QLineEdit *>(how.box);
    if (!box)
        qFatal("no box %s", qPrintable(how.box));
    QTest::mouseClick(box, Qt::LeftButton);
    // Selecting everything makes the typed keys replace the text instead of going in at the click
    // point.
    box->selectAll();
    QTest::keyClicks(box, typed);
    // Takes the first tab widget found in the window.
    leaveBox(box, how.move, window->findChild<QLineEdit *>(how.target), window->findChild<QTabWidget *>(),
             how.tab);
    return box;
}

bool showsItsStart(QLineEdit *box)
{
    // Grabbing forces a paint, so the cursor rectangle below reflects the current scroll.
    box->grab(); // the box works out how far its text is scrolled when it paints
    const int caretX = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    const int beforeCaret = box->fontMetrics().horizontalAdvance(box->text().left(box->cursorPosition()));
    // Caret x minus the width of the text before the caret is where the first character starts. A
    // caret at 30 px after 25 px of text gives 5, which is shown; after 60 px of text it gives
    // -30, which is scrolled off.
    return caretX - beforeCaret >= 0;
}

bool caretBlinks(QLineEdit *box)
{
    // One pixel wider on each side, clipped to the box; empty means the caret lies outside the
    // box.
    const QRect cursor =
        box->inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(-1, 0, 1, 0) & box->rect();
    if (cursor.isEmpty())
        return false;
    const int period = qMax(QGuiApplication::styleHints()->cursorFlashTime(), 100);
    QImage first;
    QElapsedTimer clock;
    clock.start();
    // Samples for 1.5 periods every sixth of a period (period 1000 ms: about nine grabs). Any grab
    // that differs from the first counts as blinking.
    while (clock.elapsed() < period + period / 2) {
        const QImage frame = box->grab(cursor).toImage();
        if (first.isNull())
            first = frame;
        else if (frame != first)
            return true;
        QTest::qWait(period / 6);
    }
    return false;
}

QString whyNotBackInBox(QLineEdit *box)
{
    if (QApplication::focusWidget() != box) {
        const QWidget *focus = QApplication::focusWidget();
        return QStringLiteral("the focus is in %1, not %2")
            .arg(focus ? focus->objectName() : QStringLiteral("nothing"), box->objectName());
    }
    if (!box->isVisible())
        return QStringLiteral("%1 has the focus but is hidden").arg(box->objectName());
    // Every stacked widget on the way up to the window, such as a tab widget's page stack, must
    // show the page that holds the box.
    for (const QWidget *page = box; page && !page->isWindow(); page = page->parentWidget()) {
        const auto *stack = qobject_cast<const QStackedWidget *>(page->parentWidget());
        if (stack && stack->currentWidget() != page)
            return QStringLiteral("the page of %1 is not shown").arg(box->objectName());
    }
    return {};
}

QString checkBackInBox(QLineEdit *box, const QString &typed, bool textSelected)
{
    if (const QString why = whyNotBackInBox(box); !why.isEmpty())
        return why;
    if (!caretBlinks(box))
        return QStringLiteral("%1 shows no text cursor").arg(box->objectName());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
    // A full selection is replaced by the 9. Otherwise the 9 is expected after the typed text,
    // with the caret at its end.
    const QString expected = textSelected ? QStringLiteral("9") : typed + u'9';
    if (box->text() != expected)
        return QStringLiteral("%1 reads \"%2\" after typing 9, not \"%3\"")
            .arg(box->objectName(), box->text(), expected);
    return {};
}

QString leaveRejectedEntry(QWidget *window, const LeaveBy &how, const ScriptedMessageBoxes &boxes,
                           bool textSelected)
{
    const QString typed = QStringLiteral("abc");
    // Messages shown before this case are left out of the count.
    const qsizetype before = boxes.shown().size();
    QLineEdit *box = typeAndLeave(window, how, typed);
    const auto messages = [&] { return QStringLiteral("%1 messages").arg(boxes.shown().size() - before); };
    if (boxes.shown().size() != before + 1)
        return messages();
    if (const QString why = checkBackInBox(box, typed, textSelected); !why.isEmpty())
        return why;
    // Typing 9 and checking the caret must not raise a second message.
    if (boxes.shown().size() != before + 1)
        return messages() + QStringLiteral(" after typing");
    return {};
}

} // namespace TestSupport
