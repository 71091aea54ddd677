#include "Core/Annuity.h"
#include "ReferenceRate.h"

#include <QRandomGenerator>
#include <QTest>
#include <bit>
#include <cmath>
#include <limits>

using Annuity::Due;
using Result = std::optional<double>;

Q_DECLARE_METATYPE(Annuity::Due)

namespace {
// Published spreadsheet values carry 15 significant digits.
bool near(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance * std::max(1.0, std::fabs(expected));
}

#define COMPARE_NEAR(actual, expected, tolerance)                                                            \
    QVERIFY2(near((actual), (expected), (tolerance)),                                                        \
             qPrintable(QString::number(actual, 'g', 17) + " != " + QString::number(expected, 'g', 17)))
} // namespace

class tst_Annuity : public QObject {
    Q_OBJECT

private slots:
    void pmt_data();
    void pmt();
    void ipmt_data();
    void ipmt();
    void interestAddsUpToTotal();
    void pvAndFv_data();
    void pvAndFv();
    void nper_data();
    void nper();
    void rate_data();
    void rate();
    void rateRecoversLoanRate_data();
    void rateRecoversLoanRate();
    void rateWithoutSolution_data();
    void rateWithoutSolution();
    void rateTwoRoots_data();
    void rateTwoRoots();
    void rateSweepAgainstExactRoots_data();
    void rateSweepAgainstExactRoots();
    void rateIndependentOfEarlierSolves();
    void rateSameBitsAsFullSearch_data();
    void rateSameBitsAsFullSearch();
};

void tst_Annuity::pmt_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("nper");
    QTest::addColumn<double>("pv");
    QTest::addColumn<double>("fv");
    QTest::addColumn<Due>("due");
    QTest::addColumn<Result>("expected");

    QTest::newRow("bond 20 years") << 0.11 / 12 << 240.0 << -424583.0 << 0.0 << Due::EndOfPeriod
                                   << Result(4382.496442);
    QTest::newRow("default window") << 0.11 / 12 << 240.0 << -100000.0 << 0.0 << Due::EndOfPeriod
                                    << Result(1032.188392376057);
    QTest::newRow("in advance") << 0.01 << 12.0 << 1000.0 << 0.0 << Due::StartOfPeriod
                                << Result(-87.96909770132842);
    QTest::newRow("rate 0") << 0.0 << 12.0 << 1200.0 << 0.0 << Due::EndOfPeriod << Result(-100.0);
    QTest::newRow("rate 0 with fv") << 0.0 << 10.0 << 1000.0 << -500.0 << Due::StartOfPeriod << Result(-50.0);
    QTest::newRow("tiny rate") << 1e-12 << 240.0 << -240000.0 << 0.0 << Due::EndOfPeriod
                               << Result(1000.00000012);
    QTest::newRow("no periods") << 0.01 << 0.0 << 1000.0 << 0.0 << Due::EndOfPeriod << Result();
    QTest::newRow("no periods rate 0") << 0.0 << 0.0 << 1000.0 << 0.0 << Due::EndOfPeriod << Result();
}

void tst_Annuity::pmt()
{
    QFETCH(double, rate);
    QFETCH(double, nper);
    QFETCH(double, pv);
    QFETCH(double, fv);
    QFETCH(Due, due);
    QFETCH(Result, expected);
    const Result actual = Annuity::Pmt(rate, nper, pv, fv, due);
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected)
        COMPARE_NEAR(*actual, *expected, 1e-12);
}

void tst_Annuity::ipmt_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("per");
    QTest::addColumn<double>("nper");
    QTest::addColumn<double>("pv");
    QTest::addColumn<Due>("due");
    QTest::addColumn<Result>("expected");

    QTest::newRow("fortnightly first")
        << 0.11 / 26.071429 << 1.0 << 521.0 << -424583.0 << Due::EndOfPeriod << Result(1791.391258223705);
    // Second month: 100000 less the first principal, at 11 % / 12.
    QTest::newRow("second month") << 0.11 / 12 << 2.0 << 240.0 << -100000.0 << Due::EndOfPeriod
                                  << Result((100000 - (1032.188392376057 - 916.6666666666667)) * 0.11 / 12);
    QTest::newRow("in advance first") << 0.01 << 1.0 << 12.0 << 1000.0 << Due::StartOfPeriod << Result(0.0);
    // In advance, the first payment comes off the whole loan at once.
    QTest::newRow("in advance second")
        << 0.01 << 2.0 << 12.0 << 1000.0 << Due::StartOfPeriod << Result(-(1000 - 87.96909770132842) * 0.01);
    QTest::newRow("rate 0") << 0.0 << 3.0 << 12.0 << 1000.0 << Due::EndOfPeriod << Result(0.0);
    QTest::newRow("period 0") << 0.01 << 0.0 << 12.0 << 1000.0 << Due::EndOfPeriod << Result();
    QTest::newRow("past the end") << 0.01 << 13.0 << 12.0 << 1000.0 << Due::EndOfPeriod << Result();
}

