/*
 * Tests the LVG grid control: its six colour setters, its hidden-column list, its poll tick, its
 * scroll and list events, and its sizes in twips. The colour setters run from table data through a
 * Call value. apply runs a call and entry reads back the table slot that call writes, so one data
 * table covers all six setters. Most tests run the poll by hand with pollOnce, then read
 * repaintCount, repaintPending and signal spies to see what that tick did. ScriptedMessageBoxes
 * collects the error boxes the control raises, so a test can check that exactly one box appeared,
 * or none.
 */
#include "GridControl/LVG.h"
#include "GridControl/tests/LvgFixture.h"

#include "Platform/Colours.h"
#include "Platform/Twips.h"
#include "TestSupport/TestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <limits>

namespace {

// One enumerator for each colour setter on LVG; apply maps each to its setter and entry maps each
// to the table that setter writes.
enum class Setter { BackColumn, BackRow, Cell, LineColumn, LineRow, BoxCell };

// One setter call as data: the setter, the row and column it names, the colour passed, and a side
// flag that only the two line setters read.
struct Call {
    Setter setter = Setter::BackRow;
    int row = 0;
    int column = 0;
    int colour = 0;
    // For LineColumn, true asks for the right edge and false for the left; for LineRow, true is
    // the bottom and false the top.
    bool side = true;
};

// Runs the call's setter and returns what it returned, so setters can compare that value with the
// expected one; a row or column the setter does not take is ignored.
std::int32_t apply(LVG &grid, const Call &call)
{
    switch (call.setter) {
    case Setter::BackColumn: return grid.SetBackColumnColor(call.column, call.colour);
    case Setter::BackRow: return grid.SetBackRowColor(call.row, call.colour);
    case Setter::Cell: return grid.SetCellColor(call.row, call.column, call.colour);
    case Setter::LineColumn: return grid.SetGridLineColumnColor(call.column, call.colour, call.side);
    case Setter::LineRow: return grid.SetGridLineRowColor(call.row, call.colour, call.side);
    case Setter::BoxCell: return grid.SetGridLineBoxCellColor(call.row, call.column, call.colour);
    }
    // Reached only for a Setter value outside the six enumerators.
    return 0;
}

// Reads the slot the call's setter writes, so a test sees what was stored as well as what was
// returned; at() takes the same numbers the setter was given.
std::int32_t entry(const LVG &grid, const Call &call)
{
    const LvgColourTables &t = grid.colourTables();
    switch (call.setter) {
    case Setter::BackColumn: return t.backColumnColors.at(call.column);
    case Setter::BackRow: return t.backRowColors.at(call.row);
    case Setter::Cell: return t.cellColors.at(call.row, call.column);
    case Setter::LineColumn: return t.gridLineColumnColors.at(call.column);
    case Setter::LineRow: return t.gridLineRowColors.at(call.row);
    case Setter::BoxCell: return t.gridLineBoxCellColors.at(call.row, call.column);
    }
    return 0;
}

// Every upper bound equals the list's row or column count, so valid numbers run from 0 to the
// count inclusive; 3 rows give rows 0 to 3.
void verifyTablesSized(const LVG &grid, int rows, int columns)
{
    const LvgColourTables &t = grid.colourTables();
    QCOMPARE(t.cellColors.rowUpperBound(), rows);
    QCOMPARE(t.cellColors.columnUpperBound(), columns);
    QCOMPARE(t.gridLineBoxCellColors.rowUpperBound(), rows);
    QCOMPARE(t.gridLineBoxCellColors.columnUpperBound(), columns);
    QCOMPARE(t.backRowColors.upperBound(), rows);
    QCOMPARE(t.gridLineRowColors.upperBound(), rows);
    QCOMPARE(t.backColumnColors.upperBound(), columns);
    QCOMPARE(t.gridLineColumnColors.upperBound(), columns);
}

// The control's own error box: the text alone, OK only, no icon, no title of its own.
void verifyErrorBox(const TestSupport::ScriptedMessageBoxes &boxes, const QString &message)
{
    // Exactly one box: a failing call reports once.
    QCOMPARE(boxes.shown().size(), 1);
    const Platform::MessageRequest &shown = boxes.shown().first();
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.buttons, Platform::MsgButtons::Ok);
    QCOMPARE(shown.icon, Platform::MsgIcon::None);
    QVERIFY(shown.title.isEmpty());
}

// Two different colours, so a colour that replaced another can be told from the one before.
constexpr int Blue = Platform::rgb(10, 20, 200);
constexpr int Green = Platform::rgb(30, 200, 40);
// The one int32 that cannot be negated; left and top lines are stored negated, so this colour has
// no left or top form.
constexpr int MostNegative = std::numeric_limits<std::int32_t>::min();
// Error texts as the control shows them; verifyErrorBox compares them exactly.
const QString OutOfRange = QStringLiteral("Subscript out of range 9");
const QString Overflow = QStringLiteral("Overflow 6");

