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
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// Varnholt's Calculate as a user meets it: the window shown on the schedule tab, Calculate
// clicked, the grid's next poll, then the grid and the chart strip repainted. The bare side
// fills a plain QTreeWidget of the same size with the same row texts and row colours, gives a
// bare Qt Charts chart of the strip's size and axes the same balance and interest as two line
// series, and repaints both.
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

void measureYears(int years)
{
    Window window(years);
    auto *calculator = window.child<RepaymentCalculator>("RepaymentCalculator");
    LVG *grid = window.main->findChild<LVG *>();
    auto *strip = window.child<MSChart>("MSChart1");
    if (!calculator || !grid || !strip)
        qFatal("the window lacks its calculator, grid or strip");
    calculator->cmdCalculate_Click();
    QCoreApplication::processEvents();
    if (!window.boxes.shown().isEmpty() || calculator->Charts.PaymentCount < years * 26 - 1)
        qFatal("Calculate did not build the schedule");

    // The bare side's texts, colours and chart: exactly what our side shows.
    const int count = grid->lv()->ListItems().Count();
    QList<QStringList> texts;
    QList<QColor> colours;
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
            texts.append(QStringList(row.texts.begin(), row.texts.end()));
            const auto rgb = Calculator::rowColourRgb(row.colour);
            colours.append(QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)));
        }
    }
    if (texts.size() != count)
        qFatal("the bare rows differ from the grid's");
    QTreeWidget tree;
    tree.setColumnCount(8);
    tree.setRootIsDecorated(false);
    tree.resize(grid->size());
    Bench::showExposed(tree);
    const VariantTable balance = calculator->Charts.BalanceChartData;
    Bench::BareLineChart chart(balance, *strip, strip->size());
    const QList<QPointF> points[2] = {Bench::column(balance, 2), Bench::column(balance, 3)};

    auto ours = [&] {
        calculator->cmdCalculate_Click();
        QCoreApplication::processEvents();
        grid->pollOnce();
        Bench::paint(*grid);
        Bench::paint(*strip);
    };
    // The bare rows with the grid's row colours (the same visible work) or, stricter, without.
    auto bare = [&](const QList<QColor> &rowColours) {
        chart.series[0]->replace(points[0]);
        chart.series[1]->replace(points[1]);
        QCoreApplication::processEvents();
        Bench::fillAndPaint(tree, texts, rowColours);
        Bench::paint(*chart.view);
    };
    Bench::measure(
        QStringLiteral("Calculate, %1-year biweekly (%2 rows) vs bare fill").arg(years).arg(count), 1.5, ours,
        [&] { bare(colours); },
        {.repetitions = 11,
         .growth = {QStringLiteral("Calculate, biweekly"), double(count), QStringLiteral("rows")}});
    if (years == 50) {
        Bench::measure(QStringLiteral("Calculate, %1-year biweekly vs bare fill, rows uncoloured").arg(years),
                       1.5, ours, [&] { bare({}); }, {.repetitions = 11});
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Growth stays linear: the same limit at every term.
    for (int years : {10, 25, 50})
        measureYears(years);
    return Bench::report(argc, argv);
}
