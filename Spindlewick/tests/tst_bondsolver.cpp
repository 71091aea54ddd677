/*
 * Tests BondSolver without a window, each test under a US English locale held from init to
 * cleanup, so currency and grouped texts read like "$500,000.000". solves pushes each data row
 * through solveSelected and then shown, and compares the chosen box's text. The other tests check
 * what a reading keeps, which inputs fail a solve, what a failed solve leaves behind, and how
 * shown formats each figure.
 */
#include "Spindlewick/core/BondSolver.h"

#include "TestSupport/TestSupport.h"

#include <QtTest>

using BondSolver::Boxes;
using BondSolver::Figure;
using BondSolver::Figures;

// Lets Figure be a data column read back by QFETCH.
Q_DECLARE_METATYPE(Figure)

class BondSolverTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A fresh guard for each test, dropped in cleanup, so no test sees another's locale.
        m_locale =
            std::make_unique<TestSupport::LocaleGuard>(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup() { m_locale.reset(); }

    void solves_data();
    void solves();
    void readingKeepsTextsAndEmptyAsZero();
    void unconvertibleInputFailsTheSolve_data();
    void unconvertibleInputFailsTheSolve();
    void noAnswerLeavesTheReadValue();
    void shownFormats();

private:
    std::unique_ptr<TestSupport::LocaleGuard> m_locale;
};

void BondSolverTest::solves_data()
{
    // The chosen figure, the four box texts in Boxes order, and the text the chosen figure's box
    // is expected to show.
    QTest::addColumn<Figure>("chosen");
    QTest::addColumn<QString>("bond");
    QTest::addColumn<QString>("years");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("shown");
    // 500 000 x i / (1 - (1 + i)^-240), i = 11 % / 12.
    QTest::newRow("payment") << Figure::MonthlyPayment << "$500,000.000"
                             << "20"
                             << "11.00"
                             << ""
                             << "$5,160.942";
    // 5000 x (1 - (1 + i)^-240) / i.
    QTest::newRow("bond amount") << Figure::BondAmount << ""
                                 << "20"
                                 << "11.00"
                                 << "5000"
                                 << "$484,407.695";
    // Feeds back the formatted answers of the payment row: 5 160.942 a month on 500 000 at 11 %
    // comes out near 20 years, shown as "20".
    QTest::newRow("term") << Figure::Term << "$500,000.000"
                          << ""
                          << "11.00"
                          << "$5,160.942"
                          << "20";
    // The same round trip for the rate, back to 11 % at two decimals.
    QTest::newRow("interest rate") << Figure::InterestRate << "$500,000.000"
                                   << "20"
                                   << ""
                                   << "$5,160.942"
                                   << "11.00";
    // 20.5 years are 246 monthly payments.
    QTest::newRow("fractional term") << Figure::MonthlyPayment << "500000"
                                     << "20.5"
                                     << "11"
                                     << ""
                                     << "$5,126.521";
    // No interest: the bond spread evenly.
    QTest::newRow("no interest") << Figure::MonthlyPayment << "240000"
                                 << "20"
                                 << "0"
                                 << ""
                                 << "$1,000.000";
    // Figures away from the defaults, each worked from the annuity formulas by hand.
    // 750 000 x i / (1 - (1 + i)^-300), i = 9.75 % / 12: 6 683.5307.
    QTest::newRow("payment over 25 years") << Figure::MonthlyPayment << "$750,000.000"
                                           << "25"
                                           << "9.75"
                                           << ""
                                           << "$6,683.531";
    // 7 345.67 x (1 - (1 + i)^-204) / i, i = 10.5 % / 12: 697 540.6864.
    QTest::newRow("bond amount over 17 years") << Figure::BondAmount << ""
                                               << "17"
                                               << "10.5"
                                               << "7345.67"
                                               << "$697,540.686";
    // 300 000 repaid by 180 payments of 3 500: 0.956 % a month, 11.476 % a year.
    QTest::newRow("rate of a 15-year bond") << Figure::InterestRate << "300000"
                                            << "15"
                                            << ""
                                            << "3500"
                                            << "11.48";
    // -ln(1 - 400000 i / 4500) / ln(1 + i) / 12, i = 12.25 % / 12: 19.52 years.
    QTest::newRow("term in whole years") << Figure::Term << "400000"
                                         << ""
                                         << "12.25"
                                         << "4500"
                                         << "20";
}

// Every row must solve, and the text is compared exactly, so a change in the last shown decimal
// fails the row.
void BondSolverTest::solves()
{
    QFETCH(Figure, chosen);
    QFETCH(QString, bond);
    QFETCH(QString, years);
    QFETCH(QString, rate);
    QFETCH(QString, payment);
    QFETCH(QString, shown);
    Figures figures;
    // A failed solve stops the row here; value_or below only marks a formatting failure in the
    // compare message.
    QVERIFY(BondSolver::solveSelected(chosen, figures, Boxes{bond, years, rate, payment}));
    QCOMPARE(BondSolver::shown(chosen, figures).value_or(QStringLiteral("<none>")), shown);
}

