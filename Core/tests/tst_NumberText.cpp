/*
 * Tests NumberText's locale-dependent writing, reading and rounding of money, plain numbers, whole
 * numbers, percentages and dates. The NumberText functions take no locale argument, so each slot
 * installs one with a LocaleGuard, several with no argument. Much of the checking is round trips:
 * text written is parsed back and written again, and must match to the character. COMPARE_EXACTLY
 * compares doubles with no tolerance. Rounding throughout sends a tie in the double's binary value
 * to the even neighbour, so decimal text that only looks like a tie can round either way.
 */
#include "Core/NumberText.h"
#include "TestSupport/TestSupport.h"

#include <QTest>
#include <cmath>
#include <limits>

using TestSupport::LocaleGuard;

namespace {
const QLocale SouthAfrica(QLocale::English, QLocale::SouthAfrica);
const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale Germany(QLocale::German, QLocale::Germany);
// en_ZA groups with U+00A0 when writing, and parse also takes U+202F or a plain space in that
// place.
const QChar Nbsp(0x00A0);
const QChar NarrowNbsp(0x202F);

// QCOMPARE on doubles forgives the last bits; money text must not.
#define COMPARE_EXACTLY(actual, expected)                                                                    \
    QVERIFY2((actual) == (expected),                                                                         \
             qPrintable(QString::number(actual, 'g', 17) + " != " + QString::number(expected, 'g', 17)))
} // namespace

class tst_NumberText : public QObject {
    Q_OBJECT

private slots:
    void currencyText_data();
    void currencyText();
    void fixedText_data();
    void fixedText();
    void fixedGroupedText_data();
    void fixedGroupedText();
    void moneyRoundTrip_data();
    void moneyRoundTrip();
    void rateStepChain_data();
    void rateStepChain();
    void numberText_data();
    void numberText();
    void notFiniteGivesNoText();
    void parseAccepts_data();
    void parseAccepts();
    void parseRejects_data();
    void parseRejects();
    void parsePercent_data();
    void parsePercent();
    void wholeNumbers_data();
    void wholeNumbers();
    void wholeNumberText_data();
    void wholeNumberText();
    void roundDecimals_data();
    void roundDecimals();
    void roundedNumberIsNumberOfRound_data();
    void roundedNumberIsNumberOfRound();
    void followsLocaleChanges();
    void dates_data();
    void dates();
    void parseDateOther_data();
    void parseDateOther();
    void everyLocaleReadsBackItsOwnText();
};

void tst_NumberText::currencyText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    const QString r = QStringLiteral("R");
    // Decimals -1 means the locale's own currency decimals, which is two for en_ZA and en_US here.
    QTest::newRow("za amount") << SouthAfrica << 400000.0 << -1 << r + "400" + Nbsp + "000,00";
    // In en_ZA and en_US a negative amount is shown in parentheses; the C and de_DE rows use a
    // minus sign.
    QTest::newRow("za negative") << SouthAfrica << -287.5 << -1 << QStringLiteral("(R287,50)");
    QTest::newRow("za millions") << SouthAfrica << 1234567.891 << -1
                                 << r + "1" + Nbsp + "234" + Nbsp + "567,89";
    QTest::newRow("za payment") << SouthAfrica << 1032.188392376 << -1 << r + "1" + Nbsp + "032,19";
    // 0.125 and 2.675 are exact ties / just below a tie in binary.
    QTest::newRow("za tie to even") << SouthAfrica << 0.125 << 2 << QStringLiteral("R0,12");
    QTest::newRow("za tie to even up") << SouthAfrica << 0.375 << 2 << QStringLiteral("R0,38");
    QTest::newRow("za below tie") << SouthAfrica << 2.675 << 2 << QStringLiteral("R2,67");
    // Amounts that round to zero, and -0.0 itself, show no sign or parentheses.
    QTest::newRow("za tiny negative") << SouthAfrica << -0.001 << -1 << QStringLiteral("R0,00");
    QTest::newRow("za minus zero") << SouthAfrica << -0.0 << -1 << QStringLiteral("R0,00");
    QTest::newRow("za three decimals") << SouthAfrica << 1032.1875 << 3 << r + "1" + Nbsp + "032,188";
    QTest::newRow("za no decimals") << SouthAfrica << 2.5 << 0 << QStringLiteral("R2");
    QTest::newRow("za small group") << SouthAfrica << 999.994 << -1 << QStringLiteral("R999,99");
    // 999.995 lies a little above the tie in binary.
    QTest::newRow("za carry into group") << SouthAfrica << 999.995 << -1 << r + "1" + Nbsp + "000,00";
    QTest::newRow("us amount") << UnitedStates << 400000.0 << -1 << QStringLiteral("$400,000.00");
    QTest::newRow("us negative") << UnitedStates << -287.5 << -1 << QStringLiteral("($287.50)");
    // Qt's own currency text in the C locale has no group separators.
    QTest::newRow("c amount") << QLocale::c() << 400000.0 << -1 << QStringLiteral("400000.00");
    QTest::newRow("c negative") << QLocale::c() << -1234567.5 << -1 << QStringLiteral("-1234567.50");
    // de_DE puts the minus first and the symbol after a no-break space.
    QTest::newRow("de amount") << Germany << -1234.5 << -1
                               << QStringLiteral("-1.234,50") + Nbsp + QChar(0x20AC);
}

