/*
 * Drives the LVG grid's inner list through the calls its hosts make and checks both the values
 * read back and the Qt widgets underneath. Column headers and list items are 1-based handles over
 * a QHeaderView and a tree of top-level items, so checks switch between index 1 on a handle and
 * index 0 on the widget. The test case fixes the logical DPI at 96, which sets how twip widths
 * turn into pixels. The header tests show the grids, grab the header as an image and find the
 * heading by its dark pixels.
 */
#include "GridControl/LVG.h"

#include "Platform/Twips.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

// What the hosts do with the inner list: columns in twips, header texts, rows, sub-items,
// bold sub-items and the list options.
class TestLvgListView : public QObject {
    Q_OBJECT

private slots:
    // At 96 dots per inch a pixel is 15 twips, so 1440 twips are exactly 96 pixels; the widths
    // below rely on this.
    void initTestCase() { Platform::setLogicalDpiForTests(96.0); }
    void cleanupTestCase() { Platform::setLogicalDpiForTests(0.0); }

    void columns_data();
    void columns();
    void rowsAndSubItems();
    void rowsAddedAtOnce();
    void outOfRangeHandlesDoNothing_data();
    void outOfRangeHandlesDoNothing();
    void clearingRowsKeepsTheColumns();
    void listOptions();
    void headerThatDoesNotFit_data();
    void headerThatDoesNotFit();
    void headingChangedWhileHidden_data();
    void headingChangedWhileHidden();
    void headingFollowsTheLettering_data();
    void headingFollowsTheLettering();
};

namespace {

// Columns of dark pixels (text) in a header section, left to right, each as the rows it inks.
QList<QList<int>> inkColumns(const QImage &image, QRect section)
{
    // The outer index is the x offset from the section's left edge, not the image's x, while the
    // inner lists hold absolute image rows.
    QList<QList<int>> columns;
    for (int x = section.left(); x <= section.right(); ++x) {
        QList<int> rows;
        for (int y = section.top(); y <= section.bottom(); ++y)
            if (QColor(image.pixel(x, y)).value() < 110)
                rows.append(y);
        columns.append(rows);
    }
    return columns;
}

// Offset of the first pixel column with any ink, or -1 when the section has none.
int firstInk(const QList<QList<int>> &columns)
{
    for (int x = 0; x < columns.size(); ++x)
        if (!columns.at(x).isEmpty())
            return x;
    return -1;
}

// Offset of the rightmost inked column, or -1 for a blank section; the test compares it with the
// section width to see whether text reaches the edge.
int lastInk(const QList<QList<int>> &columns)
{
    for (int x = int(columns.size()) - 1; x >= 0; --x)
        if (!columns.at(x).isEmpty())
            return x;
    return -1;
}

} // namespace

// The last row shows the rounding: 1000 twips are 66.67 pixels at 15 twips each, kept as 67
// pixels, which read back as 67 × 15 = 1005 twips. The third row keeps an empty, zero-width column
// to check that it is not hidden.
void TestLvgListView::columns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("readBack");
    QTest::newRow("left, whole pixels") << QStringLiteral("Month") << 1440.0 << 0 << 1440.0;
    QTest::newRow("right aligned") << QStringLiteral("Balance") << 1200.0 << 1 << 1200.0;
    QTest::newRow("width 0 stays a column") << QString() << 0.0 << 0 << 0.0;
    QTest::newRow("twips between pixels round to the nearest")
        << QStringLiteral("x") << 1000.0 << 0 << 1005.0;
}

void TestLvgListView::columns()
{
    QFETCH(QString, text);
    QFETCH(double, twips);
    QFETCH(int, alignment);
    QFETCH(double, readBack);
    LVG grid;
    // Each case adds a 500-twip column first, so the one under test is the second and its index
    // shows that numbering is 1-based and follows the order of adding.
    LvgColumnHeaders headers = grid.lv()->ColumnHeaders();
    QCOMPARE(headers.Count(), 0);
    headers.Add(QStringLiteral("first"), 500.0);
    const LvgColumnHeader added = headers.Add(text, twips, alignment);
    QCOMPARE(added.Index(), 2);
    QCOMPARE(headers.Count(), 2);
    QCOMPARE(headers(2).Text(), text);
    QCOMPARE(headers(2).Width(), readBack);
    QCOMPARE(headers(2).Alignment(), alignment);
    QCOMPARE(headers(2).Position(), 2);
    // Header section 1 is the second column in QHeaderView's 0-based numbering; a width of 0 must
    // not hide it.
    QVERIFY(!grid.lv()->header()->isSectionHidden(1));

    headers(2).setText(QStringLiteral("Interest (R)"));
    QCOMPARE(headers(2).Text(), QStringLiteral("Interest (R)"));
    // 2880 twips are 192 whole pixels, so this width reads back exactly.
    headers(2).setWidth(2880.0);
    QCOMPARE(headers(2).Width(), 2880.0);

    // After Clear the numbering restarts at 1, and Add with no arguments must give an empty text
    // and DefaultWidth rather than the cleared column's values.
    headers.Clear();
    QCOMPARE(headers.Count(), 0);
    headers.Add();
    QCOMPARE(headers(1).Text(), QString()); // no text left over from before the clear
    QCOMPARE(headers(1).Width(), LvgColumnHeaders::DefaultWidth);
}

