#include "Varnholt/calculator/core/PaymentSchedule.h"

#include "Core/Annuity.h"
#include "Core/DateText.h"
#include "Core/NumberText.h"
#include "Core/Rgb.h"

#include <algorithm>

namespace Calculator {

namespace {

constexpr std::uint32_t rgb(int red, int green, int blue)
{
    return std::uint32_t(Core::rgb(red, green, blue));
}

// Periods a year of the biweekly interest: a fixed constant, not 26 and not 365/14.
constexpr double BiweeklyPeriodsPerYear = 26.071429;

QString currencyText(double value)
{
    return NumberText::currency(value).value_or(QString());
}

QString numberText(double value)
{
    return NumberText::number(value).value_or(QString());
}

// The day of `date` in the year and month given, clamped to that month's end.
QDate clampedDate(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return QDate();
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

} // namespace

std::uint32_t rowColourRgb(RowColour colour)
{
    switch (colour) {
    case RowColour::Alternate: return rgb(236, 238, 247);
    case RowColour::NearWhite: return rgb(254, 255, 255);
    case RowColour::January: return rgb(222, 255, 219);
    }
    return rgb(254, 255, 255);
}

int CountBiweeklyPayments(const QDate &start, int years)
{
    if (!start.isValid())
        return -1;
    const QDate end = clampedDate(start.year() + years, start.month(), start.day());
    if (!end.isValid())
        return -1;
    const qint64 days = start.daysTo(end);
    // The number of 14-day steps until the date is on or after the end, less one.
    const qint64 steps = days > 0 ? (days + 13) / 14 : 0;
    return static_cast<int>(std::min<qint64>(steps - 1, 32767));
}

namespace {

// The grid texts of a row: number, date and the six amounts as currency.
std::array<QString, 8> rowTexts(const ScheduleRow &row)
{
    return {QString::number(row.number),
            NumberText::date(row.date),
            currencyText(row.opening),
            currencyText(row.interest),
            currencyText(row.principal),
            currencyText(row.closing),
            currencyText(row.accumulatedInterest),
            currencyText(row.accumulatedPrincipal)};
}

// Row k of both chart tables: the year label, then balance (never below 0) and accumulated
// interest, or principal and interest.
void putOnCharts(PaymentSchedule &schedule, const ScheduleRow &row, const QString &yearLabel)
{
    const int k = row.number;
    schedule.balanceChart.setCell(k, 1, yearLabel);
    schedule.balanceChart.setCell(k, 2, row.closing < 0 ? 0.0 : row.closing);
    schedule.balanceChart.setCell(k, 3, row.accumulatedInterest);
    schedule.principalChart.setCell(k, 1, yearLabel);
    schedule.principalChart.setCell(k, 2, row.principal);
    schedule.principalChart.setCell(k, 3, row.interest);
}

// After the rows: the optimised total where no row was made (the standard total) or with
// biweekly payments (the standard total less the payments saved), the two captions, the
// saving and the months saved, in the program's order.
void writeTotals(BoxTexts &boxes, const Strategies &on, int n, int saved, std::optional<double> monthly)
{
    const auto standardShown = boxValue(boxes, Box::StandardTotal);
    // No rows: nothing was optimised.
    if (n == 0 && standardShown)
        boxes.setText(Box::OptimisedTotal, numberText(*standardShown));

    const QString term = boxes.text(Box::LoanYears);
    boxes.setText(Box::FinanceChargesCaption,
                  QStringLiteral("Finance charges over ") + term + QStringLiteral(" years"));
    boxes.setText(Box::TotalCostCaption,
                  QStringLiteral("Total cost over ") + term + QStringLiteral(" years"));

    if (on.biweekly && standardShown && monthly) {
        if (const auto text = NumberText::number(*standardShown - *monthly * saved))
            boxes.setText(Box::OptimisedTotal, *text);
    }
    const auto optimisedShown = boxValue(boxes, Box::OptimisedTotal);
    if (standardShown && optimisedShown)
        writeCurrency(boxes, Box::Saving, *standardShown - *optimisedShown);
    boxes.setText(Box::MonthsSaved, QString::number(saved));
    writeCurrency(boxes, Box::OptimisedTotal, optimisedShown);
}

// The strategy amounts of a schedule and the running figures of its row loop: the row's
// date, opening balance, interest, principal, closing balance and their accumulations.
struct ScheduleRun {
    ScheduleRun(BoxTexts &boxes, const Strategies &on);
    // The amounts, the rate and the figures of the first row; after StandardTotal is written.
    void readAmountsAndFirstRow();
    // The floor at 0 and a Single Payment made in row k.
    void settleClosing(int k);
    ScheduleRow row(int k) const;
    // The payments saved and, once the balance first comes to 0, the optimised total.
    void noteRowPaid();
    RowColour colour(int k);
    const QString &yearLabel();
    // Steps the date to row k + 1; true when row k closed a year (monthly rows only).
    bool stepDate(int k);
    void nextFigures(int k, bool newYear);
    // The payment less the interest, with what the strategies add (the bonus only after a
    // year's last row): every monthly row and the first biweekly row.
    double principalWithExtras(bool newYear) const;
    void takeOptimised();

