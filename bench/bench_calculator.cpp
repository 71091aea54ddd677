/*
 * Benchmarks the repayment calculator's work with QTest against bare Qt doing comparable work. It
 * times the schedule engine on one set of 50-year box texts, once monthly with every strategy and
 * once biweekly. It times filling the LVG grid with that schedule's rows, with and without row
 * colours, against a plain QTreeWidget given the same texts. It also times starting the main
 * window up to its first exposure against a bare window holding as many labels. The en_ZA locale
 * guard is held from initTestCase to cleanupTestCase, so every benchmark formats and parses under
 * it.
 */
#include "Common/Tabrill.h"
#include "GridControl/LVG.h"
#include "Platform/Environment.h"
#include "TestSupport/TestSupport.h"
#include "Varnholt/calculator/core/PaymentSchedule.h"
#include "Varnholt/shell/frmMain.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

// The repayment calculator's window work against bare Qt doing the same amount of work.
namespace {

// A 50-year schedule's boxes as Calculate leaves them before the schedule.
Calculator::MapBoxTexts fiftyYearBoxes()
{
    Calculator::MapBoxTexts boxes;
    const QList<std::pair<Calculator::Box, QString>> texts = {
        {Calculator::Box::MonthlyPayment, "3935"},    {Calculator::Box::PaymentCount, "600"},
        {Calculator::Box::TotalCost, "2361000"},      {Calculator::Box::TotalBond, "424583"},
        {Calculator::Box::InterestRate, "11"},        {Calculator::Box::LoanYears, "50"},
        {Calculator::Box::StartDate, "2004/01/01"},   {Calculator::Box::SinglePaymentAmount, "20000"},
        {Calculator::Box::SinglePaymentNumber, "25"}, {Calculator::Box::SalaryIncrease, "10"},
        {Calculator::Box::AdditionalPayment, "500"},  {Calculator::Box::BonusPayment, "2000"},
    };
    for (const auto &[box, text] : texts)
        boxes.setText(box, text);
    return boxes;
}

// Only the biweekly strategy is set here; 50 years of about 26 payments each gives roughly 1300
// rows, which is why scheduleEngineBiweekly expects more than 1200.
Calculator::PaymentSchedule biweeklySchedule()
{
    Calculator::MapBoxTexts boxes = fiftyYearBoxes();
    Calculator::Strategies on;
    on.biweekly = true;
    return Calculator::BuildPaymentSchedule(boxes, on);
}

// One QStringList per schedule row, in schedule order, built outside the timed loops so the fills
// below time only adding rows.
QList<QStringList> rowTexts(const Calculator::PaymentSchedule &schedule)
{
    QList<QStringList> rows;
    for (const auto &row : schedule.rows)
        rows.append(QStringList(row.texts.begin(), row.texts.end()));
    return rows;
}

// The main window under en_ZA; a message box would be a fault of the inputs here, and is
// answered rather than left waiting.
struct Window {
    TestSupport::LocaleGuard locale;
    TestSupport::ScriptedMessageBoxes boxes;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main;
    // The program folder points into the temporary folder before frmMain is built, and the
    // disclaimer hook becomes a no-op so construction never waits on a dialog.
    Window()
    {
        Platform::setProgramFolder(folder.path());
        main = std::make_unique<frmMain>();
        main->showDisclaimer = [] {};
    }
    ~Window()
    {
        // The window goes first, while its program folder still exists, and only then is the
        // folder setting cleared.
        main.reset();
        Platform::setProgramFolder(QString());
    }
};

} // namespace

class BenchCalculator : public QObject {
    Q_OBJECT

private slots:
    // The schedules' dates and amounts are en_ZA texts.
    void initTestCase() { m_locale = std::make_unique<TestSupport::LocaleGuard>(); }
    void cleanupTestCase() { m_locale.reset(); }
    void scheduleEngineMonthlyAllStrategies();
    void scheduleEngineBiweekly();
    void gridFillThroughLv();
    void gridAddRowsThroughLv();
    void gridFillBareTreeWidget();
    void startUpToShownWindow();
    void startUpBareWindow();

private:
    // Created in initTestCase and released in cleanupTestCase, so it outlives every benchmark
    // slot.
    std::unique_ptr<TestSupport::LocaleGuard> m_locale;
};

