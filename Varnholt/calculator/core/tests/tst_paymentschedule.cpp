/*
 * Tests the biweekly payment count, the whole chain Calculate runs, and the payment schedule under
 * each Strategies flag. The chain is bond costs, payment figures, schedule and monthly return.
 * loan() fills the boxes as Calculate leaves them before the schedule is built; each test then
 * turns on flags and calls BuildPaymentSchedule. The checks cover the rows it returns (texts,
 * opening and closing balances, interest, principal, colour, charts). They also cover the summary
 * boxes it writes: StandardTotal, OptimisedTotal, Saving and MonthsSaved. Money boxes are compared
 * as currency texts through money(), so a difference in rounding to the cent shows up.
 */
#include "Varnholt/calculator/core/BondCosts.h"
#include "Varnholt/calculator/core/PaymentFigures.h"
#include "Varnholt/calculator/core/PaymentSchedule.h"

#include "Core/NumberText.h"
#include "TestSupport/TestSupport.h"

#include <QTest>
#include <cmath>

using namespace Calculator;

namespace {

// The currency text a box would show for the amount, so expected texts are formatted the way the
// calculation formats them.
QString money(double amount)
{
    return NumberText::currency(amount).value();
}

double shown(const BoxTexts &boxes, Box box)
{
    return boxValue(boxes, box).value_or(std::nan(""));
}

// A schedule as Calculate leaves the boxes before building it: the standard total is the
// payment times the number of payments.
MapBoxTexts loan(double bond, double payment, int payments, double rate, const QDate &start)
{
    MapBoxTexts boxes;
    boxes.setText(Box::TotalBond, money(bond));
    boxes.setText(Box::MonthlyPayment, money(payment));
    boxes.setText(Box::PaymentCount, QString::number(payments));
    // Integer division: 24 payments give a term of "2" and 12 give "1". The biweekly schedule
    // reads this term rather than the payment count.
    boxes.setText(Box::LoanYears, QString::number(payments / 12));
    boxes.setText(Box::InterestRate, QString::number(rate));
    // StandardTotal is expected to equal this figure, so totals and savings can be checked against
    // payment x count.
    boxes.setText(Box::TotalCost, money(payments * payment));
    boxes.setText(Box::StartDate, NumberText::date(start));
    // Every strategy's input is filled here, so a test only has to set a flag. Single payment
    // number 25 lies past smallLoan's 24 rows.
    boxes.setText(Box::SinglePaymentAmount, money(2000));
    boxes.setText(Box::SinglePaymentNumber, QStringLiteral("25"));
    boxes.setText(Box::SalaryIncrease, QStringLiteral("10"));
    boxes.setText(Box::AdditionalPayment, QStringLiteral("2000"));
    boxes.setText(Box::BonusPayment, QStringLiteral("2000"));
    return boxes;
}

// 12 000 at 12 % (1 % a month) over 24 months: the payment 564.8817 shows as 564.88.
MapBoxTexts smallLoan(const QDate &start = QDate(2004, 1, 1))
{
    return loan(12000, 564.88, 24, 12, start);
}

// What a row's payment was: its interest and principal.
double paid(const ScheduleRow &row)
{
    // Each row's payment is split into interest and principal, so their sum is what that row paid,
    // extras included.
    return row.interest + row.principal;
}

} // namespace

class tst_PaymentSchedule : public QObject {
    Q_OBJECT

private slots:
    void countBiweeklyPayments_data();
    void countBiweeklyPayments();
    void designInputs();
    void rowColoursMonthly();
    void immediateFirstPayment();
    void singlePaymentOvershoots();
    void singlePaymentThatMatchesNoRow_data();
    void singlePaymentThatMatchesNoRow();
    void salaryAcceleratorRaises_data();
    void salaryAcceleratorRaises();
    void bonusInJanuaryRows();
    void additionsToEveryRow_data();
    void additionsToEveryRow();
    void doubleMonthlyPayment();
    void biweeklyDesignSchedule();
    void paymentShortByCentsStillSavesNothing();
    void monthEndStartDates();
    void biweeklyStartOnLeapDay();
    void noRows_data();
    void noRows();

private:
    TestSupport::LocaleGuard m_locale;
};

