/*
 * Tests the yearly projection figures: CalculateYearOneFigures and ShowYearFigures writing box
 * texts and the comparison chart row, plus the projection, funds, cumulative, outstanding bond and
 * year-step helpers. Inputs come from designBoxes (box texts as Calculate leaves them),
 * designProjections (the initial expense, rent and value) and designGrid (a beginning-balance text
 * for each schedule row). shown() reads a box back as a number, and every expected figure is
 * compared exactly. Expected percentages use a comma as the decimal mark.
 */
#include "Varnholt/calculator/core/YearlyProjections.h"

#include "Core/NumberText.h"
#include "TestSupport/TestSupport.h"

#include <QTest>
#include <cmath>

using namespace Calculator;

namespace {

// Formats through the same NumberText::currency the program uses, so grid and box texts take the
// form the code under test parses.
QString money(double amount)
{
    return NumberText::currency(amount).value();
}

// Opening balances of the design schedule (424 583 at 11 % over 240 months, 4 382.50 a month)
// at rows 12y + 1, from the schedule's own rule O(k+1) = O(k) - (P - O(k) x 11 / 12 / 100).
const QList<double> DesignOpenings = {418391.13, 411482.74, 403774.92, 395175.16, 385580.24,
                                      374875.02, 362930.99, 349604.82, 334736.56, 318147.76,
                                      299639.33, 278989.12, 255949.29, 230243.32, 201562.69,
                                      169563.17, 133860.69, 94026.77,  49583.32};

// A grid of `rows` rows whose row 12y + 1 holds the design opening of year y.
BeginningBalanceText designGrid(int rows = 240)
{
    // Captures rows by value. A row outside 1..rows has no text, so designGrid(0) is a grid with
    // no rows at all.
    return [rows](int row) -> std::optional<QString> {
        if (row < 1 || row > rows)
            return std::nullopt;
        // Row 13 is year 1, row 229 is year 19, and row 1 is year 0, which is outside the table.
        const int year = (row - 1) / 12;
        if ((row - 1) % 12 == 0 && year >= 1 && year <= DesignOpenings.size())
            return money(DesignOpenings[year - 1]);
        // Any other row, including row 241 of a 246-row grid, reads as R1,00. This makes a figure
        // taken from a wrong row stand out.
        return money(1); // rows the figures never read
    };
}

// The boxes as Calculate leaves them for the design inputs, before the year-1 figures.
MapBoxTexts designBoxes()
{
    // The monthly return -287.50 is 4 800 rent less the 5 087.50 total, which is the 4 382.50
    // payment plus 705 expenses.
    MapBoxTexts boxes;
    boxes.setText(Box::PurchasePrice, money(400000));
    boxes.setText(Box::LoanYears, QStringLiteral("20"));
    boxes.setText(Box::PaymentCount, QStringLiteral("240"));
    boxes.setText(Box::MonthlyPayment, money(4382.50));
    boxes.setText(Box::ReturnBondPayment, money(4382.50));
    boxes.setText(Box::AllPropertyExpenses, money(705));
    boxes.setText(Box::TotalMonthlyExpense, money(5087.50));
    boxes.setText(Box::RentalIncome, money(4800));
    boxes.setText(Box::MonthlyReturn, money(-287.50));
    boxes.setText(Box::ExpenseInflation, QStringLiteral("10"));
    boxes.setText(Box::RentalInflation, QStringLiteral("10"));
    boxes.setText(Box::RentalFactor, QStringLiteral("1.20"));
    boxes.setText(Box::GrowthRate, QStringLiteral("12"));
    return boxes;
}

YearlyProjections designProjections()
{
    // The initial values Calculate would have set, so ShowYearFigures can project without running
    // CalculateYearOneFigures first.
    YearlyProjections projections;
    projections.InitialExpense = 705;
    projections.InitialRent = 4800;
    projections.InitialValue = 400000;
    return projections;
}

double shown(const BoxTexts &boxes, Box box)
{
    // A box whose text does not parse yields NaN. NaN compares unequal to every expected figure,
    // so the check fails instead of matching 0.
    return boxValue(boxes, box).value_or(std::nan(""));
}

} // namespace