void tst_NumberText::currencyText()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    LocaleGuard guard(locale);
    QCOMPARE(NumberText::currency(value, decimals).value_or("<none>"), expected);
}

void tst_NumberText::fixedText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // fixed rounds to the given decimals with no grouping and a plain minus sign. 10.375 is an
    // exact binary tie and goes to the even 10.38.
    QTest::newRow("za rate") << SouthAfrica << 10.375 << 2 << QStringLiteral("10,38");
    QTest::newRow("za no grouping") << SouthAfrica << 1234567.891 << 2 << QStringLiteral("1234567,89");
    QTest::newRow("za negative") << SouthAfrica << -0.125 << 2 << QStringLiteral("-0,12");
    // A negative value that rounds to zero is written without a minus sign.
    QTest::newRow("za never minus zero") << SouthAfrica << -0.004 << 2 << QStringLiteral("0,00");
    // With zero decimals, 20.5 gives 20 and 21.5 gives 22, each to the even neighbour.
    QTest::newRow("za whole") << SouthAfrica << 20.5 << 0 << QStringLiteral("20");
    QTest::newRow("za whole odd") << SouthAfrica << 21.5 << 0 << QStringLiteral("22");
    QTest::newRow("us rate") << UnitedStates << 10.375 << 2 << QStringLiteral("10.38");
    QTest::newRow("us padded") << UnitedStates << 11.0 << 2 << QStringLiteral("11.00");
}

void tst_NumberText::fixedText()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    LocaleGuard guard(locale);
    QCOMPARE(NumberText::fixed(value, decimals).value_or("<none>"), expected);
}

void tst_NumberText::fixedGroupedText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // Payment row headings of the term grid run past a thousand.
    QTest::newRow("za thousands") << SouthAfrica << 1532.188392376 << 2 << "1" + QString(Nbsp) + "532,19";
    QTest::newRow("za below a thousand") << SouthAfrica << 532.188 << 2 << QStringLiteral("532,19");
    QTest::newRow("za negative millions")
        << SouthAfrica << -1234567.125 << 2 << "-1" + QString(Nbsp) + "234" + QString(Nbsp) + "567,12";
    QTest::newRow("za whole") << SouthAfrica << 20.5 << 0 << QStringLiteral("20");
    QTest::newRow("us thousands") << UnitedStates << 1532.188392376 << 2 << QStringLiteral("1,532.19");
    QTest::newRow("us carry into group") << UnitedStates << 999.995 << 2 << QStringLiteral("1,000.00");
    QTest::newRow("de thousands") << Germany << 1532.188392376 << 2 << QStringLiteral("1.532,19");
}

void tst_NumberText::fixedGroupedText()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    LocaleGuard guard(locale);
    const auto text = NumberText::fixedGrouped(value, decimals);
    QCOMPARE(text.value_or("<none>"), expected);
    // The compare above returns from the slot when text lacks a value, so dereferencing it here is
    // reached only with one.
    const auto back = NumberText::parse(*text);
    QVERIFY(back);
    // Reading the grouped text back and writing it again must give the same text, separators
    // included.
    QCOMPARE(NumberText::fixedGrouped(*back, decimals), text);
}

