/*
 * Tests two input helpers under the fixed locale: paymentsText, which turns a term in years into a
 * payment count text, and paymentMonth, which checks a month number text against a payment count
 * text and returns an empty message when it passes.
 */
#include "Varnholt/calculator/core/InputChecks.h"

#include "TestSupport/TestSupport.h"

#include <QTest>

using namespace InputChecks;

class tst_InputChecks : public QObject {
    Q_OBJECT

private slots:
    void wholeNumbers_data();
    void wholeNumbers();
    void monthBounds_data();
    void monthBounds();

private:
    // en_ZA, as the calculator's window tests: a decimal comma.
    TestSupport::LocaleGuard m_locale;
};

void tst_InputChecks::wholeNumbers_data()
{
    QTest::addColumn<QString>("years");
    QTest::addColumn<QString>("payments");
    QTest::newRow("20") << "20"
                        << "240";
    QTest::newRow("20.125 rounds half up to even") << "20.125"
                                                   << "242";
    QTest::newRow("20.375 rounds half up to even") << "20.375"
                                                   << "244";
    QTest::newRow("20.0417 rounds down") << "20.0417"
                                         << "241";
    // Under the fixed locale a decimal comma is accepted as well as the point used in the rows
    // above.
    QTest::newRow("comma decimal") << "20,5"
                                   << "246";
    QTest::newRow("letters") << "20a"
                             << "";
    QTest::newRow("beyond 16 bits") << "3000"
                                    << "";
}

void tst_InputChecks::wholeNumbers()
{
    QFETCH(QString, years);
    QFETCH(QString, payments);
    // value_or turns nullopt into an empty string, so the rows with "" expect no text at all.
    QCOMPARE(paymentsText(years).value_or(QString()), payments);
}

void tst_InputChecks::monthBounds_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("payments");
    QTest::addColumn<bool>("passes");
    QTest::newRow("last payment") << "240"
                                  << "240" << true;
    QTest::newRow("first payment") << "1"
                                   << "240" << true;
    QTest::newRow("1.5 rounds to 2") << "1.5"
                                     << "240" << true;
    QTest::newRow("240.5 rounds to 240") << "240.5"
                                         << "240" << true;
    QTest::newRow("241.5 rounds to 242") << "241.5"
                                         << "240" << false;
    QTest::newRow("beyond the term") << "241"
                                     << "240" << false;
    QTest::newRow("zero") << "0"
                          << "240" << false;
    QTest::newRow("0.5 rounds to 0") << "0.5"
                                     << "240" << false;
    QTest::newRow("beyond 16 bits") << "40000"
                                    << "240" << false;
    QTest::newRow("letters") << "abc"
                             << "240" << false;
    // With no payment count the month fails, and the message ends in "between 1 and ." because it
    // echoes the empty payments text.
    QTest::newRow("no payments to compare with") << "25"
                                                 << "" << false;
}

void tst_InputChecks::monthBounds()
{
    QFETCH(QString, month);
    QFETCH(QString, payments);
    QFETCH(bool, passes);
    const QString message = paymentMonth(month, payments);
    QCOMPARE(message.isEmpty(), passes);
    if (!passes)
        QCOMPARE(message, QStringLiteral("You must enter a month between 1 and ") + payments + u'.');
}

QTEST_GUILESS_MAIN(tst_InputChecks)
#include "tst_inputchecks.moc"