// Builders for one Call each; an index the setter does not take is 0, and side stays true.
Call row(int r, int colour)
{
    return {Setter::BackRow, r, 0, colour, true};
}
Call column(int c, int colour)
{
    return {Setter::BackColumn, 0, c, colour, true};
}
Call cell(int r, int c, int colour)
{
    return {Setter::Cell, r, c, colour, true};
}
Call box(int r, int c, int colour)
{
    return {Setter::BoxCell, r, c, colour, true};
}
// right true puts the line on the column's right edge; false puts it on the left.
Call columnLine(int c, int colour, bool right)
{
    return {Setter::LineColumn, 0, c, colour, right};
}
Call rowLine(int r, int colour, bool bottom)
{
    return {Setter::LineRow, r, 0, colour, bottom};
}

} // namespace

Q_DECLARE_METATYPE(Call)

class TestLvg : public QObject {
    Q_OBJECT

private slots:
    // Twip sizes depend on the logical resolution, so the suite fixes it at 96 dpi, where one
    // pixel is 15 twips, and sets it to 0 when the suite ends.
    void initTestCase() { Platform::setLogicalDpiForTests(96.0); }
    void cleanupTestCase() { Platform::setLogicalDpiForTests(0.0); }
    // A test that sets its own resolution leaves the suite's behind.
    void cleanup() { Platform::setLogicalDpiForTests(96.0); }

    void startsIdle();
    void setters_data();
    void setters();
    void tablesKeepTheOverlapWhenTheListChanges_data();
    void tablesKeepTheOverlapWhenTheListChanges();
    void clearAllColorsKeepsThePictureUntilTheNextRepaint();
    void hiddenColumnList_data();
    void hiddenColumnList();
    void pollTick_data();
    void pollTick();
    void scrollEvents_data();
    void scrollEvents();
    void writingTheScrollPositionDoesNotScroll();
    void repaintOfAnEmptyListRemovesThePicture();
    void repaintBeforeTheTablesFollowTheList_data();
    void repaintBeforeTheTablesFollowTheList();
    void sizeInTwips_data();
    void sizeInTwips();
    void listEventsArePassedOn();
    void pollRestsWhileHidden();
};

// A new grid with one hidden column is at rest. HideColumn alone starts no polling, marks no
// repaint and leaves the width as it was. Both scroll positions are 0, and there is no background
// picture before the first paint.
void TestLvg::startsIdle()
{
    TestSupport::ScriptedMessageBoxes boxes;
    auto grid = makeGrid(3, 3);
    const double width = grid->lv()->ColumnHeaders().Item(2).Width();
    grid->HideColumn(2);
    QVERIFY(!grid->isPolling());
    QVERIFY(!grid->repaintPending());
    QCOMPARE(grid->VerticalScrollBarPosition(), 0);
    QCOMPARE(grid->HorizontalScrollBarPosition(), 0);
    QCOMPARE(grid->lv()->ColumnHeaders().Item(2).Width(), width);
    QVERIFY(!grid->lv()->hasBackgroundPicture());
    QVERIFY(boxes.shown().isEmpty());
}

// A hidden grid does not wake the program: the poll ticks only while the grid is shown, and
// picks up on show what was set while hidden.
void TestLvg::pollRestsWhileHidden()
{
    auto grid = makeGrid(3, 3);
    // Any setter turns polling on, but the timer runs only once the grid is shown.
    grid->SetBackRowColor(1, 255);
    QVERIFY(grid->isPolling());
    QVERIFY(!grid->isPollTimerRunning());
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QVERIFY(grid->isPollTimerRunning());
    // The first tick after show paints the row colour.
    QTRY_VERIFY(grid->repaintCount() > 0);
    grid->hide();
    QVERIFY(!grid->isPollTimerRunning());
    const int repaints = grid->repaintCount();
    // A setter called while the grid is hidden marks a repaint, but no tick carries it out,
    // however long the wait.
    grid->SetBackRowColor(2, 255);
    QTest::qWait(250);
    QCOMPARE(grid->repaintCount(), repaints);
    QVERIFY(grid->repaintPending());
    grid->show();
    QVERIFY(grid->isPollTimerRunning());
    // Showing the grid again restarts the timer; its next tick carries out the pending repaint
    // once and clears the mark.
    QTRY_COMPARE(grid->repaintCount(), repaints + 1);
    QVERIFY(!grid->repaintPending());
}