void tst_NumberText::moneyRoundTrip_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");

    // Each value and its negative are tested in both locales, 32 rows in all. printf writes -0.0
    // as "-0.00", so its row name stays distinct.
    for (const auto &[name, locale] : {std::pair{"za", SouthAfrica}, std::pair{"us", UnitedStates}}) {
        // No value has more than two decimals, so the currency text loses nothing and must read
        // back to the exact double.
        for (double v : {0.0, 0.01, 0.5, 287.5, 1032.19, 400000.0, 1234567.89, 98765432109.87}) {
            QTest::addRow("%s %.2f", name, v) << locale << v;
            QTest::addRow("%s %.2f", name, -v) << locale << -v;
        }
    }
}

void tst_NumberText::moneyRoundTrip()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    LocaleGuard guard(locale);
    const auto text = NumberText::currency(value);
    QVERIFY(text);
    const auto back = NumberText::parse(*text);
    QVERIFY2(back, qPrintable(*text));
    // == treats -0.0 and 0.0 as equal, which the zero rows need, because currency writes -0.0 with
    // no sign.
    COMPARE_EXACTLY(*back, value);
    QCOMPARE(NumberText::currency(*back), text);
    // Number text reads back too.
    COMPARE_EXACTLY(NumberText::parse(NumberText::number(value).value()).value_or(-1), value);
}

void tst_NumberText::rateStepChain_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("za") << SouthAfrica;
    QTest::newRow("us") << UnitedStates;
}

void tst_NumberText::rateStepChain()
{
    QFETCH(QLocale, locale);
    LocaleGuard guard(locale);
    // Each row heading starts from the two-decimal text of the row above.
    const double step = 0.125;
    // The chain starts at 11 - 5 × 0.125 = 10.375, whose text is "10.38".
    double row = 11 - step * 5;
    QStringList shown;
    for (int i = 0; i < 7; ++i) {
        const QString heading = NumberText::fixed(row, 2).value() + "%";
        shown << heading;
        // The % sign is removed first because parse refuses it.
        const auto parsed = NumberText::parse(heading.chopped(1));
        QVERIFY(parsed);
        // Each step adds to the rounded heading, not the exact value. So 10.38 + 0.125 gives
        // "10.51", where exact steps would give 10.50, and the drift carries down the list.
        row = *parsed + step;
    }
    QStringList expected{"10.38%", "10.51%", "10.63%", "10.76%", "10.88%", "11.01%", "11.13%"};
    for (QString &e : expected)
        e.replace('.', locale.decimalPoint());
    QCOMPARE(shown, expected);
}

void tst_NumberText::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("za");
    QTest::addColumn<QString>("us");

    // number() keeps fifteen significant digits, so any binary noise beyond them in this ratio
    // does not show.
    QTest::newRow("ratio shows 29") << 63800.0 / 220000 * 100 << "29"
                                    << "29";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0";
    QTest::newRow("minus zero") << -0.0 << "0"
                                << "0";
    // 0.1 + 0.2 is 0.30000000000000004 in binary; fifteen digits give 0.3.
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0,3"
                                  << "0.3";
    QTest::newRow("fifteen digits") << 1.0 / 3 << "0,333333333333333"
                                    << "0.333333333333333";
    QTest::newRow("negative") << -7.25 << "-7,25"
                              << "-7.25";
    // number() never groups, unlike currency and fixedGrouped.
    QTest::newRow("no grouping") << 1234567.5 << "1234567,5"
                                 << "1234567.5";
    QTest::newRow("whole") << 380000.0 << "380000"
                           << "380000";
    QTest::newRow("small") << 0.00001 << "0,00001"
                           << "0.00001";
    // Values below 1e-5 switch to exponent form with at least two exponent digits, as does 1e20 at
    // the top.
    QTest::newRow("very small") << -1.5e-7 << "-1,5E-07"
                                << "-1.5E-07";
    QTest::newRow("huge") << 1e20 << "1E+20"
                          << "1E+20";
    // Rounding to fifteen digits turns ...345678 into ...346, written in exponent form.
    QTest::newRow("rounded to fifteen") << 123456789012345678.0 << "1,23456789012346E+17"
                                        << "1.23456789012346E+17";
    // A tiny nonzero negative keeps its sign, unlike -0.0.
    QTest::newRow("below minus zero") << -1e-300 << "-1E-300"
                                      << "-1E-300";
}

