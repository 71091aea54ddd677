#include "Core/NumberText.h"

#include <QLocale>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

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

// What `Describe` works out of the default locale, worked out afresh only when the default
// locale changes (a test may pin another). Equal locales have equal names, so the comparison
// builds no name.
template <typename Text, Text (*Describe)(const QLocale &)> const Text &perLocale()
{
    thread_local Text cached = Describe(QLocale());
    const QLocale current;
    if (!(cached.locale == current))
        cached = Describe(current);
    return cached;
}

const LocaleText &localeText()
{
    return perLocale<LocaleText, describe>();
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

// The exponent that stands at `pos` to the end of the text: "E" (or the locale's exponent
// sign), an optional sign right against the digits ("1E+ 20" is no number), then digits.
// nullopt for anything else.
std::optional<int> readExponent(const QString &s, qsizetype pos, const LocaleText &t)
{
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
    return int(negativeExponent ? -exponent : exponent);
}

// Groups as the formatter writes them: "1 234 567", never "1 23" or "12 34 567". `groupSizes`
// are the digits before each separator, `lastGroup` the digits after the last one.
bool groupsAsWritten(const QVarLengthArray<int, 16> &groupSizes, int lastGroup, const LocaleText &t)
{
    if (t.primaryGroup <= 0 || lastGroup != t.primaryGroup)
        return false;
    const int further = t.secondaryGroup > 0 ? t.secondaryGroup : t.primaryGroup;
    for (qsizetype i = 1; i < groupSizes.size(); ++i) {
        if (groupSizes[i] != further)
            return false;
    }
    return groupSizes.first() <= further;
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
    if (!groupSizes.empty() && !groupsAsWritten(groupSizes, currentGroup, t))
        return std::nullopt;

    if (pos < n) {
        // An exponent: "1E+20", as number() writes very large and very small values.
        const auto exponent = readExponent(s, pos, t);
        if (!exponent)
            return std::nullopt;
        out.exponent = *exponent;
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

// The exact binary value of |magnitude| rounded to `decimals` decimals (an exact tie to the
// even neighbour) as ASCII digits with '.', written at the end of `buffer`; returns where
// they begin. Integer arithmetic only: a double is m x 2^e, so m x 10^decimals shifted by e
// gives the rounded count of units exactly; large whole amounts are written limb by limb. The
// rest (more than 18 decimals, or a fraction too fine for 128 bits) goes through to_chars.
struct Digits {
    static constexpr int Size = 1200;
    char buffer[Size];
    int begin = Size;
    std::string_view view() const { return std::string_view(buffer + begin, std::size_t(Size - begin)); }
    void put(char c) { buffer[--begin] = c; }
    // Two digits of 0 to 99, the tens first.
    void putPair(std::uint32_t pair)
    {
        static constexpr char Pairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        buffer[--begin] = Pairs[2 * pair + 1];
        buffer[--begin] = Pairs[2 * pair];
    }
};

// Writes `units` in decimal, at least `minDigits` digits, before what is there.
void putUnits(Digits &out, unsigned __int128 units, int minDigits)
{
    int written = 0;
    while (units > std::numeric_limits<std::uint64_t>::max()) {
        // Nineteen digits at a time off the top half.
        constexpr std::uint64_t Block = 10000000000000000000ull;
        std::uint64_t low = std::uint64_t(units % Block);
        units /= Block;
        for (int i = 0; i < 19; ++i, ++written) {
            out.put(char('0' + low % 10));
            low /= 10;
        }
    }
    std::uint64_t rest = std::uint64_t(units);
    do {
        out.put(char('0' + rest % 10));
        rest /= 10;
        ++written;
    } while (rest != 0);
    for (; written < minDigits; ++written)
        out.put('0');
}

// 2^e in limbs of nine decimal digits, the lowest first; each worked out once.
const std::vector<std::uint32_t> &powerOfTwoLimbs(int e)
{
    thread_local std::vector<std::vector<std::uint32_t>> powers(1100);
    std::vector<std::uint32_t> &limbs = powers[std::size_t(e)];
    if (limbs.empty()) {
        constexpr std::uint64_t Limb = 1000000000;
        limbs.push_back(1);
        for (int left = e; left > 0;) {
            const int shift = std::min(left, 29);
            left -= shift;
            std::uint64_t carry = 0;
            for (std::uint32_t &limb : limbs) {
                const std::uint64_t v = (std::uint64_t(limb) << shift) + carry;
                limb = std::uint32_t(v % Limb);
                carry = v / Limb;
            }
            for (; carry != 0; carry /= Limb)
                limbs.push_back(std::uint32_t(carry % Limb));
        }
    }
    return limbs;
}

bool writeDigits(Digits &out, double magnitude, int decimals)
{
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits &= ~(std::uint64_t(1) << 63);
    const int biased = int(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t(1) << 52;
        e = biased - 1075;
    }
    if (decimals > 18)
        return false;
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    unsigned __int128 units = 0;
    if (m == 0) {
        units = 0;
    } else if (e >= 0) {
        if (e + 53 + 60 <= 127) {
            units = (unsigned __int128)(m)*scale << e;
        } else {
            // A whole number beyond 128 bits: m x 2^e in limbs of nine digits (the power of
            // two's limbs kept, as amounts that grow year by year share their powers), then
            // the decimals as zeros.
            constexpr std::uint64_t Limb = 1000000000;
            const std::vector<std::uint32_t> &power = powerOfTwoLimbs(e);
            std::uint32_t limbs[42];
            const int powerCount = int(power.size());
            const std::uint64_t low = m % Limb, high = m / Limb; // m in two limbs
            std::uint64_t carry = 0;
            int count = 0;
            for (int i = 0; i <= powerCount; ++i) {
                std::uint64_t v = carry;
                if (i < powerCount)
                    v += power[std::size_t(i)] * low;
                if (i > 0)
                    v += power[std::size_t(i - 1)] * high;
                limbs[count++] = std::uint32_t(v % Limb);
                carry = v / Limb;
            }
            while (carry != 0) {
                limbs[count++] = std::uint32_t(carry % Limb);
                carry /= Limb;
            }
            while (count > 1 && limbs[count - 1] == 0)
                --count;
            if (decimals > 0) {
                for (int i = 0; i < decimals; ++i)
                    out.put('0');
                out.put('.');
            }
            // Two digits at a time: a 300-digit amount spends most of its time here.
            for (int i = 0; i < count - 1; ++i) {
                std::uint32_t v = limbs[i];
                for (int pair = 0; pair < 4; ++pair) {
                    out.putPair(v % 100);
                    v /= 100;
                }
                out.put(char('0' + v));
            }
            for (std::uint32_t v = limbs[count - 1]; v != 0;) {
                if (v >= 10) {
                    out.putPair(v % 100);
                    v /= 100;
                } else {
                    out.put(char('0' + v));
                    v = 0;
                }
            }
            return true;
        }
    } else {
        const int k = -e;
        const unsigned __int128 scaled = (unsigned __int128)(m)*scale; // below 2^113
        if (k >= 114) {
            units = 0; // below half a unit
        } else {
            const unsigned __int128 one = 1;
            units = scaled >> k;
            const unsigned __int128 remainder = scaled & ((one << k) - 1);
            const unsigned __int128 half = one << (k - 1);
            if (remainder > half || (remainder == half && (units & 1) != 0))
                ++units;
        }
    }
    if (decimals > 0) {
        const unsigned __int128 whole = units / scale;
        putUnits(out, std::uint64_t(units % scale), decimals);
        out.put('.');
        putUnits(out, whole, 1);
    } else {
        putUnits(out, units, 1);
    }
    return true;
}

// The ASCII digits of fixedDigits(), in `out`.
std::string_view exactDigits(Digits &out, std::string &spill, double magnitude, int decimals)
{
    if (writeDigits(out, magnitude, decimals))
        return out.view();
    spill = fixedDigits(magnitude, decimals);
    return spill;
}

// A number's text laid out in one go: `before`, the digits in the locale's digits with its
// groups (when `grouped`) and decimal sign, then `after`; one allocation.
QString layOut(const QString &before, std::string_view ascii, bool grouped, const QString &after,
               const LocaleText &t)
{
    const auto point = ascii.find('.');
    const std::size_t intLength = point == std::string_view::npos ? ascii.size() : point;
    const bool groups = grouped && t.primaryGroup > 0 && !t.group.isEmpty();
    const qsizetype digitWidth = t.zero.size() == 2 ? 2 : 1;
    const qsizetype capacity = before.size() + after.size() + qsizetype(ascii.size()) * digitWidth +
                               (groups ? qsizetype(intLength) * t.group.size() : 0) + t.decimal.size();
    QString text(capacity, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(text.data());
    char16_t *const start = p;
    auto copy = [&p](const QString &piece) {
        std::memcpy(p, piece.constData(), std::size_t(piece.size()) * sizeof(char16_t));
        p += piece.size();
    };
    char16_t high = 0, low = 0;
    if (digitWidth == 2) {
        high = t.zero[0].unicode();
        low = t.zero[1].unicode();
    }
    const char16_t zero = digitWidth == 2 ? 0 : char16_t(t.zeroCode);
    auto digit = [&](char c) {
        if (digitWidth == 2) {
            // Ten digits from a zero whose low surrogate leaves room (as every such script's does).
            const char32_t code = QChar::surrogateToUcs4(high, low) + char32_t(c - '0');
            *p++ = QChar::highSurrogate(code);
            *p++ = QChar::lowSurrogate(code);
        } else {
            *p++ = char16_t(zero + (c - '0'));
        }
    };
    copy(before);
    // Groups count from the right: the last group has primaryGroup digits, each one before it
    // secondaryGroup; whatever is left leads.
    const std::size_t primary = std::size_t(std::max(t.primaryGroup, 0));
    const std::size_t secondary = std::size_t(t.secondaryGroup > 0 ? t.secondaryGroup : t.primaryGroup);
    std::size_t left = intLength; // digits of the group being written that are still to come
    if (groups && intLength > primary) {
        const std::size_t lead = (intLength - primary) % secondary;
        left = lead == 0 ? secondary : lead;
    }
    // A run of digits; amounts of hundreds of digits spend most of their time here.
    auto digits = [&](std::size_t from, std::size_t count) {
        if (digitWidth == 2) {
            for (std::size_t i = from; i < from + count; ++i)
                digit(ascii[i]);
            return;
        }
        const char16_t offset = char16_t(zero - u'0');
        const char *in = ascii.data() + from;
        char16_t *out = p;
        for (std::size_t i = 0; i < count; ++i)
            out[i] = char16_t(char16_t(in[i]) + offset);
        p = out + count;
    };
    const bool oneCharGroup = t.group.size() == 1;
    const char16_t groupChar = oneCharGroup ? t.group[0].unicode() : 0;
    std::size_t i = 0;
    if (groups && oneCharGroup && digitWidth == 1 && primary == 3 && secondary == 3) {
        // The usual groups of three after the lead, each written with its separator in one go.
        digits(0, left);
        const char16_t offset = char16_t(zero - u'0');
        const char *in = ascii.data();
        char16_t *out = p;
        for (i = left; i < intLength; i += 3, out += 4) {
            out[0] = groupChar;
            out[1] = char16_t(char16_t(in[i]) + offset);
            out[2] = char16_t(char16_t(in[i + 1]) + offset);
            out[3] = char16_t(char16_t(in[i + 2]) + offset);
        }
        p = out;
    }
    while (i < intLength) {
        if (left == 0) {
            if (oneCharGroup)
                *p++ = groupChar;
            else
                copy(t.group);
            left = intLength - i > primary ? secondary : primary;
        }
        const std::size_t run = std::min(left, intLength - i);
        digits(i, run);
        i += run;
        left -= run;
    }
    if (point != std::string_view::npos) {
        copy(t.decimal);
        digits(point + 1, ascii.size() - point - 1);
    }
    copy(after);
    text.truncate(p - start);
    return text;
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
    Digits buffer;
    std::string spill;
    const std::string_view digits = exactDigits(buffer, spill, std::fabs(value),
                                                clampDecimals(decimals < 0 ? t.currencyDecimals : decimals));
    const bool negative = value < 0 && !allZero(digits);
    return layOut(negative ? t.negPrefix : t.posPrefix, digits, t.currencyGrouped,
                  negative ? t.negSuffix : t.posSuffix, t);
}

namespace {
std::optional<QString> fixedText(double value, int decimals, bool grouped)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const LocaleText &t = localeText();
    Digits buffer;
    std::string spill;
    const std::string_view digits = exactDigits(buffer, spill, std::fabs(value), clampDecimals(decimals));
    static const QString none;
    return layOut(value < 0 && !allZero(digits) ? t.minus : none, digits, grouped, none, t);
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
    static const QString none;
    return layOut(value < 0 ? t.minus : none, ascii, false, exponentText, t);
}

std::optional<QString> roundedNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The rounded value's exact digits, trailing zeros and point dropped. With at most fifteen
    // significant digits they are what number() writes of the double they read as: that
    // double lies within half a unit in the last place of them, far less than half a unit in
    // the fifteenth digit, so its fifteen-digit text is these digits again.
    decimals = clampDecimals(decimals);
    Digits buffer;
    std::string spill;
    std::string_view digits = exactDigits(buffer, spill, std::fabs(value), decimals);
    const auto point = digits.find('.');
    if (point != std::string_view::npos) {
        std::size_t end = digits.size();
        while (end > point + 1 && digits[end - 1] == '0')
            --end;
        digits = digits.substr(0, end == point + 1 ? point : end);
    }
    const std::size_t intLength =
        point == std::string_view::npos ? digits.size() : std::min(point, digits.size());
    const std::size_t first = digits.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return number(0.0);
    // number() writes without an exponent from 1e-5 to below 1e15.
    const bool whole = digits[0] != '0';
    const std::size_t significant =
        whole ? digits.size() - (digits.size() > intLength ? 1 : 0) : digits.size() - first;
    const int exponent = whole ? int(intLength) - 1 : -int(first - point);
    if (significant > 15 || exponent < -5 || exponent >= 15)
        return number(round(value, decimals));
    const LocaleText &t = localeText();
    static const QString none;
    return layOut(value < 0 ? t.minus : none, digits, false, none, t);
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

namespace {
// The short format of the default locale, with the year in four digits, read once per change
// of the locale. Where it holds only day, month and year numbers between separators, and the
// locale writes ASCII digits, a date is written field by field; otherwise Qt writes it.
struct DatePattern {
    QLocale locale;
    QString format;
    struct Field {
        char kind = 0; // 'd', 'M', 'y', or 0 for the literal text
        int width = 0; // digits at least
        QString literal;
    };
    std::vector<Field> fields; // empty: Qt writes every date
};

DatePattern describeDate(const QLocale &locale)
{
    DatePattern pattern;
    pattern.locale = locale;
    pattern.format = fullYearFormat(locale.dateFormat(QLocale::ShortFormat));
    if (locale.zeroDigit() != QLatin1String("0"))
        return pattern;
    const QString &f = pattern.format;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        if (c.isLetter() || c == QLatin1Char('\'')) {
            qsizetype run = 1;
            while (i + run < f.size() && f[i + run] == c)
                ++run;
            const bool dayOrMonth = (c == QLatin1Char('d') || c == QLatin1Char('M')) && run <= 2;
            const bool year = c == QLatin1Char('y') && run == 4;
            if (!dayOrMonth && !year) {
                pattern.fields.clear();
                return pattern;
            }
            pattern.fields.push_back({char(c.unicode()), int(run), QString()});
            i += run;
            continue;
        }
        if (pattern.fields.empty() || pattern.fields.back().kind != 0)
            pattern.fields.push_back({});
        pattern.fields.back().literal += c;
        ++i;
    }
    return pattern;
}

const DatePattern &datePattern()
{
    return perLocale<DatePattern, describeDate>();
}
} // namespace

QString date(const QDate &value)
{
    if (!value.isValid())
        return QString();
    const DatePattern &pattern = datePattern();
    int year = 0, month = 0, day = 0;
    value.getDate(&year, &month, &day);
    if (pattern.fields.empty() || year < 1000 || year > 9999)
        return pattern.locale.toString(value, pattern.format);
    char16_t text[64];
    qsizetype length = 0;
    for (const DatePattern::Field &field : pattern.fields) {
        if (field.kind == 0) {
            if (length + field.literal.size() > qsizetype(std::size(text)) - 4)
                return pattern.locale.toString(value, pattern.format);
            std::memcpy(text + length, field.literal.constData(), std::size_t(field.literal.size()) * 2);
            length += field.literal.size();
            continue;
        }
        int number = field.kind == 'd' ? day : field.kind == 'M' ? month : year;
        char16_t digits[4];
        int count = 0;
        do {
            digits[count++] = char16_t(u'0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count < field.width)
            digits[count++] = u'0';
        while (count > 0)
            text[length++] = digits[--count];
    }
    return QString(reinterpret_cast<const QChar *>(text), length);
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