// Each row gives the list size, the calls run and painted before, the call under test, the value
// it must store, whether it marks a repaint, the error text if any, and the value it returns.
void TestLvg::setters_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<Call>>("before");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("returned");

    const QList<Call> none;
    QTest::newRow("row colour") << 3 << 2 << none << row(2, Blue) << Blue << true << QString() << Blue;
    // A colour of 0 is stored and returned as 1, so black stays apart from 0, the value an
    // uncoloured slot holds.
    QTest::newRow("black row kept as RGB(1,0,0)")
        << 3 << 2 << none << row(1, 0) << 1 << true << QString() << 1;
    // -1 clears the slot: it stores 0, returns 0, and marks a repaint only if the slot held a
    // colour.
    QTest::newRow("-1 clears a coloured row")
        << 3 << 2 << QList<Call>{row(2, Blue)} << row(2, -1) << 0 << true << QString() << 0;
    QTest::newRow("-1 on an uncoloured row: no mark")
        << 3 << 2 << none << row(2, -1) << 0 << false << QString() << 0;
    // Writing the value a slot already holds marks nothing, so an unchanged call costs no repaint.
    QTest::newRow("same row colour again: no mark")
        << 3 << 2 << QList<Call>{row(2, Blue)} << row(2, Blue) << Blue << false << QString() << Blue;
    QTest::newRow("new colour replaces the old")
        << 3 << 2 << QList<Call>{row(2, Blue)} << row(2, Green) << Green << true << QString() << Green;
    QTest::newRow("column colour") << 3 << 2 << none << column(2, Blue) << Blue << true << QString() << Blue;
    QTest::newRow("cell colour") << 3 << 2 << none << cell(3, 2, Blue) << Blue << true << QString() << Blue;
    QTest::newRow("cell box") << 3 << 2 << none << box(1, 1, Green) << Green << true << QString() << Green;
    QTest::newRow("column line on the right")
        << 3 << 2 << none << columnLine(2, Blue, true) << Blue << true << QString() << Blue;
    // A left line is stored as the negated colour (-Blue), while the call still returns Blue.
    // Moving the line from the right side to the left changes the slot, so it marks a repaint.
    QTest::newRow("column line moves to the left edge")
        << 3 << 2 << QList<Call>{columnLine(2, Blue, true)} << columnLine(2, Blue, false) << -Blue << true
        << QString() << Blue;
    QTest::newRow("same left line again: no mark")
        << 3 << 2 << QList<Call>{columnLine(2, Blue, false)} << columnLine(2, Blue, false) << -Blue << false
        << QString() << Blue;
    QTest::newRow("-1 clears a left line") << 3 << 2 << QList<Call>{columnLine(2, Blue, false)}
                                           << columnLine(2, -1, false) << 0 << true << QString() << 0;
    // Clearing ignores the side: -1 asked for the top edge empties a slot that held a bottom line.
    QTest::newRow("-1 asked on the top clears a bottom line")
        << 3 << 2 << QList<Call>{rowLine(2, Blue, true)} << rowLine(2, -1, false) << 0 << true << QString()
        << 0;
    QTest::newRow("same bottom line again: no mark")
        << 3 << 2 << QList<Call>{rowLine(2, Blue, true)} << rowLine(2, Blue, true) << Blue << false
        << QString() << Blue;
    // Black on the top side: 0 maps to 1, then the side negates it, so -1 is stored and 1 is
    // returned.
    QTest::newRow("black top line") << 3 << 2 << none << rowLine(1, 0, false) << -1 << true << QString() << 1;
    // Number 0 is valid for rows and columns alike, because the tables reach from 0 to the count.
    QTest::newRow("row 0 accepted") << 3 << 2 << none << row(0, Blue) << Blue << true << QString() << Blue;
    QTest::newRow("column 0 accepted")
        << 3 << 2 << none << column(0, Blue) << Blue << true << QString() << Blue;
    QTest::newRow("cell (0,0) accepted")
        << 3 << 2 << none << cell(0, 0, Blue) << Blue << true << QString() << Blue;
    // An out-of-range number stores nothing, marks nothing and shows "Subscript out of range 9",
    // yet the call still returns the mapped colour.
    QTest::newRow("row one past the count")
        << 3 << 2 << none << row(4, Blue) << 0 << false << OutOfRange << Blue;
    QTest::newRow("negative row") << 3 << 2 << none << row(-1, Blue) << 0 << false << OutOfRange << Blue;
    QTest::newRow("column one past the count")
        << 3 << 2 << none << columnLine(3, Blue, false) << 0 << false << OutOfRange << Blue;
    QTest::newRow("cell column past the count")
        << 3 << 2 << none << cell(1, 3, Blue) << 0 << false << OutOfRange << Blue;
    QTest::newRow("box row past the count")
        << 3 << 2 << none << box(4, 1, Blue) << 0 << false << OutOfRange << Blue;
    // The colour is mapped before the range check: row 9 with colour 0 fails, yet the call returns
    // 1.
    QTest::newRow("failing call still maps the colour")
        << 3 << 2 << none << row(9, 0) << 0 << false << OutOfRange << 1;
    // The most negative colour cannot be negated for a left or top line. The call shows "Overflow
    // 6", leaves the slot as it was (Blue stays in the next case) and returns the colour
    // unchanged.
    QTest::newRow("most negative colour has no left side")
        << 3 << 2 << none << columnLine(2, MostNegative, false) << 0 << false << Overflow << MostNegative;
    QTest::newRow("most negative colour has no top side")
        << 3 << 2 << QList<Call>{rowLine(2, Blue, true)} << rowLine(2, MostNegative, false) << Blue << false
        << Overflow << MostNegative;
    // A right or bottom line needs no negation, so the same colour is stored as given.
    QTest::newRow("most negative colour on the right side is stored")
        << 3 << 2 << none << columnLine(2, MostNegative, true) << MostNegative << true << QString()
        << MostNegative;
    // The range check comes first: a bad row with the most negative colour on the top side reports
    // out of range, not overflow.
    QTest::newRow("row past the count is reported before the side")
        << 3 << 2 << none << rowLine(4, MostNegative, false) << 0 << false << OutOfRange << MostNegative;
    // With no rows, only row 0 exists; with no columns, only column 0.
    QTest::newRow("empty list accepts row 0")
        << 0 << 2 << none << rowLine(0, Blue, true) << Blue << true << QString() << Blue;
    QTest::newRow("empty list rejects row 1")
        << 0 << 2 << none << row(1, Blue) << 0 << false << OutOfRange << Blue;
    QTest::newRow("no columns accepts column 0")
        << 3 << 0 << none << column(0, Blue) << Blue << true << QString() << Blue;
    QTest::newRow("no columns rejects column 1")
        << 3 << 0 << none << column(1, Blue) << 0 << false << OutOfRange << Blue;
    QTest::newRow("no columns rejects cell (1,1)")
        << 3 << 0 << none << cell(1, 1, Blue) << 0 << false << OutOfRange << Blue;
}