void tst_NumberText::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, za);
    QFETCH(QString, us);
    {
        LocaleGuard guard(SouthAfrica);
        QCOMPARE(NumberText::number(value).value_or("<none>"), za);
        // What number() writes, parse() reads back to the same fifteen digits.
        const auto back = NumberText::parse(za);
        QVERIFY(back);
        QCOMPARE(NumberText::number(*back).value_or("<none>"), za);
    }
    // The en_ZA guard has already gone out of scope, so only this one is active.
    LocaleGuard guard(UnitedStates);
    QCOMPARE(NumberText::number(value).value_or("<none>"), us);
}

void tst_NumberText::notFiniteGivesNoText()
{
    LocaleGuard guard;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinities and NaN give no text at all from any writer, rather than a word or symbol.
    for (double v : {inf, -inf, nan}) {
        QVERIFY(!NumberText::currency(v));
        QVERIFY(!NumberText::fixed(v, 2));
        QVERIFY(!NumberText::fixedGrouped(v, 2));
        QVERIFY(!NumberText::number(v));
    }
}

void tst_NumberText::parseAccepts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("za currency nbsp")
        << SouthAfrica << QString("R400" + QString(Nbsp) + "000,00") << 400000.0;
    // A plain space is accepted where en_ZA writes a no-break space.
    QTest::newRow("za currency space") << SouthAfrica << QString("R400 000,00") << 400000.0;
    QTest::newRow("za currency narrow nbsp")
        << SouthAfrica << QString("R400" + QString(NarrowNbsp) + "000,00") << 400000.0;
    QTest::newRow("za parentheses") << SouthAfrica << QString("(R287,50)") << -287.5;
    QTest::newRow("za minus before symbol") << SouthAfrica << QString("-R287,50") << -287.5;
    // The minus may come before or after the currency symbol.
    QTest::newRow("za minus after symbol") << SouthAfrica << QString("R-287,50") << -287.5;
    // Parentheses mark a negative even without a symbol.
    QTest::newRow("za plain parentheses") << SouthAfrica << QString("(12,5)") << -12.5;
    QTest::newRow("za trailing decimal") << SouthAfrica << QString("20,") << 20.0;
    QTest::newRow("za leading decimal") << SouthAfrica << QString(",5") << 0.5;
    // In en_ZA a dot is also read as the decimal point, whereas in de_DE "1.20" is refused because
    // the dot is a group separator there.
    QTest::newRow("za design dot") << SouthAfrica << QString("1.20") << 1.2;
    QTest::newRow("za blanks around") << SouthAfrica << QString("  11  ") << 11.0;
    QTest::newRow("za plus") << SouthAfrica << QString("+5") << 5.0;
    QTest::newRow("za exponent") << SouthAfrica << QString("1,5E+20") << 1.5e20;
    QTest::newRow("za exponent lower") << SouthAfrica << QString("2e-3") << 0.002;
    QTest::newRow("za grouped plain") << SouthAfrica << QString("1 234 567,5") << 1234567.5;
    // Extra digits are read to the nearest double, here 0.1.
    QTest::newRow("za many decimals")
        << SouthAfrica << QString("0,1000000000000000055511151231257827") << 0.1;
    QTest::newRow("us currency") << UnitedStates << QString("$400,000.00") << 400000.0;
    QTest::newRow("us parentheses") << UnitedStates << QString("($287.50)") << -287.5;
    QTest::newRow("us minus") << UnitedStates << QString("-$287.50") << -287.5;
    QTest::newRow("us plain") << UnitedStates << QString("1.2") << 1.2;
    QTest::newRow("us grouped") << UnitedStates << QString("1,234.5") << 1234.5;
    QTest::newRow("de grouped") << Germany << QString("1.234,5") << 1234.5;
    QTest::newRow("de currency") << Germany << QString("-1.234,50" + QString(Nbsp) + QChar(0x20AC))
                                 << -1234.5;
}

void tst_NumberText::parseAccepts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);
    LocaleGuard guard(locale);
    const auto value = NumberText::parse(text);
    QVERIFY(value);
    COMPARE_EXACTLY(*value, expected);
}