void tst_Annuity::ipmt()
{
    QFETCH(double, rate);
    QFETCH(double, per);
    QFETCH(double, nper);
    QFETCH(double, pv);
    QFETCH(Due, due);
    QFETCH(Result, expected);
    const Result actual = Annuity::IPmt(rate, per, nper, pv, 0.0, due);
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected)
        COMPARE_NEAR(*actual, *expected, 1e-10);
}

void tst_Annuity::interestAddsUpToTotal()
{
    // The interest of all payments is what is paid beyond the loan.
    for (Due due : {Due::EndOfPeriod, Due::StartOfPeriod}) {
        const double rate = 0.11 / 12, nper = 240, loan = 424583;
        const double payment = Annuity::Pmt(rate, nper, -loan, 0, due).value();
        double interest = 0;
        for (int per = 1; per <= nper; ++per)
            interest += Annuity::IPmt(rate, per, nper, -loan, 0, due).value();
        COMPARE_NEAR(interest, payment * nper - loan, 1e-9);
    }
}

void tst_Annuity::pvAndFv_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("nper");
    QTest::addColumn<double>("pmt");
    QTest::addColumn<double>("other");
    QTest::addColumn<Due>("due");
    QTest::addColumn<Result>("expected");

    // The loan that the shown payment repays is a little more than the loan itself.
    QTest::newRow("pv of shown payment")
        << "PV" << 0.11 / 12 << 240.0 << -1032.19 << 0.0 << Due::EndOfPeriod << Result(100000.1557490818);
    QTest::newRow("pv rate 0") << "PV" << 0.0 << 10.0 << -100.0 << 0.0 << Due::EndOfPeriod << Result(1000.0);
    QTest::newRow("pv in advance") << "PV" << 0.01 << 12.0 << -87.96909770132842 << 0.0 << Due::StartOfPeriod
                                   << Result(1000.0);
    QTest::newRow("pv no periods") << "PV" << 0.01 << 0.0 << -100.0 << 0.0 << Due::EndOfPeriod
                                   << Result(-0.0);
    QTest::newRow("fv savings") << "FV" << 0.05 << 10.0 << -100.0 << -1000.0 << Due::EndOfPeriod
                                << Result(2886.683880332324);
    QTest::newRow("fv rate 0") << "FV" << 0.0 << 10.0 << -100.0 << -1000.0 << Due::EndOfPeriod
                               << Result(2000.0);
    QTest::newRow("fv overflow") << "FV" << 10.0 << 1000.0 << -100.0 << 0.0 << Due::EndOfPeriod << Result();
}

void tst_Annuity::pvAndFv()
{
    QFETCH(QString, function);
    QFETCH(double, rate);
    QFETCH(double, nper);
    QFETCH(double, pmt);
    QFETCH(double, other);
    QFETCH(Due, due);
    QFETCH(Result, expected);
    const Result actual = function == "PV" ? Annuity::PV(rate, nper, pmt, other, due)
                                           : Annuity::FV(rate, nper, pmt, other, due);
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected)
        COMPARE_NEAR(*actual, *expected, 1e-12);
}

