/*
 * Turns the four box texts into kept figures, solves the chosen figure from the other three with
 * the annuity functions, and formats a figure for its box. solveSelected always reads the boxes
 * first through readInputs. It then converts each kept figure with number() and the payment
 * through payment(), so a text is only checked when a solve or shown() needs it.
 */
#include "Spindlewick/core/BondSolver.h"

#include "Core/Annuity.h"
#include "Core/NumberText.h"

namespace BondSolver {

namespace {

// An empty box becomes 0.0; any other text is kept unconverted, so "abc" only fails later, in
// number().
Value boxValue(const QString &text)
{
    if (text.isEmpty())
        return 0.0;
    return text;
}

// Honours the unreadable flag: MonthlyPayment may still hold an earlier answer, and that must not
// stand in for a bad text.
std::optional<double> payment(const Figures &figures)
{
    if (figures.paymentUnreadable)
        return std::nullopt;
    return figures.MonthlyPayment;
}

} // namespace

std::optional<double> number(const Value &value)
{
    if (const double *d = std::get_if<double>(&value))
        return *d;
    return NumberText::parse(std::get<QString>(value));
}

void readInputs(Figures &figures, const Boxes &boxes)
{
    figures.BondAmount = boxValue(boxes.bondAmount);
    figures.InterestRate = boxValue(boxes.interestRate);
    // Cleared on every reading, so an earlier bad text stops failing solves once the box is empty
    // or holds a number.
    figures.paymentUnreadable = false;
    if (boxes.monthlyPayment.isEmpty()) {
        figures.MonthlyPayment = 0.0;
    } else if (const auto value = NumberText::parse(boxes.monthlyPayment)) {
        figures.MonthlyPayment = *value;
    } else {
        figures.paymentUnreadable = true;
    }
    figures.TermYears = boxValue(boxes.years);
}

std::optional<double> solveSelected(Figure chosen, Figures &figures, const Boxes &boxes)
{
    readInputs(figures, boxes);
    const std::optional<double> rate = number(figures.InterestRate);
    const std::optional<double> years = number(figures.TermYears);
    const std::optional<double> bond = number(figures.BondAmount);
    const std::optional<double> pay = payment(figures);
    // The monthly rate, divided in this order, and the number of monthly payments.
    const auto monthlyRate = [&] { return *rate / 100 / 12; };
    // Both lambdas dereference without a check, so each is only called in a branch that tested
    // rate or years: 11 % gives 0.0091667 a month, 20 years give 240 months.
    const auto months = [&] { return 12 * *years; };

    std::optional<double> answer;
    switch (chosen) {
    case Figure::BondAmount:
        if (rate && years && pay)
            answer = Annuity::PV(monthlyRate(), months(), -*pay);
        if (answer)
            figures.BondAmount = *answer;
        break;
    case Figure::Term:
        if (rate && pay && bond)
            answer = Annuity::NPer(monthlyRate(), *pay, -*bond);
        // NPer counts months: about 158.2 months become 13.18 years.
        if (answer) {
            *answer /= 12;
            figures.TermYears = *answer;
        }
        break;
    case Figure::InterestRate:
        if (years && pay && bond)
            answer = Annuity::Rate(months(), -*pay, *bond);
        // Rate returns a monthly fraction: 0.0091667 x 12 x 100 = 11.00 %.
        if (answer) {
            *answer = *answer * 12 * 100;
            figures.InterestRate = *answer;
        }
        break;
    case Figure::MonthlyPayment:
        if (rate && years && bond)
            answer = Annuity::Pmt(monthlyRate(), months(), -*bond);
        if (answer) {
            figures.MonthlyPayment = *answer;
            // The payment now holds a solved number, so the flag no longer applies.
            figures.paymentUnreadable = false;
        }
        break;
    }
    return answer;
}

std::optional<QString> shown(Figure figure, const Figures &figures)
{
    switch (figure) {
    case Figure::BondAmount:
        if (const auto value = number(figures.BondAmount))
            return NumberText::currency(*value, 3);
        return std::nullopt;
    case Figure::Term:
        if (const auto value = number(figures.TermYears))
            return NumberText::fixedGrouped(*value, 0);
        return std::nullopt;
    case Figure::InterestRate:
        if (const auto value = number(figures.InterestRate))
            return NumberText::fixedGrouped(*value, 2);
        return std::nullopt;
    case Figure::MonthlyPayment: return NumberText::currency(figures.MonthlyPayment, 3);
    }
    return std::nullopt;
}

} // namespace BondSolver