// Each count fits the number of 14-day steps needed to reach the end date, less one.
void tst_PaymentSchedule::countBiweeklyPayments_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("count");
    // 7305 days: 522 steps reach the end, less one.
    QTest::newRow("2004/01/01, 20 years") << QDate(2004, 1, 1) << 20 << 521;
    // 366 days (a leap year): 27 steps.
    QTest::newRow("2004/01/01, 1 year") << QDate(2004, 1, 1) << 1 << 26;
    // 4018 days, exactly 287 steps: the 287th lands on the end date.
    QTest::newRow("ends on a step") << QDate(2000, 1, 1) << 11 << 286;
    // The end date 2005/02/29 does not exist: 2005/02/28, 365 days, 27 steps.
    QTest::newRow("leap day, common end year") << QDate(2004, 2, 29) << 1 << 26;
    // 2004/02/29 to 2008/02/29 is 1461 days: 105 steps, so 104.
    QTest::newRow("leap day, leap end year") << QDate(2004, 2, 29) << 4 << 104;
    // A term of 0 gives 0 days and 0 steps, and less one gives -1.
    QTest::newRow("no term") << QDate(2004, 1, 1) << 0 << -1;
}

void tst_PaymentSchedule::countBiweeklyPayments()
{
    QFETCH(QDate, start);
    QFETCH(int, years);
    QFETCH(int, count);
    QCOMPARE(CountBiweeklyPayments(start, years), count);
}