void tst_Annuity::nper_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("pmt");
    QTest::addColumn<double>("pv");
    QTest::addColumn<double>("fv");
    QTest::addColumn<Due>("due");
    QTest::addColumn<Result>("expected");

    QTest::newRow("bond") << 0.11 / 12 << -1032.188392376057 << 100000.0 << 0.0 << Due::EndOfPeriod
                          << Result(240.0);
    QTest::newRow("in advance") << 0.01 << -87.96909770132842 << 1000.0 << 0.0 << Due::StartOfPeriod
                                << Result(12.0);
    QTest::newRow("rate 0") << 0.0 << -100.0 << 1000.0 << 0.0 << Due::EndOfPeriod << Result(10.0);
    // ln(1 + x) / ln(1 + r) worked to 40 digits.
    QTest::newRow("tiny rate") << 1e-12 << -1000.0 << 100000.0 << 0.0 << Due::EndOfPeriod
                               << Result(100.00000000505);
    QTest::newRow("small rate with fv")
        << 1e-9 << -500.0 << 100000.0 << -20000.0 << Due::EndOfPeriod << Result(160.0000192800027);
    // A payment below one period's interest never repays the loan.
    QTest::newRow("payment below interest")
        << 0.01 << -100.0 << 20000.0 << 0.0 << Due::EndOfPeriod << Result();
    QTest::newRow("payment equals interest")
        << 0.01 << -200.0 << 20000.0 << 0.0 << Due::EndOfPeriod << Result();
    QTest::newRow("no payment rate 0") << 0.0 << 0.0 << 1000.0 << 0.0 << Due::EndOfPeriod << Result();
    QTest::newRow("rate -1") << -1.0 << -100.0 << 1000.0 << 0.0 << Due::EndOfPeriod << Result();
}

void tst_Annuity::nper()
{
    QFETCH(double, rate);
    QFETCH(double, pmt);
    QFETCH(double, pv);
    QFETCH(double, fv);
    QFETCH(Due, due);
    QFETCH(Result, expected);
    const Result actual = Annuity::NPer(rate, pmt, pv, fv, due);
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected)
        COMPARE_NEAR(*actual, *expected, 1e-10);
}

void tst_Annuity::rate_data()
{
    QTest::addColumn<double>("nper");
    QTest::addColumn<double>("pmt");
    QTest::addColumn<double>("pv");
    QTest::addColumn<double>("fv");
    QTest::addColumn<Due>("due");
    QTest::addColumn<double>("expected");

    QTest::newRow("car loan") << 48.0 << -200.0 << 8000.0 << 0.0 << Due::EndOfPeriod << 0.00770147248823279;
    QTest::newRow("negative rate") << 3.0 << -10.0 << 900.0 << 0.0 << Due::EndOfPeriod << -0.75626593687807;
    QTest::newRow("growth one year") << 1.0 << 0.0 << -380000.0 << 600000.0 << Due::EndOfPeriod
                                     << 600000.0 / 380000.0 - 1;
    QTest::newRow("growth five years")
        << 5.0 << 0.0 << -380000.0 << 600000.0 << Due::EndOfPeriod << 0.09565425774785378;
    QTest::newRow("rate exactly 0") << 240.0 << -1000.0 << 240000.0 << 0.0 << Due::EndOfPeriod << 0.0;
    QTest::newRow("in advance") << 12.0 << -87.96909770132842 << 1000.0 << 0.0 << Due::StartOfPeriod << 0.01;
}

void tst_Annuity::rate()
{
    QFETCH(double, nper);
    QFETCH(double, pmt);
    QFETCH(double, pv);
    QFETCH(double, fv);
    QFETCH(Due, due);
    QFETCH(double, expected);
    const Result actual = Annuity::Rate(nper, pmt, pv, fv, due);
    QVERIFY(actual);
    // Spreadsheets stop iterating a little short of the root (the car loan's exact root is
    // 0.0077014724882020438...), so their published values agree to about 12 digits.
    QVERIFY2(std::fabs(*actual - expected) <= 1e-15 + 1e-11 * std::fabs(expected),
             qPrintable(QString::number(*actual, 'g', 17)));
}

void tst_Annuity::rateRecoversLoanRate_data()
{
    QTest::addColumn<double>("nper");
    QTest::addColumn<double>("monthlyRate");

    for (double years : {20.0, 30.0, 40.0, 50.0}) {
        for (double annual : {0.11, 0.25, 0.0001, 1e-7, -0.02}) {
            QTest::addRow("%g years at %g", years, annual) << years * 12 << annual / 12;
        }
    }
    // Rates from which the first Newton step from the start value overshoots far below 0,
    // so that the iteration creeps back and has not settled when it runs out of steps.
    QTest::newRow("20 years at 0.223") << 240.0 << 0.223 / 12;
    QTest::newRow("24 years at 0.247") << 288.0 << 0.247 / 12;
    QTest::newRow("41 years at 0.319") << 492.0 << 0.319 / 12;
}

