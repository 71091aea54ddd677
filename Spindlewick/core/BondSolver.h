#pragma once

#include <QString>
#include <optional>
#include <variant>

// Of bond amount, term, yearly interest rate and monthly payment, one solved from the other
// three with the annuity functions (payments at the end of each month, nothing left at the end).
namespace BondSolver {

// The entries of the figure chooser, in its order.
enum class Figure { BondAmount = 0, Term = 1, InterestRate = 2, MonthlyPayment = 3 };

// A figure as the program keeps it between events: a number, or a box's text as it was read
// (converted where it is used).
using Value = std::variant<double, QString>;

// A kept figure as a number: a text through the regional number format; no value when the
// text does not convert.
std::optional<double> number(const Value &value);

struct Figures {
    Value BondAmount = 500000.0;
    Value TermYears = QStringLiteral("20"); // the term box's design text
    Value InterestRate = 11.0;              // percent
    double MonthlyPayment = 0.0;
    // The payment box held a text that is no number at the last reading: the payment kept
    // its value, and a solve that needs it fails.
    bool paymentUnreadable = false;
};

// The texts of the four boxes.
struct Boxes {
    QString bondAmount;
    QString years;
    QString interestRate;
    QString monthlyPayment;
};

// Reads the boxes into the figures: an empty box as 0, any other text kept as it is; the
// payment converted at once.
void readInputs(Figures &figures, const Boxes &boxes);

// Reads the boxes, then solves `chosen` from the other three and keeps the answer. No value
// when an input it needs does not convert or the annuity function has no answer; the chosen
// figure then stays as the reading left it.
std::optional<double> solveSelected(Figure chosen, Figures &figures, const Boxes &boxes);

// A figure as its box shows it: money as currency text with 3 decimals, the term as number
// text with 0 decimals, the rate with 2. No text when the kept figure does not convert.
std::optional<QString> shown(Figure figure, const Figures &figures);

} // namespace BondSolver