// The whole chain from the design inputs: price 400 000, no cash, natural person, 11 % over
// 20 years, expenses 600 + 0 + 105, rental factor 1.20.
void tst_PaymentSchedule::designInputs()
{
    MapBoxTexts boxes;
    // Writing MonthlyPayment runs MonthlyPaymentChanged, as the window's handler would, so the
    // figures derived from it follow the new payment.
    boxes.onChange(Box::MonthlyPayment, [](MapBoxTexts &b) { MonthlyPaymentChanged(b); });
    boxes.setText(Box::PurchasePrice, money(400000));
    boxes.setText(Box::CashInvested, money(0));
    boxes.setText(Box::InterestRate, QStringLiteral("11"));
    boxes.setText(Box::LoanYears, QStringLiteral("20"));
    boxes.setText(Box::PaymentCount, QStringLiteral("240"));
    boxes.setText(Box::StartDate, QStringLiteral("2004/01/01"));
    boxes.setText(Box::PropertyExpenses, money(600));
    boxes.setText(Box::RentalExpenses, money(0));
    boxes.setText(Box::ProtectionExpenses, money(105));
    boxes.setText(Box::RentalFactor, QStringLiteral("1.20"));

    // No cash, so the bond amount passed equals the price.
    CalculateBondAndTransferCosts(boxes, 400000, 400000, QStringLiteral("Natural"));
    CalculatePaymentFigures(boxes);
    QCOMPARE(boxes.text(Box::MonthlyPayment), money(4382.50));
    QCOMPARE(shown(boxes, Box::YearlyPayment), 52590.0);
    // Finance charges are the total cost less the total bond: 4382.50 x 240 = 1 051 800, and 1 051
    // 800 - 424 583 = 627 217.
    QCOMPARE(shown(boxes, Box::FinanceCharges), 627217.0);
    QCOMPARE(shown(boxes, Box::TotalCost), 1051800.0);
    QCOMPARE(shown(boxes, Box::PrincipalBond), 400000.0);

    // With every strategy off the optimised total is the standard total and nothing is saved. The
    // captions take the 20 from LoanYears.
    const PaymentSchedule schedule = BuildPaymentSchedule(boxes, Strategies{});
    QCOMPARE(schedule.paymentCount, 240);
    QCOMPARE(schedule.rows.size(), 240);
    QCOMPARE(boxes.text(Box::StandardTotal), money(1051800));
    QCOMPARE(boxes.text(Box::OptimisedTotal), money(1051800));
    QCOMPARE(boxes.text(Box::Saving), money(0));
    QCOMPARE(boxes.text(Box::MonthsSaved), QStringLiteral("0"));
    QCOMPARE(boxes.text(Box::FinanceChargesCaption), QStringLiteral("Finance charges over 20 years"));
    QCOMPARE(boxes.text(Box::TotalCostCaption), QStringLiteral("Total cost over 20 years"));

    const ScheduleRow &first = schedule.rows.first();
    // 424 583 x 11 / 12 / 100 = 3 892.0108...
    QCOMPARE(first.texts[0], QStringLiteral("1"));
    QCOMPARE(first.texts[1], QStringLiteral("2004/01/01"));
    QCOMPARE(first.texts[2], money(424583));
    QCOMPARE(first.texts[3], money(3892.01));
    // Principal is the payment less the interest: 4382.50 - 3892.01 = 490.49. The closing balance
    // is 424 583 - 490.49 = 424 092.51.
    QCOMPARE(first.texts[4], money(490.49));
    QCOMPARE(first.texts[5], money(424092.51));
    // In row 1 columns 6 and 7 repeat the row's interest and principal.
    QCOMPARE(first.texts[6], money(3892.01));
    QCOMPARE(first.texts[7], money(490.49));
    // The outstanding bond after one year is row 13's opening balance.
    QCOMPARE(schedule.rows[12].texts[2], money(418391.13));
    QCOMPARE(schedule.rows[12].texts[1], QStringLiteral("2005/01/01"));
    // The last payment overshoots by about 3 and shows a balance of 0.
    const ScheduleRow &last = schedule.rows.last();
    QCOMPARE(last.texts[1], QStringLiteral("2023/12/01"));
    // The last payment is larger than the balance still owed, yet the closing balance is 0, not
    // negative.
    QCOMPARE(last.closing, 0.0);
    QVERIFY(last.opening < 4382.50 && last.opening > 4300);

    // Chart cells start at 1. Column 1 is the row's year with a leading space. balanceChart holds
    // the closing balance and the interest; principalChart holds the principal and the interest.
    QCOMPARE(schedule.balanceChart.rows(), 240);
    QCOMPARE(schedule.balanceChart.columns(), 3);
    QCOMPARE(schedule.balanceChart.cell(1, 1).toString(), QStringLiteral(" 2004"));
    QCOMPARE(schedule.balanceChart.cell(13, 1).toString(), QStringLiteral(" 2005"));
    QCOMPARE(schedule.balanceChart.cell(1, 2).toDouble(), first.closing);
    QCOMPARE(schedule.balanceChart.cell(1, 3).toDouble(), first.interest);
    QCOMPARE(schedule.principalChart.cell(240, 1).toString(), QStringLiteral(" 2023"));
    QCOMPARE(schedule.principalChart.cell(2, 2).toDouble(), schedule.rows[1].principal);
    QCOMPARE(schedule.principalChart.cell(2, 3).toDouble(), schedule.rows[1].interest);

    // Expenses are 600 + 0 + 105 = 705, and the rent is 1.20 % of 400 000 = 4800. The return is
    // 4800 - (4382.50 + 705) = -287.50, shown in parentheses.
    CalculateMonthlyReturn(boxes);
    QCOMPARE(shown(boxes, Box::ReturnBondPayment), 4382.50);
    QCOMPARE(shown(boxes, Box::AllPropertyExpenses), 705.0);
    QCOMPARE(shown(boxes, Box::TotalMonthlyExpense), 5087.50);
    QCOMPARE(shown(boxes, Box::RentalIncome), 4800.0);
    QCOMPARE(boxes.text(Box::MonthlyReturn), QStringLiteral("(R287,50)"));
}

