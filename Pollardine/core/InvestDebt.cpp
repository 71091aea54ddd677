/*
 * Builds a year-by-year table of an investment and a debt that start from the same cash amount and
 * each grow by its own yearly rate, with the investment less the debt in each row.
 */
#include "Pollardine/core/InvestDebt.h"

#include "Core/NumberText.h"

#include <cmath>

namespace InvestDebt {

namespace {
double numberOrZero(const QString &text)
{
    // Text that does not parse counts as zero.
    return NumberText::parse(text).value_or(0.0);
}
} // namespace

Inputs readInputs(const QString &yearsText, const QString &investmentRateText, const QString &debtRateText,
                  const QString &cashText)
{
    Inputs inputs;
    inputs.years = NumberText::parseInt16(yearsText).value_or(0);
    // Rates are typed as percentages: 7.5 becomes 0.075.
    inputs.investmentRate = numberOrZero(investmentRateText) * 0.01;
    inputs.debtRate = numberOrZero(debtRateText) * 0.01;
    inputs.investmentAmount = numberOrZero(cashText);
    inputs.debtAmount = numberOrZero(cashText);
    return inputs;
}

std::optional<double> grow(double amount, double rate)
{
    // One year at the rate: 1000 at 0.1 gives 1100; an overflowing result gives nullopt.
    const double grown = rate * amount + amount;
    if (!std::isfinite(grown))
        return std::nullopt;
    return grown;
}

std::vector<YearRow> table(const Inputs &inputs)
{
    std::vector<YearRow> rows;
    // Zero or negative years, including unparsable text, give an empty table.
    if (inputs.years < 1)
        return rows;
    rows.reserve(std::size_t(inputs.years));
    double investment = inputs.investmentAmount;
    double debt = inputs.debtAmount;
    double difference = 0.0;
    for (int year = 1; year <= inputs.years; ++year) {
        // On overflow the amount keeps last year's value instead of becoming infinite.
        investment = grow(investment, inputs.investmentRate).value_or(investment);
        debt = grow(debt, inputs.debtRate).value_or(debt);
        // Amounts of opposite sign near the top of the range can overflow here too.
        if (const double d = investment - debt; std::isfinite(d))
            difference = d;
        rows.push_back({year, investment, debt, difference});
    }
    return rows;
}

} // namespace InvestDebt
