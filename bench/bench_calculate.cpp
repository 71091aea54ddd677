#include "Chart/MSChart.h"
#include "Common/Tabrill.h"
#include "GridControl/LVG.h"
#include "Platform/Environment.h"
#include "TestSupport/TestSupport.h"
#include "Varnholt/calculator/RepaymentCalculator.h"
#include "Varnholt/calculator/core/PaymentSchedule.h"
#include "Varnholt/shell/frmMain.h"

#include "BareChart.h"
#include "Target.h"

#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// Varnholt's Calculate as a user meets it: the window shown on the schedule tab, Calculate
// clicked, the grid's next poll, then the grid and the chart strip repainted. The bare side
// fills a plain QTreeWidget of the same size with the same row texts and row colours, gives a
// bare Qt Charts chart of the strip's size and axes the same balance and interest as two line
// series, and repaints both. Each size is measured warm (the window has calculated before) and
// cold (the first Calculate after start-up, each side in a new process).
namespace {

// The main window under en_ZA with a biweekly schedule over `years` from 2004/01/01; a message
// box would be a fault of the inputs here, and is answered rather than left waiting.
struct Window {
    TestSupport::LocaleGuard locale;
    TestSupport::ScriptedMessageBoxes boxes;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main;
    explicit Window(int years)
    {
        Platform::setProgramFolder(folder.path());
        main = std::make_unique<frmMain>();
        main->showDisclaimer = [] {};
        main->Form_Load();
        main->findChild<QLineEdit *>(QStringLiteral("txtDoL"))->setText(QString::number(years));
        main->findChild<QLineEdit *>(QStringLiteral("txtStartDate"))->setText(QStringLiteral("2004/01/01"));
        main->findChild<QCheckBox *>(QStringLiteral("ChkBiWeekly"))->setChecked(true);
        Bench::showExposed(*main);
        main->findChild<Tabrill *>(QStringLiteral("Tabrill1"))->setActiveTab(1); // the schedule grid
        QCoreApplication::processEvents();
    }
    ~Window()
    {
        main.reset();
        Platform::setProgramFolder(QString());
    }
    template <typename T> T *child(const char *name) const
    {
        return main->findChild<T *>(QString::fromLatin1(name));
    }
};

// The window's calculator, grid and strip.
struct Parts {
    RepaymentCalculator *calculator;
    LVG *grid;
    MSChart *strip;
};
Parts partsOf(const Window &window)
{
    const Parts parts{window.child<RepaymentCalculator>("RepaymentCalculator"),
                      window.main->findChild<LVG *>(), window.child<MSChart>("MSChart1")};
    if (!parts.calculator || !parts.grid || !parts.strip)
        qFatal("the window lacks its calculator, grid or strip");
    return parts;
}

// What a user waits for after clicking Calculate: the click, the grid's next poll, the grid and
// the strip repainted.
void calculate(const Parts &parts)
{
    parts.calculator->cmdCalculate_Click();
    QCoreApplication::processEvents();
    parts.grid->pollOnce();
    Bench::paint(*parts.grid);
    Bench::paint(*parts.strip);
}

// What the bare side shows: the grid's texts and row colours, the strip's two columns and axes,
// the sizes of both.
struct BareData {
    QList<QStringList> texts;
    QList<QColor> colours;
    QList<QPointF> points[2];
    Bench::Axes axes;
    QSize gridSize, stripSize;
    friend QDataStream &operator<<(QDataStream &out, const BareData &d)
    {
        return out << d.texts << d.colours << d.points[0] << d.points[1] << d.axes << d.gridSize
                   << d.stripSize;
    }
    friend QDataStream &operator>>(QDataStream &in, BareData &d)
    {
        return in >> d.texts >> d.colours >> d.points[0] >> d.points[1] >> d.axes >> d.gridSize >>
               d.stripSize;
    }
};

// The bare side: a plain tree of the grid's size and a bare chart of the strip's, shown.
struct BareWindow {
    QTreeWidget tree;
    Bench::BareLineChart chart;
    explicit BareWindow(const BareData &data) : chart(data.stripSize)
    {
        tree.setColumnCount(8);
        tree.setRootIsDecorated(false);
        tree.resize(data.gridSize);
        Bench::showExposed(tree);
    }
    // The rows with the given row colours (none: uncoloured) and the chart's new points (and,
    // the first time, its axes), both repainted.
    void show(const BareData &data, const QList<QColor> &rowColours, bool axes)
    {
        chart.series[0]->replace(data.points[0]);
        chart.series[1]->replace(data.points[1]);
        if (axes)
            chart.setAxes(data.axes);
        QCoreApplication::processEvents();
        Bench::fillAndPaint(tree, data.texts, rowColours);
        Bench::paint(*chart.view);
    }
};

// A cold run in this process (started by measureCold): ours, Varnholt's window started up and
// its first Calculate; bare, the bare window shown empty and then filled for the first time.
int coldChild(const QString &side, const QString &argument)
{
    if (side == u"ours") {
        Window window(argument.toInt());
        const Parts parts = partsOf(window);
        Bench::coldRun([&] { calculate(parts); });
        return 0;
    }
    QFile file(argument);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no data for the bare side");
    QDataStream in(&file);
    BareData data;
    in >> data;
    BareWindow bare(data);
    Bench::coldRun([&] { bare.show(data, data.colours, true); });
    return 0;
}

void measureYears(int years)
{
    Window window(years);
    const Parts parts = partsOf(window);
    auto *calculator = parts.calculator;
    LVG *grid = parts.grid;
    MSChart *strip = parts.strip;
    calculator->cmdCalculate_Click();
    QCoreApplication::processEvents();
    if (!window.boxes.shown().isEmpty() || calculator->Charts.PaymentCount < years * 26 - 1)
        qFatal("Calculate did not build the schedule");

    // The bare side's texts, colours and chart: exactly what our side shows.
    const int count = grid->lv()->ListItems().Count();
    BareData data;
    {
        TestSupport::LocaleGuard locale;
        Calculator::MapBoxTexts boxes;
        for (const auto &[box, name] : Calculator::BoxDesignNames) {
            if (const auto *edit = window.child<QLineEdit>(name))
                boxes.setText(box, edit->text());
        }
        Calculator::Strategies on;
        on.biweekly = true;
        const auto schedule = Calculator::BuildPaymentSchedule(boxes, on);
        for (const auto &row : schedule.rows) {
            data.texts.append(QStringList(row.texts.begin(), row.texts.end()));
            const auto rgb = Calculator::rowColourRgb(row.colour);
            data.colours.append(QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)));
        }
    }
    if (data.texts.size() != count)
        qFatal("the bare rows differ from the grid's");
    const VariantTable balance = calculator->Charts.BalanceChartData;
    data.points[0] = Bench::column(balance, 2);
    data.points[1] = Bench::column(balance, 3);
    data.axes = Bench::Axes::of(*strip);
    data.gridSize = grid->size();
    data.stripSize = strip->size();
    BareWindow bare(data);
    bare.show(data, data.colours, true);

    auto ours = [&] { calculate(parts); };
    // The bare rows with the grid's row colours (the same visible work) or, stricter, without.
    auto bareRun = [&](const QList<QColor> &rowColours) { bare.show(data, rowColours, false); };
    Bench::measure(
        QStringLiteral("Calculate, %1-year biweekly (%2 rows) vs bare fill").arg(years).arg(count), 1.5, ours,
        [&] { bareRun(data.colours); },
        {.repetitions = 11,
         .growth = {QStringLiteral("Calculate, biweekly"), double(count), QStringLiteral("rows")}});
    if (years == 50) {
        Bench::measure(QStringLiteral("Calculate, %1-year biweekly vs bare fill, rows uncoloured").arg(years),
                       1.5, ours, [&] { bareRun({}); }, {.repetitions = 11});
    }

    // The first Calculate after start-up, each side in a new process.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("bare.data")));
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly))
        qFatal("no folder for the bare side's data");
    {
        QDataStream out(&file);
        out << data;
    }
    file.close();
    Bench::measureCold(
        QStringLiteral("Calculate cold, %1-year biweekly (%2 rows) vs bare fill").arg(years).arg(count), 1.5,
        {QStringLiteral("--cold"), QStringLiteral("ours"), QString::number(years)},
        {QStringLiteral("--cold"), QStringLiteral("bare"), file.fileName()}, 5,
        {QStringLiteral("Calculate cold, biweekly"), double(count), QStringLiteral("rows")});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--cold") == 0)
        return coldChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // Growth stays linear: the same limit at every term.
    for (int years : {10, 25, 50})
        measureYears(years);
    return Bench::report(argc, argv);
}