void tst_Annuity::rateRecoversLoanRate()
{
    // What the rate grid does: the rate at which a bond's own payment repays it.
    QFETCH(double, nper);
    QFETCH(double, monthlyRate);
    const double loan = 424583;
    const double payment = Annuity::Pmt(monthlyRate, nper, loan).value();
    const Result found = Annuity::Rate(nper, payment, loan);
    QVERIFY(found);
    QVERIFY2(std::fabs(*found - monthlyRate) <= 1e-15 + 1e-11 * std::fabs(monthlyRate),
             qPrintable(QString::number(*found, 'g', 17)));
}

void tst_Annuity::rateWithoutSolution_data()
{
    QTest::addColumn<double>("nper");
    QTest::addColumn<double>("pmt");
    QTest::addColumn<double>("pv");
    QTest::addColumn<double>("fv");

    // Money only paid out or only received: no rate balances it.
    QTest::newRow("payments and loan same sign") << 48.0 << 200.0 << 8000.0 << 0.0;
    QTest::newRow("no payment") << 48.0 << 0.0 << 8000.0 << 0.0;
    QTest::newRow("growth of nothing") << 5.0 << 0.0 << -380000.0 << -600000.0;
    QTest::newRow("no periods") << 0.0 << -200.0 << 8000.0 << 0.0;
    QTest::newRow("nothing at all") << 240.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("not a number") << 240.0 << std::numeric_limits<double>::quiet_NaN() << 8000.0 << 0.0;
}

void tst_Annuity::rateWithoutSolution()
{
    QFETCH(double, nper);
    QFETCH(double, pmt);
    QFETCH(double, pv);
    QFETCH(double, fv);
    const Result found = Annuity::Rate(nper, pmt, pv, fv);
    QVERIFY2(!found, qPrintable(QString::number(found.value_or(0), 'g', 17)));
}

// Payments of one sign with present and future values of the other: the equation has two
// roots, with the guess outside both or between them. Roots worked by bisection on exact
// rational arithmetic.
void tst_Annuity::rateTwoRoots_data()
{
    QTest::addColumn<double>("nper");
    QTest::addColumn<double>("pmt");
    QTest::addColumn<double>("pv");
    QTest::addColumn<double>("fv");
    QTest::addColumn<double>("guess");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    QTest::newRow("20 years, residual value")
        << 240.0 << -1055.29 << 100000.0 << 20000.0 << 0.1 << 0.0091666315702766 << 1e-16;
    QTest::newRow("the other root, guessed near it")
        << 240.0 << -1055.29 << 100000.0 << 20000.0 << -0.05 << -0.0527637912745484 << 1e-16;
    QTest::newRow("10 years, small residual")
        << 120.0 << -1000.0 << 100000.0 << 10000.0 << 0.1 << 0.0017584805 << 5e-11;
    QTest::newRow("10 years, other root")
        << 120.0 << -1000.0 << 100000.0 << 10000.0 << -0.2 << -0.09999644626066628 << 1e-15;
    QTest::newRow("root exactly 0") << 120.0 << -1000.0 << 100000.0 << 20000.0 << 0.1 << 0.0 << 0.0;
    QTest::newRow("root exactly 0, guess between the roots")
        << 120.0 << -1000.0 << 100000.0 << 20000.0 << -0.01 << 0.0 << 0.0;
    QTest::newRow("other root of the exact 0")
        << 120.0 << -1000.0 << 100000.0 << 20000.0 << -0.06 << -0.04931356453430809 << 1e-15;
}

void tst_Annuity::rateTwoRoots()
{
    QFETCH(double, nper);
    QFETCH(double, pmt);
    QFETCH(double, pv);
    QFETCH(double, fv);
    QFETCH(double, guess);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const Result found = Annuity::Rate(nper, pmt, pv, fv, Due::EndOfPeriod, guess);
    QVERIFY(found);
    QVERIFY2(std::fabs(*found - expected) <= tolerance, qPrintable(QString::number(*found, 'g', 17)));
    QCOMPARE(std::bit_cast<quint64>(*found),
             std::bit_cast<quint64>(ReferenceRate::Rate(nper, pmt, pv, fv, Due::EndOfPeriod, guess).value()));
}