void tst_NumberText::parseRejects_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << SouthAfrica << QString();
    QTest::newRow("blanks") << SouthAfrica << QString("   ");
    QTest::newRow("letters") << SouthAfrica << QString("abc");
    QTest::newRow("partial number") << SouthAfrica << QString("12abc");
    QTest::newRow("letters first") << SouthAfrica << QString("abc12");
    QTest::newRow("symbol only") << SouthAfrica << QString("R");
    QTest::newRow("sign only") << SouthAfrica << QString("-");
    QTest::newRow("decimal only") << SouthAfrica << QString(",");
    QTest::newRow("two signs") << SouthAfrica << QString("--5");
    // A sign inside parentheses would negate twice, so it is refused.
    QTest::newRow("sign and parentheses") << SouthAfrica << QString("(-5)");
    QTest::newRow("open parenthesis") << SouthAfrica << QString("(5");
    QTest::newRow("two decimals") << SouthAfrica << QString("1,2,3");
    QTest::newRow("dot and comma") << SouthAfrica << QString("1.2,3");
    // Every group after the first must have exactly three digits.
    QTest::newRow("broken group") << SouthAfrica << QString("1 23");
    QTest::newRow("split digits") << SouthAfrica << QString("12 34 567");
    // Only the locale's own currency symbol is accepted, and only at the edges of the number.
    QTest::newRow("other currency") << SouthAfrica << QString("$5");
    QTest::newRow("symbol inside") << SouthAfrica << QString("5R5");
    QTest::newRow("bare exponent") << SouthAfrica << QString("1E");
    QTest::newRow("blank after the exponent's sign") << SouthAfrica << QString("1E+ 20");
    QTest::newRow("blank after the exponent") << SouthAfrica << QString("1E 20");
    QTest::newRow("blank inside the exponent") << SouthAfrica << QString("1E-2 0");
    // Text beyond the double's range is refused rather than read as infinity; 400 nines go past it
    // too.
    QTest::newRow("overflow exponent") << SouthAfrica << QString("1E400");
    QTest::newRow("overflow digits") << SouthAfrica << QString(400, '9');
    // parse refuses percent; parsePercent is the reader that takes it.
    QTest::newRow("percent") << SouthAfrica << QString("11%");
    // In en_US a comma is a group separator, and "1,20" has a two-digit group.
    QTest::newRow("us comma decimal") << UnitedStates << QString("1,20");
    QTest::newRow("us two dots") << UnitedStates << QString("1.2.3");
    QTest::newRow("de dot is a group") << Germany << QString("1.20");
}

void tst_NumberText::parseRejects()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    LocaleGuard guard(locale);
    const auto value = NumberText::parse(text);
    // The message shows the value that was wrongly accepted.
    QVERIFY2(!value, qPrintable(QString::number(value.value_or(0))));
}

void tst_NumberText::parsePercent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");

    QTest::newRow("sign") << QString("40%") << std::optional<double>(40.0);
    // At most one trailing % is allowed, optionally after blanks, and the sign is optional.
    QTest::newRow("blank before sign") << QString("10,38 %") << std::optional<double>(10.38);
    QTest::newRow("no sign") << QString("11") << std::optional<double>(11.0);
    QTest::newRow("negative") << QString("-2,5%") << std::optional<double>(-2.5);
    QTest::newRow("sign only") << QString("%") << std::optional<double>();
    QTest::newRow("two signs") << QString("11%%") << std::optional<double>();
    QTest::newRow("sign first") << QString("%11") << std::optional<double>();
}

void tst_NumberText::parsePercent()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    LocaleGuard guard;
    QCOMPARE(NumberText::parsePercent(text), expected);
}

