#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// The fixed-point currency value: a 64-bit count of ten-thousandths, so four decimals are
// exact and sums and differences carry no binary rounding.
class CurrencyValue {
public:
    constexpr CurrencyValue() = default;

    static constexpr std::int64_t Scale = 10000;
    static constexpr CurrencyValue fromUnits(std::int64_t units) { return CurrencyValue(units); }
    // Rounded to four decimals, a half to the even neighbour; nullopt out of range or not finite.
    static std::optional<CurrencyValue> fromDouble(double value);
    // Currency or number text in the locale, as NumberText::parse reads it, then rounded to
    // four decimals from the text's own digits (not through a double).
    static std::optional<CurrencyValue> fromText(const QString &text);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const;

    // nullopt on overflow.
    std::optional<CurrencyValue> plus(CurrencyValue other) const;
    std::optional<CurrencyValue> minus(CurrencyValue other) const;

    constexpr auto operator<=>(const CurrencyValue &) const = default;

private:
    constexpr explicit CurrencyValue(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};