namespace {
using Quad = __float128;

// The annuity equation as a polynomial in x = 1 + r with whole nper, for a reference root
// finder in 113-bit arithmetic: pv x^n + pmt (x^(n-1) + ... + 1) + fv at the end of each
// period, pv x^n + pmt (x^n + ... + x) + fv at the start.
struct Polynomial {
    QList<Quad> c; // c[k] multiplies x^k

    Polynomial(int n, double pmt, double pv, double fv, Due due) : c(n + 1, Quad(pmt))
    {
        c[n] = pv;
        if (due == Due::StartOfPeriod) {
            c[n] += pmt;
            c[0] = fv;
        } else {
            c[0] += fv;
        }
    }
    Quad at(Quad x) const
    {
        Quad v = 0;
        for (qsizetype k = c.size() - 1; k >= 0; --k)
            v = v * x + c[k];
        return v;
    }
    Quad slopeAt(Quad x) const
    {
        Quad v = 0;
        for (qsizetype k = c.size() - 1; k >= 1; --k)
            v = v * x + c[k] * k;
        return v;
    }
};

// Its coefficients change sign at most twice and its slope's at most once, so on x > 0 it
// rises or falls on each side of at most one turning point: bisection on each side finds
// every root between lo and hi.
QList<double> exactRoots(const Polynomial &p, Quad lo, Quad hi)
{
    auto bisect = [](auto f, Quad a, Quad b) {
        const bool negativeAtA = f(a) < 0;
        for (int i = 0; i < 120; ++i) { // 113 bits
            const Quad m = (a + b) / 2;
            if ((f(m) < 0) == negativeAtA)
                a = m;
            else
                b = m;
        }
        return (a + b) / 2;
    };
    QList<Quad> edges{lo};
    const auto slope = [&](Quad x) { return p.slopeAt(x); };
    if ((slope(lo) < 0) != (slope(hi) < 0))
        edges.append(bisect(slope, lo, hi));
    edges.append(hi);
    QList<double> roots;
    const auto value = [&](Quad x) { return p.at(x); };
    for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
        const Quad a = edges[i], b = edges[i + 1];
        if (value(a) == 0)
            roots.append(double(a - 1));
        else if ((value(a) < 0) != (value(b) < 0) && value(b) != 0)
            roots.append(double(bisect(value, a, b) - 1));
    }
    if (value(hi) == 0)
        roots.append(double(hi - 1));
    return roots;
}
} // namespace

// One sweep of 1500 cases, checked in four stretches so that a test run can spread them.
void tst_Annuity::rateSweepAgainstExactRoots_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    for (int first = 0; first < 1500; first += 375)
        QTest::addRow("cases %d to %d", first, first + 374) << first << 375;
}