// Runs the earlier calls, then paints them with one tick so the mark starts clear. It then checks
// one call's return value, stored slot, repaint mark and error box. Every call, failing ones
// included, leaves polling on and the tables sized to the list.
void TestLvg::setters()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QList<Call>, before);
    QFETCH(Call, call);
    QFETCH(int, stored);
    QFETCH(bool, marked);
    QFETCH(QString, message);
    QFETCH(int, returned);

    TestSupport::ScriptedMessageBoxes boxes;
    auto grid = makeGrid(rows, columns);
    for (const Call &earlier : before)
        apply(*grid, earlier);
    // With no earlier calls nothing is marked, so no tick is needed.
    if (!before.isEmpty())
        grid->pollOnce(); // paints and clears the mark
    QVERIFY(!grid->repaintPending());
    QVERIFY(boxes.shown().isEmpty());

    QCOMPARE(apply(*grid, call), returned);

    QCOMPARE(entry(*grid, call), stored);
    QCOMPARE(grid->repaintPending(), marked);
    QVERIFY(grid->isPolling());
    verifyTablesSized(*grid, rows, columns);
    if (message.isEmpty()) {
        QVERIFY(boxes.shown().isEmpty());
    } else {
        verifyErrorBox(boxes, message);
    }
}

// The list starts at 4 rows by 3 columns; each row gives the size it is changed to.
void TestLvg::tablesKeepTheOverlapWhenTheListChanges_data()
{
    QTest::addColumn<int>("newRows");
    QTest::addColumn<int>("newColumns");
    QTest::newRow("rows added") << 6 << 3;
    QTest::newRow("rows removed") << 2 << 3;
    QTest::newRow("columns added") << 4 << 5;
    QTest::newRow("columns removed") << 4 << 1;
    QTest::newRow("both grow") << 7 << 6;
    QTest::newRow("both shrink") << 1 << 2;
    QTest::newRow("list emptied") << 0 << 0;
}

// Colours belong to row and column numbers: a re-size keeps what both sizes hold, and what it
// adds starts without colour.
void TestLvg::tablesKeepTheOverlapWhenTheListChanges()
{
    QFETCH(int, newRows);
    QFETCH(int, newColumns);
    const int rows = 4, columns = 3;
    TestSupport::ScriptedMessageBoxes boxes;
    auto grid = makeGrid(rows, columns);
    // Each slot from 0 to the count gets its own value, so an entry that moves or is lost shows
    // up. Cell (2,3) holds 204 and row 2 holds 1002.
    for (int r = 0; r <= rows; ++r) {
        grid->SetBackRowColor(r, 1000 + r);
        for (int c = 0; c <= columns; ++c)
            grid->SetCellColor(r, c, r * 100 + c + 1);
    }
    for (int c = 0; c <= columns; ++c)
        grid->SetBackColumnColor(c, 2000 + c);

    // Rows are taken from the end, so the rows that stay keep their numbers; the taken item is
    // deleted here.
    while (grid->lv()->ListItems().Count() > newRows)
        delete grid->lv()->takeTopLevelItem(grid->lv()->ListItems().Count() - 1);
    while (grid->lv()->ListItems().Count() < newRows)
        grid->lv()->ListItems().Add(QStringLiteral("new"));
    // Columns shrink by cutting the column count and grow by adding headers.
    if (newColumns < columns)
        grid->lv()->setColumnCount(newColumns);
    while (grid->lv()->ColumnHeaders().Count() < newColumns)
        grid->lv()->ColumnHeaders().Add(QStringLiteral("new"));

    grid->SetGridLineRowColor(0, Blue, true); // any setter re-sizes first
    verifyTablesSized(*grid, newRows, newColumns);
    const LvgColourTables &t = grid->colourTables();
    // Entries inside both the old and new sizes survive; new ones read 0. For "both shrink" (1
    // row, 2 columns), cell (1,2) keeps 103 and row 1 keeps 1001. For "rows added", row 5 reads 0.
    for (int r = 0; r <= newRows; ++r) {
        QCOMPARE(t.backRowColors.at(r), r <= rows ? 1000 + r : 0);
        for (int c = 0; c <= newColumns; ++c)
            QCOMPARE(t.cellColors.at(r, c), r <= rows && c <= columns ? r * 100 + c + 1 : 0);
    }
    for (int c = 0; c <= newColumns; ++c)
        QCOMPARE(t.backColumnColors.at(c), c <= columns ? 2000 + c : 0);
    QVERIFY(boxes.shown().isEmpty());
}

