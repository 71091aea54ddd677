#include "Varnholt/calculator/core/PaymentFigures.h"

#include "Core/Annuity.h"

namespace Calculator {

namespace {

std::optional<double> value(const BoxTexts &boxes, const char *name)
{
    return boxValue(boxes, QString::fromLatin1(name));
}

void write(BoxTexts &boxes, const char *name, std::optional<double> amount)
{
    writeCurrency(boxes, QString::fromLatin1(name), amount);
}

} // namespace

void MonthlyPaymentChanged(BoxTexts &boxes)
{
    if (boxes.text(QStringLiteral("txtMP")).isEmpty())
        return;
    if (const auto payment = value(boxes, "txtMP"))
        write(boxes, "txtYPI", *payment * 12);
}

void CalculatePaymentFigures(BoxTexts &boxes)
{
    {
        const auto rate = value(boxes, "txtAI");
        const auto periods = value(boxes, "txtTP");
        const auto bond = value(boxes, "txtTotalPM");
        if (rate && periods && bond)
            write(boxes, "txtMP", Annuity::Pmt(*rate / 12 / 100, *periods, -*bond));
    }
    {
        const auto years = value(boxes, "txtDoL");
        const auto yearly = value(boxes, "txtYPI");
        const auto bond = value(boxes, "txtTotalPM");
        if (years && yearly && bond)
            write(boxes, "txtFC", *years * *yearly - *bond);
    }
    {
        const auto charges = value(boxes, "txtFC");
        const auto bond = value(boxes, "txtTotalPM");
        if (charges && bond)
            write(boxes, "txtTC", *charges + *bond);
    }
    {
        const auto price = value(boxes, "txtPP");
        const auto cash = value(boxes, "txtDP");
        if (price && cash)
            write(boxes, "txtPA", *price - *cash);
    }
}

void CalculateMonthlyReturn(BoxTexts &boxes)
{
    if (const auto payment = value(boxes, "txtMP"))
        write(boxes, "txtIDBP", *payment);
    {
        const auto property = value(boxes, "txtRTL");
        const auto rental = value(boxes, "txtManCol");
        const auto protection = value(boxes, "txtIandS");
        if (property && rental && protection)
            write(boxes, "txtIDrtl", *property + *rental + *protection);
    }
    {
        const auto expenses = value(boxes, "txtIDrtl");
        const auto payment = value(boxes, "txtMP");
        if (expenses && payment)
            write(boxes, "txtMPandRTL", *expenses + *payment);
    }
    {
        const auto factor = value(boxes, "txtRF");
        const auto price = value(boxes, "txtPP");
        if (factor && price)
            write(boxes, "txtIDRI", *factor / 100 * *price);
    }
    {
        const auto rent = value(boxes, "txtIDRI");
        const auto expense = value(boxes, "txtMPandRTL");
        if (rent && expense)
            write(boxes, "txtIDIR", *rent - *expense);
    }
}

} // namespace Calculator
