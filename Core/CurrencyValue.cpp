#include "Core/CurrencyValue.h"

#include "Core/NumberText.h"

#include <QtNumeric>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Rounds a decimal text to ten-thousandths, a half to the even neighbour, from its own
// digits; nullopt when the count does not fit 64 bits.
std::optional<std::int64_t> unitsFromDecimal(const NumberText::DecimalText &text)
{
    std::string digits = text.intDigits + text.fracDigits;
    // The decimal point stands after `point` digits; four more digits make whole units.
    long point = long(text.intDigits.size()) + text.exponent;
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return 0;
    digits.erase(0, firstNonZero);
    point -= long(firstNonZero);
    const long wholeDigits = point + 4;
    // 2^63 has 19 digits; the first digit is not zero, so 20 or more overflow.
    if (wholeDigits > 19)
        return std::nullopt;

    const std::uint64_t limit = text.negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                              : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t units = 0;
    for (long i = 0; i < wholeDigits; ++i) {
        const int d = std::size_t(i) < digits.size() ? digits[std::size_t(i)] - '0' : 0;
        units = units * 10 + std::uint64_t(d); // at most 19 digits: no wrap-around
    }
    // The rest decides the rounding: above a half up, below it down, a half to even.
    if (wholeDigits >= 0 && std::size_t(wholeDigits) < digits.size()) {
        const int next = digits[std::size_t(wholeDigits)] - '0';
        const bool restNonZero =
            digits.find_first_not_of('0', std::size_t(wholeDigits) + 1) != std::string::npos;
        if (next > 5 || (next == 5 && (restNonZero || units % 2 == 1)))
            ++units;
    }
    if (units > limit)
        return std::nullopt;
    if (text.negative)
        return units == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(units);
    return std::int64_t(units);
}

} // namespace

std::optional<CurrencyValue> CurrencyValue::fromDouble(double value)
{
    // Beyond 2^63 ten-thousandths; also keeps the digits below short.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return std::nullopt;
    // The exact binary value to four decimals, an exact tie to the even neighbour.
    const std::string text = NumberText::fixedDigits(value, 4);
    const auto point = text.find('.');
    NumberText::DecimalText decimal;
    decimal.negative = value < 0;
    decimal.intDigits = text.substr(0, point);
    decimal.fracDigits = text.substr(point + 1);
    const auto units = unitsFromDecimal(decimal);
    if (!units)
        return std::nullopt;
    return CurrencyValue(*units);
}

std::optional<CurrencyValue> CurrencyValue::fromText(const QString &text)
{
    const auto decimal = NumberText::parseDecimal(text);
    if (!decimal)
        return std::nullopt;
    const auto units = unitsFromDecimal(*decimal);
    if (!units)
        return std::nullopt;
    return CurrencyValue(*units);
}

double CurrencyValue::toDouble() const
{
    // Through the decimal text, so that the double is the one nearest the exact value.
    const std::uint64_t magnitude =
        m_units < 0 ? std::uint64_t(0) - std::uint64_t(m_units) : std::uint64_t(m_units);
    std::string text =
        std::to_string(magnitude / Scale) + "." + std::to_string(magnitude % Scale + Scale).substr(1);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return m_units < 0 ? -value : value;
}

std::optional<CurrencyValue> CurrencyValue::plus(CurrencyValue other) const
{
    std::int64_t sum = 0;
    if (qAddOverflow(m_units, other.m_units, &sum))
        return std::nullopt;
    return CurrencyValue(sum);
}

std::optional<CurrencyValue> CurrencyValue::minus(CurrencyValue other) const
{
    std::int64_t difference = 0;
    if (qSubOverflow(m_units, other.m_units, &difference))
        return std::nullopt;
    return CurrencyValue(difference);
}
