#include "Pollardine/core/InvestDebt.h"

#include "TestSupport/TestSupport.h"

#include <QtTest>
#include <cfloat>
#include <cmath>

class InvestDebtTest : public QObject {
    Q_OBJECT
private slots:
    void years_data();
    void years();
    void unconvertibleInputsCountAsZero();
    void defaultsCompoundYearly();
    void equalRatesGiveNoDifference();
    void growsFromUnroundedAmounts();
    void overflowKeepsThePreviousAmount();
    void overflowingDifferenceKeepsThePreviousDifference();
};

void InvestDebtTest::years_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("whole") << "20" << 20;
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("1.5 to even") << "1.5" << 2;
    QTest::newRow("0.5 to even") << "0.5" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("largest 16-bit") << "32767" << 32767;
    QTest::newRow("beyond 16 bits") << "32768" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
}

void InvestDebtTest::years()
{
    TestSupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
    QFETCH(QString, text);
    QFETCH(int, rows);
    const InvestDebt::Inputs inputs = InvestDebt::readInputs(text, "9", "12", "100000");
    QCOMPARE(int(InvestDebt::table(inputs).size()), rows);
}

void InvestDebtTest::unconvertibleInputsCountAsZero()
{
    TestSupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
    // A rate that does not convert gives no growth of its amount.
    auto rows = InvestDebt::table(InvestDebt::readInputs("2", "abc", "12", "$100,000.00"));
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[1].investment, 100000.0);
    QCOMPARE(rows[1].debt, 125440.0);

    rows = InvestDebt::table(InvestDebt::readInputs("2", "9", "", "100000"));
    QCOMPARE(rows[1].investment, 118810.0);
    QCOMPARE(rows[1].debt, 100000.0);

    // Cash that does not convert gives rows of zero amounts.
    rows = InvestDebt::table(InvestDebt::readInputs("3", "9", "12", "lots"));
    QCOMPARE(rows.size(), std::size_t(3));
    for (const auto &row : rows) {
        QCOMPARE(row.investment, 0.0);
        QCOMPARE(row.debt, 0.0);
        QCOMPARE(row.difference, 0.0);
    }
}

void InvestDebtTest::defaultsCompoundYearly()
{
    TestSupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const InvestDebt::Inputs inputs = InvestDebt::readInputs("20", "9", "12", "$100,000.00");
    QCOMPARE(inputs.years, 20);
    QCOMPARE(inputs.investmentRate, 0.09);
    QCOMPARE(inputs.debtRate, 0.12);
    const auto rows = InvestDebt::table(inputs);
    QCOMPARE(rows.size(), std::size_t(20));
    QCOMPARE(rows[0].year, 1);
    QCOMPARE(rows[0].investment, 109000.0);
    QCOMPARE(rows[0].debt, 112000.0);
    QCOMPARE(rows[0].difference, -3000.0);
    QCOMPARE(rows[1].investment, 118810.0);
    QCOMPARE(rows[1].debt, 125440.0);
    // 100 000 x 1.09^20 and 100 000 x 1.12^20.
    QCOMPARE(rows[19].year, 20);
    QVERIFY(std::fabs(rows[19].investment - 560441.0767783) < 1e-6);
    QVERIFY(std::fabs(rows[19].debt - 964629.3093270) < 1e-6);
    QVERIFY(std::fabs(rows[19].difference - (560441.0767783 - 964629.3093270)) < 1e-6);
}

void InvestDebtTest::equalRatesGiveNoDifference()
{
    TestSupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto &row : InvestDebt::table(InvestDebt::readInputs("30", "10.5", "10.5", "123456.78")))
        QCOMPARE(row.difference, 0.0);
}

// The shown texts are rounded to cents; each year grows from the amount before rounding.
void InvestDebtTest::growsFromUnroundedAmounts()
{
    TestSupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
    // 900 % makes each year ten times the last: 1.0006 -> 10.006 -> 100.06 (10.01 x 10 would be 100.10).
    const auto rows = InvestDebt::table(InvestDebt::readInputs("2", "900", "0", "1.0006"));
    QVERIFY(std::fabs(rows[0].investment - 10.006) < 1e-12);
    QVERIFY(std::fabs(rows[1].investment - 100.06) < 1e-12);
}

// 100 000 at 12 % passes the largest double after about 6,160 years; from then on the debt
// stays at its last finite amount while the investment at 9 % goes on growing.
void InvestDebtTest::overflowKeepsThePreviousAmount()
{
    TestSupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto rows = InvestDebt::table(InvestDebt::readInputs("7000", "9", "12", "100000"));
    QCOMPARE(rows.size(), std::size_t(7000));
    int firstKept = 0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        QVERIFY(std::isfinite(rows[k].investment));
        QVERIFY(std::isfinite(rows[k].debt));
        QVERIFY(std::isfinite(rows[k].difference));
        if (!firstKept && rows[k].debt == rows[k - 1].debt)
            firstKept = rows[k].year;
    }
    // log(DBL_MAX / 100 000) / log(1.12): the first year whose debt would not be finite.
    const int overflowYear = int(std::ceil(std::log(DBL_MAX / 100000.0) / std::log(1.12)));
    QCOMPARE(firstKept, overflowYear);
    QVERIFY(rows[6999].debt > 1e307);
    QCOMPARE(rows[6999].debt, rows[std::size_t(overflowYear) - 2].debt);
    QVERIFY(rows[6999].investment > rows[6998].investment);
    QVERIFY(!InvestDebt::grow(DBL_MAX, 0.12));
    QVERIFY(!InvestDebt::grow(-DBL_MAX, 0.12));
}

// An investment at -400 % changes sign every year against a debt at 200 %, so investment
// less debt passes the largest double before either amount does; such a year keeps the
// difference of the year before.
void InvestDebtTest::overflowingDifferenceKeepsThePreviousDifference()
{
    TestSupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto rows = InvestDebt::table(InvestDebt::readInputs("700", "-400", "200", "100000"));
    bool kept = false;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        QVERIFY(std::isfinite(rows[k].difference));
        const double exact = rows[k].investment - rows[k].debt;
        if (std::isfinite(exact)) {
            QCOMPARE(rows[k].difference, exact);
        } else {
            QCOMPARE(rows[k].difference, rows[k - 1].difference);
            kept = true;
        }
    }
    QVERIFY(kept);
}

QTEST_GUILESS_MAIN(InvestDebtTest)
#include "tst_investdebt.moc"
