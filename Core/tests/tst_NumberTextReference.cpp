/*
 * Checks the NumberText currency, number, fixed, grouped and date writers against strings built
 * here by an independent route. piecesOf reads a locale's separators, signs, digit set, group
 * sizes and currency affixes by formatting sample numbers with QLocale. The reference writers then
 * lay exact ASCII digits out in those pieces. Each test installs a locale through LocaleGuard, so
 * NumberText and piecesOf(QLocale()) both see the same default locale. Mismatches are gathered and
 * reported by one check at the end of each test.
 */
#include "Core/NumberText.h"
#include "TestSupport/TestSupport.h"

#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// The money, number and date writers against the straightforward way of writing the same text:
// the exact digits from std::to_chars, laid out piece by piece in the locale's pieces as Qt
// writes them, and dates through QLocale. Every locale Qt knows, and a sweep of values over the
// whole range of a double: ties, carries into a new group, the edges of 64 and 128 bits,
// 300-digit amounts, subnormals and negatives that round to zero.
namespace {

using TestSupport::LocaleGuard;

// ---- the reference writer ------------------------------------------------------------------

struct Pieces {
    QString decimal, group, minus, plus, zero, exponent;
    QString posPrefix, posSuffix, negPrefix, negSuffix;
    // These defaults are all overwritten by piecesOf; they only matter for a Pieces built some
    // other way.
    int primaryGroup = 3, secondaryGroup = 3, currencyDecimals = 2;
    bool currencyGrouped = true;
};

Pieces piecesOf(const QLocale &current)
{
    Pieces t;
    QLocale plain = current;
    // With default options the separators are read even when the current locale omits groups;
    // currencyGrouped alone keeps the current locale's own choice.
    plain.setNumberOptions(QLocale::DefaultNumberOptions);
    t.decimal = plain.decimalPoint();
    t.group = plain.groupSeparator();
    t.minus = plain.negativeSign();
    t.plus = plain.positiveSign();
    t.zero = plain.zeroDigit();
    t.exponent = plain.exponential();
    t.currencyGrouped = !current.numberOptions().testFlag(QLocale::OmitGroupSeparator);
    // Thirteen digits give a primary group and several secondary ones: "12,34,56,78,90,123" splits
    // into a last piece of 3 digits and a second-last of 2, so primary 3 and secondary 2.
    const QString grouped = plain.toString(qlonglong(1234567890123));
    const QStringList groups = t.group.isEmpty() ? QStringList{grouped} : grouped.split(t.group);
    const QString one = plain.toString(qlonglong(1));
    if (groups.size() < 2) {
        t.primaryGroup = t.secondaryGroup = 0;
    } else {
        // A digit beyond 16 bits takes two UTF-16 units, so piece lengths are divided by the
        // length of "1" to count digits rather than units.
        const int unit = int(std::max<qsizetype>(1, one.size()));
        t.primaryGroup = int(groups.last().size() / unit);
        t.secondaryGroup = int(groups[groups.size() - 2].size() / unit);
    }
    const QString pos = plain.toCurrencyString(qlonglong(1));
    const QString neg = plain.toCurrencyString(qlonglong(-1));
    // The currency affixes are whatever surrounds the formatted 1; the negative ones are cut
    // around the last occurrence of that 1.
    t.posPrefix = pos.left(pos.indexOf(one));
    t.posSuffix = pos.mid(pos.indexOf(one) + one.size());
    t.negPrefix = neg.left(neg.lastIndexOf(one));
    t.negSuffix = neg.mid(neg.lastIndexOf(one) + one.size());
    const QString withDecimals = plain.toCurrencyString(1.0);
    // The search starts after the prefix. The zeros following the decimal point in the text of 1.0
    // are counted as the locale's currency decimals, and no decimal point means 0.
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
    return t;
}

std::string toChars(double magnitude, int decimals)
{
    // A double's integer part has at most 309 digits, so 400 characters plus the requested
    // decimals hold any fixed text. The sign is dropped here and added by the callers.
    std::string buffer(std::size_t(400 + decimals), '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(magnitude),
                                      std::chars_format::fixed, decimals);
    buffer.resize(std::size_t(result.ptr - buffer.data()));
    return buffer;
}

QString localDigits(const std::string &ascii, const Pieces &t)
{
    // The zero digit may be a surrogate pair; the digits run on consecutively from it, so zero + 7
    // is the locale's seven.
    const char32_t zero =
        t.zero.size() == 2 ? QChar::surrogateToUcs4(t.zero[0], t.zero[1]) : t.zero[0].unicode();
    QString out;
    for (char c : ascii) {
        if (c >= '0' && c <= '9') {
            const char32_t digit = zero + char32_t(c - '0');
            out += QString::fromUcs4(&digit, 1);
        } else {
            out += QLatin1Char(c);
        }
    }
    return out;
}

QString body(const std::string &ascii, bool grouped, const Pieces &t)
{
    // With no point, find gives npos and substr takes the whole string as the integer part.
    const auto point = ascii.find('.');
    std::string intPart = ascii.substr(0, point);
    QString out;
    if (grouped && t.primaryGroup > 0 && !t.group.isEmpty()) {
        QStringList parts;
        std::size_t size = std::size_t(t.primaryGroup);
        // Groups are cut from the right, first of primaryGroup digits and then of secondaryGroup.
        // With 3 and 2, "1234567" becomes "12", "34", "567".
        while (intPart.size() > size) {
            parts.prepend(localDigits(intPart.substr(intPart.size() - size), t));
            intPart.resize(intPart.size() - size);
            size = std::size_t(t.secondaryGroup > 0 ? t.secondaryGroup : t.primaryGroup);
        }
        parts.prepend(localDigits(intPart, t));
        out = parts.join(t.group);
    } else {
        out = localDigits(intPart, t);
    }
    if (point != std::string::npos)
        out += t.decimal + localDigits(ascii.substr(point + 1), t);
    return out;
}

bool allZero(const std::string &digits)
{
    // True for digits made only of zeros and a point, so a negative that rounds to zero gets no
    // sign. For example, -0.004 at two decimals gives "0.00", as does -0.0.
    return digits.find_first_not_of("0.") == std::string::npos;
}

QString referenceCurrency(double value, int decimals, const Pieces &t)
{
    // A negative count of decimals asks for the locale's own currency decimals.
    const std::string digits = toChars(value, decimals < 0 ? t.currencyDecimals : decimals);
    const bool negative = value < 0 && !allZero(digits);
    return (negative ? t.negPrefix : t.posPrefix) + body(digits, t.currencyGrouped, t) +
           (negative ? t.negSuffix : t.posSuffix);
}

QString referenceFixed(double value, int decimals, bool grouped, const Pieces &t)
{
    const std::string digits = toChars(value, decimals);
    return (value < 0 && !allZero(digits) ? t.minus : QString()) + body(digits, grouped, t);
}

// Writes 15 significant digits with trailing zeros dropped, in plain form for exponents -5 to 14
// and exponential otherwise. For example, 287.5 gives "2.87500000000000e+02", mantissa "2875" and
// exponent 2, so "287" + "." + "5".
QString referenceNumber(double value, const Pieces &t)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e)) {
        if (c != '.')
            mantissa += c;
    }
    const int exponent = std::stoi(text.substr(e + 1));
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    // Both zeros land here, so -0.0 prints without a minus.
    if (mantissa == "0")
        return localDigits("0", t);
    std::string ascii;
    QString exponentText;
    // For 0.125 the exponent is -1, so "0." plus no padding zeros plus "125". For 1e15 the
    // exponent is 15, so the text is "1" with exponent "+15".
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0)
            ascii = "0." + std::string(std::size_t(-exponent - 1), '0') + mantissa;
        else if (std::size_t(exponent) + 1 >= mantissa.size())
            ascii = mantissa + std::string(std::size_t(exponent) + 1 - mantissa.size(), '0');
        else
            ascii = mantissa.substr(0, std::size_t(exponent) + 1) + "." +
                    mantissa.substr(std::size_t(exponent) + 1);
    } else {
        ascii = mantissa.substr(0, 1);
        if (mantissa.size() > 1) {
            ascii += '.';
            ascii.append(mantissa, 1);
        }
        std::string power = std::to_string(std::abs(exponent));
        // The exponent always has at least two digits, so 1e-7 gives "e-07".
        if (power.size() < 2)
            power.insert(power.begin(), '0');
        exponentText = t.exponent + (exponent < 0 ? t.minus : t.plus) + localDigits(power, t);
    }
    // Plain number text is never grouped.
    return (value < 0 ? t.minus : QString()) + body(ascii, false, t) + exponentText;
}

