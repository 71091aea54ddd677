/*
 * Projects yearly expense, rent and property value by compounding each year's rate on the previous
 * year, rounded as currency text shows it, and derives tabs 4 and 5 from them.
 * CalculateYearOneFigures takes the year-1 boxes as the initial values before projecting;
 * ShowYearFigures later reads any year from the same lists. FundsContributed and CumulativeSurplus
 * re-project on every call, so they follow the boxes as they stand. The outstanding bond comes
 * from the schedule grid's beginning balance through the `grid` callback.
 */
#include "Varnholt/calculator/core/YearlyProjections.h"

#include "Core/NumberText.h"
#include "Varnholt/calculator/core/PaymentFigures.h"

#include <cmath>

namespace Calculator {

namespace {

// Rounded as currency text shows it and read back. nullopt when not finite.
std::optional<double> asShown(double amount)
{
    const auto text = NumberText::currency(amount);
    if (!text)
        return std::nullopt;
    return NumberText::parse(*text);
}

// (rate / 100) x previous + previous, rounded as shown; no growth without a rate.
double grown(std::optional<double> rate, double previous)
{
    if (!rate)
        return previous;
    // Rate 5 on 1000 gives 1050; rate 3 on that gives 1081.5. A result currency text cannot show
    // keeps the previous value.
    return asShown((*rate / 100) * previous + previous).value_or(previous);
}

// Inflation rates are read only as whole numbers; a box that does not convert gives no rate, so
// `grown` leaves that series flat.
std::optional<double> wholeRate(const BoxTexts &boxes, Box box)
{
    const auto whole = boxWholeNumber(boxes, box);
    if (!whole)
        return std::nullopt;
    return double(*whole);
}

// Bounds-checked lookup, so a year past the projected lists yields nullopt rather than an
// out-of-range read.
std::optional<double> at(const QList<double> &values, int index)
{
    if (index < 0 || index >= values.size())
        return std::nullopt;
    return values[index];
}

void setYearLabels(BoxTexts &boxes, int year)
{
    const QString text = QString::number(year);
    boxes.setText(Box::MonthlyReturnYear, text);
    boxes.setText(Box::InvestmentYear, text);
    boxes.setText(Box::TargetYear, text);
}

// Tabs 5 and 4 for year y, as Calculate and the year figures share them.
void writeReturnAndTargetFigures(BoxTexts &boxes, YearlyProjections &projections, int year,
                                 const BeginningBalanceText &grid)
{
    // Property value takes index `year` (year 1 is one year of growth), while ShowYearFigures
    // takes expense and rent at `year - 1`.
    writeCurrency(boxes, Box::PropertyValue, at(projections.YearlyValue, year));
    if (const auto shownValue = boxValue(boxes, Box::PropertyValue))
        writeCurrency(boxes, Box::AgentsCommission, *shownValue * 0.07);
    // FundsContributed sums negative deficits, so its magnitude is shown.
    writeCurrency(boxes, Box::FundsContributed, std::fabs(projections.FundsContributed(boxes, year)));
    writeCurrency(boxes, Box::OutstandingBond, OutstandingBond(boxes, year, grid));
    {
        // Each figure is read back from its box text, so the loss or gain matches the rounded
        // amounts shown; if any box holds no number, the old text stays.
        const auto propertyValue = boxValue(boxes, Box::PropertyValue);
        const auto commission = boxValue(boxes, Box::AgentsCommission);
        const auto funds = boxValue(boxes, Box::FundsContributed);
        const auto bond = boxValue(boxes, Box::OutstandingBond);
        if (propertyValue && commission && funds && bond)
            writeCurrency(boxes, Box::LossOrGain, *propertyValue - *commission - *funds - *bond);
    }
    {
        const auto profit = boxValue(boxes, Box::LossOrGain);
        const auto funds = boxValue(boxes, Box::FundsContributed);
        // No funds put in would divide by zero, so the box is cleared. Otherwise, profit 30000
        // over year 3 with funds 50000 gives 10000 / 50000 × 100 = 20, shown as "20%".
        if (funds && *funds == 0) {
            boxes.setText(Box::AverageReturn, QString()); // no funds put in: no return to show
        } else if (profit && funds) {
            const auto text = NumberText::number(NumberText::round((*profit / year) / *funds * 100, 3));
            if (text)
                boxes.setText(Box::AverageReturn, *text + QLatin1Char('%'));
        }
    }
    if (const auto monthlyReturn = boxValue(boxes, Box::MonthlyReturn))
        writeCurrency(boxes, Box::RentalSurplus, *monthlyReturn * 12);
    writeCurrency(boxes, Box::CumulativeSurplus, projections.CumulativeSurplus(boxes, year));
    writeCurrency(boxes, Box::StillOwing, boxValue(boxes, Box::OutstandingBond));
    {
        const auto propertyValue = boxValue(boxes, Box::PropertyValue);
        const auto price = boxValue(boxes, Box::PurchasePrice);
        if (propertyValue && price)
            writeCurrency(boxes, Box::CapitalGrowth, *propertyValue - *price);
    }
}

// Reads the average return without its last character (the '%'); text that does not parse counts
// as 0. Only row 1 of the 2 × 6 table is set: label, that return, then four fixed values.
void fillComparison(const BoxTexts &boxes, ChartState &charts)
{
    const QString roiText = boxes.text(Box::AverageReturn);
    const double roi = NumberText::parse(roiText.left(roiText.size() - 1)).value_or(0.0);
    VariantTable &table = charts.ComparisonChartData;
    table.resize(2, 6);
    table.setCell(1, 1, QStringLiteral("% Growth"));
    table.setCell(1, 2, roi);
    table.setCell(1, 3, 11.1);
    table.setCell(1, 4, 20.4);
    table.setCell(1, 5, 21.5);
    table.setCell(1, 6, 19.2);
}

} // namespace

void YearlyProjections::ProjectYearlyValues(const BoxTexts &boxes)
{
    const auto term = boxWholeNumber(boxes, Box::LoanYears);
    // With no usable term, the lists keep their size and only year 0 is reset to the initial
    // values.
    if (!term || *term < 0) {
        if (!YearlyExpense.isEmpty()) {
            YearlyExpense[0] = InitialExpense;
            YearlyRent[0] = InitialRent;
            YearlyValue[0] = InitialValue;
        }
        return;
    }
    // Term 20 gives 21 entries: index 0 holds the initial values, and each later index is grown
    // from the one before.
    const int size = *term + 1;
    YearlyExpense = QList<double>(size, 0.0);
    YearlyRent = QList<double>(size, 0.0);
    YearlyValue = QList<double>(size, 0.0);
    YearlyExpense[0] = InitialExpense;
    YearlyRent[0] = InitialRent;
    YearlyValue[0] = InitialValue;
    const auto expenseRate = wholeRate(boxes, Box::ExpenseInflation);
    const auto rentRate = wholeRate(boxes, Box::RentalInflation);
    const auto growthRate = boxValue(boxes, Box::GrowthRate);
    for (int i = 1; i < size; ++i) {
        YearlyExpense[i] = grown(expenseRate, YearlyExpense[i - 1]);
        YearlyRent[i] = grown(rentRate, YearlyRent[i - 1]);
        YearlyValue[i] = grown(growthRate, YearlyValue[i - 1]);
    }
}

// Adds each year's yearly shortfall (rent − (payment + expense)) × 12 from year 0 up to `year −
// 1`. It stops at the first year rent covers the cost, so the sum is 0 or negative. Rent 800
// against payment 700 plus expense 200 adds −1200.
double YearlyProjections::FundsContributed(const BoxTexts &boxes, int year)
{
    ProjectYearlyValues(boxes);
    const auto payment = boxValue(boxes, Box::ReturnBondPayment);
    double sum = 0;
    double cost = 0; // keeps 0 while the payment box holds no number
    for (int i = 0; i < year; ++i) {
        if (i >= YearlyRent.size())
            break; // past the projected years
        if (payment)
            cost = *payment + YearlyExpense[i];
        const double deficit = (YearlyRent[i] - cost) * 12;
        if (YearlyRent[i] - cost >= 0)
            break;
        sum = sum + deficit;
    }
    return sum;
}

// Unlike FundsContributed, surpluses and deficits are all summed with no early stop; without a
// payment the sum is 0.
double YearlyProjections::CumulativeSurplus(const BoxTexts &boxes, int year)
{
    ProjectYearlyValues(boxes);
    const auto payment = boxValue(boxes, Box::ReturnBondPayment);
    double sum = 0;
    if (!payment)
        return sum;
    for (int i = 0; i < year && i < YearlyRent.size(); ++i)
        sum = sum + (YearlyRent[i] - (*payment + YearlyExpense[i])) * 12;
    return sum;
}

// Uses the first payment of the following year. Year 2 reads row 25's beginning balance. A
// schedule shorter than that, or a missing grid text, gives 0; text that does not parse gives
// nullopt.
std::optional<double> OutstandingBond(const BoxTexts &boxes, int year, const BeginningBalanceText &grid)
{
    const int row = year * 12 + 1;
    const auto payments = boxWholeNumber(boxes, Box::PaymentCount);
    if (!payments || *payments < row)
        return 0.0;
    const auto text = grid ? grid(row) : std::nullopt;
    if (!text)
        return 0.0;
    return NumberText::parse(*text);
}

// Expense and rent are written before the two shared steps read them, and the monthly return
// before the tab-5 step reads it. Returns true when the comparison chart is the active kind.
bool ShowYearFigures(BoxTexts &boxes, YearlyProjections &projections, int year,
                     const BeginningBalanceText &grid, ChartState &charts)
{
    setYearLabels(boxes, year);
    projections.ProjectYearlyValues(boxes);
    writeCurrency(boxes, Box::AllPropertyExpenses, at(projections.YearlyExpense, year - 1));
    writeCurrency(boxes, Box::RentalIncome, at(projections.YearlyRent, year - 1));
    WriteTotalMonthlyExpense(boxes);
    WriteMonthlyReturn(boxes);
    writeReturnAndTargetFigures(boxes, projections, year, grid);
    fillComparison(boxes, charts);
    return charts.ChartKind == ChartState::Comparison;
}

// A year-1 box that holds no number keeps the previous initial value; the labels are set last,
// after the figures.
void CalculateYearOneFigures(BoxTexts &boxes, YearlyProjections &projections,
                             const BeginningBalanceText &grid, ChartState &charts)
{
    if (const auto expenses = boxValue(boxes, Box::AllPropertyExpenses))
        projections.InitialExpense = *expenses;
    if (const auto rent = boxValue(boxes, Box::RentalIncome))
        projections.InitialRent = *rent;
    if (const auto price = boxValue(boxes, Box::PurchasePrice))
        projections.InitialValue = *price;
    projections.ProjectYearlyValues(boxes);
    writeReturnAndTargetFigures(boxes, projections, 1, grid);
    fillComparison(boxes, charts);
    setYearLabels(boxes, 1);
}

// Term 5 shown at year 4 gives 5; at year 5 there is no step up.
std::optional<int> yearAfterStepUp(const BoxTexts &boxes)
{
    const auto shown = boxWholeNumber(boxes, Box::MonthlyReturnYear);
    const auto term = boxWholeNumber(boxes, Box::LoanYears);
    if (!shown || !term || *shown >= *term)
        return std::nullopt;
    return *shown + 1;
}

// Never steps below year 1.
std::optional<int> yearAfterStepDown(const BoxTexts &boxes)
{
    const auto shown = boxWholeNumber(boxes, Box::MonthlyReturnYear);
    if (!shown || *shown <= 1)
        return std::nullopt;
    return *shown - 1;
}

} // namespace Calculator