// Random loans, savings and residual values against the reference roots: wherever a root
// lies between -0.9 and 10 a period, Rate answers one, and the one nearest its guess.
void tst_Annuity::rateSweepAgainstExactRoots()
{
    QFETCH(int, first);
    QFETCH(int, count);
    // Every case is drawn from the start, so each stretch sees the cases the whole sweep does.
    QRandomGenerator random(20261214);
    int withRoot = 0, withTwoRoots = 0;
    for (int i = 0; i < first + count; ++i) {
        const int n = 1 + int(random.bounded(480));
        const Due due = random.bounded(2) ? Due::StartOfPeriod : Due::EndOfPeriod;
        const double pv = std::round(random.bounded(1e6)) + 1000;
        double fv = 0, pmt = 0;
        if (i % 2 == 0) {
            // A loan with a residual value: pmt against pv and fv, near a rate of -5 % to 10 %.
            fv = std::round(random.bounded(2.0) * pv);
            const double near = -0.05 + random.bounded(0.15);
            pmt = std::round(Annuity::Pmt(near, n, pv, fv, due).value_or(-pv / n) * 100) / 100;
        } else {
            fv = std::round((random.bounded(4.0) - 2.0) * pv);
            pmt = std::round((random.bounded(2.0) - 1.0) * pv / std::sqrt(n) * 100) / 100;
        }
        const double guess = random.bounded(2) ? 0.1 : -0.5 + random.bounded(1.0);
        if (i < first)
            continue;
        const QList<double> roots = exactRoots(Polynomial(n, pmt, pv, fv, due), Quad(0.1), Quad(11));
        const Result found = Annuity::Rate(n, pmt, pv, fv, due, guess);
        const QString inputs = QStringLiteral("Rate(%1, %2, %3, %4, %5, %6)")
                                   .arg(n)
                                   .arg(pmt, 0, 'g', 17)
                                   .arg(pv, 0, 'g', 17)
                                   .arg(fv, 0, 'g', 17)
                                   .arg(int(due))
                                   .arg(guess, 0, 'g', 17);
        if (roots.isEmpty())
            continue;
        ++withRoot;
        if (roots.size() == 2)
            ++withTwoRoots;
        QVERIFY2(found, qPrintable(inputs + QStringLiteral(": no value")));
        double nearest = roots.first();
        for (double root : roots) {
            if (std::fabs(root - guess) < std::fabs(nearest - guess))
                nearest = root;
        }
        if (*found >= -0.9 && *found <= 10) {
            QVERIFY2(std::fabs(*found - nearest) <= 1e-9 * std::max(1.0, std::fabs(nearest)),
                     qPrintable(inputs + QStringLiteral(": %1, nearest root %2")
                                             .arg(*found, 0, 'g', 17)
                                             .arg(nearest, 0, 'g', 17)));
        } else {
            // A root beyond the reference range may lie nearer the guess.
            QVERIFY2(std::fabs(*found - guess) <= std::fabs(nearest - guess),
                     qPrintable(inputs + QStringLiteral(": %1").arg(*found, 0, 'g', 17)));
        }
    }
    // The sweep must really reach both kinds of case.
    QVERIFY2(withRoot > count / 2 && withTwoRoots > count / 15,
             qPrintable(QStringLiteral("%1 with a root, %2 with two").arg(withRoot).arg(withTwoRoots)));
}

// Solves with different terms, in any order, in runs and interleaved: each answer is the rate
// that made the payment, and the same inputs give the same bits whatever was solved before.
void tst_Annuity::rateIndependentOfEarlierSolves()
{
    const QList<double> terms = {12, 240, 36, 240.5, 480, 1, 60, 240};
    const QList<double> rates = {0.11 / 12, 0.0075, -0.02 / 12, 0.3 / 12};
    struct Solve {
        double nper, pmt, rate;
    };
    QList<Solve> solves;
    for (double nper : terms) {
        for (double rate : rates)
            solves.append({nper, Annuity::Pmt(rate, nper, 100000).value(), rate});
    }
    QList<Result> forward;
    for (const Solve &s : solves) {
        forward.append(Annuity::Rate(s.nper, s.pmt, 100000));
        QVERIFY(forward.last());
        QVERIFY2(std::fabs(*forward.last() - s.rate) <= 1e-15 + 1e-11 * std::fabs(s.rate),
                 qPrintable(QStringLiteral("n %1: %2").arg(s.nper).arg(*forward.last(), 0, 'g', 17)));
    }
    for (qsizetype i = solves.size() - 1; i >= 0; --i) {
        const Result again = Annuity::Rate(solves[i].nper, solves[i].pmt, 100000);
        QVERIFY(again);
        QCOMPARE(std::bit_cast<quint64>(*again), std::bit_cast<quint64>(*forward[i]));
    }
}

namespace {
QString bits(const Result &value)
{
    return value ? QString::number(*value, 'g', 17) : QStringLiteral("no value");
}
} // namespace

// The solver decides from the signs of the payment and the present and future values whether
// a second root can exist, and where not skips most of the search: its answers must be the
// full search's, bit for bit, with and without a root, on both sides of the cases it takes.
void tst_Annuity::rateSameBitsAsFullSearch_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("loans: payment against the loan") << 0;
    QTest::newRow("loans with a residual of the payment's sign") << 1;
    QTest::newRow("savings: payments and a value to come against nothing now") << 2;
    QTest::newRow("any signs, two roots possible") << 3;
    QTest::newRow("payments at the start, terms about one period") << 4;
    QTest::newRow("extreme sizes") << 5;
    QTest::newRow("no value to come, rates about 0 and near -1") << 6;
}