QString referenceDate(const QDate &date)
{
    const QLocale locale;
    // The short format is used, with a two-digit year widened to four.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(date, format);
}

// ---- the values ----------------------------------------------------------------------------

QList<double> sweep(bool wide)
{
    QList<double> values = {
        0.0,
        -0.0,
        0.125,
        2.5,
        0.5,
        1.5,
        -2.5,
        999.995,
        0.005,
        1.005,
        -0.004,
        -0.005,
        -1e-9,
        1e-300,
        4.9406564584124654e-324,
        2.2250738585072014e-308,
        1.7976931348623157e308,
        -1.7976931348623157e308,
        9007199254740992.0,
        9007199254740993.0,
        92233720368547758.0,
        184467440737095516.16,
        18446744073709551616.0,
        1e19,
        1e20,
        5e21,
        1.0384593717069655e34,
        1.0384593717069655e36,
        1e38,
        1e40,
        1234567.89,
        -400000.0,
        287.5,
        10.375,
        3.1415926535897931,
        123456789012.345,
        1e15,
        1e300,
        -7.5e299,
    };
    // Half a cent of sums that show: k/8 are exact ties at two decimals.
    for (int k = -40; k <= 40; ++k)
        values.append(k / 8.0 + 1000.0 * k);
    // A fixed seed gives the same values on every run. Mantissas lie in [1, 10) and exponents in
    // -14 to 308, since bounded excludes its upper end.
    QRandomGenerator random(20041231);
    // The narrow sweep is for the test that visits every locale; the wide one is for the test with
    // only a few locales.
    const int count = wide ? 600 : 60;
    for (int i = 0; i < count; ++i) {
        const double mantissa = 1 + random.generateDouble() * 9;
        const int exponent = int(random.bounded(-14, 309));
        const double value = mantissa * std::pow(10.0, exponent) * (random.bounded(2) ? -1 : 1);
        // Values near 1e308 with a large mantissa overflow to infinity and are skipped.
        if (std::isfinite(value))
            values.append(value);
    }
    return values;
}

