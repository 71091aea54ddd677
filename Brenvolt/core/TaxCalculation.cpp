#include "Brenvolt/core/TaxCalculation.h"

#include "Core/Annuity.h"
#include "Core/CurrencyValue.h"
#include "Core/NumberText.h"

#include <cstdint>

namespace Brenvolt {

namespace {

using NumberText::parse;

// A step that gives no figure empties its box.
QString boxText(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

QString currencyText(std::optional<double> value)
{
    return value ? boxText(NumberText::currency(*value)) : QString();
}

QString currencyText(std::optional<CurrencyValue> value)
{
    return value ? currencyText(value->toDouble()) : QString();
}

// The text of a number, optionally rounded first and followed by a suffix.
QString numberText(std::optional<double> value, std::optional<int> decimals = std::nullopt,
                   const QString &suffix = QString())
{
    if (!value)
        return QString();
    const double shown = decimals ? NumberText::round(*value, *decimals) : *value;
    const auto text = NumberText::number(shown);
    return text ? *text + suffix : QString();
}

std::optional<double> times(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return std::nullopt;
    return *a * *b;
}

// a / b * 100: the share of a gain that one figure is, as a percentage. A gain of 0 gives
// no finite value, and so no text.
std::optional<double> percentage(std::optional<double> part, std::optional<double> whole)
{
    if (!part || !whole)
        return std::nullopt;
    return *part / *whole * 100;
}

// The selling price less a tax shown as currency text, in fixed point.
std::optional<CurrencyValue> lessTax(std::optional<CurrencyValue> sellingPrice, const QString &tax)
{
    const auto taxValue = CurrencyValue::fromText(tax);
    if (!sellingPrice || !taxValue)
        return std::nullopt;
    return sellingPrice->minus(*taxValue);
}

// SP - PP, the double result of the mixed subtraction held as a fixed-point value.
std::optional<CurrencyValue> gain(std::optional<CurrencyValue> sellingPrice,
                                  std::optional<double> purchasePrice)
{
    if (!sellingPrice || !purchasePrice)
        return std::nullopt;
    return CurrencyValue::fromDouble(sellingPrice->toDouble() - *purchasePrice);
}

// An amount's value as a double; no value when there is no amount.
std::optional<double> valueOf(const std::optional<CurrencyValue> &amount)
{
    std::optional<double> value;
    if (amount)
        value.emplace(amount->toDouble());
    return value;
}

} // namespace

std::optional<double> percentOf(const QString &text)
{
    const auto value = NumberText::parsePercent(text);
    if (!value)
        return std::nullopt;
    return *value / 100;
}

std::optional<double> growth(double purchasePrice, double years, double value)
{
    return Annuity::Rate(years, 0, -purchasePrice, value);
}

TaxResults calculateTaxes(const TaxInputs &in)
{
    TaxResults out;
    // The purchase price is read afresh at each use, as its box is.
    const auto pp = [&in] { return parse(in.PP); };
    const std::optional<CurrencyValue> sp = CurrencyValue::fromText(in.SP);
    const std::optional<std::int16_t> years = NumberText::parseInt16(in.Years);
    // growth(x) in percent; no figure when any of its inputs is missing.
    const auto growthPercent = [&](std::optional<double> value) -> std::optional<double> {
        const auto purchase = pp();
        if (!value || !purchase || !years)
            return std::nullopt;
        return times(growth(*purchase, *years, *value), 100.0);
    };
    const std::optional<double> spValue = valueOf(sp);

    // Capital gains page.
    const std::optional<CurrencyValue> profit = gain(sp, pp());
    const auto mce = parse(in.MCE);
    // The gain less capital expenditure is kept as its currency text; every later use reads
    // that text back.
    const QString pl2 = (profit && mce) ? currencyText(profit->toDouble() - *mce) : QString();
    out.Profit = currencyText(profit);
    out.PL2 = pl2;
    out.GPC = numberText(growthPercent(spValue), 4);
    for (int k = 0; k < Columns; ++k)
        out.CGT[k] = currencyText(times(times(parse(pl2), percentOf(in.MTR2[k])), percentOf(in.TA2[k])));
    for (int k = 0; k < Columns; ++k)
        out.As2[k] = numberText(percentage(parse(out.CGT[k]), parse(pl2)), 2, QStringLiteral("%"));
    for (int k = 0; k < Columns; ++k)
        out.SP[k] = currencyText(lessTax(sp, out.CGT[k]));
    for (int k = 0; k < Columns; ++k)
        out.Gat2[k] = numberText(growthPercent(parse(out.SP[k])), 2, QStringLiteral("%"));

    // Income page.
    out.PropGrowth = numberText(growthPercent(spValue), 4);
    const std::optional<CurrencyValue> pl = gain(sp, pp());
    const std::optional<double> plValue = valueOf(pl);
    out.PL = currencyText(pl);
    for (int k = 0; k < Columns; ++k)
        out.TP[k] = currencyText(times(percentOf(in.MTR[k]), plValue));
    for (int k = 0; k < Columns; ++k)
        out.AS[k] = numberText(percentage(parse(out.TP[k]), plValue), std::nullopt, QStringLiteral("%"));
    for (int k = 0; k < Columns; ++k)
        out.SPaT[k] = currencyText(lessTax(sp, out.TP[k]));
    for (int k = 0; k < Columns; ++k)
        out.GaT[k] = numberText(growthPercent(parse(out.SPaT[k])), 2, QStringLiteral("%"));
    return out;
}

bool isValidPrice(const QString &text)
{
    return parse(text).has_value();
}

bool isValidYears(const QString &text)
{
    return NumberText::parseInt16(text).has_value();
}

std::optional<QString> normalisedPercent(const QString &text)
{
    const auto value = NumberText::parsePercent(text);
    if (!value)
        return std::nullopt;
    const auto number = NumberText::number(*value);
    if (!number)
        return std::nullopt;
    return *number + QStringLiteral("%");
}

} // namespace Brenvolt
