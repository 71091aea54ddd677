#include "Chart/MSChart.h"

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

// The chart component's paints against a bare Qt Charts line chart of the same rows, size and
// axes, each a repaint of a chart already drawn (what a user waits for when the window is
// uncovered or resized), and the strip's refill after a Calculate.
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

// Column c as points over the row index; `steps` gives each row a flat top as a step line has.
QList<QPointF> column(const VariantTable &table, int c, bool steps = false)
{
    QList<QPointF> points;
    for (int r = 1; r <= table.rows(); ++r) {
        const double v = table.cell(r, c).toDouble();
        if (steps)
            points << QPointF(r - 0.5, v) << QPointF(r + 0.5, v);
        else
            points << QPointF(r, v);
    }
    return points;
}

constexpr QSize ChartSize(690, 520);

// A bare Qt Charts chart with the two columns as lines, the axes and legend set once.
struct BareLineChart {
    QChart *chart = new QChart;
    std::unique_ptr<QChartView> view;
    QLineSeries *series[2] = {new QLineSeries, new QLineSeries};

    BareLineChart(const VariantTable &table, bool steps)
    {
        view = std::make_unique<QChartView>(chart);
        view->setRenderHint(QPainter::Antialiasing, true);
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        chart->legend()->setAlignment(Qt::AlignRight);
        auto *axisX = new QCategoryAxis;
        auto *axisY = new QValueAxis;
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        for (int c = 0; c < 2; ++c) {
            series[c]->setName(c == 0 ? QStringLiteral("Balance") : QStringLiteral("Accumulative interest"));
            series[c]->setPen(QPen(c == 0 ? QColor(52, 93, 170) : QColor(214, 96, 48), 2));
            series[c]->replace(column(table, c + 2, steps));
            chart->addSeries(series[c]);
            series[c]->attachAxis(axisX);
            series[c]->attachAxis(axisY);
        }
        for (int year = 0; year < table.rows() / 26; year += 5)
            axisX->append(QString::number(2004 + year), year * 26 + 0.5);
        axisX->setRange(0.5, table.rows() + 0.5);
        axisY->setRange(0, 2000000);
        view->resize(ChartSize);
        Bench::showExposed(*view);
    }
};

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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    constexpr int Rows = 1300;
    const VariantTable table = balanceTable(Rows, 0);

    // Every 2-D type at 1,300 rows within twice the 2-D line's paint.
    {
        BareLineChart line(table, false);
        const struct {
            int type;
            const char *name;
        } types[] = {{MSChart::Line2d, "line"},
                     {MSChart::Bar2d, "bar"},
                     {MSChart::Area2d, "area"},
                     {MSChart::Step2d, "step"},
                     {MSChart::Combination2d, "combination"},
                     {MSChart::XY2d, "X Y (scatter)"},
                     {MSChart::Pie2d, "pie"}};
        for (const auto &t : types) {
            auto chart = drawnChart(t.type, table);
            Bench::measure(
                QStringLiteral("chart paint, 2-D %1, %2 rows vs bare line").arg(t.name).arg(Rows), 2.0,
                [&] { Bench::paint(*chart); }, [&] { Bench::paint(*line.view); });
        }
    }
    // 3-D step within twice its 2-D paint.
    {
        BareLineChart step(table, true);
        auto chart = drawnChart(MSChart::Step3d, table);
        Bench::measure(
            QStringLiteral("chart paint, 3-D step, %1 rows vs bare 2-D step").arg(Rows), 2.0,
            [&] { Bench::paint(*chart); }, [&] { Bench::paint(*step.view); });
    }
    // The strip after a Calculate: a new 600-row table given and drawn, against the same two
    // line series given their new points directly.
    {
        const VariantTable tables[] = {balanceTable(600, 0), balanceTable(600, 0.01)};
        const QList<QPointF> points[2][2] = {{column(tables[0], 2), column(tables[0], 3)},
                                             {column(tables[1], 2), column(tables[1], 3)}};
        auto chart = drawnChart(MSChart::Line2d, tables[1]);
        const auto series = chart->findChild<QChartView *>()->chart()->series();
        auto *balance = qobject_cast<QLineSeries *>(series.value(0));
        auto *interest = qobject_cast<QLineSeries *>(series.value(1));
        if (!balance || !interest)
            qFatal("the line chart has no two line series");
        int ours = 0, bare = 0;
        Bench::measure(
            QStringLiteral("chart set and draw, 2-D line, 600 rows vs replace"), 1.5,
            [&] {
                chart->setChartData(tables[ours++ % 2]);
                QCoreApplication::processEvents();
                Bench::paint(*chart);
            },
            [&] {
                const int which = bare++ % 2;
                balance->replace(points[which][0]);
                interest->replace(points[which][1]);
                QCoreApplication::processEvents();
                Bench::paint(*chart);
            });
    }
    return Bench::report(argc, argv);
}
