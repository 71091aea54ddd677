#include "Chart/MSChart.h"

#include "BareChart.h"
#include "Target.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <memory>

// The chart component's paints of every type against a bare Qt Charts line chart of the same
// rows, size and axes, each a repaint of a chart already drawn (what a user waits for when the
// window is uncovered or resized), and the strip's refill after a Calculate; each at a small,
// a middling and a long schedule.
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
        table.setCell(r, 1, QStringLiteral(" %1").arg(2004 + (r - 1) / 26));
        table.setCell(r, 2, balance);
        table.setCell(r, 3, interest);
    }
    return table;
}

constexpr QSize ChartSize(690, 520);

std::unique_ptr<MSChart> drawnChart(int type, const VariantTable &table)
{
    auto chart = std::make_unique<MSChart>();
    chart->setChartType(type);
    chart->setChartData(table);
    chart->setColumn(1);
    chart->setColumnLabel(QStringLiteral("Balance"));
    chart->setColumn(2);
    chart->setColumnLabel(QStringLiteral("Accumulative interest"));
    chart->resize(ChartSize);
    Bench::showExposed(*chart);
    return chart;
}

const struct {
    int type;
    const char *name;
} Types[] = {{MSChart::Line2d, "2-D line"},
             {MSChart::Bar2d, "2-D bar"},
             {MSChart::Area2d, "2-D area"},
             {MSChart::Step2d, "2-D step"},
             {MSChart::Combination2d, "2-D combination"},
             {MSChart::XY2d, "2-D X Y (scatter)"},
             {MSChart::Pie2d, "2-D pie"},
             {MSChart::Bar3d, "3-D bar"},
             {MSChart::Line3d, "3-D line"},
             {MSChart::Area3d, "3-D area"},
             {MSChart::Step3d, "3-D step"},
             {MSChart::Combination3d, "3-D combination"}};

Bench::Growth growthOf(const QString &work, int rows)
{
    return {work, double(rows), QStringLiteral("rows")};
}

// Every type's repaint at `rows` within twice the bare 2-D line's.
void measurePaints(int rows)
{
    const VariantTable table = balanceTable(rows, 0);
    const auto like = drawnChart(MSChart::Line2d, table);
    Bench::BareLineChart line(table, *like, ChartSize);
    for (const auto &t : Types) {
        auto chart = drawnChart(t.type, table);
        const QString work = QStringLiteral("chart paint, %1").arg(QLatin1String(t.name));
        Bench::measure(
            QStringLiteral("%1, %2 rows vs bare 2-D line").arg(work).arg(rows), 2.0,
            [&] { Bench::paint(*chart); }, [&] { Bench::paint(*line.view); },
            {.growth = growthOf(work, rows)});
    }
}

// The strip after a Calculate: a new table given and drawn, against a bare chart of the same
// axes given the same two columns' new points directly.
void measureSetAndDraw(int rows)
{
    const VariantTable tables[] = {balanceTable(rows, 0), balanceTable(rows, 0.01)};
    const QList<QPointF> points[2][2] = {{Bench::column(tables[0], 2), Bench::column(tables[0], 3)},
                                         {Bench::column(tables[1], 2), Bench::column(tables[1], 3)}};
    auto chart = drawnChart(MSChart::Line2d, tables[1]);
    Bench::BareLineChart line(tables[1], *chart, ChartSize);
    int ours = 0, bare = 0;
    const QString work = QStringLiteral("chart set and draw, 2-D line");
    Bench::measure(
        QStringLiteral("%1, %2 rows vs bare replace").arg(work).arg(rows), 1.5,
        [&] {
            chart->setChartData(tables[ours++ % 2]);
            QCoreApplication::processEvents();
            Bench::paint(*chart);
        },
        [&] {
            const int which = bare++ % 2;
            line.series[0]->replace(points[which][0]);
            line.series[1]->replace(points[which][1]);
            QCoreApplication::processEvents();
            Bench::paint(*line.view);
        },
        {.growth = growthOf(work, rows)});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    for (int rows : {60, 240, 1300})
        measurePaints(rows);
    for (int rows : {60, 240, 1300})
        measureSetAndDraw(rows);
    return Bench::report(argc, argv);
}
