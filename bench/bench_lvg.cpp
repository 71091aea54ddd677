#include "GridControl/LVG.h"

#include "Platform/Colours.h"
#include "Platform/Twips.h"

#include <QTest>
#include <map>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<LVG> filledGrid(int rows, int columns)
{
    auto grid = std::make_unique<LVG>();
    for (int c = 1; c <= columns; ++c)
        grid->lv()->ColumnHeaders().Add(QStringLiteral("Column %1").arg(c), 1300.0);
    for (int r = 1; r <= rows; ++r) {
        LvgListItem item = grid->lv()->ListItems().Add(r);
        for (int n = 1; n < columns; ++n)
            item.setSubItems(n, QStringLiteral("%1.%2").arg(r).arg(n + 1));
    }
    grid->resize(720, 360);
    return grid;
}

} // namespace

class BenchLvg : public QObject {
    Q_OBJECT

    // Qt Test runs a benchmark function again for each calibration pass: the large grids are
    // built once and kept.
    std::map<std::pair<int, int>, std::unique_ptr<LVG>> m_grids;
    LVG &grid(int rows, int columns)
    {
        auto &slot = m_grids[{rows, columns}];
        if (!slot)
            slot = filledGrid(rows, columns);
        return *slot;
    }

private slots:
    void colourEveryRowAndRepaint();
    void paintVisibleRows();
    void setterCall_data();
    void setterCall();
};

// What a payment schedule does after filling its rows: one colour per row, then the repaint
// that the next poll tick makes.
void BenchLvg::colourEveryRowAndRepaint()
{
    LVG &list = grid(1300, 8);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    int band = 0;
    QBENCHMARK
    {
        band ^= 1; // alternate so that every call stores a new colour
        for (int r = 1; r <= 1300; ++r)
            list.SetBackRowColor(r, (r + band) % 2 ? AltRowColor : Platform::rgb(254, 255, 255));
        list.pollOnce();
        list.lv()->viewport()->repaint(); // the picture really drawn
    }
    QVERIFY(list.repaintCount() > 0);
    list.hide();
}

// One full paint of the visible rows of a coloured 1,300-row list.
void BenchLvg::paintVisibleRows()
{
    LVG &list = grid(1300, 8);
    for (int r = 1; r <= 1300; ++r)
        list.SetBackRowColor(r, r % 2 ? AltRowColor : Platform::rgb(254, 255, 255));
    list.SetBackColumnColor(3, Platform::rgb(250, 200, 60));
    list.pollOnce();
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QBENCHMARK
    {
        const QPixmap picture = list.grab();
        QVERIFY(!picture.isNull());
    }
    list.hide();
}

void BenchLvg::setterCall_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("1300 rows") << 1300;
    QTest::newRow("13000 rows") << 13000;
    QTest::newRow("32767 rows") << 32767;
}

// 1,000 setter calls on lists of growing length: the time per call must not grow with the
// list when its counts have not changed.
void BenchLvg::setterCall()
{
    QFETCH(int, rows);
    LVG &list = grid(rows, 8);
    list.SetBackRowColor(1, 1); // sizes the tables once
    int colour = 2;
    QBENCHMARK
    {
        ++colour;
        for (int i = 1; i <= 1000; ++i)
            list.SetCellColor(i, 1 + i % 8, colour);
    }
}

QTEST_MAIN(BenchLvg)
#include "bench_lvg.moc"