void BenchCalculator::scheduleEngineMonthlyAllStrategies()
{
    Calculator::Strategies on;
    on.immediateFirstPayment = on.singlePayment = on.salaryAccelerator = true;
    on.bonusDividedBy12 = on.additionalPayment = on.bonus = true;
    // The boxes are rebuilt in each iteration so every run starts from the same texts.
    QBENCHMARK
    {
        Calculator::MapBoxTexts boxes = fiftyYearBoxes();
        QVERIFY(!Calculator::BuildPaymentSchedule(boxes, on).rows.isEmpty());
    }
}

void BenchCalculator::scheduleEngineBiweekly()
{
    QBENCHMARK
    {
        QVERIFY(biweeklySchedule().rows.size() > 1200);
    }
}

// The window's fill: one bulk add of the row texts, then one colour per row.
void BenchCalculator::gridFillThroughLv()
{
    const auto schedule = biweeklySchedule();
    const auto rows = rowTexts(schedule);
    LVG grid;
    // Eight headers are added once, outside the benchmark, matching the eight columns of the bare
    // tree below.
    for (int c = 1; c <= 8; ++c)
        grid.lv()->ColumnHeaders().Add(QStringLiteral("C%1").arg(c));
    // Each iteration clears first, so every run adds to an empty grid; colours are set by the
    // schedule's own row numbers.
    QBENCHMARK
    {
        grid.lv()->ListItems().Clear();
        grid.lv()->ListItems().AddRows(rows);
        for (const auto &row : schedule.rows)
            grid.SetBackRowColor(row.number, std::int32_t(Calculator::rowColourRgb(row.colour)));
    }
}

// The rows alone, the same work as the bare fill below.
void BenchCalculator::gridAddRowsThroughLv()
{
    const auto rows = rowTexts(biweeklySchedule());
    LVG grid;
    for (int c = 1; c <= 8; ++c)
        grid.lv()->ColumnHeaders().Add(QStringLiteral("C%1").arg(c));
    QBENCHMARK
    {
        grid.lv()->ListItems().Clear();
        grid.lv()->ListItems().AddRows(rows);
    }
}

void BenchCalculator::gridFillBareTreeWidget()
{
    const auto rows = rowTexts(biweeklySchedule());
    QTreeWidget tree;
    tree.setColumnCount(8);
    // clear() deletes the previous iteration's items; the new ones are collected and added in one
    // call, like the grid's bulk AddRows.
    QBENCHMARK
    {
        tree.clear();
        QList<QTreeWidgetItem *> items;
        items.reserve(rows.size());
        for (const QStringList &texts : rows)
            items.append(new QTreeWidgetItem(texts));
        tree.addTopLevelItems(items);
    }
}

void BenchCalculator::startUpToShownWindow()
{
    // The window is built, loaded, shown and destroyed inside each iteration, so its teardown is
    // timed too.
    QBENCHMARK
    {
        Window window;
        window.main->Form_Load();
        window.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.main.get()));
    }
}

void BenchCalculator::startUpBareWindow()
{
    // The widgets are counted once, untimed, from a window built but not loaded with Form_Load.
    int widgets = 0;
    {
        Window window;
        widgets = int(window.main->findChildren<QWidget *>().size());
    }
    QBENCHMARK
    {
        QWidget bare;
        bare.resize(800, 600);
        for (int i = 0; i < widgets; ++i) {
            auto *child = new QLabel(QStringLiteral("w"), &bare);
            // The strides spread the labels over the 800x600 window; for example, i = 21 lands at
            // (777 % 760, 273) = (17, 273).
            child->move((i * 37) % 760, (i * 13) % 560);
        }
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));
    }
}

QTEST_MAIN(BenchCalculator)
#include "bench_calculator.moc"
