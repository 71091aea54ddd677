#include "Common/MSChart.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

#include <cmath>

namespace {

// A schedule's balance chart: the balance falling from 400 000 to 0 and the interest paid so
// far rising; `shift` gives a second table of the same range with other numbers.
VariantTable balanceTable(int rows, double shift)
{
    VariantTable table(rows, 3);
    double interest = 0;
    for (int r = 1; r <= rows; ++r) {
        const double balance = 400000.0 * (rows - r) / (rows - 1) * (1 - shift * std::sin(r * 0.05));
        interest += balance * 0.11 / 12;
        table.setCell(r, 1, QStringLiteral(" %1").arg(2004 + (r - 1) / 12));
        table.setCell(r, 2, balance);
        table.setCell(r, 3, interest);
    }
    return table;
}

QList<QPointF> column(const VariantTable &table, int c)
{
    QList<QPointF> points;
    for (int r = 1; r <= table.rows(); ++r)
        points.append(QPointF(r, table.cell(r, c).toDouble()));
    return points;
}

} // namespace

class BenchChart : public QObject {
    Q_OBJECT

private slots:
    void bareReplaceAndDraw();
    void chartSetAndDraw();
    void paint_data();
    void paint();
};

// The baseline: the same chart on screen, its two line series given new points directly
// with QLineSeries::replace(), then drawn.
void BenchChart::bareReplaceAndDraw()
{
    const VariantTable tables[] = {balanceTable(600, 0), balanceTable(600, 0.01)};
    const QList<QPointF> points[2][2] = {{column(tables[0], 2), column(tables[0], 3)},
                                         {column(tables[1], 2), column(tables[1], 3)}};
    MSChart chart;
    chart.setChartType(MSChart::Line2d);
    chart.setChartData(tables[0]);
    chart.resize(690, 520);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QCoreApplication::processEvents();
    const auto series = chart.findChild<QChartView *>()->chart()->series();
    QCOMPARE(series.size(), 2);
    auto *balance = qobject_cast<QLineSeries *>(series.at(0));
    auto *interest = qobject_cast<QLineSeries *>(series.at(1));
    QVERIFY(balance && interest);
    int i = 0;
    QBENCHMARK
    {
        const int which = i++ % 2;
        balance->replace(points[which][0]);
        interest->replace(points[which][1]);
        QCoreApplication::processEvents();
        QVERIFY(!chart.grab().isNull());
    }
}

// The chart component given a 600-row, 2-series table and drawn.
void BenchChart::chartSetAndDraw()
{
    const VariantTable tables[] = {balanceTable(600, 0), balanceTable(600, 0.01)};
    MSChart chart;
    chart.setChartType(MSChart::Line2d);
    chart.setChartData(tables[1]); // drawn once, as after the first Calculate
    chart.resize(690, 520);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QCoreApplication::processEvents();
    int i = 0;
    QBENCHMARK
    {
        chart.setChartData(tables[i++ % 2]);
        QCoreApplication::processEvents();
        QVERIFY(!chart.grab().isNull());
    }
}

void BenchChart::paint_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    for (int rows : {600, 1300, 13000}) {
        for (int type : {1, 0, 3, 2, 5, 4, 7, 6, 9, 8})
            QTest::addRow("type %d, %d rows", type, rows) << type << rows;
    }
}

// One repaint of a drawn chart: each 3-D type against its 2-D type of the same rows.
void BenchChart::paint()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    MSChart chart;
    chart.setChartType(type);
    chart.setChartData(balanceTable(rows, 0));
    chart.resize(690, 520);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QCoreApplication::processEvents();
    QBENCHMARK
    {
        QVERIFY(!chart.grab().isNull());
    }
}

QTEST_MAIN(BenchChart)
#include "bench_chart.moc"
