#pragma once

#include "Varnholt/calculator/core/BoxTexts.h"

namespace Calculator {

// When the monthly payment changes, the yearly payment becomes the currency text of twelve
// monthly payments. An empty payment changes nothing; a payment that is not a number leaves
// the yearly payment as it is.
void MonthlyPaymentChanged(BoxTexts &boxes);

// Calculate's steps after the costs, each reading the boxes as the step before left them:
// - the monthly payment: the annuity payment of the total bond over the number of payments
//   at a twelfth of the annual interest rate (its change handling then sets the yearly
//   payment, which the next step reads);
// - the finance charges: loan years times the yearly payment, less the total bond;
// - the total cost: finance charges plus the total bond;
// - the principal bond: purchase price less cash invested.
// All are written as currency; a figure that cannot be computed leaves its box as it was.
void CalculatePaymentFigures(BoxTexts &boxes);
// Its last step alone, shared with the window's start-up.
void WritePrincipalBond(BoxTexts &boxes);

// Calculate's monthly return of year 1 (tab 3), after the schedule, all as currency:
// - the bond payment of the year: the monthly payment;
// - all property expenses: property, rental and protection expenses together;
// - the total monthly expense: all property expenses plus the monthly payment;
// - the rental income: the rental factor (in percent) of the purchase price;
// - the monthly return: rental income less the total monthly expense.
void CalculateMonthlyReturn(BoxTexts &boxes);

// Its last two steps alone, shared with the year figures and the rental-factor change: the
// total monthly expense, and the monthly return (a box that holds no number leaves the target
// as it is).
void WriteTotalMonthlyExpense(BoxTexts &boxes);
void WriteMonthlyReturn(BoxTexts &boxes);
// Its rental income step alone, shared with the rental-factor change.
void WriteRentalIncome(BoxTexts &boxes);

} // namespace Calculator
