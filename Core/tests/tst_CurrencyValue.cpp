#include "Core/CurrencyValue.h"
#include "TestSupport/TestSupport.h"

#include <QTest>
#include <cstdint>
#include <limits>

using Units = std::optional<std::int64_t>;

namespace {
// Maps an optional value to its optional raw units, so one QCOMPARE checks both success and the
// exact count.
Units unitsOf(const std::optional<CurrencyValue> &value)
{
    return value ? Units(value->units()) : Units();
}

// The ends of the units range; as amounts they are 922337203685477.5807 and -922337203685477.5808.
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
} // namespace

class tst_CurrencyValue : public QObject {
    Q_OBJECT

private slots:
    void fromDouble_data();
    void fromDouble();
    void fromText_data();
    void fromText();
    void toDouble_data();
    void toDouble();
    void arithmetic_data();
    void arithmetic();
};

void tst_CurrencyValue::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<Units>("units");

    QTest::newRow("whole") << 600000.0 << Units(6000000000);
    QTest::newRow("negative") << -287.5 << Units(-2875000);
    QTest::newRow("four decimals") << 0.1234 << Units(1234);
    // Exact binary ties (1 + 1/32) go to the even neighbour; other values round from
    // their exact binary value, whatever their shortest decimal text suggests.
    QTest::newRow("tie to even down") << 1.03125 << Units(10312);
    QTest::newRow("tie to even up") << 1.09375 << Units(10938);
    QTest::newRow("negative tie") << -1.03125 << Units(-10312);
    // The double for 0.00035 lies just below it, so × 10000 is just under 3.5 and rounds to 3; the
    // double for 1.00005 lies just above, so it gives 10001.
    QTest::newRow("binary below tie") << 0.00035 << Units(3);
    QTest::newRow("binary above tie") << 1.00005 << Units(10001);
    // -0.1 units rounds to 0.
    QTest::newRow("tiny negative") << -0.00001 << Units(0);
    // 922337203685477.5 × 10000 = 9223372036854775000, inside the range; 922337203685478 would
    // give 9223372036854780000, above Max, so the next row fails.
    QTest::newRow("largest") << 922337203685477.5 << Units(9223372036854775000);
    QTest::newRow("overflow") << 922337203685478.0 << Units();
    QTest::newRow("negative overflow") << -1e15 << Units();
    QTest::newRow("huge") << 1e300 << Units();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << Units();
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << Units();
}

void tst_CurrencyValue::fromDouble()
{
    QFETCH(double, value);
    QFETCH(Units, units);
    QCOMPARE(unitsOf(CurrencyValue::fromDouble(value)), units);
}

void tst_CurrencyValue::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Units>("units");

    // An R prefix, a no-break space between the thousands and a comma before the decimals:
    // 600000,00 gives 6000000000 units.
    QTest::newRow("currency") << QString("R600" + QString(QChar(0xA0)) + "000,00") << Units(6000000000);
    // Parentheses make the value negative.
    QTest::newRow("parentheses") << QString("(R287,50)") << Units(-2875000);
    QTest::newRow("plain") << QString("1234,5678") << Units(12345678);
    // Rounded from the text's own digits, not from the nearest double.
    QTest::newRow("decimal tie even") << QString("1,00005") << Units(10000);
    QTest::newRow("decimal tie odd") << QString("1,00015") << Units(10002);
    QTest::newRow("above tie") << QString("1,000050000000001") << Units(10001);
    // -1.5 units is a tie and goes to the even -2.
    QTest::newRow("negative tie") << QString("-0,00015") << Units(-2);
    QTest::newRow("below a unit") << QString("0,00004999") << Units(0);
    QTest::newRow("negative to zero") << QString("-0,00001") << Units(0);
    // 1,5E+3 is 1500, or 15000000 units; 5E-5 is 0.5 units, a tie that goes to the even 0.
    QTest::newRow("exponent") << QString("1,5E+3") << Units(15000000);
    QTest::newRow("small exponent") << QString("5E-5") << Units(0);
    QTest::newRow("largest") << QString("922337203685477,5807") << Units(Max);
    QTest::newRow("smallest") << QString("-922337203685477,5808") << Units(Min);
    QTest::newRow("over the largest") << QString("922337203685477,5808") << Units();
    // ,58075 is Max + 0.5 units; the tie goes to the even neighbour Max + 1, which does not fit.
    QTest::newRow("rounds over the largest") << QString("922337203685477,58075") << Units();
    QTest::newRow("under the smallest") << QString("-922337203685477,5809") << Units();
    QTest::newRow("far too large") << QString("1E+40") << Units();
    // Even a very large exponent gives 0 when the digits are zero.
    QTest::newRow("zero exponent") << QString("0E+5000") << Units(0);
    // Leading zeros do not count toward the range.
    QTest::newRow("leading zeros") << QString("00000000000000000000000012,5") << Units(125000);
    QTest::newRow("letters") << QString("abc") << Units();
    QTest::newRow("partial") << QString("12abc") << Units();
    QTest::newRow("empty") << QString() << Units();
}

void tst_CurrencyValue::fromText()
{
    QFETCH(QString, text);
    QFETCH(Units, units);
    // fromText runs while the guard is alive; these rows use a comma as the decimal separator and
    // a no-break space for thousands.
    TestSupport::LocaleGuard guard;
    QCOMPARE(unitsOf(CurrencyValue::fromText(text)), units);
}

void tst_CurrencyValue::toDouble_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<double>("value");

    QTest::newRow("zero") << qint64(0) << 0.0;
    QTest::newRow("cents") << qint64(1032190) << 103.219;
    QTest::newRow("negative") << qint64(-12345678) << -1234.5678;
    QTest::newRow("nearest double") << qint64(1) << 0.0001;
    QTest::newRow("largest") << qint64(Max) << 922337203685477.5807;
    QTest::newRow("smallest") << qint64(Min) << -922337203685477.5808;
}

void tst_CurrencyValue::toDouble()
{
    QFETCH(qint64, units);
    QFETCH(double, value);
    const double actual = CurrencyValue::fromUnits(units).toDouble();
    // The comparison is exact; on failure the message shows the actual value to 17 significant
    // digits, enough to tell any two doubles apart.
    QVERIFY2(actual == value, qPrintable(QString::number(actual, 'g', 17)));
}

void tst_CurrencyValue::arithmetic_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<Units>("sum");
    QTest::addColumn<Units>("difference");

    QTest::newRow("plain") << qint64(6000000000) << qint64(3800000000) << Units(9800000000)
                           << Units(2200000000);
    // Max + 1 overflows and gives nothing, while Max - 1 is fine.
    QTest::newRow("sum overflows") << qint64(Max) << qint64(1) << Units() << Units(Max - 1);
    QTest::newRow("difference overflows") << qint64(Min) << qint64(1) << Units(Min + 1) << Units();
    // 0 + Min is Min, but 0 - Min would be Max + 1, which does not fit.
    QTest::newRow("minus the smallest") << qint64(0) << qint64(Min) << Units(Min) << Units();
}

void tst_CurrencyValue::arithmetic()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(Units, sum);
    QFETCH(Units, difference);
    const CurrencyValue x = CurrencyValue::fromUnits(a), y = CurrencyValue::fromUnits(b);
    QCOMPARE(unitsOf(x.plus(y)), sum);
    QCOMPARE(unitsOf(x.minus(y)), difference);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication before running the slots.
QTEST_GUILESS_MAIN(tst_CurrencyValue)
#include "tst_CurrencyValue.moc"
