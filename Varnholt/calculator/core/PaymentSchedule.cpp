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

} // namespace

PaymentSchedule BuildPaymentSchedule(BoxTexts &boxes, const Strategies &on)
{
    PaymentSchedule schedule;

    const auto monthly = boxValue(boxes, Box::MonthlyPayment);
    const auto typedStart = DateText::read(boxes.text(Box::StartDate));
    const auto start = typedStart ? std::optional<QDate>(typedStart->date) : std::nullopt;
    const double monthlyPayment = monthly.value_or(0.0);

    // Set-up.
    int n = 0;
    double payment = 0;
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
    schedule.paymentCount = n;

    writeCurrency(boxes, Box::StandardTotal, boxValue(boxes, Box::TotalCost));
    if (on.doubleMonthlyPayment)
        payment = 2 * payment;
    schedule.balanceChart.resize(n, 3);
    schedule.principalChart.resize(n, 3);
    schedule.rows.reserve(n);

    const double rate = boxValue(boxes, Box::InterestRate).value_or(0.0);
    // A strategy whose amount is not a number adds nothing.
    const auto amount = [&](bool strategyOn, Box box) {
        return strategyOn ? boxValue(boxes, box) : std::nullopt;
    };
    const auto salaryRaise = amount(on.salaryAccelerator, Box::SalaryIncrease);
    const auto additional = amount(on.additionalPayment, Box::AdditionalPayment);
    const auto bonus = amount(on.bonus, Box::BonusPayment);
    const auto singleAmount = amount(on.singlePayment, Box::SinglePaymentAmount);
    const auto singleRow = on.singlePayment ? boxWholeNumber(boxes, Box::SinglePaymentNumber) : std::nullopt;
    const double salaryRaiseRate = salaryRaise.value_or(0.0);
    const double additionalAmount = additional.value_or(0.0);
    const double bonusAmount = bonus.value_or(0.0);
    const double singlePaymentAmount = singleAmount.value_or(0.0);

    QDate rowDate = start.value_or(QDate());
    int previousMonth = rowDate.month();
    bool monthChanged = false;
    int band = 0;

    const double totalBond = boxValue(boxes, Box::TotalBond).value_or(0.0);
    double opening = on.immediateFirstPayment ? totalBond - monthlyPayment : totalBond;
    const double firstOpening = opening;
    const double periodRate = rate / 100 / BiweeklyPeriodsPerYear;

    double interest = 0;
    if (on.biweekly)
        interest = Annuity::IPmt(periodRate, 1, n, -firstOpening).value_or(interest);
    else
        interest = opening * rate / 12 / 100;
    double principal = payment - interest;
    if (on.bonusDividedBy12)
        principal = principal + payment / 12;
    if (additional)
        principal = principal + additionalAmount;
    double closing = opening - principal;
    double accumulatedInterest = interest;
    double accumulatedPrincipal = principal;

    int labelYear = 0; // the rows of one year share their label's text
    QString yearLabel;
    int saved = 0;
    QString optimised = QStringLiteral("0");
    boxes.setText(Box::OptimisedTotal, optimised);
    bool optimisedTaken = false;
    bool singlePaid = false;
    // What was paid besides the rows' principal and interest.
    const auto paidBesidesRows = [&] {
        double extra = 0;
        if (on.immediateFirstPayment)
            extra += monthlyPayment;
        if (singlePaid)
            extra += singlePaymentAmount;
        return extra;
    };
    const auto takeOptimised = [&] {
        optimised = numberText(accumulatedPrincipal + accumulatedInterest + paidBesidesRows());
        boxes.setText(Box::OptimisedTotal, optimised);
        optimisedTaken = true;
    };

    for (int k = 1; k <= n; ++k) {
        if (closing < 0)
            closing = 0;
        if (singleAmount && singleRow && k == *singleRow) {
            closing = closing - singlePaymentAmount;
            singlePaid = true;
        }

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

        if (monthChanged && opening <= 0)
            ++saved;
        // Until it is taken the optimised total is "0".
        if (!optimisedTaken && closing == 0)
            takeOptimised();

        if (on.biweekly) {
            if (monthChanged)
                band = 1 - band;
            row.colour = band == 1 ? RowColour::Alternate : RowColour::NearWhite;
        } else {
            row.colour = k % 2 == 1 ? RowColour::Alternate : RowColour::NearWhite;
        }
        if (rowDate.month() == 1)
            row.colour = RowColour::January;

        if (rowDate.year() != labelYear) {
            labelYear = rowDate.year();
            yearLabel = QLatin1Char(' ') + QString::number(labelYear);
        }
        putOnCharts(schedule, row, yearLabel);
        schedule.rows.append(std::move(row));

        if (k == n)
            break; // the next row's figures would not be used

        // Step to the next row.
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

        // Figures of row k + 1.
        opening = closing;
        if (on.biweekly) {
            interest = Annuity::IPmt(periodRate, k + 1, n, -firstOpening).value_or(interest);
            principal = payment - interest;
        } else {
            interest = opening * rate / 12 / 100;
            principal = payment - interest;
            if (on.bonusDividedBy12)
                principal = principal + payment / 12;
            if (additional)
                principal = principal + additionalAmount;
            if (bonus && newYear)
                principal = principal + bonusAmount;
        }
        closing = opening - principal;
        accumulatedInterest = accumulatedInterest + interest;
        accumulatedPrincipal = accumulatedPrincipal + principal;
    }

    // A few cents may remain after the last row when the payment, rounded as shown, falls short.
    if (!optimisedTaken && n > 0)
        takeOptimised();
    writeTotals(boxes, on, n, saved, monthly);
    schedule.paymentsSaved = saved;
    return schedule;
}

} // namespace Calculator