class tst_YearlyProjections : public QObject {
    Q_OBJECT

private slots:
    void yearOneAfterCalculate();
    void yearFigures_data();
    void yearFigures();
    void growthRates_data();
    void growthRates();
    void rentCoveringCostsFromYearOne();
    void fundsStopAtTheFirstCoveredYear();
    void termThatDoesNotConvert();
    void yearBeyondTheProjection();
    void outstandingBond_data();
    void outstandingBond();
    void yearSteps_data();
    void yearSteps();
    void comparisonChartOnlyRefreshedForItsKind();
    void rateChangeBeforeTheFirstCalculate();

private:
    // Lives as long as the test object, so every test runs with the guard in place.
    TestSupport::LocaleGuard m_locale;
};

// Starts from an empty YearlyProjections and checks that the year-one pass fills in the initial
// expense, rent and value from the boxes.
void tst_YearlyProjections::yearOneAfterCalculate()
{
    MapBoxTexts boxes = designBoxes();
    YearlyProjections projections;
    ChartState charts;
    charts.ChartKind = ChartState::Balance;
    CalculateYearOneFigures(boxes, projections, designGrid(), charts);

    QCOMPARE(projections.InitialExpense, 705.0);
    QCOMPARE(projections.InitialRent, 4800.0);
    QCOMPARE(projections.InitialValue, 400000.0);
    // Entries for years 0 to 20 of the 20-year term.
    QCOMPARE(projections.YearlyValue.size(), 21);
    // Property value 400 000 x 1.12. Capital growth below is 448 000 - 400 000 = 48 000.
    QCOMPARE(shown(boxes, Box::PropertyValue), 448000.0);
    QCOMPARE(shown(boxes, Box::AgentsCommission), 31360.0);
    // Year 1's shortfall of 287.50 x 12.
    QCOMPARE(shown(boxes, Box::FundsContributed), 3450.0);
    QCOMPARE(shown(boxes, Box::OutstandingBond), 418391.13);
    // 448 000 - 31 360 - 418 391.13 owed - 3 450 funds = -5 201.13.
    QCOMPARE(shown(boxes, Box::LossOrGain), -5201.13);
    // (-5 201.13 / 1) / 3 450 x 100 = -150.75739...
    QCOMPARE(boxes.text(Box::AverageReturn), QStringLiteral("-150,757%"));
    QCOMPARE(shown(boxes, Box::RentalSurplus), -3450.0);
    QCOMPARE(shown(boxes, Box::CumulativeSurplus), -3450.0);
    QCOMPARE(shown(boxes, Box::StillOwing), 418391.13);
    QCOMPARE(shown(boxes, Box::CapitalGrowth), 48000.0);
    for (Box label : {Box::MonthlyReturnYear, Box::InvestmentYear, Box::TargetYear})
        QCOMPARE(boxes.text(label), QStringLiteral("1"));
    // The labels come after the figures; tab 3 keeps what Calculate's monthly return wrote.
    QVERIFY(boxes.writeOrder().indexOf(Box::MonthlyReturnYear) >
            boxes.writeOrder().indexOf(Box::CapitalGrowth));
    // One write in all: the year-one figures do not write the monthly return again.
    QCOMPARE(boxes.writes(Box::MonthlyReturn), 1);

    const VariantTable &table = charts.ComparisonChartData;
    // One row of data and one row left invalid. The row holds the "% Growth" label, the return
    // rounded to three decimals, and four further figures.
    QCOMPARE(table.rows(), 2);
    QCOMPARE(table.columns(), 6);
    QCOMPARE(table.cell(1, 1).toString(), QStringLiteral("% Growth"));
    QCOMPARE(table.cell(1, 2).toDouble(), -150.757);
    QCOMPARE(table.cell(1, 3).toDouble(), 11.1);
    QCOMPARE(table.cell(1, 4).toDouble(), 20.4);
    QCOMPARE(table.cell(1, 5).toDouble(), 21.5);
    QCOMPARE(table.cell(1, 6).toDouble(), 19.2);
    for (int c = 1; c <= 6; ++c)
        QVERIFY(!table.cell(2, c).isValid());
}