void tst_NumberText::wholeNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<std::optional<std::int16_t>>("int16");
    QTest::addColumn<std::optional<std::int32_t>>("int32");
    using I16 = std::optional<std::int16_t>;
    using I32 = std::optional<std::int32_t>;

    // Halves go to the even neighbour: 241.5 gives 242 and 244.5 gives 244.
    QTest::newRow("241.5 up") << 241.5 << I16(242) << I32(242);
    QTest::newRow("244.5 down") << 244.5 << I16(244) << I32(244);
    QTest::newRow("0.5") << 0.5 << I16(0) << I32(0);
    QTest::newRow("1.5") << 1.5 << I16(2) << I32(2);
    QTest::newRow("2.5") << 2.5 << I16(2) << I32(2);
    QTest::newRow("-2.5") << -2.5 << I16(-2) << I32(-2);
    QTest::newRow("-3.5") << -3.5 << I16(-4) << I32(-4);
    // Just above the tie, the value rounds up to 3 however close it is.
    QTest::newRow("just above half") << 2.5000000000000004 << I16(3) << I32(3);
    QTest::newRow("just below half") << 3.4999999999999996 << I16(3) << I32(3);
    QTest::newRow("int16 top") << 32767.4 << I16(32767) << I32(32767);
    // Range is checked after rounding: 32767.5 goes to the even 32768, which is over int16 but
    // fits int32.
    QTest::newRow("int16 top rounds over") << 32767.5 << I16() << I32(32768);
    // -32768.5 goes to the even -32768, which is still in range.
    QTest::newRow("int16 bottom tie") << -32768.5 << I16(-32768) << I32(-32768);
    QTest::newRow("40000") << 40000.0 << I16() << I32(40000);
    // 2147483647.5 rounds to the even 2147483648, one past int32's top.
    QTest::newRow("int32 over") << 2147483647.5 << I16() << I32();
    QTest::newRow("int32 bottom") << -2147483648.0 << I16() << I32(-2147483648);
    QTest::newRow("huge") << 1e300 << I16() << I32();
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << I16() << I32();
    QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << I16() << I32();
}

void tst_NumberText::wholeNumbers()
{
    QFETCH(double, value);
    QFETCH(std::optional<std::int16_t>, int16);
    QFETCH(std::optional<std::int32_t>, int32);
    QCOMPARE(NumberText::toInt16(value), int16);
    QCOMPARE(NumberText::toInt32(value), int32);
}

// Years and counts typed into boxes: the text's number, a half to even, out of range or no
// number is no value.
void tst_NumberText::wholeNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<std::int16_t>>("expected");
    using I16 = std::optional<std::int16_t>;

    QTest::newRow("whole") << "20" << I16(20);
    // Both a decimal comma and a decimal dot are read. 12.5 goes down to 12 and 13.5 up to 14,
    // each to the even neighbour.
    QTest::newRow("decimal comma, half down to even") << "12,5" << I16(12);
    QTest::newRow("half up to even") << "13.5" << I16(14);
    QTest::newRow("grouped") << QString("32" + QString(Nbsp) + "767") << I16(32767);
    QTest::newRow("bottom") << "-32768" << I16(-32768);
    // 32767.5 rounds to 32768, which does not fit, so there is no value.
    QTest::newRow("rounds over the top") << "32767,5" << I16();
    QTest::newRow("40000") << "40000" << I16();
    QTest::newRow("empty") << "" << I16();
    QTest::newRow("letters") << "ten" << I16();
}

void tst_NumberText::wholeNumberText()
{
    QFETCH(QString, text);
    QFETCH(std::optional<std::int16_t>, expected);
    LocaleGuard guard;
    QCOMPARE(NumberText::parseInt16(text), expected);
}

void tst_NumberText::roundDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    QTest::newRow("whole tie even") << 244.5 << 0 << 244.0;
    QTest::newRow("whole tie odd") << 241.5 << 0 << 242.0;
    // -0.5 rounds to zero, and the result must be +0.0, as checked below.
    QTest::newRow("half to zero") << -0.5 << 0 << 0.0;
    QTest::newRow("exact tie") << 0.125 << 2 << 0.12;
    QTest::newRow("exact tie up") << 0.375 << 2 << 0.38;
    QTest::newRow("negative tie") << -0.125 << 2 << -0.12;
    // Below the tie in binary, so down whatever the decimal text suggests.
    QTest::newRow("binary below tie") << 1.005 << 2 << 1.0;
    QTest::newRow("binary below tie 2") << 1.015 << 2 << 1.01;
    QTest::newRow("binary above tie") << 999.995 << 2 << 1000.0;
    QTest::newRow("four decimals") << 9.56542577478538 << 4 << 9.5654;
    QTest::newRow("nothing to round") << 12.5 << 4 << 12.5;
    QTest::newRow("large") << 123456789012.345 << 2 << 123456789012.35;
}