// ClearAllColors empties the tables and the saved layout. It keeps the picture on screen, the
// hidden-column list and the scroll position. The picture changes only when a later setter's
// repaint runs.
void TestLvg::clearAllColorsKeepsThePictureUntilTheNextRepaint()
{
    TestSupport::ScriptedMessageBoxes boxes;
    // Enough rows for the list to scroll to position 7.
    auto grid = makeGrid(60, 2);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    grid->SetBackRowColor(2, Blue);
    grid->HideColumn(2);
    grid->lv()->verticalScrollBar()->setValue(7);
    grid->pollOnce();
    QCOMPARE(grid->VerticalScrollBarPosition(), 7);
    const int repaints = grid->repaintCount();
    QCOMPARE(grid->lv()->backgroundPicture().backRowColors.at(2), Blue);

    grid->ClearAllColors();
    // Clearing marks no repaint, so the old colours stay painted.
    QVERIFY(!grid->repaintPending());
    verifyTablesSized(*grid, 60, 2);
    QCOMPARE(grid->colourTables().backRowColors.at(2), 0);
    // The hidden list starts with a 0 entry, followed by column 2.
    QCOMPARE(grid->hiddenColumns(), (std::vector<std::int32_t>{0, 2}));
    QCOMPARE(grid->VerticalScrollBarPosition(), 7);

    QSignalSpy resized(grid.get(), &LVG::ListViewHasBeenResized);
    QSignalSpy vertical(grid.get(), &LVG::VerticalScrollBarListViewPositionChanged);
    // The saved layout was emptied, so a width changed now is simply taken as it is.
    grid->lv()->ColumnHeaders().Item(1).setWidth(2000.0);
    grid->pollOnce(); // captures the layout afresh, without an event or a repaint
    QCOMPARE(resized.count(), 0);
    QVERIFY(vertical.isEmpty());
    QCOMPARE(grid->repaintCount(), repaints);
    QCOMPARE(grid->lv()->backgroundPicture().backRowColors.at(2), Blue);

    // Only a setter brings a repaint, and it paints the cleared tables: row 2 loses Blue while row
    // 1 gets Green.
    grid->SetBackRowColor(1, Green);
    grid->pollOnce();
    QCOMPARE(grid->repaintCount(), repaints + 1);
    QCOMPARE(grid->lv()->backgroundPicture().backRowColors.at(2), 0);
    QCOMPARE(grid->lv()->backgroundPicture().backRowColors.at(1), Green);
    QVERIFY(boxes.shown().isEmpty());
}

// Each operation is a column number, positive to hide the column and negative to show it; in every
// row the expected list starts with 0.
void TestLvg::hiddenColumnList_data()
{
    QTest::addColumn<QList<int>>("operations"); // positive: hide, negative: show
    QTest::addColumn<QList<int>>("hidden");
    QTest::newRow("hide one") << QList<int>{3} << QList<int>{0, 3};
    QTest::newRow("hide twice gives one entry") << QList<int>{3, 3} << QList<int>{0, 3};
    QTest::newRow("kept in the order hidden") << QList<int>{4, 1, 3} << QList<int>{0, 4, 1, 3};
    // Showing column 1 removes it from {0,4,1,3}, which leaves {0,4,3}.
    QTest::newRow("show takes it out, later ones move down")
        << QList<int>{4, 1, 3, -1} << QList<int>{0, 4, 3};
    QTest::newRow("show a column that is not hidden") << QList<int>{2, -5} << QList<int>{0, 2};
    // With only 4 columns, 99 is still kept as given.
    QTest::newRow("numbers are not checked") << QList<int>{99} << QList<int>{0, 99};
}

// HideColumn and ShowColumn only edit the list: neither starts polling, marks a repaint or raises
// an error box.
void TestLvg::hiddenColumnList()
{
    QFETCH(QList<int>, operations);
    QFETCH(QList<int>, hidden);
    TestSupport::ScriptedMessageBoxes boxes;
    auto grid = makeGrid(2, 4);
    for (int op : operations) {
        if (op > 0)
            grid->HideColumn(op);
        else
            grid->ShowColumn(-op);
    }
    QCOMPARE(grid->hiddenColumns(), std::vector<std::int32_t>(hidden.begin(), hidden.end()));
    QVERIFY(!grid->isPolling());
    QVERIFY(!grid->repaintPending());
    QVERIFY(boxes.shown().isEmpty());
}

namespace {
// Changes made between two ticks in pollTick.
enum class Change {
    Nothing,
    Widen,
    MoveAndWiden,
    Move,
    AddColumn,
    AddColumnAndColour,
    AddRows,
    Colour,
    ColourAndWiden,
    HideColumn,
    HideColumnAtZero,
};
}
Q_DECLARE_METATYPE(Change)

