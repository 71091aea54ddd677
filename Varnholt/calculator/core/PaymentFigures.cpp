#include "Varnholt/calculator/core/PaymentFigures.h"

#include "Core/Annuity.h"

namespace Calculator {

void MonthlyPaymentChanged(BoxTexts &boxes)
{
    if (boxes.text(QStringLiteral("txtMP")).isEmpty())
        return;
    if (const auto payment = boxValue(boxes, "txtMP"))
        writeCurrency(boxes, "txtYPI", *payment * 12);
}

void CalculatePaymentFigures(BoxTexts &boxes)
{
    {
        const auto rate = boxValue(boxes, "txtAI");
        const auto periods = boxValue(boxes, "txtTP");
        const auto bond = boxValue(boxes, "txtTotalPM");
        if (rate && periods && bond)
            writeCurrency(boxes, "txtMP", Annuity::Pmt(*rate / 12 / 100, *periods, -*bond));
    }
    {
        const auto years = boxValue(boxes, "txtDoL");
        const auto yearly = boxValue(boxes, "txtYPI");
        const auto bond = boxValue(boxes, "txtTotalPM");
        if (years && yearly && bond)
            writeCurrency(boxes, "txtFC", *years * *yearly - *bond);
    }
    {
        const auto charges = boxValue(boxes, "txtFC");
        const auto bond = boxValue(boxes, "txtTotalPM");
        if (charges && bond)
            writeCurrency(boxes, "txtTC", *charges + *bond);
    }
    {
        const auto price = boxValue(boxes, "txtPP");
        const auto cash = boxValue(boxes, "txtDP");
        if (price && cash)
            writeCurrency(boxes, "txtPA", *price - *cash);
    }
}

void WriteTotalMonthlyExpense(BoxTexts &boxes)
{
    const auto expenses = boxValue(boxes, "txtIDrtl");
    const auto payment = boxValue(boxes, "txtMP");
    if (expenses && payment)
        writeCurrency(boxes, "txtMPandRTL", *expenses + *payment);
}

void WriteMonthlyReturn(BoxTexts &boxes)
{
    const auto rent = boxValue(boxes, "txtIDRI");
    const auto expense = boxValue(boxes, "txtMPandRTL");
    if (rent && expense)
        writeCurrency(boxes, "txtIDIR", *rent - *expense);
}

void CalculateMonthlyReturn(BoxTexts &boxes)
{
    if (const auto payment = boxValue(boxes, "txtMP"))
        writeCurrency(boxes, "txtIDBP", *payment);
    {
        const auto property = boxValue(boxes, "txtRTL");
        const auto rental = boxValue(boxes, "txtManCol");
        const auto protection = boxValue(boxes, "txtIandS");
        if (property && rental && protection)
            writeCurrency(boxes, "txtIDrtl", *property + *rental + *protection);
    }
    WriteTotalMonthlyExpense(boxes);
    {
        const auto factor = boxValue(boxes, "txtRF");
        const auto price = boxValue(boxes, "txtPP");
        if (factor && price)
            writeCurrency(boxes, "txtIDRI", *factor / 100 * *price);
    }
    WriteMonthlyReturn(boxes);
}

} // namespace Calculator