void tst_PaymentSchedule::rowColoursMonthly()
{
    MapBoxTexts boxes = smallLoan(QDate(2004, 11, 1));
    const auto rows = BuildPaymentSchedule(boxes, Strategies{}).rows;
    QCOMPARE(rows[0].colour, RowColour::Alternate); // November, odd
    QCOMPARE(rows[1].colour, RowColour::NearWhite); // December, even
    QCOMPARE(rows[2].colour, RowColour::January);
    QCOMPARE(rows[3].colour, RowColour::NearWhite); // February, even
    // Row 15 is January 2006, fourteen months after the November 2004 start.
    QCOMPARE(rows[14].colour, RowColour::January);
    QCOMPARE(rowColourRgb(RowColour::Alternate), 236u | 238u << 8 | 247u << 16);
    QCOMPARE(rowColourRgb(RowColour::NearWhite), 0xFFFFFEu);
    QCOMPARE(rowColourRgb(RowColour::January), 222u | 255u << 8 | 219u << 16);
}

// The first payment is made at once: row 1 opens 564.88 lower. The remaining 11 435.12 needs
// 23 more payments (the 23rd overshoots), so row 24 is a payment saved; all told 24 payments
// were made, so nothing is saved in money.
void tst_PaymentSchedule::immediateFirstPayment()
{
    MapBoxTexts boxes = smallLoan();
    Strategies on;
    on.immediateFirstPayment = true;
    const auto schedule = BuildPaymentSchedule(boxes, on);
    QCOMPARE(schedule.rows[0].texts[2], money(11435.12));
    // Row 1's accumulated principal is that row's principal alone.
    QCOMPARE(schedule.rows[0].accumulatedPrincipal, schedule.rows[0].principal);
    // Index 22 is the 23rd row, the one whose overshooting payment clears what the immediate
    // payment left.
    QCOMPARE(schedule.rows[22].closing, 0.0);
    QCOMPARE(boxes.text(Box::OptimisedTotal), money(24 * 564.88));
    QCOMPARE(boxes.text(Box::Saving), money(0));
    QCOMPARE(boxes.text(Box::MonthsSaved), QStringLiteral("1"));
}

// 20 000 in payment 2 pays the bond off and more: row 2's balance is negative, row 3 opens
// negative with a negative interest and shows 0. Three payments and the 20 000 were paid.
void tst_PaymentSchedule::singlePaymentOvershoots()
{
    MapBoxTexts boxes = smallLoan();
    boxes.setText(Box::SinglePaymentAmount, money(20000));
    boxes.setText(Box::SinglePaymentNumber, QStringLiteral("2"));
    Strategies on;
    on.singlePayment = true;
    const auto schedule = BuildPaymentSchedule(boxes, on);

    const ScheduleRow &second = schedule.rows[1];
    QVERIFY(second.closing < 0);
    QCOMPARE(second.texts[5], money(second.closing));
    QVERIFY(second.texts[5].startsWith(QLatin1Char('(')));
    // The chart shows 0 where the row's text shows the negative balance.
    QCOMPARE(schedule.balanceChart.cell(2, 2).toDouble(), 0.0);
    const ScheduleRow &third = schedule.rows[2];
    QCOMPARE(third.opening, second.closing);
    QVERIFY(third.interest < 0);
    QCOMPARE(third.closing, 0.0);
    // Rows 3 to 24 open at or below 0.
    QCOMPARE(boxes.text(Box::MonthsSaved), QStringLiteral("22"));
    QCOMPARE(boxes.text(Box::OptimisedTotal), money(3 * 564.88 + 20000));
    // 21 x 564.88 = 11 862.48, less 20 000, gives a negative saving of -8137.52: the extra payment
    // cost more than the payments it removed.
    QCOMPARE(boxes.text(Box::Saving), money(21 * 564.88 - 20000));
}

void tst_PaymentSchedule::singlePaymentThatMatchesNoRow_data()
{
    QTest::addColumn<QString>("paymentNumber");
    // None of these three selects a schedule row, so the single payment is never applied.
    QTest::newRow("beyond the last row") << QStringLiteral("25");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("empty") << QString();
}

