#pragma once

#include "Varnholt/calculator/core/BoxTexts.h"
#include "Varnholt/calculator/core/ChartState.h"

#include <QList>
#include <functional>
#include <optional>

namespace Calculator {

// The text of the "BEGINNING BALANCE" column (sub-item 2) of schedule grid row `row`
// (from 1), or nullopt when the grid has no such row. The window reads it from `lv`.
using BeginningBalanceText = std::function<std::optional<QString>(int row)>;

// The rental-investment view, year by year over the term: monthly expenses and rent of year
// i+1 and the property value after i years (index 0 = at purchase), each grown by its rate and
// rounded as currency: (rate / 100) x previous + previous, in that order (several figures lie
// within 1e-14 of a rounding tie). Expense and rental inflation (ExpenseInflation, RentalInflation) count as
// whole percentages (a half to even: 10.5 is 10, 11.5 is 12); growth (GrowthRate) keeps its decimals. A rate
// box that does not convert gives no growth. The window keeps one of these for its life.
class YearlyProjections {
public:
    double InitialExpense = 0;
    double InitialRent = 0;
    double InitialValue = 0;
    QList<double> YearlyExpense;
    QList<double> YearlyRent;
    QList<double> YearlyValue;

    // Re-sizes the arrays to 0..T (T the whole-number term of LoanYears) and projects them. A term
    // that does not convert projects nothing: the arrays keep their size and contents, and
    // index 0 takes the initial values where the arrays exist.
    void ProjectYearlyValues(const BoxTexts &boxes);
    // Projects, then sums the yearly deficits ((rent - (ReturnBondPayment + expenses)) x 12) of years
    // 1..y up to the first year whose rent covers the costs, which ends the count. 0 or less.
    double FundsContributed(const BoxTexts &boxes, int year);
    // Projects, then sums the yearly surpluses and deficits of years 1..y, with no stop.
    double CumulativeSurplus(const BoxTexts &boxes, int year);
};

// The balance still owed after `year` years: the opening balance of grid row 12y + 1, or 0 when
// that row lies past the number of monthly payments (PaymentCount as a whole number, so a term of
// 20.5 years still shows year 20's balance), when PaymentCount does not convert, or when the grid has
// no such row. nullopt when the row's text is not a number.
std::optional<double> OutstandingBond(const BoxTexts &boxes, int year, const BeginningBalanceText &grid);

// The figures of tabs 3, 4 and 5 for year y (1 or more), in this order, each reading back the
// text just written: MonthlyReturnYear, InvestmentYear, TargetYear; projections; AllPropertyExpenses,
// RentalIncome, TotalMonthlyExpense, MonthlyReturn; PropertyValue, AgentsCommission, FundsContributed,
// OutstandingBond, LossOrGain, AverageReturn, RentalSurplus, CumulativeSurplus, StillOwing, CapitalGrowth;
// then ComparisonChartData rebuilt (2 x 6: "% Growth", the return, 11.1, 20.4, 21.5, 19.2; row 2 empty).
// AverageReturn is ((profit / y) / funds contributed) x 100 to 3 decimals (half to even) and
// "%"; with no funds contributed it is emptied (a return of 0 on the chart). A figure that
// cannot be computed keeps its box's previous text. Returns true when ChartKind is 3: the
// window then gives the strip ComparisonChartData with the five comparison labels.
bool ShowYearFigures(BoxTexts &boxes, YearlyProjections &projections, int year,
                     const BeginningBalanceText &grid, ChartState &charts);

// Calculate's steps after the monthly return: the three initial values read back from AllPropertyExpenses,
// RentalIncome and PurchasePrice; the projections; the year-1 figures of tabs 5 and 4 (PropertyValue ..
// CapitalGrowth as above); ComparisonChartData; the three year labels "1". The strip is left alone.
void CalculateYearOneFigures(BoxTexts &boxes, YearlyProjections &projections,
                             const BeginningBalanceText &grid, ChartState &charts);

// The year buttons: the year to show after a step up (while MonthlyReturnYear is below the whole-number
// term; never when the term does not convert) or down (while above 1); nullopt: no step.
std::optional<int> yearAfterStepUp(const BoxTexts &boxes);
std::optional<int> yearAfterStepDown(const BoxTexts &boxes);

} // namespace Calculator