void TestLvg::pollTick_data()
{
    // For each change: the ListViewHasBeenResized and ListViewHasColumnsChanged counts after the
    // tick, the repaints on that tick, and the extra repaints on the next tick.
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("resizedEvents");
    QTest::addColumn<int>("movedEvents");
    QTest::addColumn<int>("repaints");
    QTest::addColumn<int>("repaintsNextTick");

    QTest::newRow("nothing") << Change::Nothing << 0 << 0 << 0 << 0;
    QTest::newRow("width change") << Change::Widen << 1 << 0 << 1 << 0;
    // A move and a width change in the same tick report only the move, with one repaint.
    QTest::newRow("move and resize in one tick") << Change::MoveAndWiden << 0 << 1 << 1 << 0;
    QTest::newRow("move") << Change::Move << 0 << 1 << 1 << 0;
    // New columns or rows raise no event and no repaint on their own; the tick only re-sizes the
    // tables.
    QTest::newRow("column added") << Change::AddColumn << 0 << 0 << 0 << 0;
    QTest::newRow("column added and a colour set") << Change::AddColumnAndColour << 0 << 0 << 1 << 0;
    QTest::newRow("rows added") << Change::AddRows << 0 << 0 << 0 << 0;
    QTest::newRow("colour set") << Change::Colour << 0 << 0 << 1 << 0;
    // A colour and a width change in the same tick give one resize event and two repaints: one on
    // this tick and one on the next.
    QTest::newRow("colour set and a width changed") << Change::ColourAndWiden << 1 << 0 << 1 << 1;
    QTest::newRow("column hidden") << Change::HideColumn << 1 << 0 << 1 << 0;
    // Column 1 is already 0 wide, so hiding it changes nothing a tick can see.
    QTest::newRow("column hidden at width 0") << Change::HideColumnAtZero << 0 << 0 << 0 << 0;
}

void TestLvg::pollTick()
{
    QFETCH(Change, change);
    QFETCH(int, resizedEvents);
    QFETCH(int, movedEvents);
    QFETCH(int, repaints);
    QFETCH(int, repaintsNextTick);

    TestSupport::ScriptedMessageBoxes boxes;
    auto grid = makeGrid(5, 3);
    grid->lv()->setAllowColumnReorder(true);
    // Column 1 starts at width 0 for the HideColumnAtZero case.
    grid->lv()->ColumnHeaders().Item(1).setWidth(0.0);
    grid->SetBackRowColor(1, Blue);
    grid->pollOnce(); // first tick: captures the layout and paints the colour
    QVERIFY(!grid->repaintPending());

    QSignalSpy resized(grid.get(), &LVG::ListViewHasBeenResized);
    QSignalSpy moved(grid.get(), &LVG::ListViewHasColumnsChanged);
    QSignalSpy vertical(grid.get(), &LVG::VerticalScrollBarListViewPositionChanged);
    QSignalSpy horizontal(grid.get(), &LVG::HorizontalScrollBarListViewPositionChanged);
    QHeaderView *header = grid->lv()->header();
    const int start = grid->repaintCount();

    switch (change) {
    case Change::Nothing: break;
    // Header sections count from 0, so section 1 is column 2.
    case Change::Widen: header->resizeSection(1, header->sectionSize(1) + 20); break;
    case Change::MoveAndWiden:
        header->moveSection(2, 0);
        header->resizeSection(1, header->sectionSize(1) + 20);
        break;
    case Change::Move: header->moveSection(0, 2); break;
    case Change::AddColumn: grid->lv()->ColumnHeaders().Add(QStringLiteral("new")); break;
    case Change::AddColumnAndColour:
        grid->lv()->ColumnHeaders().Add(QStringLiteral("new"));
        // Column 4 exists only through the column just added; the setter re-sizes the tables
        // before it checks the range.
        grid->SetBackColumnColor(4, Green);
        break;
    case Change::AddRows:
        for (int i = 0; i < 4; ++i)
            grid->lv()->ListItems().Add(QStringLiteral("more"));
        break;
    case Change::Colour: grid->SetCellColor(2, 2, Green); break;
    case Change::ColourAndWiden:
        grid->SetCellColor(2, 2, Green);
        header->resizeSection(2, header->sectionSize(2) + 20);
        break;
    case Change::HideColumn: grid->HideColumn(2); break;
    case Change::HideColumnAtZero: grid->HideColumn(1); break;
    }

    grid->pollOnce();
    QCOMPARE(resized.count(), resizedEvents);
    QCOMPARE(moved.count(), movedEvents);
    QCOMPARE(grid->repaintCount() - start, repaints);
    verifyTablesSized(*grid, grid->lv()->ListItems().Count(), grid->lv()->ColumnHeaders().Count());

    // A second tick with no new change adds no event; it adds a repaint only in the ColourAndWiden
    // case.
    grid->pollOnce();
    QCOMPARE(resized.count(), resizedEvents);
    QCOMPARE(moved.count(), movedEvents);
    QCOMPARE(grid->repaintCount() - start, repaints + repaintsNextTick);
    QVERIFY(vertical.isEmpty());
    QVERIFY(horizontal.isEmpty());
    // A hidden column is held at width 0, and ShowColumn followed by a tick does not restore the
    // width.
    if (change == Change::HideColumn) {
        QCOMPARE(grid->lv()->ColumnHeaders().Item(2).Width(), 0.0);
        grid->ShowColumn(2);
        grid->pollOnce();
        QCOMPARE(grid->lv()->ColumnHeaders().Item(2).Width(), 0.0);
    }
    QVERIFY(boxes.shown().isEmpty());
}