void tst_NumberText::roundDecimals()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    const double rounded = NumberText::round(value, decimals);
    COMPARE_EXACTLY(rounded, expected);
    // A result may carry a minus sign only when a negative one is expected, so rounding never
    // leaves -0.0.
    QVERIFY(!std::signbit(rounded) || expected < 0);
}

void tst_NumberText::roundedNumberIsNumberOfRound_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_ZA") << SouthAfrica;
    QTest::newRow("de_DE") << Germany;
    QTest::newRow("ar_EG, Arabic-Indic digits") << QLocale(QLocale::Arabic, QLocale::Egypt);
    // Chakma digits lie beyond 16 bits, so each digit takes two UTF-16 units of the text.
    QTest::newRow("ccp, digits beyond 16 bits") << QLocale(QLocale::Chakma, QLocale::Bangladesh);
}

void tst_NumberText::roundedNumberIsNumberOfRound()
{
    // The one-step text is the two-step one to the character: at the edges of fifteen digits,
    // of the plain form (1e-5, 1e15), at ties and zeros of either sign, and over a sweep of
    // magnitudes and decimals.
    QFETCH(QLocale, locale);
    LocaleGuard guard(locale);
    // Each hand-picked value sits at an edge named in the comment above, or is infinity or NaN,
    // which must give nothing by both paths.
    QList<double> values = {0.0,
                            -0.0,
                            0.004,
                            -0.004,
                            0.005,
                            0.015,
                            1.005,
                            -1.005,
                            12.5,
                            999.995,
                            0.00001,
                            0.000015,
                            0.0000149,
                            99999999999999.9,
                            999999999999999.0,
                            999999999999999.4,
                            1e15,
                            123456789012345.67,
                            1234567890123.456,
                            1e300,
                            -1e-300,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    // A fixed seed makes the 4000 sweep values the same on every run.
    quint64 seed = 0x2545F4914F6CDD1Dull;
    for (int i = 0; i < 4000; ++i) {
        // Three shift-and-xor steps advance the state.
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        // The top 53 bits divided by 2^53 give a fraction in [0, 1).
        const double mantissa = double(seed >> 11) / double(1ull << 53);
        // The exponents run from -16 to 23, so the magnitudes cross both edges of the plain form.
        const int exponent = int(seed % 40) - 16;
        // The low bit chooses the sign.
        values.append((seed & 1 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
    }
    for (const double value : values) {
        for (const int decimals : {0, 1, 2, 3, 6, 16, 20, -1}) {
            // The two-step expectation is round followed by number, and roundedNumber must match
            // it exactly, including giving no text when number gives none.
            const auto expected = NumberText::number(NumberText::round(value, decimals));
            const auto actual = NumberText::roundedNumber(value, decimals);
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("%1 to %2 decimals: %3, not %4")
                                     .arg(value, 0, 'g', 17)
                                     .arg(decimals)
                                     .arg(actual.value_or(QStringLiteral("nothing")))
                                     .arg(expected.value_or(QStringLiteral("nothing")))));
        }
    }
}

void tst_NumberText::followsLocaleChanges()
{
    {
        LocaleGuard guard(QLocale(QLocale::Japanese, QLocale::Japan));
        // ja_JP has no currency decimals, so 1234.5 goes to the even 1234.
        QCOMPARE(NumberText::currencyDecimals(), 0);
        QCOMPARE(NumberText::currency(1234.5).value(), QString(QChar(0xFFE5)) + "1,234");
    }
    // The first guard has ended, and the switch must change decimals, grouping and reading; no
    // earlier locale may linger.
    LocaleGuard guard(SouthAfrica);
    QCOMPARE(NumberText::currencyDecimals(), 2);
    QCOMPARE(NumberText::currency(1234.5).value(), QString("R1" + QString(Nbsp) + "234,50"));
    QCOMPARE(NumberText::parse("1234,5"), std::optional<double>(1234.5));
}

void tst_NumberText::dates_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("za") << SouthAfrica << QDate(2004, 1, 1) << "2004/01/01";
    QTest::newRow("za leap day") << SouthAfrica << QDate(2004, 2, 29) << "2004/02/29";
    // A two-digit year would read back in the wrong century.
    QTest::newRow("us full year") << UnitedStates << QDate(2034, 1, 1) << "1/1/2034";
}

