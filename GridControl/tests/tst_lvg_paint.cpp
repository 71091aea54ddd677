/*
 * Checks what the grid puts on screen by grabbing it to an image and reading single pixels.
 * scheduleGrid adds the hosts' list options and alternating row colours to a makeGrid grid. shoot
 * shows a grid, runs one poll tick so the colours are painted, grabs it, and saves the image when
 * a screenshot folder is set. cellPoint picks a pixel just inside a cell's top-left corner, and
 * expected turns a stored colour number into a QColor. Each test then compares one pixel with the
 * colour the tables should put there.
 */
#include "GridControl/LVG.h"
#include "GridControl/tests/LvgFixture.h"

#include "Platform/Colours.h"
#include "Platform/Twips.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <limits>

namespace {

// Colours that differ from one another, so a pixel shows which fill won.
constexpr int NearWhite = Platform::rgb(254, 255, 255);
constexpr int Red = Platform::rgb(220, 40, 40);
constexpr int Gold = Platform::rgb(250, 200, 60);
constexpr int Navy = Platform::rgb(20, 30, 120);

// Schedule-style grid: the hosts' list options, odd rows AltRowColor, even rows near-white.
std::unique_ptr<LVG> scheduleGrid(int rows)
{
    auto grid = makeGrid(rows, 8, 1300.0);
    LvgListView *list = grid->lv();
    list->setBorderStyle(0);
    list->setFontName(QStringLiteral("Liberation Sans"));
    list->setAllowColumnReorder(true);
    list->setLabelEdit(1);
    list->setFullRowSelect(true);
    list->setGridLines(true);
    list->setView(3);
    grid->resize(720, 360);
    // From row 1, odd rows get AltRowColor and even rows NearWhite.
    for (int r = 1; r <= rows; ++r)
        grid->SetBackRowColor(r, r % 2 == 1 ? AltRowColor : NearWhite);
    return grid;
}

// Returns a null image if the window is never exposed. The tick runs after show, so the grab holds
// the painted colours.
QImage shoot(LVG &grid, const QString &name)
{
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        return {};
    grid.pollOnce();
    const QImage image = grid.grab().toImage();
    if (const QString folder = TestSupport::screenshotFolder(); !folder.isEmpty())
        image.save(QStringLiteral("%1/%2.png").arg(folder, name));
    return image;
}

// A point inside row `row`, column `column` (both from 1) that no text or grid line covers:
// just right of the column's left edge, just below the row's top.
QPoint cellPoint(LVG &grid, int row, int column)
{
    // Row and column are turned into 0-based item and section numbers. The point is then mapped
    // from the viewport to the grid, because images are grabbed from the whole grid.
    LvgListView *list = grid.lv();
    const QRect rowRect = list->visualItemRect(list->topLevelItem(row - 1));
    const int x = list->header()->sectionViewportPosition(column - 1) + 1;
    return list->viewport()->mapTo(&grid, QPoint(x, rowRect.top() + 1));
}

QColor colourAt(const QImage &image, const QPoint &point)
{
    return image.pixelColor(point);
}

QColor expected(int rgb)
{
    return Platform::toQColor(rgb);
}

// True only when the row's whole rectangle lies inside the viewport.
bool rowVisible(LVG &grid, int row)
{
    LvgListView *list = grid.lv();
    const QRect rect = list->visualItemRect(list->topLevelItem(row - 1));
    return rect.isValid() && list->viewport()->rect().contains(rect);
}

} // namespace

class TestLvgPaint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Platform::setLogicalDpiForTests(96.0); }
    void cleanupTestCase() { Platform::setLogicalDpiForTests(0.0); }

    void scheduleRowsShowTheirColours();
    void precedence_data();
    void precedence();
    void longListKeepsItsColoursAtTheEnd();
    void firstPaintAfterShowHasTheColours_data();
    void firstPaintAfterShowHasTheColours();
    void zeroWidthColumnCanBeDraggedOpen_data();
    void zeroWidthColumnCanBeDraggedOpen();
};

// With 240 rows, the cell colour at (2,3) wins over row 2's NearWhite, while the neighbouring
// cells keep their row fills.
void TestLvgPaint::scheduleRowsShowTheirColours()
{
    TestSupport::ScriptedMessageBoxes boxes;
    auto grid = scheduleGrid(240);
    grid->SetCellColor(2, 3, Red);
    const QImage image = shoot(*grid, QStringLiteral("lvg-schedule-240"));
    QVERIFY(!image.isNull());
    for (int column : {1, 2, 5, 8}) {
        QCOMPARE(colourAt(image, cellPoint(*grid, 1, column)), expected(AltRowColor));
        if (column != 3)
            QCOMPARE(colourAt(image, cellPoint(*grid, 2, column)), expected(NearWhite));
        QCOMPARE(colourAt(image, cellPoint(*grid, 3, column)), expected(AltRowColor));
    }
    QCOMPARE(colourAt(image, cellPoint(*grid, 2, 3)), expected(Red));
    QVERIFY(boxes.shown().isEmpty());
}