void TestLvg::scrollEvents_data()
{
    // Scroll bar values set before one tick, and the values the position events from that tick
    // must carry.
    QTest::addColumn<QList<int>>("verticalMoves");
    QTest::addColumn<QList<int>>("horizontalMoves");
    QTest::addColumn<QList<int>>("verticalEvents");
    QTest::addColumn<QList<int>>("horizontalEvents");

    QTest::newRow("down ten rows") << QList<int>{10} << QList<int>{} << QList<int>{10} << QList<int>{};
    QTest::newRow("right 40 pixels") << QList<int>{} << QList<int>{40} << QList<int>{} << QList<int>{40};
    QTest::newRow("both directions") << QList<int>{3} << QList<int>{25} << QList<int>{3} << QList<int>{25};
    // A tick reports each direction once, with the bar's value at that moment, not each move.
    QTest::newRow("two moves, one event with the last")
        << QList<int>{4, 9} << QList<int>{10, 30} << QList<int>{9} << QList<int>{30};
    // If the bar is back at its starting value by the tick, nothing is reported.
    QTest::newRow("there and back") << QList<int>{6, 0} << QList<int>{12, 0} << QList<int>{} << QList<int>{};
}

void TestLvg::scrollEvents()
{
    QFETCH(QList<int>, verticalMoves);
    QFETCH(QList<int>, horizontalMoves);
    QFETCH(QList<int>, verticalEvents);
    QFETCH(QList<int>, horizontalEvents);

    // Eight columns of 1500 twips (100 pixels each at 96 dpi) give the list room to scroll
    // sideways.
    auto grid = makeGrid(100, 8, 1500.0);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    grid->ClearAllColors();
    // One tick first records the starting positions, so the spies see only the moves made below.
    grid->pollOnce();

    QSignalSpy vertical(grid.get(), &LVG::VerticalScrollBarListViewPositionChanged);
    QSignalSpy horizontal(grid.get(), &LVG::HorizontalScrollBarListViewPositionChanged);
    for (int to : verticalMoves)
        grid->lv()->verticalScrollBar()->setValue(to);
    for (int to : horizontalMoves)
        grid->lv()->horizontalScrollBar()->setValue(to);
    grid->pollOnce();

    QList<int> seen;
    for (const QList<QVariant> &args : vertical)
        seen << args.at(0).toInt();
    QCOMPARE(seen, verticalEvents);
    seen.clear();
    for (const QList<QVariant> &args : horizontal)
        seen << args.at(0).toInt();
    QCOMPARE(seen, horizontalEvents);
    // After the tick, the stored positions match the bars.
    QCOMPARE(grid->VerticalScrollBarPosition(), grid->lv()->verticalScrollBar()->value());
    QCOMPARE(grid->HorizontalScrollBarPosition(), grid->lv()->horizontalScrollBar()->value());

    // The next tick sees no change and adds no event.
    grid->pollOnce();
    QCOMPARE(vertical.count(), verticalEvents.size());
    QCOMPARE(horizontal.count(), horizontalEvents.size());
}

// setVerticalScrollBarPosition writes only the stored position and leaves the list where it was.
// The next tick finds the bar at 5 and the stored value at 40, reports 5 and stores 5 again.
void TestLvg::writingTheScrollPositionDoesNotScroll()
{
    auto grid = makeGrid(100, 3);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    grid->lv()->verticalScrollBar()->setValue(5);
    grid->ClearAllColors();
    grid->pollOnce();
    QCOMPARE(grid->VerticalScrollBarPosition(), 5);
    QSignalSpy vertical(grid.get(), &LVG::VerticalScrollBarListViewPositionChanged);

    grid->setVerticalScrollBarPosition(40);
    QCOMPARE(grid->VerticalScrollBarPosition(), 40);
    QCOMPARE(grid->lv()->verticalScrollBar()->value(), 5);
    QVERIFY(vertical.isEmpty());

    grid->pollOnce();
    QCOMPARE(vertical.count(), 1);
    QCOMPARE(vertical.first().at(0).toInt(), 5);
    QCOMPARE(grid->VerticalScrollBarPosition(), 5);
}

// RepaintListView on a list with no rows removes the background picture instead of painting one.
void TestLvg::repaintOfAnEmptyListRemovesThePicture()
{
    TestSupport::ScriptedMessageBoxes boxes;
    auto grid = makeGrid(3, 2);
    grid->SetBackRowColor(1, Blue);
    grid->pollOnce();
    QVERIFY(grid->lv()->hasBackgroundPicture());
    grid->lv()->ListItems().Clear();
    grid->RepaintListView();
    QVERIFY(!grid->lv()->hasBackgroundPicture());
    QVERIFY(boxes.shown().isEmpty());
}

// Each row gives the list change made after the tables were last sized, whether a setter follows,
// and the error text expected from RepaintListView.
void TestLvg::repaintBeforeTheTablesFollowTheList_data()
{
    QTest::addColumn<int>("addRows");
    QTest::addColumn<int>("addColumns");
    QTest::addColumn<int>("removeRows");
    QTest::addColumn<bool>("setterAfter");
    QTest::addColumn<QString>("message");
    QTest::newRow("rows added") << 5 << 0 << 0 << false << OutOfRange;
    QTest::newRow("column added") << 0 << 1 << 0 << false << OutOfRange;
    // Fewer rows than the tables hold is not an error, so the repaint goes ahead.
    QTest::newRow("rows removed") << 0 << 0 << 1 << false << QString();
    QTest::newRow("rows added, then a setter") << 5 << 1 << 0 << true << QString();
}