void tst_YearlyProjections::yearFigures_data()
{
    // The year to show; row 12y + 1 of the grid supplies the amount owed.
    QTest::addColumn<int>("year");
    // txtIDrtl, txtIDRI, txtMPandRTL, txtIDIR, txtPV, txtLSC, txtTI, txtLBB, txtProfit,
    // txtLoP, txtAB, txtNCI
    QTest::addColumn<QList<double>>("figures");
    // The average return text, with a comma decimal and a trailing percent sign.
    QTest::addColumn<QString>("roi");

    QTest::newRow("year 1") << 1 << QList<double>{705,  4800,      5087.5,   -287.5, 448000, 31360,
                                                  3450, 418391.13, -5201.13, -3450,  -3450,  48000}
                            << "-150,757%";
    // Expense 705 x 1.1, rent 4 800 x 1.1, value 448 000 x 1.12. Profit 501 760 - 35 123.20 - 411
    // 482.74 - 3 450 = 51 704.06. 51 704.06 / 2 / 3 450 x 100 = 749.334.
    QTest::newRow("year 2") << 2 << QList<double>{775.5, 5280,      5158,     122,  501760, 35123.2,
                                                  3450,  411482.74, 51704.06, 1464, -1986,  101760}
                            << "749,334%";
    // 853.05 x 1.1 = 938.355 lies a hair above the tie and shows 938.36.
    QTest::newRow("year 4") << 4
                            << QList<double>{938.36, 6388.8,    5320.86,   1067.94,  629407.74, 44058.54,
                                             3450,   395175.16, 186724.04, 12815.28, 17698.68,  229407.74}
                            << "1353,073%";
    // The profit is divided by 5 before the funds: 266 560.86 / 5 / 3 450 x 100 = 1 545.28.
    QTest::newRow("year 5") << 5
                            << QList<double>{1032.2, 7027.68,   5414.7,    1612.98,  704936.67, 49345.57,
                                             3450,   385580.24, 266560.86, 19355.76, 37054.44,  304936.67}
                            << "1545,28%";
    // The last year the grid supplies an opening, at row 229.
    QTest::newRow("year 19") << 19
                             << QList<double>{3919.81, 26687.61, 8302.31,    18385.3,  3445104.68, 241157.33,
                                              3450,    49583.32, 3150914.03, 220623.6, 1514741.04, 3045104.68}
                             << "4806,886%";
    // Year T: nothing owed, whatever the grid holds.
    QTest::newRow("year 20") << 20 << QList<double>{4311.79,    29356.37,  8694.29, 20662.08,
                                                    3858517.24, 270096.21, 3450,    0,
                                                    3584971.03, 247944.96, 1762686, 3458517.24}
                             << "5195,61%";
}

// Each row gets fresh boxes and projections, so one year's figures cannot leak into another.
void tst_YearlyProjections::yearFigures()
{
    QFETCH(int, year);
    QFETCH(QList<double>, figures);
    QFETCH(QString, roi);
    MapBoxTexts boxes = designBoxes();
    YearlyProjections projections = designProjections();
    ChartState charts;
    ShowYearFigures(boxes, projections, year, designGrid(), charts);

    // Same order as the figures column.
    const Box names[] = {Box::AllPropertyExpenses, Box::RentalIncome,      Box::TotalMonthlyExpense,
                         Box::MonthlyReturn,       Box::PropertyValue,     Box::AgentsCommission,
                         Box::FundsContributed,    Box::OutstandingBond,   Box::LossOrGain,
                         Box::RentalSurplus,       Box::CumulativeSurplus, Box::CapitalGrowth};
    // The failure message shows the design name and the text actually written.
    for (int i = 0; i < figures.size(); ++i)
        QVERIFY2(shown(boxes, names[i]) == figures[i],
                 qPrintable(designName(names[i]) + ": " + boxes.text(names[i])));
    QCOMPARE(boxes.text(Box::StillOwing), boxes.text(Box::OutstandingBond));
    QCOMPARE(boxes.text(Box::AverageReturn), roi);
    for (Box label : {Box::MonthlyReturnYear, Box::InvestmentYear, Box::TargetYear})
        QCOMPARE(boxes.text(label), QString::number(year));
    // chopped(1) drops the percent sign. The chart cell must hold the same number the box shows.
    QCOMPARE(charts.ComparisonChartData.cell(1, 2).toDouble(), *NumberText::parse(roi.chopped(1)));
}

