#pragma once

#include <QString>
#include <optional>
#include <vector>

// Spare cash invested at one yearly rate against the same sum owed at another, year by year.
namespace InvestDebt {

// The four inputs of one calculation as Calculate reads them from their boxes: a text that
// does not convert counts as 0.
struct Inputs {
    int years = 0;               // 16-bit whole number; below 1 gives no years
    double investmentRate = 0.0; // fraction (9 % is 0.09)
    double debtRate = 0.0;       // fraction
    double investmentAmount = 0.0;
    double debtAmount = 0.0;
};

// yearsText: a 16-bit whole number, a fraction rounded half to even; the rates are typed
// percentages; the cash box is read once for each amount.
Inputs readInputs(const QString &yearsText, const QString &investmentRateText, const QString &debtRateText,
                  const QString &cashText);

// One year's step of an amount: rate times amount, plus amount. No value when the result is
// no longer a finite number; the caller keeps the previous amount.
std::optional<double> grow(double amount, double rate);

struct YearRow {
    int year = 0;
    double investment = 0.0;
    double debt = 0.0;
    double difference = 0.0; // investment less debt
};

// The rows of years 1 to inputs.years; each amount grows from the unrounded amount of the
// year before, and a step that fails keeps the amount it started from.
std::vector<YearRow> table(const Inputs &inputs);

} // namespace InvestDebt