// A repaint asked for before any setter or tick has re-sized the tables to new rows or columns
// reports it and leaves the old picture on screen.
void TestLvg::repaintBeforeTheTablesFollowTheList()
{
    QFETCH(int, addRows);
    QFETCH(int, addColumns);
    QFETCH(int, removeRows);
    QFETCH(bool, setterAfter);
    QFETCH(QString, message);
    TestSupport::ScriptedMessageBoxes boxes;
    auto grid = makeGrid(3, 2);
    grid->SetBackRowColor(1, Blue);
    grid->pollOnce();
    QCOMPARE(grid->lv()->backgroundPicture().backRowColors.at(1), Blue);

    grid->SetBackRowColor(1, Green);
    for (int i = 0; i < addRows; ++i)
        grid->lv()->ListItems().Add(QStringLiteral("more"));
    for (int i = 0; i < addColumns; ++i)
        grid->lv()->ColumnHeaders().Add(QStringLiteral("more"));
    for (int i = 0; i < removeRows; ++i)
        delete grid->lv()->takeTopLevelItem(0);
    if (setterAfter)
        grid->SetBackRowColor(2, Blue);
    // No tick runs between the changes and this repaint, so only a setter can have re-sized the
    // tables.
    grid->RepaintListView();

    if (message.isEmpty()) {
        QVERIFY(boxes.shown().isEmpty());
        QCOMPARE(grid->lv()->backgroundPicture().backRowColors.at(1), Green);
    } else {
        verifyErrorBox(boxes, message);
        // The failed repaint leaves Blue on screen, the colour painted before Green was set.
        QCOMPARE(grid->lv()->backgroundPicture().backRowColors.at(1), Blue);
    }
    QVERIFY(grid->lv()->hasBackgroundPicture());
    // No override cursor is left behind, whether the repaint worked or failed.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestLvg::sizeInTwips_data()
{
    // Twips per pixel is 1440 divided by the dpi: 15 at 96 dpi and 7.5 at 192. Halves go to the
    // even neighbour: 1 pixel is 7.5, giving 8; 3 pixels are 22.5, giving 22; 5 pixels are 37.5,
    // giving 38.
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("twips");
    QTest::newRow("96 dpi") << 96.0 << 200 << 3000;
    QTest::newRow("7.5 twips a pixel, half up to even") << 192.0 << 1 << 8;
    QTest::newRow("7.5 twips a pixel, half down to even") << 192.0 << 3 << 22;
    QTest::newRow("7.5 twips a pixel, 37.5") << 192.0 << 5 << 38;
}

void TestLvg::sizeInTwips()
{
    QFETCH(double, dpi);
    QFETCH(int, pixels);
    QFETCH(int, twips);
    // Set before the control exists; cleanup puts 96 back.
    Platform::setLogicalDpiForTests(dpi);
    LVG grid;
    grid.resize(pixels, pixels);
    QCOMPARE(grid.Height(), twips);
    QCOMPARE(grid.Width(), twips);
    // Setting the same twips gives back the pixel size: 22 twips divided by 7.5 is 2.93, which
    // rounds to 3.
    grid.setHeight(twips);
    grid.setWidth(twips);
    QCOMPARE(grid.height(), pixels);
    QCOMPARE(grid.width(), pixels);
    // The list covers the whole control, and its width is the control's.
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.resize(pixels + 40, pixels + 30);
    QCOMPARE(grid.lv()->geometry(), grid.rect());
    QCOMPARE(grid.lv()->Width(), Platform::pixelsToTwips(pixels + 40));
}

// The list's mouse and check events come out of LVG as its own signals, with numbers counted from
// 1: header section 1 reports column 2, and the third item reports item 3.
void TestLvg::listEventsArePassedOn()
{
    auto grid = makeGrid(5, 3);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QSignalSpy click(grid.get(), &LVG::cClick);
    QSignalSpy columnClick(grid.get(), &LVG::cColumnClick);
    QSignalSpy dblClick(grid.get(), &LVG::cDblClick);
    QSignalSpy itemCheck(grid.get(), &LVG::cItemCheck);
    QSignalSpy itemClick(grid.get(), &LVG::cItemClick);

    QHeaderView *header = grid->lv()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    QCOMPARE(columnClick.count(), 1);
    QCOMPARE(columnClick.first().at(0).toInt(), 2);

    QTreeWidgetItem *third = grid->lv()->topLevelItem(2);
    const QPoint inThird = grid->lv()->visualItemRect(third).center();
    QTest::mouseClick(grid->lv()->viewport(), Qt::LeftButton, {}, inThird);
    QCOMPARE(itemClick.count(), 1);
    QCOMPARE(itemClick.first().at(0).toInt(), 3);
    QCOMPARE(click.count(), 1);
    QTest::mouseDClick(grid->lv()->viewport(), Qt::LeftButton, {}, inThird);
    QCOMPARE(dblClick.count(), 1);

    // Setting Unchecked first raises no check event; only the change to Checked does, and it names
    // item 3.
    third->setCheckState(0, Qt::Unchecked);
    QCOMPARE(itemCheck.count(), 0);
    third->setCheckState(0, Qt::Checked);
    QCOMPARE(itemCheck.count(), 1);
    QCOMPARE(itemCheck.first().at(0).toInt(), 3);
}

QTEST_MAIN(TestLvg)
#include "tst_lvg.moc"