void tst_YearlyProjections::growthRates_data()
{
    // Written to the expense inflation box.
    QTest::addColumn<QString>("expenseRate");
    QTest::addColumn<QString>("growthRate");
    QTest::addColumn<double>("expenseAfterOneYear");
    QTest::addColumn<double>("valueAfterOneYear");
    QTest::newRow("whole rates") << "10"
                                 << "12" << 775.5 << 448000.0;
    // Expense 705 x 1.10 = 775.50 even at 10.5, while value 400 000 x 1.105 = 442 000 keeps the
    // fraction.
    QTest::newRow("10.5: 10 % and 10.5 %") << "10.5"
                                           << "10.5" << 775.5 << 442000.0;
    // Expense 705 x 1.12 = 789.60 at 11.5, and value 400 000 x 1.115 = 446 000.
    QTest::newRow("11.5: 12 % and 11.5 %") << "11.5"
                                           << "11.5" << 789.6 << 446000.0;
    // Unparsable rates leave year 1 at the initial 705 and 400 000.
    QTest::newRow("not numbers: no growth") << "abc"
                                            << "" << 705.0 << 400000.0;
}

void tst_YearlyProjections::growthRates()
{
    QFETCH(QString, expenseRate);
    QFETCH(QString, growthRate);
    QFETCH(double, expenseAfterOneYear);
    QFETCH(double, valueAfterOneYear);
    MapBoxTexts boxes = designBoxes();
    boxes.setText(Box::ExpenseInflation, expenseRate);
    boxes.setText(Box::GrowthRate, growthRate);
    YearlyProjections projections = designProjections();
    projections.ProjectYearlyValues(boxes);
    QCOMPARE(projections.YearlyExpense[1], expenseAfterOneYear);
    QCOMPARE(projections.YearlyValue[1], valueAfterOneYear);
    // Rental inflation is never changed here, so rent is 4 800 x 1.1 in every row.
    QCOMPARE(projections.YearlyRent[1], 5280.0);
}

// The rent covers the payment and expenses from year 1: no funds are put in, so there is no
// return to show, and the chart's return is 0 rather than an earlier calculation's.
void tst_YearlyProjections::rentCoveringCostsFromYearOne()
{
    MapBoxTexts boxes = designBoxes();
    // A stale return is set first, so the check shows it is cleared rather than left.
    boxes.setText(Box::AverageReturn, QStringLiteral("12,5%"));
    YearlyProjections projections = designProjections();
    // 6 000 exceeds the 5 087.50 monthly costs, so year 1 has a surplus.
    projections.InitialRent = 6000;
    ChartState charts;
    ShowYearFigures(boxes, projections, 3, designGrid(), charts);
    QCOMPARE(shown(boxes, Box::FundsContributed), 0.0);
    QCOMPARE(boxes.text(Box::AverageReturn), QString());
    QCOMPARE(charts.ComparisonChartData.cell(1, 2).toDouble(), 0.0);
}

// Expenses growing 30 % a year against rent growing 10 %: the rent covers the costs in years 2
// to 9, then falls short again. The funds contributed stay year 1's deficit of
// (5 000 - 5 087.50) x 12; the cumulative figure counts every year.
void tst_YearlyProjections::fundsStopAtTheFirstCoveredYear()
{
    MapBoxTexts boxes = designBoxes();
    boxes.setText(Box::ExpenseInflation, QStringLiteral("30"));
    YearlyProjections projections = designProjections();
    projections.InitialRent = 5000;
    // (5 000 - 5 087.50) x 12 = -1 050, and the same value at year 15 after the rent fell short
    // again.
    QCOMPARE(projections.FundsContributed(boxes, 1), -1050.0);
    QCOMPARE(projections.FundsContributed(boxes, 15), -1050.0);
    // Years 1 and 2: -87.50 and 5 500 - (4 382.50 + 916.50) = 201, times 12.
    QCOMPARE(projections.CumulativeSurplus(boxes, 2), (-87.5 + 201) * 12);
    // Years 10 to 15 add deficits, so the later cumulative figure is lower.
    QVERIFY(projections.CumulativeSurplus(boxes, 15) < projections.CumulativeSurplus(boxes, 9));
}