namespace {
enum class Paint {
    ColumnOnly,
    RowOverColumn,
    CellOverRow,
    RowOverColumnLine,
    BoxOverCell,
    SystemColourRow,
    SystemColourCellAndBox,
    MostNegativeLine,
};
}
Q_DECLARE_METATYPE(Paint)

void TestLvgPaint::precedence_data()
{
    // Each case sets colours and names the colour expected at row 2, column 2.
    QTest::addColumn<Paint>("setup");
    QTest::addColumn<int>("colour"); // at row 2, column 2
    QTest::newRow("column fill alone") << Paint::ColumnOnly << Gold;
    // The row fill wins over the column fill.
    QTest::newRow("row fill covers the column fill") << Paint::RowOverColumn << NearWhite;
    QTest::newRow("cell fill beats the row fill") << Paint::CellOverRow << Red;
    QTest::newRow("row fill covers a left column line") << Paint::RowOverColumnLine << NearWhite;
    QTest::newRow("box outlines the cell") << Paint::BoxOverCell << Navy;
    // System colour numbers go through toQColor like the others, so the expected pixel is whatever
    // colour they resolve to.
    QTest::newRow("row fill in a system colour") << Paint::SystemColourRow << Platform::SystemButtonFace;
    QTest::newRow("box in a system colour") << Paint::SystemColourCellAndBox << Platform::SystemWindowText;
    QTest::newRow("line in the most negative colour")
        << Paint::MostNegativeLine << std::numeric_limits<std::int32_t>::min();
}

void TestLvgPaint::precedence()
{
    QFETCH(Paint, setup);
    QFETCH(int, colour);
    auto grid = makeGrid(6, 4, 1300.0);
    grid->resize(480, 240);
    switch (setup) {
    case Paint::ColumnOnly: grid->SetBackColumnColor(2, Gold); break;
    case Paint::RowOverColumn:
        grid->SetBackColumnColor(2, Gold);
        grid->SetBackRowColor(2, NearWhite);
        break;
    case Paint::CellOverRow:
        grid->SetBackColumnColor(2, Gold);
        grid->SetBackRowColor(2, NearWhite);
        grid->SetCellColor(2, 2, Red);
        break;
    case Paint::RowOverColumnLine:
        grid->SetGridLineColumnColor(2, Navy, false);
        grid->SetBackRowColor(2, NearWhite);
        break;
    case Paint::BoxOverCell:
        grid->SetCellColor(2, 2, Red);
        grid->SetGridLineBoxCellColor(2, 2, Navy);
        break;
    case Paint::SystemColourRow: grid->SetBackRowColor(2, Platform::SystemButtonFace); break;
    case Paint::SystemColourCellAndBox:
        grid->SetCellColor(2, 2, Red);
        grid->SetGridLineBoxCellColor(2, 2, Platform::SystemWindowText);
        break;
    case Paint::MostNegativeLine:
        // Stored as given; being negative, it is a line on the left edge.
        grid->SetGridLineColumnColor(2, std::numeric_limits<std::int32_t>::min(), true);
        break;
    }
    const QImage image = shoot(*grid, QStringLiteral("lvg-precedence-%1").arg(int(setup)));
    // Fills are read just inside the cell; lines and boxes are read one pixel up and to the left,
    // at the cell's very corner.
    QPoint point = cellPoint(*grid, 2, 2);
    if (setup == Paint::RowOverColumnLine || setup == Paint::BoxOverCell ||
        setup == Paint::SystemColourCellAndBox || setup == Paint::MostNegativeLine)
        point -= QPoint(1, 1); // the very edge of the cell
    QCOMPARE(colourAt(image, point), expected(colour));
    // Row 3 has no fill, so one pixel left of its cell point the left line of column 2 shows in
    // Navy.
    if (setup == Paint::RowOverColumnLine) // a row without a fill shows the line
        QCOMPARE(colourAt(image, cellPoint(*grid, 3, 2) - QPoint(1, 0)), expected(Navy));
}

// Every row keeps its colours when scrolled into view, and the column colour reaches the last
// rows too, however long the list.
void TestLvgPaint::firstPaintAfterShowHasTheColours_data()
{
    QTest::addColumn<bool>("shownBefore"); // shown with other colours, then hidden

    QTest::newRow("coloured while never shown") << false;
    QTest::newRow("coloured anew while hidden") << true;
}

// The grab follows show with no tick and no wait for the window to be exposed, so the colours must
// already be in place from the setters alone.
void TestLvgPaint::firstPaintAfterShowHasTheColours()
{
    // A page with a grid is opened: what it paints first, before any tick of the poll, shows
    // the colours the host set while the page was hidden.
    QFETCH(bool, shownBefore);
    TestSupport::ScriptedMessageBoxes boxes;
    QWidget page;
    page.resize(720, 360);
    auto grid = scheduleGrid(20);
    grid->setParent(&page);
    // The Gold pass is shown and ticked once, so the later colours must replace a picture already
    // painted.
    if (shownBefore) {
        for (int r = 1; r <= 20; ++r)
            grid->SetBackRowColor(r, Gold);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        grid->pollOnce();
        page.hide();
        for (int r = 1; r <= 20; ++r)
            grid->SetBackRowColor(r, r % 2 == 1 ? AltRowColor : NearWhite);
    }
    page.show();
    const QImage first = grid->grab().toImage();
    for (int row : {1, 2, 3, 14})
        QCOMPARE(colourAt(first, cellPoint(*grid, row, 2)), expected(row % 2 == 1 ? AltRowColor : NearWhite));
    QVERIFY(boxes.shown().isEmpty());
}