void BondSolverTest::readingKeepsTextsAndEmptyAsZero()
{
    Figures figures;
    // Bond and rate texts stay text, the empty term becomes 0.0, and only the payment is
    // converted.
    BondSolver::readInputs(figures, Boxes{"$1,000.000", "", "abc", "12.5"});
    QCOMPARE(figures.BondAmount, BondSolver::Value(QStringLiteral("$1,000.000")));
    QCOMPARE(figures.TermYears, BondSolver::Value(0.0));
    QCOMPARE(figures.InterestRate, BondSolver::Value(QStringLiteral("abc")));
    QCOMPARE(figures.MonthlyPayment, 12.5);
    // A second reading overwrites everything: the empty payment box resets the earlier 12.5 to
    // 0.0.
    BondSolver::readInputs(figures, Boxes{"", "7", "9", ""});
    QCOMPARE(figures.BondAmount, BondSolver::Value(0.0));
    QCOMPARE(figures.MonthlyPayment, 0.0);
}

void BondSolverTest::unconvertibleInputFailsTheSolve_data()
{
    QTest::addColumn<Figure>("chosen");
    QTest::addColumn<QString>("bond");
    QTest::addColumn<QString>("years");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("payment");
    // Each row makes one input that the chosen solve needs unconvertible; texts such as "11%x" and
    // "5,000,0" must be refused by the US-locale parse.
    QTest::newRow("payment, bond is text") << Figure::MonthlyPayment << "abc"
                                           << "20"
                                           << "11"
                                           << "";
    QTest::newRow("payment, term is text") << Figure::MonthlyPayment << "500000"
                                           << "x"
                                           << "11"
                                           << "";
    QTest::newRow("bond, payment is text") << Figure::BondAmount << ""
                                           << "20"
                                           << "11"
                                           << "lots";
    QTest::newRow("term, rate is text") << Figure::Term << "500000"
                                        << ""
                                        << "11%x"
                                        << "5000";
    QTest::newRow("rate, payment is text") << Figure::InterestRate << "500000"
                                           << "20"
                                           << ""
                                           << "5,000,0";
}

// Only an empty box reads as 0; any other text that is no number fails the solve.
void BondSolverTest::unconvertibleInputFailsTheSolve()
{
    QFETCH(Figure, chosen);
    QFETCH(QString, bond);
    QFETCH(QString, years);
    QFETCH(QString, rate);
    QFETCH(QString, payment);
    Figures figures;
    // A kept payment that would convert, so the rows with a payment text can only fail through the
    // unreadable flag.
    figures.MonthlyPayment = 1234.0; // from an earlier solve
    QVERIFY(!BondSolver::solveSelected(chosen, figures, Boxes{bond, years, rate, payment}));
}

// A failed solve does not clear the chosen figure: it keeps what readInputs put there.
void BondSolverTest::noAnswerLeavesTheReadValue()
{
    Figures figures;
    // 4000 a month is below the first month's interest of 4583.33 on 500 000 at 11 %.
    QVERIFY(!BondSolver::solveSelected(Figure::Term, figures, Boxes{"500000", "", "11", "4000"}));
    // The empty term box was read as 0.0, and with no answer nothing overwrote it.
    QCOMPARE(figures.TermYears, BondSolver::Value(0.0));
    // A previous answer left in the box is read, and stays what it was.
    QVERIFY(!BondSolver::solveSelected(Figure::Term, figures, Boxes{"500000", "25", "11", "4000"}));
    // Kept as the text that was read, not converted to 25.0.
    QCOMPARE(figures.TermYears, BondSolver::Value(QStringLiteral("25")));
}

void BondSolverTest::shownFormats()
{
    Figures figures;
    // Doubles and a text mixed; shown converts the text rate before formatting, and the bond
    // rounds to .892 at three decimals.
    figures.BondAmount = 1234567.8916;
    figures.TermYears = 13.5;
    figures.InterestRate = QStringLiteral("10.125");
    figures.MonthlyPayment = 0.0004;
    QCOMPARE(BondSolver::shown(Figure::BondAmount, figures).value_or(QString()),
             QStringLiteral("$1,234,567.892"));
    // 13.5 years at 0 decimals show as "14".
    QCOMPARE(BondSolver::shown(Figure::Term, figures).value_or(QString()), QStringLiteral("14"));
    // The text 10.125 at 2 decimals shows as "10.12".
    QCOMPARE(BondSolver::shown(Figure::InterestRate, figures).value_or(QString()), QStringLiteral("10.12"));
    // 0.0004 lies below the third decimal, so the payment shows as "$0.000".
    QCOMPARE(BondSolver::shown(Figure::MonthlyPayment, figures).value_or(QString()),
             QStringLiteral("$0.000"));
    figures.TermYears = QStringLiteral("abc");
    // A text that does not convert gives no box text at all.
    QVERIFY(!BondSolver::shown(Figure::Term, figures));
}

// Runs under a QCoreApplication, as nothing here needs widgets.
QTEST_GUILESS_MAIN(BondSolverTest)
#include "tst_bondsolver.moc"
