#pragma once

#include "Core/VariantTable.h"
#include "Varnholt/calculator/core/BoxTexts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace Calculator {

// The eight extra-payment strategies, as their check boxes stand when the schedule is built.
struct Strategies {
    bool immediateFirstPayment = false; // chkMS
    bool singlePayment = false;         // chkBomber
    bool salaryAccelerator = false;     // ChkSA
    bool biweekly = false;              // ChkBiWeekly
    bool bonusDividedBy12 = false;      // ChkSneaky13
    bool additionalPayment = false;     // ChkPrioritizer
    bool bonus = false;                 // ChkBonus
    bool doubleMonthlyPayment = false;  // ChkDoubler
};

// The background of a schedule row. Monthly rows alternate, biweekly rows alternate by
// calendar month (the first month near-white); January rows are green in both modes.
enum class RowColour { Alternate, NearWhite, January };
// 32-bit RGB, red in the low byte: AltRowColor RGB(236,238,247), RGB(254,255,255) (FFFFFE, not
// pure white) and RGB(222,255,219).
std::uint32_t rowColourRgb(RowColour colour);

struct ScheduleRow {
    int number = 0; // k, from 1
    QDate date;
    double opening = 0;   // O
    double interest = 0;  // I
    double principal = 0; // R
    double closing = 0;   // C after the floor and any Single Payment (may be negative)
    double accumulatedInterest = 0;
    double accumulatedPrincipal = 0;
    RowColour colour = RowColour::NearWhite;
    // The eight grid columns: "PMT NO.", "PAYMENT DATE", then O, I, R, C, AccI, AccR as currency.
    std::array<QString, 8> texts;
};

struct PaymentSchedule {
    QList<ScheduleRow> rows;
    int paymentCount = 0;        // N, kept by the window as PaymentCount
    VariantTable balanceChart;   // BalanceChartData: (N x 3) year label, C or 0, AccI
    VariantTable principalChart; // PrincipalChartData: (N x 3) year label, R, I
    int paymentsSaved = 0;       // S
};

// Rows of a biweekly schedule: 14-day steps from the start before the date `years` later
// (a 29 February start ends on 28 February in a common year). 2004/01/01 over 20 years: 521.
// A term of 0 or less gives -1, as the count has always done; the schedule takes it as none.
int CountBiweeklyPayments(const QDate &start, int years);

// Builds the schedule from the boxes MonthlyPayment, PaymentCount, TotalCost, TotalBond, InterestRate,
// LoanYears, StartDate and the strategy amounts SinglePaymentAmount, SinglePaymentNumber, SalaryIncrease,
// AdditionalPayment, BonusPayment (an amount that is not a number adds nothing), and writes, reading each
// back as shown:
//   StandardTotal  currency text of TotalCost's value
//   OptimisedTotal       "0", then the optimised total as plain number text, finally as currency
//   Saving         value of StandardTotal - value of OptimisedTotal (the number text)
//   MonthsSaved   payments saved, a whole number
//   FinanceChargesCaption, TotalCostCaption   "Finance charges over " / "Total cost over " + LoanYears's text
//   + " years"
// The window then clears the grid and adds one item per row (`texts`), colours row k with
// SetBackRowColor(k, rowColourRgb(row.colour)), keeps paymentCount as PaymentCount, takes the
// two chart tables, gives the strip the balance chart ("Balance", "Accumulative interest")
// and sets ChartKind to 1.
// Monthly row k is dated the start plus k-1 months, the day clamped to the month's end. When
// no row's balance comes to exactly 0, the optimised total is the last row's accumulated
// principal and interest; it includes the immediate first payment and a Single Payment that
// was made. A term, payment count or start date that does not convert gives no rows; the
// optimised total is then the standard total, with nothing saved.
PaymentSchedule BuildPaymentSchedule(BoxTexts &boxes, const Strategies &on);

} // namespace Calculator