// 1300 rows: odd rows are AltRowColor, column 3 is Gold and cell (1300,2) is Red. Row 1299 shows
// its row fill even in column 3. Row 1300 has no row fill, so column 3 shows Gold, column 2 the
// cell's Red, and column 1 the list's base colour.
void TestLvgPaint::longListKeepsItsColoursAtTheEnd()
{
    TestSupport::ScriptedMessageBoxes boxes;
    const int rows = 1300;
    auto grid = makeGrid(rows, 8, 1300.0);
    grid->lv()->setGridLines(true);
    grid->resize(720, 360);
    grid->SetBackColumnColor(3, Gold);
    for (int r = 1; r <= rows; r += 2)
        grid->SetBackRowColor(r, AltRowColor);
    grid->SetCellColor(rows, 2, Red);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    grid->lv()->scrollToBottom();
    const QImage image = shoot(*grid, QStringLiteral("lvg-1300-end"));
    // The vertical position counts rows: it is the first row in view.
    QCOMPARE(grid->VerticalScrollBarPosition(), grid->lv()->indexAt(QPoint(2, 2)).row());
    // Scrolled to the bottom of 1300 rows, more than 1200 rows lie above the view.
    QVERIFY(grid->VerticalScrollBarPosition() > 1200);
    QVERIFY(rowVisible(*grid, rows));
    QVERIFY(rowVisible(*grid, rows - 1));
    QCOMPARE(colourAt(image, cellPoint(*grid, rows - 1, 1)), expected(AltRowColor));
    QCOMPARE(colourAt(image, cellPoint(*grid, rows - 1, 3)), expected(AltRowColor));
    QCOMPARE(colourAt(image, cellPoint(*grid, rows, 3)), expected(Gold));
    QCOMPARE(colourAt(image, cellPoint(*grid, rows, 2)), expected(Red));
    QCOMPARE(colourAt(image, cellPoint(*grid, rows, 1)), grid->lv()->palette().color(QPalette::Base));
    QVERIFY(boxes.shown().isEmpty());
}

void TestLvgPaint::zeroWidthColumnCanBeDraggedOpen_data()
{
    // Column 1 is added at width 0; column 3 is added at 1200, then hidden and shown again by the
    // control.
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("hiddenByTheControl");
    QTest::newRow("first column added at width 0") << 1 << false;
    QTest::newRow("hidden column shown again") << 3 << true;
}

void TestLvgPaint::zeroWidthColumnCanBeDraggedOpen()
{
    QFETCH(int, column);
    QFETCH(bool, hiddenByTheControl);
    TestSupport::ScriptedMessageBoxes boxes;
    auto grid = std::make_unique<LVG>();
    for (int c = 1; c <= 4; ++c)
        grid->lv()->ColumnHeaders().Add(QStringLiteral("Column %1").arg(c),
                                        c == 1 && !hiddenByTheControl ? 0.0 : 1200.0);
    for (int r = 1; r <= 5; ++r)
        grid->lv()->ListItems().Add(r);
    grid->resize(480, 200);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    grid->ClearAllColors();
    grid->pollOnce();
    LvgColumnHeader header = grid->lv()->ColumnHeaders().Item(column);

    if (hiddenByTheControl) {
        // Hiding sets the width to 0 on the tick, and showing it again does not bring the width
        // back.
        grid->HideColumn(column);
        grid->pollOnce();
        QCOMPARE(header.Width(), 0.0);
        grid->ShowColumn(column);
        grid->pollOnce();
        QCOMPARE(header.Width(), 0.0);
    }
    QCOMPARE(header.Width(), 0.0);

    // Drag the handle at the zero-width column's place 60 pixels to the right.
    QHeaderView *sections = grid->lv()->header();
    QWidget *target = sections->viewport();
    // The press lands one pixel right of the zero-width section's position; the mouse then moves
    // in two steps and is released 60 pixels further right.
    const QPoint from(sections->sectionViewportPosition(column - 1) + 1, sections->height() / 2);
    const QPoint to = from + QPoint(60, 0);
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QTest::mouseMove(target, from + QPoint(20, 0));
    QTest::mouseMove(target, to);
    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
    QVERIFY2(header.Width() > 0.0, "the column did not open");
    const double opened = header.Width();

    // A tick must not force a width the user has dragged open back to 0.
    grid->pollOnce();
    QCOMPARE(header.Width(), opened); // no longer kept at 0
    shoot(*grid, QStringLiteral("lvg-dragged-open-%1").arg(column));
    QVERIFY(boxes.shown().isEmpty());
}

QTEST_MAIN(TestLvgPaint)
#include "tst_lvg_paint.moc"