QList<QLocale> everyLocale()
{
    // Every locale Qt has data for, each visited in turn by the locale-wide tests.
    return QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
}

QString describe(const QLocale &locale, double value, int decimals, const QString &ours,
                 const QString &theirs)
{
    // Seventeen significant digits name the double exactly. A count of -1 marks the locale's own
    // decimals.
    return QStringLiteral("%1 %2 (%3 decimals): \"%4\" != \"%5\"")
        .arg(locale.name(), QString::number(value, 'g', 17))
        .arg(decimals)
        .arg(ours, theirs);
}

void verifyNone(const QStringList &failures)
{
    // The message holds the total count and at most the first twenty failures, one per line.
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 failures, first: %2")
                                                .arg(failures.size())
                                                .arg(failures.mid(0, 20).join(QLatin1Char('\n')))));
}

} // namespace

class tst_NumberTextReference : public QObject {
    Q_OBJECT

private slots:
    void writersInEveryLocale_data();
    void writersInEveryLocale();
    void decimalsOfEveryCount_data();
    void decimalsOfEveryCount();
    void datesInEveryLocale();
};

void tst_NumberTextReference::writersInEveryLocale_data()
{
    QTest::addColumn<bool>("money");
    QTest::newRow("currency, the locale's own decimals") << true;
    QTest::newRow("text of a number") << false;
}

