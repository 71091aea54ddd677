#include "Chart/MSChart.h"

#include "BareChart.h"
#include "Target.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <functional>
#include <memory>

// The chart component's first paint of every type, 2-D and 3-D, after what a user does (new
// data, a change of type, a resize) and its repaint when part of it is uncovered, each against a
// bare Qt Charts line chart of the same rows, size and axes doing the same; and the strip's
// refill after a Calculate; each at a small, a middling and a long schedule.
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
constexpr QSize OtherSize(620, 470);           // the size a resize starts from
constexpr QRect Uncovered(140, 110, 330, 250); // the part of the chart an expose repaints

// The window a chart sits in, as in a program's window: a change of the chart's size or data
// only asks for a repaint, which the window's backing store carries out.
struct Window {
    QWidget window;
    Window()
    {
        window.resize(ChartSize);
        Bench::showExposed(window);
    }
};

// Holds back a window's update requests while the events a change posted are processed, so
// that the window paints once, when everything the change set going has run.
class HeldUpdates : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::UpdateRequest; }
};

// The first paint a user sees after a change: the events it posted processed (our chart
// rebuilds on a queued call, Qt Charts lays out and updates its scene on posted events, each
// pass running what the one before posted), then the window's update request, which paints
// what the change made dirty into the window's backing store.
void firstPaint(QWidget &window)
{
    HeldUpdates held;
    window.installEventFilter(&held);
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
    window.removeEventFilter(&held);
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

// Paint events that reach a widget and its children while this lives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget &widget) : m_widget(widget) { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            (object == &m_widget || m_widget.isAncestorOf(static_cast<QWidget *>(object))))
            ++count;
        return false;
    }
    int count = 0;

private:
    QWidget &m_widget;
};

// The first paint after `change`, which must paint the chart, or a row would time nothing.
void checkedFirstPaint(
    QWidget &window, QWidget &chart, const std::function<void()> &change = [] {})
{
    PaintCount paints(chart);
    change();
    firstPaint(window);
    if (paints.count == 0)
        qFatal("a first paint left the chart unpainted");
}