    BoxTexts &boxes;
    const Strategies &on;
    std::optional<double> monthly;
    std::optional<QDate> start;
    double monthlyPayment = 0;
    int n = 0;
    double payment = 0;

    double rate = 0;
    double periodRate = 0;
    std::optional<double> salaryRaise;
    std::optional<double> additional;
    std::optional<double> bonus;
    std::optional<double> singleAmount;
    std::optional<int> singleRow;
    double salaryRaiseRate = 0;
    double additionalAmount = 0;
    double bonusAmount = 0;
    double singlePaymentAmount = 0;

    QDate rowDate;
    int previousMonth = 0;
    bool monthChanged = false;
    int band = 0;

    double opening = 0;
    double firstOpening = 0;
    double interest = 0;
    double principal = 0;
    double closing = 0;
    double accumulatedInterest = 0;
    double accumulatedPrincipal = 0;

    int labelYear = 0; // the rows of one year share their label's text
    QString label;
    int saved = 0;
    bool optimisedTaken = false;
    bool singlePaid = false;
};

ScheduleRun::ScheduleRun(BoxTexts &boxes, const Strategies &on) : boxes(boxes), on(on)
{
    monthly = boxValue(boxes, Box::MonthlyPayment);
    const auto typedStart = DateText::read(boxes.text(Box::StartDate));
    start = typedStart ? std::optional<QDate>(typedStart->date) : std::nullopt;
    monthlyPayment = monthly.value_or(0.0);

    if (on.biweekly) {
        const auto years = boxWholeNumber(boxes, Box::LoanYears);
        if (start && years)
            n = CountBiweeklyPayments(*start, *years);
        payment = monthlyPayment / 2;
    } else {
        n = boxWholeNumber(boxes, Box::PaymentCount).value_or(0);
        payment = monthlyPayment;
    }
    if (!start || n < 0)
        n = 0;
}

void ScheduleRun::readAmountsAndFirstRow()
{
    if (on.doubleMonthlyPayment)
        payment = 2 * payment;
    rate = boxValue(boxes, Box::InterestRate).value_or(0.0);
    // A strategy whose amount is not a number adds nothing.
    const auto amount = [&](bool strategyOn, Box box) {
        return strategyOn ? boxValue(boxes, box) : std::nullopt;
    };
    salaryRaise = amount(on.salaryAccelerator, Box::SalaryIncrease);
    additional = amount(on.additionalPayment, Box::AdditionalPayment);
    bonus = amount(on.bonus, Box::BonusPayment);
    singleAmount = amount(on.singlePayment, Box::SinglePaymentAmount);
    singleRow = on.singlePayment ? boxWholeNumber(boxes, Box::SinglePaymentNumber) : std::nullopt;
    salaryRaiseRate = salaryRaise.value_or(0.0);
    additionalAmount = additional.value_or(0.0);
    bonusAmount = bonus.value_or(0.0);
    singlePaymentAmount = singleAmount.value_or(0.0);

    rowDate = start.value_or(QDate());
    previousMonth = rowDate.month();

    const double totalBond = boxValue(boxes, Box::TotalBond).value_or(0.0);
    opening = on.immediateFirstPayment ? totalBond - monthlyPayment : totalBond;
    firstOpening = opening;
    periodRate = rate / 100 / BiweeklyPeriodsPerYear;

    if (on.biweekly)
        interest = Annuity::IPmt(periodRate, 1, n, -firstOpening).value_or(interest);
    else
        interest = opening * rate / 12 / 100;
    principal = principalWithExtras(false);
    closing = opening - principal;
    accumulatedInterest = interest;
    accumulatedPrincipal = principal;
}

double ScheduleRun::principalWithExtras(bool newYear) const
{
    double value = payment - interest;
    if (on.bonusDividedBy12)
        value = value + payment / 12;
    if (additional)
        value = value + additionalAmount;
    if (bonus && newYear)
        value = value + bonusAmount;
    return value;
}

void ScheduleRun::settleClosing(int k)
{
    if (closing < 0)
        closing = 0;
    if (singleAmount && singleRow && k == *singleRow) {
        closing = closing - singlePaymentAmount;
        singlePaid = true;
    }
}

ScheduleRow ScheduleRun::row(int k) const
{
    ScheduleRow row;
    row.number = k;
    row.date = rowDate;
    row.opening = opening;
    row.interest = interest;
    row.principal = principal;
    row.closing = closing;
    row.accumulatedInterest = accumulatedInterest;
    row.accumulatedPrincipal = accumulatedPrincipal;
    row.texts = rowTexts(row);
    return row;
}

void ScheduleRun::noteRowPaid()
{
    if (monthChanged && opening <= 0)
        ++saved;
    // Until it is taken the optimised total is "0".
    if (!optimisedTaken && closing == 0)
        takeOptimised();
}

void ScheduleRun::takeOptimised()
{
    // What was paid besides the rows' principal and interest.
    double extra = 0;
    if (on.immediateFirstPayment)
        extra += monthlyPayment;
    if (singlePaid)
        extra += singlePaymentAmount;
    boxes.setText(Box::OptimisedTotal, numberText(accumulatedPrincipal + accumulatedInterest + extra));
    optimisedTaken = true;
}

RowColour ScheduleRun::colour(int k)
{
    RowColour colour;
    if (on.biweekly) {
        if (monthChanged)
            band = 1 - band;
        colour = band == 1 ? RowColour::Alternate : RowColour::NearWhite;
    } else {
        colour = k % 2 == 1 ? RowColour::Alternate : RowColour::NearWhite;
    }
    if (rowDate.month() == 1)
        colour = RowColour::January;
    return colour;
}

const QString &ScheduleRun::yearLabel()
{
    if (rowDate.year() != labelYear) {
        labelYear = rowDate.year();
        label = QLatin1Char(' ') + QString::number(labelYear);
    }
    return label;
}

bool ScheduleRun::stepDate(int k)
{
    bool newYear = false;
    if (on.biweekly) {
        rowDate = rowDate.addDays(14);
        monthChanged = rowDate.month() != previousMonth;
        previousMonth = rowDate.month();
    } else {
        newYear = rowDate.month() == 12;
        if (newYear && salaryRaise)
            payment = payment + payment * salaryRaiseRate / 100;
        rowDate = start->addMonths(k);
        monthChanged = true;
    }
    return newYear;
}

void ScheduleRun::nextFigures(int k, bool newYear)
{
    opening = closing;
    if (on.biweekly) {
        interest = Annuity::IPmt(periodRate, k + 1, n, -firstOpening).value_or(interest);
        principal = payment - interest;
    } else {
        interest = opening * rate / 12 / 100;
        principal = principalWithExtras(newYear);
    }
    closing = opening - principal;
    accumulatedInterest = accumulatedInterest + interest;
    accumulatedPrincipal = accumulatedPrincipal + principal;
}

} // namespace

PaymentSchedule BuildPaymentSchedule(BoxTexts &boxes, const Strategies &on)
{
    PaymentSchedule schedule;
    ScheduleRun run(boxes, on);
    const int n = run.n;
    schedule.paymentCount = n;

    writeCurrency(boxes, Box::StandardTotal, boxValue(boxes, Box::TotalCost));
    schedule.balanceChart.resize(n, 3);
    schedule.principalChart.resize(n, 3);
    schedule.rows.reserve(n);
    run.readAmountsAndFirstRow();
    boxes.setText(Box::OptimisedTotal, QStringLiteral("0"));

    for (int k = 1; k <= n; ++k) {
        run.settleClosing(k);
        ScheduleRow row = run.row(k);
        run.noteRowPaid();
        row.colour = run.colour(k);
        putOnCharts(schedule, row, run.yearLabel());
        schedule.rows.append(std::move(row));

        if (k == n)
            break; // the next row's figures would not be used
        const bool newYear = run.stepDate(k);
        run.nextFigures(k, newYear);
    }

    // A few cents may remain after the last row when the payment, rounded as shown, falls short.
    if (!run.optimisedTaken && n > 0)
        run.takeOptimised();
    writeTotals(boxes, on, n, run.saved, run.monthly);
    schedule.paymentsSaved = run.saved;
    return schedule;
}

} // namespace Calculator