// Every locale, values across the range.
void tst_NumberTextReference::writersInEveryLocale()
{
    QFETCH(bool, money);
    const QList<double> values = sweep(false);
    QStringList failures;
    for (const QLocale &locale : everyLocale()) {
        // The guard makes this locale the default for the loop body, so QLocale() below and
        // NumberText both use it.
        LocaleGuard guard(locale);
        const Pieces pieces = piecesOf(QLocale());
        for (double value : values) {
            // A writer that gives no text is shown as "none", so it fails against any reference
            // string.
            const QString ours = (money ? NumberText::currency(value) : NumberText::number(value))
                                     .value_or(QStringLiteral("none"));
            const QString theirs =
                money ? referenceCurrency(value, -1, pieces) : referenceNumber(value, pieces);
            if (ours != theirs)
                failures.append(describe(locale, value, -1, ours, theirs));
        }
    }
    verifyNone(failures);
}

void tst_NumberTextReference::decimalsOfEveryCount_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_ZA") << QLocale(QLocale::English, QLocale::SouthAfrica);
    QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland);
    QTest::newRow("hi_IN, groups of two") << QLocale(QLocale::Hindi, QLocale::India);
    QTest::newRow("ar_EG, Arabic digits") << QLocale(QLocale::Arabic, QLocale::Egypt);
    // Chakma digits lie beyond 16 bits and so exercise the surrogate path in localDigits and the
    // unit divisor in piecesOf.
    QTest::newRow("ccp, digits beyond 16 bits") << QLocale(QLocale::Chakma, QLocale::Bangladesh);
    QTest::newRow("C, no groups") << QLocale::c();
}

// Currency, fixed and grouped text at every count of decimals the programs use and beyond
// (past 18 decimals, and past what a double holds).
void tst_NumberTextReference::decimalsOfEveryCount()
{
    QFETCH(QLocale, locale);
    LocaleGuard guard(locale);
    const Pieces pieces = piecesOf(QLocale());
    const QList<double> values = sweep(true);
    QStringList failures;
    // 19 and 30 decimals go past what 64 bits or a double's precision can hold, so they test exact
    // digit expansion.
    for (int decimals : {0, 1, 2, 3, 4, 9, 18, 19, 30}) {
        for (double value : values) {
            // Each value is compared three ways: as currency, as ungrouped fixed text and as
            // grouped fixed text.
            const struct {
                QString ours, theirs;
            } pairs[] = {
                {NumberText::currency(value, decimals).value_or(QStringLiteral("none")),
                 referenceCurrency(value, decimals, pieces)},
                {NumberText::fixed(value, decimals).value_or(QStringLiteral("none")),
                 referenceFixed(value, decimals, false, pieces)},
                {NumberText::fixedGrouped(value, decimals).value_or(QStringLiteral("none")),
                 referenceFixed(value, decimals, true, pieces)},
            };
            for (const auto &pair : pairs) {
                if (pair.ours != pair.theirs)
                    failures.append(describe(locale, value, decimals, pair.ours, pair.theirs));
            }
        }
    }
    verifyNone(failures);
}

// Every locale's short date, the year in four digits, for days across the calendar: single and
// double-digit days and months, leap days, the turn of a century.
void tst_NumberTextReference::datesInEveryLocale()
{
    QList<QDate> dates;
    // Every third day from 1999-12-25 reaches 2000-02-29 after 66 days, so the walk crosses the
    // century and the leap day.
    for (QDate date(1999, 12, 25); date <= QDate(2000, 3, 5); date = date.addDays(3))
        dates.append(date);
    // These add years of fewer or more than four digits and a negative year.
    dates << QDate(2004, 1, 1) << QDate(2004, 2, 29) << QDate(2053, 10, 9) << QDate(1000, 1, 1)
          << QDate(9999, 12, 31) << QDate(999, 6, 1) << QDate(10000, 1, 1) << QDate(-44, 3, 15);
    QStringList failures;
    for (const QLocale &locale : everyLocale()) {
        LocaleGuard guard(locale);
        for (const QDate &date : dates) {
            const QString ours = NumberText::date(date);
            const QString theirs = referenceDate(date);
            if (ours != theirs)
                failures.append(QStringLiteral("%1 %2: \"%3\" != \"%4\"")
                                    .arg(locale.name(), date.toString(Qt::ISODate), ours, theirs));
        }
    }
    verifyNone(failures);
}

// Runs the test slots without a GUI application.
QTEST_GUILESS_MAIN(tst_NumberTextReference)
#include "tst_NumberTextReference.moc"
