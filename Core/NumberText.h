#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

// Text boxes are the store of inputs and results, and every value is parsed back from its
// text before use, so these functions decide most figures of the suite. All of them follow
// the default QLocale (the system's unless a test pinned another).
namespace NumberText {

// Currency text in the locale's format ("R400 000,00" under en_ZA). decimals < 0: the
// locale's own number of currency decimals. The exact binary value is rounded to the
// shown decimals, an exact tie to the even neighbour. nullopt when value is not finite:
// the box it was meant for keeps its text.
std::optional<QString> currency(double value, int decimals = -1);

// A number with exactly `decimals` decimals, the locale's decimal sign, no grouping
// ("10.38" / "10,38"); rounded as currency(). nullopt when not finite.
std::optional<QString> fixed(double value, int decimals);
// As fixed(), with the locale's group separators: the system's number format with a given
// number of decimals ("1,532.19" / "1 532,19"). Reads back through parse().
std::optional<QString> fixedGrouped(double value, int decimals);

// "Text of a number": shortest form with at most 15 significant digits, the locale's
// decimal sign, no trailing zeros, no grouping, never "-0". nullopt when not finite.
std::optional<QString> number(double value);

// number(round(value, decimals)) in one step, without reading the rounded digits back into
// a double where their text is already number()'s. nullopt when not finite.
std::optional<QString> roundedNumber(double value, int decimals);

// Reads what the functions above write, plain numbers in the locale and the locale's
// negative forms (parentheses included). Where the decimal sign is ',' and '.' is not the
// group separator, '.' is taken as a decimal sign too. Any other text (letters, empty,
// overflow, a partial number) is nullopt, never 0.
std::optional<double> parse(const QString &text);

// As parse(), after dropping one trailing "%" (and blanks before it).
std::optional<double> parsePercent(const QString &text);

// Whole-number conversions: a half goes to the even neighbour; out of range is nullopt.
std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);
// A text's number as a 16-bit whole number (parse(), then toInt16()): nullopt when the text
// is no number or its number is out of range.
inline std::optional<std::int16_t> parseInt16(const QString &text)
{
    const auto value = parse(text);
    return value ? toInt16(*value) : std::nullopt;
}
// Round(x, n): n decimals, a half (of the exact binary value) to the even neighbour.
double round(double value, int decimals = 0);

// A number read from text as its decimal digits, before any conversion to binary:
// the value is (intDigits "." fracDigits) x 10^exponent, with ASCII digits only.
struct DecimalText {
    bool negative = false;
    std::string intDigits;
    std::string fracDigits;
    int exponent = 0;
};
// The reading step of parse(), for callers that round from the text's own digits.
std::optional<DecimalText> parseDecimal(const QString &text);

// The exact binary value of |magnitude| rounded to `decimals` decimals, an exact tie to the
// even neighbour, as ASCII digits with '.' ("1234.50"); independent of every locale.
std::string fixedDigits(double magnitude, int decimals);

// The locale's own number of currency decimals (2 under en_ZA, 0 under ja_JP).
int currencyDecimals();

// The locale's short date format ("2004/01/01" under en_ZA), parsed strictly; an
// impossible date is nullopt.
// A two-digit year in the format is written with four digits, so that the text keeps its
// century; a typed two-digit year reads as 1930 to 2029.
QString date(const QDate &date);
std::optional<QDate> parseDate(const QString &text);

} // namespace NumberText
