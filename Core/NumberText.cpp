#include "Core/NumberText.h"

#include <QLocale>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace NumberText {

namespace {

// What the formatter and the parser need of the default locale. Worked out from the
// locale's own output, so that any locale Qt knows is written as Qt writes it.
struct LocaleText {
    QLocale locale;
    QString name; // the locale's name when it was described
    QString decimal;
    QString group;
    QString minus;
    QString plus;
    QString zero;     // the locale's digit zero; the other digits follow it
    QString exponent; // "E" in most locales
    QString percent;
    QString symbol;
    QString posPrefix, posSuffix; // currency text around the number
    QString negPrefix, negSuffix;
    int primaryGroup = 3;   // digits in the group before the decimal sign (0: no grouping)
    int secondaryGroup = 3; // digits in each further group
    int currencyDecimals = 2;
    bool currencyGrouped = true; // Qt's currency text omits groups where the locale's options say
    // Worked out once from the above, for the parser and the digit writer.
    bool asciiDigits = true;  // the digit zero is '0'
    char32_t zeroCode = U'0'; // the digit zero as a code point
    bool spaceGroups = false; // the group separator is a space of some kind
    bool dotIsDecimal = false;
    QString posPrefixTrimmed, posSuffixTrimmed, negPrefixTrimmed, negSuffixTrimmed;
};

bool isSpaceSeparator(QChar c)
{
    return c == QChar(u' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool isSpaceSeparator(const QString &s)
{
    return s.size() == 1 && isSpaceSeparator(s[0]);
}

LocaleText describe(const QLocale &current)
{
    LocaleText t;
    t.locale = current;
    t.name = current.name();
    QLocale plain = current;
    plain.setNumberOptions(QLocale::DefaultNumberOptions);
    t.decimal = plain.decimalPoint();
    t.group = plain.groupSeparator();
    t.minus = plain.negativeSign();
    t.plus = plain.positiveSign();
    t.zero = plain.zeroDigit();
    t.exponent = plain.exponential();
    t.percent = plain.percent();
    t.symbol = plain.currencySymbol();
    t.currencyGrouped = !current.numberOptions().testFlag(QLocale::OmitGroupSeparator);

    const QString grouped = plain.toString(qlonglong(1234567890123));
    const QStringList groups = t.group.isEmpty() ? QStringList{grouped} : grouped.split(t.group);
    if (groups.size() < 2) {
        t.primaryGroup = t.secondaryGroup = 0;
    } else {
        const QString one = plain.toString(qlonglong(1));
        // Group lengths in digits: a digit may take two UTF-16 units.
        const int unit = std::max<qsizetype>(1, one.size());
        t.primaryGroup = int(groups.last().size() / unit);
        t.secondaryGroup = int(groups[groups.size() - 2].size() / unit);
    }

    const QString one = plain.toString(qlonglong(1));
    const QString pos = plain.toCurrencyString(qlonglong(1));
    const QString neg = plain.toCurrencyString(qlonglong(-1));
    qsizetype at = pos.indexOf(one);
    t.posPrefix = pos.left(at);
    t.posSuffix = pos.mid(at + one.size());
    at = neg.lastIndexOf(one);
    t.negPrefix = neg.left(at);
    t.negSuffix = neg.mid(at + one.size());

    // The locale's currency decimals: what Qt writes after "1" in the currency text of 1.0.
    const QString withDecimals = plain.toCurrencyString(1.0);
    qsizetype p = withDecimals.indexOf(one, t.posPrefix.size());
    t.currencyDecimals = 0;
    if (p >= 0) {
        p += one.size();
        if (withDecimals.mid(p).startsWith(t.decimal)) {
            p += t.decimal.size();
            while (withDecimals.mid(p).startsWith(t.zero)) {
                ++t.currencyDecimals;
                p += t.zero.size();
            }
        }
    }
    t.asciiDigits = t.zero == QLatin1String("0");
    if (!t.zero.isEmpty())
        t.zeroCode = t.zero.size() == 2 ? QChar::surrogateToUcs4(t.zero[0], t.zero[1]) : t.zero[0].unicode();
    t.spaceGroups = isSpaceSeparator(t.group);
    t.dotIsDecimal = t.decimal == QLatin1String(",") && t.group != QLatin1String(".");
    t.posPrefixTrimmed = t.posPrefix.trimmed();
    t.posSuffixTrimmed = t.posSuffix.trimmed();
    t.negPrefixTrimmed = t.negPrefix.trimmed();
    t.negSuffixTrimmed = t.negSuffix.trimmed();
    return t;
}

// Looked up afresh whenever the default locale changes (a test may pin another).
const LocaleText &localeText()
{
    thread_local LocaleText cached = describe(QLocale());
    const QLocale current;
    if (!(cached.locale == current) || cached.name != current.name())
        cached = describe(current);
    return cached;
}

// ASCII digits in the locale's own digits.
void appendLocalDigits(QString &out, std::string_view ascii, const LocaleText &t)
{
    if (t.asciiDigits) {
        out += QLatin1StringView(ascii.data(), qsizetype(ascii.size()));
        return;
    }
    for (char c : ascii) {
        if (c >= '0' && c <= '9') {
            const char32_t digit = t.zeroCode + char32_t(c - '0');
            out += QString::fromUcs4(&digit, 1);
        } else {
            out += QLatin1Char(c);
        }
    }
}

QString localDigits(std::string_view ascii, const LocaleText &t)
{
    QString out;
    appendLocalDigits(out, ascii, t);
    return out;
}

bool allZero(std::string_view digits)
{
    return digits.find_first_not_of("0.") == std::string_view::npos;
}

int clampDecimals(int decimals)
{
    // No double has more than 1074 decimals, so more would only pad with zeros.
    return std::clamp(decimals, 0, 1100);
}

// Integer part with the locale's group separators, then its decimal sign and decimals,
// added to `out`.
void appendNumberBody(QString &out, std::string_view ascii, bool grouped, const LocaleText &t)
{
    const auto point = ascii.find('.');
    const std::string_view intPart = ascii.substr(0, point);
    if (grouped && t.primaryGroup > 0 && !t.group.isEmpty()) {
        // Group starts from the right: the first group has primaryGroup digits, each further
        // one secondaryGroup; whatever is left leads.
        QVarLengthArray<std::size_t, 64> starts;
        std::size_t end = intPart.size();
        std::size_t size = std::size_t(t.primaryGroup);
        while (end > size) {
            end -= size;
            starts.append(end);
            size = std::size_t(t.secondaryGroup > 0 ? t.secondaryGroup : t.primaryGroup);
        }
        appendLocalDigits(out, intPart.substr(0, end), t);
        for (qsizetype i = starts.size() - 1; i >= 0; --i) {
            const std::size_t from = starts[i];
            const std::size_t to = i > 0 ? starts[i - 1] : intPart.size();
            out += t.group;
            appendLocalDigits(out, intPart.substr(from, to - from), t);
        }
    } else {
        appendLocalDigits(out, intPart, t);
    }
    if (point != std::string_view::npos) {
        out += t.decimal;
        appendLocalDigits(out, ascii.substr(point + 1), t);
    }
}

QString numberBody(std::string_view ascii, bool grouped, const LocaleText &t)
{
    QString out;
    out.reserve(qsizetype(ascii.size()) * 2 + 8);
    appendNumberBody(out, ascii, grouped, t);
    return out;
}

// Reads one digit (ASCII or the locale's) at `pos`; -1 when there is none.
int digitAt(const QString &s, qsizetype &pos, const LocaleText &t)
{
    const QChar c = s[pos];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        ++pos;
        return c.unicode() - '0';
    }
    if (t.asciiDigits)
        return -1;
    char32_t code = c.unicode();
    int width = 1;
    if (c.isHighSurrogate() && pos + 1 < s.size()) {
        code = QChar::surrogateToUcs4(c, s[pos + 1]);
        width = 2;
    }
    const char32_t zero = t.zeroCode;
    if (code >= zero && code <= zero + 9) {
        pos += width;
        return int(code - zero);
    }
    return -1;
}

bool takePrefix(QString &s, const QString &prefix)
{
    if (prefix.isEmpty() || !s.startsWith(prefix))
        return false;
    s = s.mid(prefix.size()).trimmed();
    return true;
}

bool takeSuffix(QString &s, const QString &suffix)
{
    if (suffix.isEmpty() || !s.endsWith(suffix))
        return false;
    s = s.left(s.size() - suffix.size()).trimmed();
    return true;
}

bool takeSign(QString &s, const LocaleText &t, bool &negative)
{
    for (const QString &m : {t.minus, QStringLiteral("-"), QString(QChar(0x2212))}) {
        if (takePrefix(s, m)) {
            negative = true;
            return true;
        }
    }
    for (const QString &p : {t.plus, QStringLiteral("+")}) {
        if (takePrefix(s, p))
            return true;
    }
    return false;
}

// The digits with their group separators, decimal sign and exponent; nothing else.
std::optional<DecimalText> readBody(const QString &s, const LocaleText &t)
{
    DecimalText out;
    const bool spaceGroups = t.spaceGroups;
    const bool dotIsDecimal = t.dotIsDecimal;
    QVarLengthArray<int, 16> groupSizes; // digits of each group, when separators are used
    int currentGroup = 0;
    bool sawDecimal = false;
    qsizetype pos = 0;
    const qsizetype n = s.size();

    auto atGroup = [&](qsizetype p) -> qsizetype {
        if (spaceGroups && isSpaceSeparator(s[p]))
            return 1;
        if (!t.group.isEmpty() && QStringView(s).mid(p).startsWith(t.group))
            return t.group.size();
        return 0;
    };
    auto atDecimal = [&](qsizetype p) -> qsizetype {
        if (QStringView(s).mid(p).startsWith(t.decimal))
            return t.decimal.size();
        if (dotIsDecimal && s[p] == QLatin1Char('.'))
            return 1;
        return 0;
    };

    while (pos < n) {
        const int d = digitAt(s, pos, t);
        if (d >= 0) {
            (sawDecimal ? out.fracDigits : out.intDigits) += char('0' + d);
            if (!sawDecimal)
                ++currentGroup;
            continue;
        }
        if (qsizetype w = atDecimal(pos); w > 0 && !sawDecimal) {
            sawDecimal = true;
            pos += w;
            continue;
        }
        if (qsizetype w = atGroup(pos); w > 0 && !sawDecimal) {
            // A separator stands between digits of the integer part.
            if (currentGroup == 0 || pos + w >= n)
                return std::nullopt;
            groupSizes.append(currentGroup);
            currentGroup = 0;
            pos += w;
            continue;
        }
        break;
    }
    if (out.intDigits.empty() && out.fracDigits.empty())
        return std::nullopt;
    if (!groupSizes.empty()) {
        // Groups as the formatter writes them: "1 234 567", never "1 23" or "12 34 567".
        if (t.primaryGroup <= 0 || currentGroup != t.primaryGroup)
            return std::nullopt;
        const int further = t.secondaryGroup > 0 ? t.secondaryGroup : t.primaryGroup;
        for (qsizetype i = 1; i < groupSizes.size(); ++i) {
            if (groupSizes[i] != further)
                return std::nullopt;
        }
        if (groupSizes.first() > further)
            return std::nullopt;
    }

    if (pos < n) {
        // An exponent: "1E+20", as number() writes very large and very small values.
        qsizetype w = 0;
        if (s[pos] == QLatin1Char('e') || s[pos] == QLatin1Char('E'))
            w = 1;
        else if (!t.exponent.isEmpty() && QStringView(s).mid(pos).startsWith(t.exponent))
            w = t.exponent.size();
        if (w == 0)
            return std::nullopt;
        QString rest = s.mid(pos + w);
        bool negativeExponent = false;
        // The sign stands right against the digits: "1E+ 20" is no number.
        bool signed_ = false;
        for (const QString &m : {t.minus, QStringLiteral("-"), QString(QChar(0x2212))}) {
            if (!signed_ && !m.isEmpty() && rest.startsWith(m)) {
                rest = rest.mid(m.size());
                negativeExponent = signed_ = true;
            }
        }
        for (const QString &p : {t.plus, QStringLiteral("+")}) {
            if (!signed_ && !p.isEmpty() && rest.startsWith(p)) {
                rest = rest.mid(p.size());
                signed_ = true;
            }
        }
        if (rest.isEmpty())
            return std::nullopt;
        long exponent = 0;
        qsizetype p = 0;
        while (p < rest.size()) {
            const int d = digitAt(rest, p, t);
            if (d < 0)
                return std::nullopt;
            exponent = std::min(exponent * 10 + d, 100000L);
        }
        out.exponent = int(negativeExponent ? -exponent : exponent);
    }
    return out;
}

// The number between a prefix and a suffix of the currency text (blanks round them
// optional); nullopt when the text is not of that form or both are empty.
std::optional<DecimalText> readAffixed(const QString &text, const QString &before, const QString &after,
                                       const LocaleText &t)
{
    if (before.isEmpty() && after.isEmpty())
        return std::nullopt;
    QString s = text;
    if (!before.isEmpty() && !takePrefix(s, before))
        return std::nullopt;
    if (!after.isEmpty() && !takeSuffix(s, after))
        return std::nullopt;
    return readBody(s, t);
}

} // namespace

std::string fixedDigits(double magnitude, int decimals)
{
    // std::to_chars is exact and ignores the C locale.
    magnitude = std::fabs(magnitude);
    decimals = clampDecimals(decimals);
    // Room for 309 integer digits, the point and the decimals; the usual counts need no heap.
    constexpr int Short = 24;
    if (decimals <= Short) {
        char stack[340 + Short];
        const auto result =
            std::to_chars(stack, stack + sizeof stack, magnitude, std::chars_format::fixed, decimals);
        return std::string(stack, std::size_t(result.ptr - stack));
    }
    std::string buffer(std::size_t(340 + decimals), '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, decimals);
    buffer.resize(std::size_t(result.ptr - buffer.data()));
    return buffer;
}

int currencyDecimals()
{
    return localeText().currencyDecimals;
}

std::optional<QString> currency(double value, int decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const LocaleText &t = localeText();
    const std::string digits =
        fixedDigits(std::fabs(value), clampDecimals(decimals < 0 ? t.currencyDecimals : decimals));
    const bool negative = value < 0 && !allZero(digits);
    QString out;
    out.reserve(qsizetype(digits.size()) * 2 + 16);
    out += negative ? t.negPrefix : t.posPrefix;
    appendNumberBody(out, digits, t.currencyGrouped, t);
    out += negative ? t.negSuffix : t.posSuffix;
    return out;
}

namespace {
std::optional<QString> fixedText(double value, int decimals, bool grouped)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const LocaleText &t = localeText();
    const std::string digits = fixedDigits(std::fabs(value), clampDecimals(decimals));
    QString out;
    out.reserve(qsizetype(digits.size()) * 2 + 8);
    if (value < 0 && !allZero(digits))
        out += t.minus;
    appendNumberBody(out, digits, grouped, t);
    return out;
}
} // namespace

std::optional<QString> fixed(double value, int decimals)
{
    return fixedText(value, decimals, false);
}

std::optional<QString> fixedGrouped(double value, int decimals)
{
    return fixedText(value, decimals, true);
}

std::optional<QString> number(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const LocaleText &t = localeText();
    // Fifteen significant digits, exactly rounded: "d.dddddddddddddde+XX".
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));
    const auto e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e)) {
        if (c != '.')
            mantissa += c;
    }
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    if (mantissa == "0")
        return QStringLiteral("0").replace(QLatin1Char('0'), t.zero);

    std::string ascii;
    QString exponentText;
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            ascii = "0." + std::string(std::size_t(-exponent - 1), '0') + mantissa;
        } else if (std::size_t(exponent) + 1 >= mantissa.size()) {
            ascii = mantissa + std::string(std::size_t(exponent) + 1 - mantissa.size(), '0');
        } else {
            ascii = mantissa.substr(0, std::size_t(exponent) + 1) + "." +
                    mantissa.substr(std::size_t(exponent) + 1);
        }
    } else {
        ascii = mantissa.substr(0, 1);
        if (mantissa.size() > 1) {
            ascii += '.';
            ascii.append(mantissa, 1);
        }
        const std::string power = std::to_string(std::abs(exponent));
        exponentText = t.exponent + (exponent < 0 ? t.minus : t.plus) +
                       localDigits(power.size() < 2 ? "0" + power : power, t);
    }
    QString body = numberBody(ascii, false, t) + exponentText;
    return value < 0 ? t.minus + body : body;
}