void TestLvgListView::rowsAndSubItems()
{
    LVG grid;
    LvgListView *list = grid.lv();
    // Three columns give each row its text plus sub-items 1 and 2; only the third column is
    // right-aligned.
    for (int c = 1; c <= 3; ++c)
        list->ColumnHeaders().Add(QStringLiteral("C%1").arg(c), 1000.0, c == 3 ? 1 : 0);
    LvgListItem first = list->ListItems().Add(QStringLiteral("Jan"));
    // A number added as a row reads back as its decimal text.
    LvgListItem second = list->ListItems().Add(12);
    QCOMPARE(first.Index(), 1);
    QCOMPARE(second.Index(), 2);
    QCOMPARE(list->ListItems().Count(), 2);
    QCOMPARE(list->ListItems()(2).Text(), QStringLiteral("12"));

    second.setSubItems(1, QStringLiteral("R 1 000,00"));
    second.setSubItems(2, QStringLiteral("3,5%"));
    QCOMPARE(list->ListItems()(2).SubItems(1), QStringLiteral("R 1 000,00"));
    QCOMPARE(list->ListItems()(2).ListSubItems(2).Text(), QStringLiteral("3,5%"));
    // A sub-item never set reads as empty.
    QCOMPARE(list->ListItems()(1).SubItems(1), QString());

    QVERIFY(!second.ListSubItems(2).Bold());
    second.ListSubItems(2).setBold(true);
    QVERIFY(list->ListItems()(2).ListSubItems(2).Bold());
    QVERIFY(!list->ListItems()(2).ListSubItems(1).Bold());
    // topLevelItem(1) is row 2 and font column 2 is sub-item 2, so the bold flag must reach the
    // widget item's font for that cell.
    QVERIFY(list->topLevelItem(1)->font(2).bold());
}

void TestLvgListView::rowsAddedAtOnce()
{
    LVG grid;
    LvgListView *list = grid.lv();
    for (int c = 1; c <= 3; ++c)
        list->ColumnHeaders().Add(QStringLiteral("C%1").arg(c));
    list->ListItems().Add(QStringLiteral("first"));
    // In each inner list the first value is the row's text and the rest are sub-items; the third
    // list's fourth value has no column and is dropped, which the column count of 3 checks.
    list->ListItems().AddRows({{"2", "R 1,00", "x"}, {"3"}, {"4", "a", "b", "beyond the last column"}});
    QCOMPARE(list->ListItems().Count(), 4);
    QCOMPARE(list->ListItems()(2).Text(), QStringLiteral("2"));
    QCOMPARE(list->ListItems()(2).SubItems(2), QStringLiteral("x"));
    // Row 3 was given only its text, so its sub-items stay empty.
    QCOMPARE(list->ListItems()(3).SubItems(1), QString());
    QCOMPARE(list->topLevelItem(3)->columnCount(), 3);
    // The same kind of row as one added singly: selectable, not editable, no children.
    QCOMPARE(list->topLevelItem(1)->flags(), list->topLevelItem(0)->flags());
}

// With two rows and two columns the valid rows are 1 and 2 and the only sub-item is 1, since
// sub-item n is column n+1.
void TestLvgListView::outOfRangeHandlesDoNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("subItem");
    QTest::newRow("row 0") << 0 << 1;
    QTest::newRow("row past the end") << 3 << 1;
    QTest::newRow("sub-item 0 is not a sub-item") << 1 << 0;
    QTest::newRow("sub-item past the last column") << 1 << 2;
}