void tst_YearlyProjections::termThatDoesNotConvert()
{
    MapBoxTexts boxes = designBoxes();
    YearlyProjections projections = designProjections();
    projections.ProjectYearlyValues(boxes);
    // Kept to show that an unconvertible term leaves years 1 to 20 as they were.
    const QList<double> before = projections.YearlyValue;
    boxes.setText(Box::LoanYears, QStringLiteral("abc"));
    projections.InitialValue = 500000;
    projections.ProjectYearlyValues(boxes);
    QCOMPARE(projections.YearlyValue.size(), 21);
    // Year 0 still follows the new initial value.
    QCOMPARE(projections.YearlyValue[0], 500000.0);
    QCOMPARE(projections.YearlyValue.mid(1), before.mid(1));
    // With no term there is no year to step up to.
    QVERIFY(!yearAfterStepUp(boxes));
}

// The term shortened after the year was stepped to 5: the figures that read beyond the
// projected years keep their texts; the sums count only the projected years.
void tst_YearlyProjections::yearBeyondTheProjection()
{
    MapBoxTexts boxes = designBoxes();
    YearlyProjections projections = designProjections();
    ChartState charts;
    // First shows year 5 under the full 20-year term, so the boxes hold year-5 texts.
    ShowYearFigures(boxes, projections, 5, designGrid(), charts);
    boxes.setText(Box::LoanYears, QStringLiteral("3"));
    boxes.setText(Box::PaymentCount, QStringLiteral("36"));
    ShowYearFigures(boxes, projections, 5, designGrid(), charts);
    QCOMPARE(shown(boxes, Box::AllPropertyExpenses), 1032.2);
    QCOMPARE(shown(boxes, Box::PropertyValue), 704936.67);
    // Years 1 to 4 (indices 0 to 3): -3 450 + 1 464 + 6 869.40 + 12 815.28.
    QCOMPARE(shown(boxes, Box::CumulativeSurplus), 17698.68);
    // Year 5 is past the 3-year term, so nothing is owed.
    QCOMPARE(shown(boxes, Box::OutstandingBond), 0.0);
}

void tst_YearlyProjections::outstandingBond_data()
{
    QTest::addColumn<QString>("payments");
    QTest::addColumn<int>("gridRows");
    QTest::addColumn<int>("year");
    QTest::addColumn<double>("owed");
    // Year 1 reads the opening at row 13.
    QTest::newRow("year 1, row 13") << "240" << 240 << 1 << 418391.13;
    QTest::newRow("year 19, row 229") << "240" << 240 << 19 << 49583.32;
    QTest::newRow("year 20 of 20") << "240" << 240 << 20 << 0.0;
    // 521 rows but 240 payments: year 20 is the last year, so 0 regardless of the extra rows.
    QTest::newRow("year 20 of a biweekly grid") << "240" << 521 << 20 << 0.0;
    // 20.5 years: 246 payments, and row 241 still owes.
    QTest::newRow("year 20 of 20.5") << "246" << 246 << 20 << 1.0;
    // No row to read, so 0 rather than no value.
    QTest::newRow("empty grid") << "240" << 0 << 1 << 0.0;
    QTest::newRow("payments not a number") << "abc" << 240 << 1 << 0.0;
}

void tst_YearlyProjections::outstandingBond()
{
    QFETCH(QString, payments);
    QFETCH(int, gridRows);
    QFETCH(int, year);
    QFETCH(double, owed);
    MapBoxTexts boxes = designBoxes();
    boxes.setText(Box::PaymentCount, payments);
    // Compares the whole optional, so an empty result fails even where 0 is expected.
    QCOMPARE(OutstandingBond(boxes, year, designGrid(gridRows)), std::optional<double>(owed));
}