std::optional<DecimalText> parseDecimal(const QString &text)
{
    const LocaleText &t = localeText();
    QString s = text.trimmed();
    // The currency text exactly as the formatter writes it, whatever stands around the
    // number ("CHF-1’234.50", "ETB -1,234.50", "(R287,50)").
    for (const bool negative : {true, false}) {
        if (auto body = readAffixed(s, negative ? t.negPrefixTrimmed : t.posPrefixTrimmed,
                                    negative ? t.negSuffixTrimmed : t.posSuffixTrimmed, t)) {
            body->negative = negative;
            return body;
        }
    }
    bool parenthesised = false;
    if (s.size() >= 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        parenthesised = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    // A sign and the currency symbol stand before the digits in either order ("-R5",
    // "R-5"); the symbol may also follow them ("5 €").
    bool negative = false;
    bool haveSign = false;
    bool haveSymbol = false;
    for (int i = 0; i < 2; ++i) {
        if (!haveSign && takeSign(s, t, negative))
            haveSign = true;
        else if (!haveSymbol && takePrefix(s, t.symbol))
            haveSymbol = true;
    }
    if (!haveSymbol)
        takeSuffix(s, t.symbol);
    if (parenthesised && haveSign)
        return std::nullopt;
    auto body = readBody(s, t);
    if (!body)
        return std::nullopt;
    body->negative = negative || parenthesised;
    return body;
}

std::optional<double> parse(const QString &text)
{
    const auto decimal = parseDecimal(text);
    if (!decimal)
        return std::nullopt;
    std::string ascii = decimal->intDigits.empty() ? "0" : decimal->intDigits;
    if (!decimal->fracDigits.empty()) {
        ascii += '.';
        ascii += decimal->fracDigits;
    }
    ascii += 'e';
    ascii += std::to_string(decimal->exponent);
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    if (value == 0.0)
        return 0.0; // never -0
    return decimal->negative ? -value : value;
}

std::optional<double> parsePercent(const QString &text)
{
    QString s = text.trimmed();
    const LocaleText &t = localeText();
    if (!takeSuffix(s, QStringLiteral("%")))
        takeSuffix(s, t.percent);
    return parse(s);
}

namespace {
template <typename Int> std::optional<Int> toWhole(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = round(value, 0);
    if (whole < double(std::numeric_limits<Int>::min()) || whole > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return Int(whole);
}
} // namespace

std::optional<std::int16_t> toInt16(double value)
{
    return toWhole<std::int16_t>(value);
}

std::optional<std::int32_t> toInt32(double value)
{
    return toWhole<std::int32_t>(value);
}

double round(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const std::string digits = fixedDigits(std::fabs(value), clampDecimals(decimals));
    double magnitude = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (magnitude == 0.0)
        return 0.0;
    return value < 0 ? -magnitude : magnitude;
}

namespace {
// The text with the locale's own digits replaced by ASCII digits.
QString asciiDigits(const QString &text, const LocaleText &t)
{
    QString out;
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype start = pos;
        const int d = digitAt(text, pos, t);
        if (d >= 0) {
            out += QChar(u'0' + d);
        } else {
            out += text[start];
            pos = start + 1;
        }
    }
    return out;
}

// Dates are stored as text, so a short format with a two-digit year would lose the
// century (2034 read back as 1934): the year is always written with four digits.
QString fullYearFormat(QString format)
{
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}
} // namespace

QString date(const QDate &value)
{
    if (!value.isValid())
        return QString();
    const QLocale locale;
    return locale.toString(value, fullYearFormat(locale.dateFormat(QLocale::ShortFormat)));
}

std::optional<QDate> parseDate(const QString &text)
{
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    const QString trimmed = text.trimmed();
    QDate value = locale.toDate(trimmed, fullYearFormat(shortFormat));
    if (!value.isValid() && shortFormat != fullYearFormat(shortFormat)) {
        // A typed two-digit year: 30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029.
        value = locale.toDate(trimmed, shortFormat);
        if (value.isValid() && value.year() < 1930)
            value = value.addYears(100);
    }
    if (!value.isValid()) {
        // Qt does not read back digits outside the 16-bit range (Chakma, Adlam): read them as
        // ASCII digits in the same all-number format.
        const QString ascii = asciiDigits(trimmed, localeText());
        if (ascii != trimmed)
            value = QLocale::c().toDate(ascii, fullYearFormat(shortFormat));
    }
    if (!value.isValid())
        return std::nullopt;
    return value;
}

} // namespace NumberText