void tst_PaymentSchedule::singlePaymentThatMatchesNoRow()
{
    QFETCH(QString, paymentNumber);
    MapBoxTexts plain = smallLoan();
    const auto expected = BuildPaymentSchedule(plain, Strategies{});

    MapBoxTexts boxes = smallLoan();
    boxes.setText(Box::SinglePaymentNumber, paymentNumber);
    Strategies on;
    on.singlePayment = true;
    const auto schedule = BuildPaymentSchedule(boxes, on);
    // Every row's texts and the saving must match a build with no strategy at all.
    QCOMPARE(schedule.rows.size(), expected.rows.size());
    for (int k = 0; k < schedule.rows.size(); ++k)
        QCOMPARE(schedule.rows[k].texts, expected.rows[k].texts);
    QCOMPARE(boxes.text(Box::Saving), plain.text(Box::Saving));
}

void tst_PaymentSchedule::salaryAcceleratorRaises_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("firstRaisedRow");
    // The first raised row is the first one dated in the next calendar year: 2005/01/01,
    // 2005/01/01 and 2005/01/15 respectively.
    QTest::newRow("January start") << QDate(2004, 1, 1) << 13;
    QTest::newRow("November start") << QDate(2004, 11, 1) << 3;
    QTest::newRow("December start") << QDate(2004, 12, 15) << 2;
}

// The payment grows by 10 % at each change of calendar year, never in row 1.
void tst_PaymentSchedule::salaryAcceleratorRaises()
{
    QFETCH(QDate, start);
    QFETCH(int, firstRaisedRow);
    MapBoxTexts boxes = loan(100000, 1000, 36, 6, start);
    Strategies on;
    on.salaryAccelerator = true;
    const auto rows = BuildPaymentSchedule(boxes, on).rows;
    for (int k = 1; k < firstRaisedRow; ++k)
        QVERIFY2(std::fabs(paid(rows[k - 1]) - 1000) < 1e-9, qPrintable(QString::number(k)));
    for (int k = firstRaisedRow; k < firstRaisedRow + 12; ++k)
        QVERIFY2(std::fabs(paid(rows[k - 1]) - 1100) < 1e-9, qPrintable(QString::number(k)));
    // The index is firstRaisedRow + 11, i.e. the row one year later, which pays 1100 x 1.1 = 1210.
    QVERIFY(std::fabs(paid(rows[firstRaisedRow + 11]) - 1210) < 1e-9);
}

// The Bonus goes into every January row after row 1.
void tst_PaymentSchedule::bonusInJanuaryRows()
{
    MapBoxTexts boxes = loan(100000, 1000, 36, 6, QDate(2004, 1, 1));
    boxes.setText(Box::BonusPayment, money(500));
    Strategies on;
    on.bonus = true;
    const auto rows = BuildPaymentSchedule(boxes, on).rows;
    for (const ScheduleRow &row : rows) {
        // With a January start, rows 13 and 25 are January 2005 and 2006. Row 1 is January too but
        // takes no bonus.
        const double extra = (row.number == 13 || row.number == 25) ? 500 : 0;
        QVERIFY2(std::fabs(paid(row) - 1000 - extra) < 1e-9, qPrintable(QString::number(row.number)));
    }
}

void tst_PaymentSchedule::additionsToEveryRow_data()
{
    QTest::addColumn<bool>("bonusDividedBy12");
    QTest::addColumn<bool>("additional");
    QTest::addColumn<QString>("additionalText");
    QTest::addColumn<double>("extra");
    // The extra is a twelfth of the 1200 monthly payment (100), not of the bonus box's 2000.
    QTest::newRow("a twelfth of the payment") << true << false << QString() << 1200.0 / 12;
    QTest::newRow("additional payment") << false << true << QStringLiteral("150") << 150.0;
    QTest::newRow("both") << true << true << QStringLiteral("150") << 250.0;
    // A text that does not convert adds nothing rather than failing the build.
    QTest::newRow("additional payment not a number") << false << true << QStringLiteral("x") << 0.0;
}