void tst_Annuity::rateSameBitsAsFullSearch()
{
    QFETCH(int, kind);
    QRandomGenerator random(4711 + quint32(kind));
    int withValue = 0;
    for (int i = 0; i < 1200; ++i) {
        double n = 1 + int(random.bounded(600));
        Due due = random.bounded(2) ? Due::StartOfPeriod : Due::EndOfPeriod;
        double pv = std::round(random.bounded(2e6)) + 1;
        double rate = -0.05 + random.bounded(0.2);
        double pmt = 0, fv = 0;
        switch (kind) {
        case 0: // the rate page: whole years of months, a payment near that of a rate
            n = 12.0 * (1 + int(random.bounded(50)));
            pmt = std::round(Annuity::Pmt(rate, n, pv).value_or(-pv / n) * (0.5 + random.bounded(1.0)) * 100) / 100;
            if (random.bounded(4) == 0)
                pmt = -std::round(random.bounded(pv / 10) * 100) / 100;
            break;
        case 1:
            fv = -std::round(random.bounded(2.0) * pv);
            pmt = std::round(Annuity::Pmt(rate, n, pv, fv, due).value_or(-pv / n) * 100) / 100;
            break;
        case 2:
            pv = -pv;
            fv = std::round(random.bounded(3.0) * -pv);
            pmt = std::round(random.bounded(-pv / n) * 100) / 100;
            break;
        case 3:
            fv = std::round((random.bounded(4.0) - 2.0) * pv);
            pmt = std::round((random.bounded(2.0) - 1.0) * pv / std::sqrt(n) * 100) / 100;
            if (random.bounded(2))
                pv = -pv;
            break;
        case 4:
            due = Due::StartOfPeriod;
            n = QList<double>{0.25, 0.5, 0.999, 1, 1.0000001, 1.001, 1.5, 2, 3}[random.bounded(9)];
            pmt = -std::round(random.bounded(pv) * 100) / 100;
            fv = random.bounded(2) ? 0.0 : -std::round(random.bounded(pv));
            break;
        case 6:
            // About 0 the factor comes from its series; near -1 the discount nears overflow.
            if (random.bounded(2))
                pmt = -pv / n * (1 + (random.bounded(2.0) - 1.0) * std::ldexp(1.0, -int(random.bounded(40))));
            else
                pmt = -pv * std::ldexp(random.bounded(1.0), -int(random.bounded(1100)));
            break;
        default:
            n = std::ldexp(1.0, int(random.bounded(20)) - 4) * (1 + random.bounded(1.0));
            pv = std::ldexp(1.0, int(random.bounded(1200)) - 600) * (random.bounded(2) ? 1 : -1);
            pmt = -pv * std::ldexp(random.bounded(1.0), int(random.bounded(80)) - 40);
            fv = random.bounded(3) == 0 ? 0.0 : -pv * std::ldexp(random.bounded(1.0), int(random.bounded(80)) - 40);
            break;
        }
        const double guess = random.bounded(2) ? 0.1 : -0.5 + random.bounded(1.0);
        const Result found = Annuity::Rate(n, pmt, pv, fv, due, guess);
        const Result expected = ReferenceRate::Rate(n, pmt, pv, fv, due, guess);
        const QString inputs = QStringLiteral("Rate(%1, %2, %3, %4, %5, %6)")
                                   .arg(n, 0, 'g', 17)
                                   .arg(pmt, 0, 'g', 17)
                                   .arg(pv, 0, 'g', 17)
                                   .arg(fv, 0, 'g', 17)
                                   .arg(int(due))
                                   .arg(guess, 0, 'g', 17);
        QVERIFY2(found.has_value() == expected.has_value() &&
                     (!found || std::bit_cast<quint64>(*found) == std::bit_cast<quint64>(*expected)),
                 qPrintable(inputs + QStringLiteral(": %1, full search %2").arg(bits(found), bits(expected))));
        if (found)
            ++withValue;
    }
    QVERIFY2(withValue > 300, qPrintable(QString::number(withValue)));
}

QTEST_GUILESS_MAIN(tst_Annuity)
#include "tst_Annuity.moc"