void TestLvgListView::outOfRangeHandlesDoNothing()
{
    QFETCH(int, row);
    QFETCH(int, subItem);
    LVG grid;
    LvgListView *list = grid.lv();
    list->ColumnHeaders().Add(QStringLiteral("a"));
    list->ColumnHeaders().Add(QStringLiteral("b"));
    list->ListItems().Add(QStringLiteral("one")).setSubItems(1, QStringLiteral("one.b"));
    list->ListItems().Add(QStringLiteral("two"));

    // Writes and bold through a bad handle must be ignored and reads through it give empty text
    // and no bold, while row 1 and its sub-item keep their values.
    list->ListItems()(row).setSubItems(subItem, QStringLiteral("stray"));
    list->ListItems()(row).ListSubItems(subItem).setBold(true);
    QCOMPARE(list->ListItems()(row).SubItems(subItem), QString());
    QVERIFY(!list->ListItems()(row).ListSubItems(subItem).Bold());
    QCOMPARE(list->ListItems()(1).Text(), QStringLiteral("one"));
    QCOMPARE(list->ListItems()(1).SubItems(1), QStringLiteral("one.b"));
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("one"));
    // Column 3 does not exist; setting its width must not add a column.
    QCOMPARE(list->ColumnHeaders()(3).Text(), QString());
    list->ColumnHeaders()(3).setWidth(100.0);
    QCOMPARE(list->ColumnHeaders().Count(), 2);
}

void TestLvgListView::clearingRowsKeepsTheColumns()
{
    LVG grid;
    LvgListView *list = grid.lv();
    list->ColumnHeaders().Add(QStringLiteral("Month"), 900.0);
    list->ColumnHeaders().Add(QStringLiteral("Payment"), 1500.0, 1);
    list->ListItems().Add(QStringLiteral("1")).setSubItems(1, QStringLiteral("R 10"));
    // Clearing the rows must leave each column's text, width and alignment.
    list->ListItems().Clear();
    QCOMPARE(list->ListItems().Count(), 0);
    QCOMPARE(list->ColumnHeaders().Count(), 2);
    QCOMPARE(list->ColumnHeaders()(2).Text(), QStringLiteral("Payment"));
    QCOMPARE(list->ColumnHeaders()(2).Width(), 1500.0);
    QCOMPARE(list->ColumnHeaders()(2).Alignment(), 1);
}

void TestLvgListView::listOptions()
{
    LVG grid;
    LvgListView *list = grid.lv();
    QCOMPARE(grid.lv(), list); // the same object on every call
    // Border style 0 maps to no frame.
    list->setBorderStyle(0);
    QCOMPARE(list->frameShape(), QFrame::NoFrame);
    list->setFontName(QStringLiteral("arial"));
    QCOMPARE(list->FontName(), QStringLiteral("arial"));
    QVERIFY(!list->AllowColumnReorder());
    list->setAllowColumnReorder(true);
    QVERIFY(list->header()->sectionsMovable());
    // Label edit 1 is kept and read back, yet the list still has no edit triggers.
    list->setLabelEdit(1);
    QCOMPARE(list->LabelEdit(), 1);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    list->setFullRowSelect(true);
    QVERIFY(list->FullRowSelect());
    list->setGridLines(true);
    QVERIFY(list->GridLines());
    list->setView(3);
    QCOMPARE(list->View(), 3);
    // The width set on the grid in twips is what the list reports.
    grid.setWidth(4500);
    QCOMPARE(list->Width(), 4500.0);
}

void TestLvgListView::headerThatDoesNotFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");

    // Each case pairs a heading with a column width; lines is how many lines of text must show and
    // cut whether the text ends in an ellipsis. The single word has no space to break at, yet
    // takes two lines and is not cut.
    QTest::newRow("left aligned, too narrow")
        << QStringLiteral("BEGINNING BALANCE") << 0 << 1200.0 << 2 << false;
    QTest::newRow("right aligned, too narrow")
        << QStringLiteral("POTENTIALLY PAYABLE DEBT") << 1 << 1500.0 << 2 << false;
    QTest::newRow("right aligned, room enough") << QStringLiteral("DEBT") << 1 << 1500.0 << 1 << false;
    QTest::newRow("one word too long for a line")
        << QStringLiteral("ACCUMULATIVEINTEREST") << 0 << 1800.0 << 2 << false;
    QTest::newRow("too long for two lines")
        << QStringLiteral("POTENTIALLY PAYABLE DEBT AT THE END OF EVERY YEAR") << 0 << 1200.0 << 2 << true;
}