void tst_PaymentSchedule::additionsToEveryRow()
{
    QFETCH(bool, bonusDividedBy12);
    QFETCH(bool, additional);
    QFETCH(QString, additionalText);
    QFETCH(double, extra);
    MapBoxTexts boxes = loan(100000, 1200, 24, 6, QDate(2004, 1, 1));
    boxes.setText(Box::AdditionalPayment, additionalText);
    Strategies on;
    on.bonusDividedBy12 = bonusDividedBy12;
    on.additionalPayment = additional;
    const auto rows = BuildPaymentSchedule(boxes, on).rows;
    // 100 000 x 6 / 12 / 100 = 500 interest in row 1.
    QCOMPARE(rows[0].interest, 500.0);
    for (const ScheduleRow &row : rows)
        QVERIFY2(std::fabs(paid(row) - 1200 - extra) < 1e-9, qPrintable(QString::number(row.number)));
}

void tst_PaymentSchedule::doubleMonthlyPayment()
{
    MapBoxTexts boxes = loan(100000, 1200, 24, 6, QDate(2004, 1, 1));
    Strategies on;
    on.doubleMonthlyPayment = true;
    const auto rows = BuildPaymentSchedule(boxes, on).rows;
    // Row 1 pays 2400 against the 500 interest of 100 000 at 0.5 % a month, so 1900 goes to
    // principal.
    QCOMPARE(rows[0].principal, 2400.0 - 500.0);
    // The schedule still has 24 rows, and the last one still pays the full 2400.
    QCOMPARE(paid(rows[23]), 2400.0);
}

// Every 14 days half the monthly payment; the interest of period k of an annuity over all
// the periods on row 1's balance at 11 % / 26.071429.
void tst_PaymentSchedule::biweeklyDesignSchedule()
{
    MapBoxTexts boxes = loan(424583, 4382.50, 240, 11, QDate(2004, 1, 1));
    Strategies on;
    on.biweekly = true;
    const auto schedule = BuildPaymentSchedule(boxes, on);
    // The same count as CountBiweeklyPayments gives for a 20-year term from 2004/01/01.
    QCOMPARE(schedule.paymentCount, 521);
    QCOMPARE(schedule.rows.size(), 521);
    QCOMPARE(schedule.balanceChart.rows(), 521);

    // Row 1's interest: 424 583 x 0.11 / 26.071429.
    QVERIFY(std::fabs(schedule.rows[0].interest - 424583 * 0.11 / 26.071429) < 1e-6);
    int band = 0;
    int saved = 0;
    for (int k = 0; k < schedule.rows.size(); ++k) {
        const ScheduleRow &row = schedule.rows[k];
        QCOMPARE(row.date, QDate(2004, 1, 1).addDays(14 * k));
        // Each row pays half the monthly payment: 4382.50 / 2 = 2191.25.
        QVERIFY(std::fabs(paid(row) - 2191.25) < 1e-6);
        // The colour band flips at each change of calendar month. January rows take their own
        // colour whatever the band.
        const bool newMonth = k > 0 && row.date.month() != schedule.rows[k - 1].date.month();
        if (newMonth)
            band = 1 - band;
        // A payment is counted as saved at each month change where the row opens at or below 0.
        if (newMonth && row.opening <= 0)
            ++saved;
        const RowColour expected = row.date.month() == 1 ? RowColour::January
                                   : band == 1           ? RowColour::Alternate
                                                         : RowColour::NearWhite;
        QCOMPARE(row.colour, expected);
    }
    QCOMPARE(schedule.rows[1].colour, RowColour::January);   // 2004/01/15
    QCOMPARE(schedule.rows[3].colour, RowColour::Alternate); // 2004/02/12, the second month
    QCOMPARE(schedule.rows[5].colour, RowColour::NearWhite); // 2004/03/11, the third month
    // Paid off before the term: each calendar month after pay-off saves a monthly payment.
    QVERIFY(saved > 0);
    QCOMPARE(schedule.paymentsSaved, saved);
    QCOMPARE(boxes.text(Box::MonthsSaved), QString::number(saved));
    // Each saved month takes one monthly payment off the standard 1 051 800.
    QCOMPARE(boxes.text(Box::OptimisedTotal), money(1051800 - 4382.50 * saved));
    QCOMPARE(boxes.text(Box::Saving), money(4382.50 * saved));
}

