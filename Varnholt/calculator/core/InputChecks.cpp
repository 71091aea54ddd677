#include "Varnholt/calculator/core/InputChecks.h"

#include "Core/DateText.h"
#include "Core/NumberText.h"

namespace InputChecks {

namespace {
// The value of a text that must lie within [low, high]; the message of the first test that
// fails, in the order: not a number, below, above.
QString bounded(const QString &text, double low, const QString &tooLow, double high, const QString &tooHigh)
{
    const auto value = NumberText::parse(text);
    if (!value)
        return NotNumericField;
    if (*value < low)
        return tooLow;
    if (*value > high)
        return tooHigh;
    return {};
}
} // namespace

QString interest(const QString &text)
{
    return bounded(text, 5, InterestTooLow, 50, InterestTooHigh);
}

QString duration(const QString &text)
{
    return bounded(text, 1, TermTooShort, 50, TermTooLong);
}

QString purchasePrice(const QString &text)
{
    const auto value = NumberText::parse(text);
    if (!value)
        return NotNumericField;
    if (*value < 1000)
        return PriceTooLow;
    return {};
}

QString paymentMonth(const QString &text, const QString &paymentsText)
{
    const QString message = QStringLiteral("You must enter a month between 1 and ") + paymentsText + u'.';
    // A number of payments that cannot be read leaves no month that passes.
    const auto month = wholeNumber(text);
    const auto payments = wholeNumber(paymentsText);
    if (!month || !payments || *month < 1 || *month > *payments)
        return message;
    return {};
}

QString strategyAmount(const QString &text)
{
    return NumberText::parse(text) ? QString() : NotNumericValue;
}

std::optional<QString> currencyText(const QString &text)
{
    const auto value = NumberText::parse(text);
    if (!value)
        return std::nullopt;
    return NumberText::currency(*value);
}

std::optional<QString> dateText(const QString &text)
{
    const auto date = DateText::read(text);
    if (!date)
        return std::nullopt;
    return DateText::general(*date);
}

std::optional<int> wholeNumber(const QString &text)
{
    return NumberText::parseInt16(text);
}

std::optional<QString> paymentsText(const QString &durationText)
{
    const auto years = NumberText::parse(durationText);
    if (!years)
        return std::nullopt;
    const auto payments = NumberText::toInt16(*years * 12);
    if (!payments)
        return std::nullopt;
    return QString::number(*payments);
}

} // namespace InputChecks