void tst_NumberText::dates()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    LocaleGuard guard(locale);
    QCOMPARE(NumberText::date(date), text);
    QCOMPARE(NumberText::parseDate(text), std::optional<QDate>(date));
    // Blanks around the date are accepted.
    QCOMPARE(NumberText::parseDate(" " + text + " "), std::optional<QDate>(date));
    // An invalid QDate gives empty text.
    QVERIFY(NumberText::date(QDate()).isEmpty());
}

void tst_NumberText::parseDateOther_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QDate>>("expected");
    using Date = std::optional<QDate>;

    QTest::newRow("impossible day") << SouthAfrica << "2004/02/30" << Date();
    QTest::newRow("no leap day") << SouthAfrica << "2003/02/29" << Date();
    QTest::newRow("month 13") << SouthAfrica << "2004/13/01" << Date();
    QTest::newRow("empty") << SouthAfrica << "" << Date();
    QTest::newRow("words") << SouthAfrica << "yesterday" << Date();
    QTest::newRow("trailing text") << SouthAfrica << "2004/01/01x" << Date();
    // en_ZA reads only its year-first form.
    QTest::newRow("other format") << SouthAfrica << "01/01/2004" << Date();
    QTest::newRow("us impossible") << UnitedStates << "2/30/2004" << Date();
    // Typed two-digit years get a century: 04 reads as 2004 and 95 as 1995.
    QTest::newRow("us typed short year") << UnitedStates << "1/1/04" << Date(QDate(2004, 1, 1));
    QTest::newRow("us typed last century") << UnitedStates << "5/31/95" << Date(QDate(1995, 5, 31));
}

void tst_NumberText::parseDateOther()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(std::optional<QDate>, expected);
    LocaleGuard guard(locale);
    QCOMPARE(NumberText::parseDate(text), expected);
}

// Every locale Qt knows: money written by currency() reads back as the value rounded to the
// locale's own currency decimals, a date as the same day.
void tst_NumberText::everyLocaleReadsBackItsOwnText()
{
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // This guards against a build with almost no locale data, which would make the sweep prove
    // little.
    QVERIFY(locales.size() > 300);
    // Binary-exact values: a tie at the second and first decimal, a carry into a new group.
    const double values[] = {-1234.5, 0.0, 0.125, 2.5, 1e9, -987654.25, 999.995, -0.375};
    const QDate dates[] = {QDate(2004, 1, 1), QDate(1999, 12, 31), QDate(2029, 2, 28), QDate(1930, 7, 15)};
    QStringList failures;
    int withoutDecimals = 0;
    for (const QLocale &locale : locales) {
        LocaleGuard guard(locale);
        const int decimals = NumberText::currencyDecimals();
        if (decimals == 0)
            ++withoutDecimals;
        const double scale = std::pow(10.0, decimals);
        for (double value : values) {
            const QString text = NumberText::currency(value).value_or(QString());
            // The value to the locale's decimals, an exact tie to the even neighbour.
            const double expected = std::nearbyint(value * scale) / scale + 0.0;
            const auto back = NumberText::parse(text);
            // The relative tolerance allows last-bit differences between this computed expectation
            // and the parsed text.
            if (!back || std::fabs(*back - expected) > 1e-9 * std::max(1.0, std::fabs(expected)))
                failures.append(
                    QStringLiteral("%1: %2 -> \"%3\" -> %4")
                        .arg(locale.name())
                        .arg(value)
                        .arg(text)
                        .arg(back ? QString::number(*back, 'g', 17) : QStringLiteral("no value")));
        }
        for (const QDate &date : dates) {
            const QString text = NumberText::date(date);
            // Each date must read back as the same day in every locale.
            if (NumberText::parseDate(text) != std::optional<QDate>(date))
                failures.append(
                    QStringLiteral("%1: %2 -> \"%3\"").arg(locale.name(), date.toString(Qt::ISODate), text));
        }
    }
    // Failures are collected rather than stopping at the first, so one run reports them all; the
    // message gives the count and at most 400 of them.
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 failures, first: %2")
                                                .arg(failures.size())
                                                .arg(failures.mid(0, 400).join(QStringLiteral("\n")))));
    // At least one locale must have zero currency decimals, so that case is really exercised.
    QVERIFY(withoutDecimals > 0);
}

QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_NumberText.moc"