// 10 000 at 1 % a month over 24 months: the payment 470.7347 shows as 470.73, so a few cents
// remain after the last row and no balance is ever exactly 0. The 24 payments made are the
// standard total: nothing is saved.
void tst_PaymentSchedule::paymentShortByCentsStillSavesNothing()
{
    MapBoxTexts boxes = loan(10000, 470.73, 24, 12, QDate(2004, 1, 1));
    const auto schedule = BuildPaymentSchedule(boxes, Strategies{});
    QVERIFY(schedule.rows.last().closing > 0);
    QVERIFY(schedule.rows.last().closing < 0.5);
    QCOMPARE(boxes.text(Box::OptimisedTotal), money(24 * 470.73));
    QCOMPARE(boxes.text(Box::Saving), money(0));
    QCOMPARE(boxes.text(Box::MonthsSaved), QStringLiteral("0"));
}

void tst_PaymentSchedule::monthEndStartDates()
{
    // Each date is counted from the start date, not from the row before: after 2004/02/29 the
    // dates return to the 31st wherever the month has one.
    MapBoxTexts boxes = smallLoan(QDate(2004, 1, 31));
    const auto rows = BuildPaymentSchedule(boxes, Strategies{}).rows;
    const QStringList expected = {"2004/01/31", "2004/02/29", "2004/03/31", "2004/04/30", "2004/05/31",
                                  "2004/06/30", "2004/07/31", "2004/08/31", "2004/09/30", "2004/10/31",
                                  "2004/11/30", "2004/12/31", "2005/01/31", "2005/02/28"};
    for (int k = 0; k < expected.size(); ++k)
        QCOMPARE(rows[k].texts[1], expected[k]);
}

void tst_PaymentSchedule::biweeklyStartOnLeapDay()
{
    MapBoxTexts boxes = loan(12000, 1066.19, 12, 12, QDate(2004, 2, 29));
    Strategies on;
    on.biweekly = true;
    const auto schedule = BuildPaymentSchedule(boxes, on);
    // LoanYears is "1" here, so the count is the 26 of a one-year term from a leap day, not a
    // function of the 12 payments.
    QCOMPARE(schedule.paymentCount, 26);
    QCOMPARE(schedule.rows.size(), 26);
    QCOMPARE(schedule.balanceChart.rows(), 26);
}

void tst_PaymentSchedule::noRows_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("biweekly");
    // Each row breaks one input the build needs. 2004/02/30 looks like a date but does not exist.
    QTest::newRow("payments not a number") << Box::PaymentCount << QStringLiteral("abc") << false;
    QTest::newRow("no payments") << Box::PaymentCount << QStringLiteral("0") << false;
    QTest::newRow("payments beyond 16 bits") << Box::PaymentCount << QStringLiteral("40000") << false;
    QTest::newRow("biweekly, term not a number") << Box::LoanYears << QStringLiteral("x") << true;
    QTest::newRow("biweekly, no term") << Box::LoanYears << QStringLiteral("0") << true;
    QTest::newRow("start date not a date") << Box::StartDate << QStringLiteral("2004/02/30") << false;
}

void tst_PaymentSchedule::noRows()
{
    QFETCH(Box, box);
    QFETCH(QString, text);
    QFETCH(bool, biweekly);
    MapBoxTexts boxes = smallLoan();
    boxes.setText(box, text);
    Strategies on;
    on.biweekly = biweekly;
    const auto schedule = BuildPaymentSchedule(boxes, on);
    QCOMPARE(schedule.rows.size(), 0);
    QCOMPARE(schedule.paymentCount, 0);
    QCOMPARE(schedule.balanceChart.rows(), 0);
    QCOMPARE(schedule.principalChart.rows(), 0);
    // Even with no rows the build writes the totals: the standard and optimised totals are both
    // the total cost, and nothing is saved.
    QCOMPARE(boxes.text(Box::StandardTotal), money(24 * 564.88));
    QCOMPARE(boxes.text(Box::OptimisedTotal), money(24 * 564.88));
    QCOMPARE(boxes.text(Box::Saving), money(0));
    QCOMPARE(boxes.text(Box::MonthsSaved), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(tst_PaymentSchedule)
#include "tst_paymentschedule.moc"