std::unique_ptr<MSChart> drawnChart(int type, const VariantTable &table, QWidget *window = nullptr)
{
    auto chart = std::make_unique<MSChart>(window);
    chart->setChartType(type);
    chart->setChartData(table);
    chart->setColumn(1);
    chart->setColumnLabel(QStringLiteral("Balance"));
    chart->setColumn(2);
    chart->setColumnLabel(QStringLiteral("Accumulative interest"));
    chart->resize(ChartSize);
    if (window) {
        chart->show();
        checkedFirstPaint(*window, *chart);
    } else {
        Bench::showExposed(*chart);
    }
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

// One chart of ours and the bare line chart, each in a window of its own, drawn from the same
// table; what each side does before a run (not measured) and in it.
struct Sides {
    Window oursWindow, bareWindow;
    std::unique_ptr<MSChart> ours;
    std::unique_ptr<Bench::BareLineChart> bare;
    QList<QPointF> points[2][2]; // [table][column]: the bare side's points of either table
};

// Every row of one type at `rows`: ours against the bare 2-D line doing the same, each the
// first paint after the change (or the repaint of the uncovered part), limit 2x by wall and by
// instructions; and, for information, the grab of the unchanged chart.
void measureType(int rows, int type, const char *typeName)
{
    const VariantTable tables[] = {balanceTable(rows, 0), balanceTable(rows, 0.01)};
    Sides s;
    s.ours = drawnChart(type, tables[0], &s.oursWindow.window);
    const auto like = drawnChart(MSChart::Line2d, tables[0]);
    s.bare = std::make_unique<Bench::BareLineChart>(tables[0], *like, ChartSize, &s.bareWindow.window);
    checkedFirstPaint(s.bareWindow.window, *s.bare->view);
    for (int t = 0; t < 2; ++t) {
        for (int c = 0; c < 2; ++c)
            s.points[t][c] = Bench::column(tables[t], c + 2);
    }
    const int otherType = type == MSChart::Line2d ? MSChart::Bar2d : MSChart::Line2d;
    auto oursPaint = [&] { firstPaint(s.oursWindow.window); };
    auto barePaint = [&] { firstPaint(s.bareWindow.window); };
    auto replace = [&](int t) {
        s.bare->series[0]->replace(s.points[t][0]);
        s.bare->series[1]->replace(s.points[t][1]);
    };
    const struct {
        const char *row;
        std::function<void(bool ours)> before; // the state the change starts from
        std::function<void()> ours, bare;      // the change
    } rowsOfType[] = {
        {"first paint after new data",
         [&](bool ours) { ours ? s.ours->setChartData(tables[1]) : replace(1); },
         [&] { s.ours->setChartData(tables[0]); }, [&] { replace(0); }},
        {"first paint after a type change",
         [&](bool ours) {
             if (ours)
                 s.ours->setChartType(otherType);
         },
         [&] { s.ours->setChartType(type); }, [&] { s.bare->rebuildSeries(); }},
        {"first paint after a resize",
         [&](bool ours) {
             (ours ? static_cast<QWidget *>(s.ours.get()) : s.bare->view.get())->resize(OtherSize);
         },
         [&] { s.ours->resize(ChartSize); }, [&] { s.bare->view->resize(ChartSize); }},
    };
    for (const auto &row : rowsOfType) {
        const QString work = QStringLiteral("%1, %2").arg(QLatin1String(row.row), QLatin1String(typeName));
        Bench::Options options{.repetitions = 9, .growth = growthOf(work, rows), .counted = 1};
        options.prepare = [&](bool ours) {
            row.before(ours);
            ours ? oursPaint() : barePaint();
        };
        if (!Bench::underCallgrind()) { // the same runs, counted the same way there
            for (bool ours : {true, false}) {
                options.prepare(ours);
                ours ? checkedFirstPaint(s.oursWindow.window, *s.ours, row.ours)
                     : checkedFirstPaint(s.bareWindow.window, *s.bare->view, row.bare);
            }
        }
        Bench::measure(
            QStringLiteral("%1, %2 rows vs bare 2-D line").arg(work).arg(rows), 2.0,
            [&] {
                row.ours();
                oursPaint();
            },
            [&] {
                row.bare();
                barePaint();
            },
            options);
    }
    // Every widget under the uncovered part drawn into a picture of the window, as the backing
    // store repaints a part whose pixels were lost.
    QImage picture(ChartSize, QImage::Format_ARGB32_Premultiplied);
    const QString expose = QStringLiteral("repaint after an expose, %1").arg(QLatin1String(typeName));
    Bench::measure(
        QStringLiteral("%1, %2 rows vs bare 2-D line").arg(expose).arg(rows), 2.0,
        [&] { s.ours->render(&picture, Uncovered.topLeft(), Uncovered); },
        [&] { static_cast<QWidget &>(*s.bare->view).render(&picture, Uncovered.topLeft(), Uncovered); },
        {.repetitions = 9, .growth = growthOf(expose, rows), .counted = 1});
    const QString grab = QStringLiteral("grab of an unchanged chart, %1").arg(QLatin1String(typeName));
    Bench::measure(
        QStringLiteral("%1, %2 rows vs bare 2-D line").arg(grab).arg(rows), 0, [&] { Bench::paint(*s.ours); },
        [&] { Bench::paint(*s.bare->view); }, {.repetitions = 9, .counted = 1});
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
    // BENCH_CHART_ROWS and BENCH_CHART_TYPE (part of a type's name) pick the cases to run.
    const QString onlyRows = qEnvironmentVariable("BENCH_CHART_ROWS");
    const QString onlyType = qEnvironmentVariable("BENCH_CHART_TYPE");
    for (int rows : {60, 240, 1300}) {
        if (!onlyRows.isEmpty() && onlyRows.toInt() != rows)
            continue;
        for (const auto &t : Types) {
            if (onlyType.isEmpty() || QLatin1String(t.name).contains(onlyType))
                measureType(rows, t.type, t.name);
        }
        if (onlyType.isEmpty())
            measureSetAndDraw(rows);
    }
    return Bench::report(argc, argv);
}