void tst_YearlyProjections::yearSteps_data()
{
    QTest::addColumn<QString>("shownYear");
    QTest::addColumn<QString>("term");
    // The year after a step up, or 0 when there is none.
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");
    // 0: no step.
    QTest::newRow("year 1") << "1"
                            << "20" << 2 << 0;
    // Steps move one year either way.
    QTest::newRow("year 7") << "7"
                            << "20" << 8 << 6;
    QTest::newRow("year T") << "20"
                            << "20" << 0 << 19;
    QTest::newRow("term 20.5 counts as 20") << "20"
                                            << "20.5" << 0 << 19;
    // No term means no upper bound to step to, but stepping down from 3 still gives 2.
    QTest::newRow("term not a number") << "3"
                                       << "x" << 0 << 2;
}

void tst_YearlyProjections::yearSteps()
{
    QFETCH(QString, shownYear);
    QFETCH(QString, term);
    QFETCH(int, up);
    QFETCH(int, down);
    MapBoxTexts boxes;
    boxes.setText(Box::MonthlyReturnYear, shownYear);
    boxes.setText(Box::LoanYears, term);
    // value_or(0) maps "no step" to the 0 used in the rows.
    QCOMPARE(yearAfterStepUp(boxes).value_or(0), up);
    QCOMPARE(yearAfterStepDown(boxes).value_or(0), down);
}

void tst_YearlyProjections::comparisonChartOnlyRefreshedForItsKind()
{
    MapBoxTexts boxes = designBoxes();
    YearlyProjections projections = designProjections();
    ChartState charts;
    charts.ChartKind = ChartState::Balance;
    // The return value reports a chart refresh: false while the balance chart is selected.
    QVERIFY(!ShowYearFigures(boxes, projections, 2, designGrid(), charts));
    charts.ChartKind = ChartState::Comparison;
    // True once the comparison chart is the kind shown.
    QVERIFY(ShowYearFigures(boxes, projections, 2, designGrid(), charts));
}

// Initial values of 0 and no payment yet: projections of 0, a capital growth of minus the price,
// no funds contributed; the boxes that need the payment keep their texts.
void tst_YearlyProjections::rateChangeBeforeTheFirstCalculate()
{
    MapBoxTexts boxes;
    boxes.setText(Box::PurchasePrice, money(400000));
    boxes.setText(Box::LoanYears, QStringLiteral("20"));
    boxes.setText(Box::PaymentCount, QStringLiteral("240"));
    boxes.setText(Box::ExpenseInflation, QStringLiteral("10"));
    boxes.setText(Box::RentalInflation, QStringLiteral("10"));
    boxes.setText(Box::GrowthRate, QStringLiteral("12"));
    boxes.setText(Box::MonthlyReturn, QStringLiteral("design"));
    boxes.setText(Box::RentalSurplus, QStringLiteral("design"));
    YearlyProjections projections;
    ChartState charts;
    // A grid with no rows, so the amount owed is 0.
    ShowYearFigures(boxes, projections, 1, designGrid(0), charts);
    QCOMPARE(shown(boxes, Box::AllPropertyExpenses), 0.0);
    QCOMPARE(shown(boxes, Box::RentalIncome), 0.0);
    QCOMPARE(boxes.text(Box::TotalMonthlyExpense), QString());
    QCOMPARE(boxes.text(Box::MonthlyReturn), QStringLiteral("design"));
    QCOMPARE(boxes.text(Box::RentalSurplus), QStringLiteral("design"));
    QCOMPARE(shown(boxes, Box::PropertyValue), 0.0);
    QCOMPARE(shown(boxes, Box::FundsContributed), 0.0);
    QCOMPARE(shown(boxes, Box::OutstandingBond), 0.0);
    // A property value of 0 less the 400 000 price.
    QCOMPARE(shown(boxes, Box::CapitalGrowth), -400000.0);
    QCOMPARE(charts.ComparisonChartData.cell(1, 2).toDouble(), 0.0);
}

// Runs without creating widgets.
QTEST_GUILESS_MAIN(tst_YearlyProjections)
#include "tst_yearlyprojections.moc"