void TestLvgListView::headerThatDoesNotFit()
{
    // A heading wider than its column takes a second line, the header growing to hold it, and
    // is shown whole without a tip. One too long even for two lines keeps its beginning, ends
    // in an ellipsis and its tool tip holds the whole text.
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(double, twips);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    LVG grid;
    // 700 pixels leave room for the 8000-twip reference column, about 533 pixels, next to the
    // narrow one.
    grid.resize(700, 120);
    LvgColumnHeaders headers = grid.lv()->ColumnHeaders();
    headers.Add(text, twips, alignment);
    headers.Add(text, 8000.0, 0); // the same heading with room to spare, left aligned
    grid.lv()->ListItems().Add(1);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QHeaderView *header = grid.lv()->header();
    // The rows start below the header, however high it grew.
    QCOMPARE(grid.lv()->viewport()->geometry().top(), header->geometry().bottom() + 1);
    const QImage image = header->grab().toImage();
    // A section's rectangle in header coordinates over the full header height, from its logical
    // index: 0 is the narrow heading, 1 the reference.
    auto sectionRect = [&](int logical) {
        return QRect(header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                     header->height());
    };
    const auto narrow = inkColumns(image, sectionRect(0));
    const auto wide = inkColumns(image, sectionRect(1));
    // Both first-ink offsets must be past 0: ink at the very left edge would mean the text was
    // clipped there.
    const int narrowStart = firstInk(narrow), wideStart = firstInk(wide);
    QVERIFY(narrowStart > 0 && wideStart > 0);
    // The heading begins at the padding (or right of it, when right-aligned): its first letter
    // is not cut.
    QVERIFY2(narrowStart >= wideStart - 1,
             qPrintable(QStringLiteral("text from %1, padding %2").arg(narrowStart).arg(wideStart)));
    // Its end: inside the section, not cut at its edge.
    QVERIFY(lastInk(narrow) < narrow.size() - 2);
    // Topmost and lowest inked rows over a section; 1 << 20 only starts top above any real row.
    auto inkRows = [](const QList<QList<int>> &columns) {
        int top = 1 << 20, bottom = -1;
        for (const auto &column : columns)
            for (int y : column) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        return std::pair(top, bottom);
    };
    const auto [oneTop, oneBottom] = inkRows(wide);
    const auto [top, bottom] = inkRows(narrow);
    // The reference column holds the whole heading on one line in the same font, so its ink height
    // is one line's.
    const int lineInk = oneBottom - oneTop;
    // A one-line heading must ink exactly the rows the reference does; two lines must span more
    // than twice that height.
    if (lines == 1)
        QCOMPARE(bottom - top, lineInk);
    else
        QVERIFY2(bottom - top > 2 * lineInk,
                 qPrintable(QStringLiteral("ink rows %1 to %2").arg(top).arg(bottom)));
    // Three low dots end a cut heading; a whole one ends in a letter. Its end is that of its
    // last line.
    const int lastLineTop = lines == 1 ? 0 : (top + bottom) / 2;
    QList<QList<int>> lastLine;
    for (const auto &column : narrow) {
        QList<int> rows;
        for (int y : column)
            if (y > lastLineTop)
                rows.append(y);
        lastLine.append(rows);
    }
    // The rightmost six pixel columns of the last line decide how it ends: ellipsis dots span at
    // most 3 rows, a letter at least 6.
    const int end = lastInk(lastLine);
    int endTop = header->height(), endBottom = 0;
    for (int x = end - 5; x <= end; ++x)
        for (int y : lastLine.at(x)) {
            endTop = std::min(endTop, y);
            endBottom = std::max(endBottom, y);
        }
    if (cut)
        QVERIFY2(endBottom - endTop <= 2,
                 qPrintable(QStringLiteral("ink rows %1 to %2").arg(endTop).arg(endBottom)));
    else
        QVERIFY(endBottom - endTop >= 5);

    // A tool-tip help event at the narrow section's centre must show the whole heading only when
    // it was cut; otherwise no tip may be visible.
    const QPoint inside = sectionRect(0).center();
    QHelpEvent help(QEvent::ToolTip, inside, header->viewport()->mapToGlobal(inside));
    QCoreApplication::sendEvent(header->viewport(), &help);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), cut ? text : QString());
    // Hides the tip so it does not carry into the next data row.
    QToolTip::hideText();
}

