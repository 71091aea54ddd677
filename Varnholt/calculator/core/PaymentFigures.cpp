/*
 * Derives the payment page and monthly return figures. Each step reads back the currency text an
 * earlier step wrote, so the call order decides the results. A step whose inputs do not read as
 * numbers skips its write, and later steps then see that box's earlier text.
 */
#include "Varnholt/calculator/core/PaymentFigures.h"

#include "Core/Annuity.h"

namespace Calculator {

void MonthlyPaymentChanged(BoxTexts &boxes)
{
    // Returns before parsing when the payment box is empty, so YearlyPayment keeps its text.
    if (boxes.text(Box::MonthlyPayment).isEmpty())
        return;
    if (const auto payment = boxValue(boxes, Box::MonthlyPayment))
        writeCurrency(boxes, Box::YearlyPayment, *payment * 12);
}

void CalculatePaymentFigures(BoxTexts &boxes)
{
    {
        // The annual percent rate becomes a monthly fraction, so 12 gives 0.01 per period. The
        // bond is passed negated as the present value.
        const auto rate = boxValue(boxes, Box::InterestRate);
        const auto periods = boxValue(boxes, Box::PaymentCount);
        const auto bond = boxValue(boxes, Box::TotalBond);
        if (rate && periods && bond)
            writeCurrency(boxes, Box::MonthlyPayment, Annuity::Pmt(*rate / 12 / 100, *periods, -*bond));
    }
    {
        const auto years = boxValue(boxes, Box::LoanYears);
        // YearlyPayment is read as it stands. This function never writes it, so it holds whatever
        // MonthlyPayment's change handling or an earlier run left there.
        const auto yearly = boxValue(boxes, Box::YearlyPayment);
        const auto bond = boxValue(boxes, Box::TotalBond);
        if (years && yearly && bond)
            writeCurrency(boxes, Box::FinanceCharges, *years * *yearly - *bond);
    }
    {
        const auto charges = boxValue(boxes, Box::FinanceCharges);
        const auto bond = boxValue(boxes, Box::TotalBond);
        if (charges && bond)
            writeCurrency(boxes, Box::TotalCost, *charges + *bond);
    }
    WritePrincipalBond(boxes);
}

void WritePrincipalBond(BoxTexts &boxes)
{
    const auto price = boxValue(boxes, Box::PurchasePrice);
    const auto cash = boxValue(boxes, Box::CashInvested);
    if (price && cash)
        writeCurrency(boxes, Box::PrincipalBond, *price - *cash);
}

void WriteTotalMonthlyExpense(BoxTexts &boxes)
{
    const auto expenses = boxValue(boxes, Box::AllPropertyExpenses);
    const auto payment = boxValue(boxes, Box::MonthlyPayment);
    if (expenses && payment)
        writeCurrency(boxes, Box::TotalMonthlyExpense, *expenses + *payment);
}

void WriteMonthlyReturn(BoxTexts &boxes)
{
    const auto rent = boxValue(boxes, Box::RentalIncome);
    const auto expense = boxValue(boxes, Box::TotalMonthlyExpense);
    if (rent && expense)
        writeCurrency(boxes, Box::MonthlyReturn, *rent - *expense);
}

void CalculateMonthlyReturn(BoxTexts &boxes)
{
    if (const auto payment = boxValue(boxes, Box::MonthlyPayment))
        writeCurrency(boxes, Box::ReturnBondPayment, *payment);
    {
        const auto property = boxValue(boxes, Box::PropertyExpenses);
        const auto rental = boxValue(boxes, Box::RentalExpenses);
        const auto protection = boxValue(boxes, Box::ProtectionExpenses);
        if (property && rental && protection)
            writeCurrency(boxes, Box::AllPropertyExpenses, *property + *rental + *protection);
    }
    // These calls must come after the AllPropertyExpenses write so they read the new sum, and
    // WriteMonthlyReturn must come after both of the others.
    WriteTotalMonthlyExpense(boxes);
    WriteRentalIncome(boxes);
    WriteMonthlyReturn(boxes);
}

void WriteRentalIncome(BoxTexts &boxes)
{
    const auto factor = boxValue(boxes, Box::RentalFactor);
    const auto price = boxValue(boxes, Box::PurchasePrice);
    // Example: a factor of 1 on a price of 800000 gives a rent of 8000.
    if (factor && price)
        writeCurrency(boxes, Box::RentalIncome, *factor / 100 * *price);
}

} // namespace Calculator