void TestLvgListView::headingChangedWhileHidden_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<double>("widthBefore");
    QTest::addColumn<QString>("after");
    QTest::addColumn<double>("widthAfter");

    const QString longHeading = QStringLiteral("POTENTIALLY PAYABLE DEBT");
    // The first two rows change the text at a fixed width, the last two the width with the same
    // text; each moves the heading between one line and two, so the header height must change.
    QTest::newRow("text that takes a second line")
        << QStringLiteral("DEBT") << 1500.0 << longHeading << 1500.0;
    QTest::newRow("text that no longer needs one")
        << longHeading << 1500.0 << QStringLiteral("DEBT") << 1500.0;
    QTest::newRow("column narrowed") << longHeading << 6000.0 << longHeading << 1500.0;
    QTest::newRow("column widened") << longHeading << 1500.0 << longHeading << 6000.0;
}

void TestLvgListView::headingChangedWhileHidden()
{
    // A list on a page not shown (a tab in the back) takes a heading's change when it shows
    // again: its header is then as high as that of a list given the same heading in view.
    QFETCH(QString, before);
    QFETCH(double, widthBefore);
    QFETCH(QString, after);
    QFETCH(double, widthAfter);
    // Two pages in one window stand for tabs: the back page holds the list changed while hidden,
    // the front page a list given the final heading from the start.
    QWidget window;
    window.resize(700, 300);
    auto *backPage = new QWidget(&window);
    backPage->setGeometry(0, 0, 700, 140);
    auto *changed = new LVG(backPage);
    changed->resize(700, 120);
    changed->lv()->ColumnHeaders().Add(before, widthBefore, 0);
    auto *frontPage = new QWidget(&window);
    frontPage->setGeometry(0, 150, 700, 140);
    auto *reference = new LVG(frontPage);
    reference->resize(700, 120);
    reference->lv()->ColumnHeaders().Add(after, widthAfter, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Height while the old heading shows, so the test can prove the change had an effect.
    const int heightBefore = changed->lv()->header()->height();

    backPage->hide();
    changed->lv()->ColumnHeaders().Item(1).setText(after);
    changed->lv()->ColumnHeaders().Item(1).setWidth(widthAfter);
    // Pending events are handled while the page is still hidden, before it is shown again.
    QCoreApplication::processEvents();
    backPage->show();
    QCoreApplication::processEvents();
    QHeaderView *header = changed->lv()->header();
    QVERIFY(header->height() != heightBefore);
    // The header must now match the reference's height, with the rows starting right below it.
    QCOMPARE(header->height(), reference->lv()->header()->height());
    QCOMPARE(changed->lv()->viewport()->geometry().top(), header->geometry().bottom() + 1);
}

void TestLvgListView::headingFollowsTheLettering_data()
{
    QTest::addColumn<double>("pointsBefore");
    QTest::addColumn<double>("pointsAfter");

    // At 2000 twips, 7 points fit the heading on one line and 14 points need two, so each row
    // crosses that boundary.
    QTest::newRow("smaller: one line") << 14.0 << 7.0;
    QTest::newRow("larger: two lines") << 7.0 << 14.0;
}

void TestLvgListView::headingFollowsTheLettering()
{
    // A heading measured in one lettering is measured again in another: the header is as high
    // as that of a list given the new lettering from the start.
    QFETCH(double, pointsBefore);
    QFETCH(double, pointsAfter);
    const QString heading = QStringLiteral("POTENTIALLY PAYABLE DEBT");
    // Each grid gets its font before the heading is added, so the reference measures the heading
    // in its final font from the start.
    auto makeGrid = [&](QWidget *parent, int top, double points) {
        auto *grid = new LVG(parent);
        grid->setGeometry(0, top, 700, 120);
        QFont font = grid->lv()->font();
        font.setPointSizeF(points);
        grid->lv()->setFont(font);
        grid->lv()->ColumnHeaders().Add(heading, 2000.0, 0);
        return grid;
    };
    QWidget window;
    window.resize(700, 300);
    LVG *changed = makeGrid(&window, 0, pointsBefore);
    LVG *reference = makeGrid(&window, 150, pointsAfter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int heightBefore = changed->lv()->header()->height();

    QFont font = changed->lv()->font();
    font.setPointSizeF(pointsAfter);
    changed->lv()->setFont(font);
    QCoreApplication::processEvents();
    QHeaderView *header = changed->lv()->header();
    QVERIFY(header->height() != heightBefore);
    QCOMPARE(header->height(), reference->lv()->header()->height());
    // Beyond the height, the grabbed headers must match pixel for pixel, so the heading is wrapped
    // and drawn as in the reference.
    QCOMPARE(header->grab().toImage(), reference->lv()->header()->grab().toImage());
}

QTEST_MAIN(TestLvgListView)
#include "tst_lvglistview.moc"
