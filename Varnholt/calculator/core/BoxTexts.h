#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>

namespace Calculator {

// The calculator's text boxes and captions by role. The window's controls carry the design
// names of BoxDesignNames below as their object names.
enum class Box {
    // The inputs above the tab strip.
    PurchasePrice,      // purchase price of the property
    InterestRate,       // annual interest rate of the loan, in percent
    LoanYears,          // duration of the loan in years
    StartDate,          // the date the loan becomes official
    CashInvested,       // cash put into the property, which brings the bond down
    PropertyExpenses,   // monthly municipal and complex levies and taxes
    RentalExpenses,     // monthly fees of a rental agency or management contract
    ProtectionExpenses, // monthly home owner insurance and security

    // Bond payback (tab 0).
    TotalBond,             // total bond amount: price less cash invested plus bond and transfer costs
    MonthlyPayment,        // monthly bond payment
    YearlyPayment,         // twelve monthly payments
    PaymentCount,          // total number of payments
    FinanceCharges,        // finance charges over the loan
    FinanceChargesCaption, // caption of the finance charges, naming the years
    TotalCost,             // total cost over the loan: finance charges plus the bond
    TotalCostCaption,      // caption of the total cost, naming the years
    PrincipalBond,         // principal bond amount: price less cash invested

    // Optimisation (tab 2): the strategy amounts and the totals.
    SinglePaymentAmount, // amount of the single extra payment
    SinglePaymentNumber, // payment number the single extra payment goes with
    SalaryIncrease,      // yearly increase of the payment, in percent
    AdditionalPayment,   // additional amount paid with every payment
    BonusPayment,        // bonus paid into the bond at each new year
    StandardTotal,       // total cost without extra payments
    OptimisedTotal,      // total cost with the chosen extra payments
    Saving,              // standard total less optimised total
    MonthsSaved,         // payments saved

    // Monthly return (tab 3).
    MonthlyReturnYear,   // year shown on the monthly return page
    ReturnBondPayment,   // monthly bond payment in the year shown
    AllPropertyExpenses, // property, rental and protection expenses a month
    TotalMonthlyExpense, // bond payment plus all property expenses
    RentalIncome,        // monthly rent: rental factor times the property's price
    MonthlyReturn,       // rental income less total monthly expense
    ExpenseInflation,    // yearly increase of the expenses, in percent
    RentalInflation,     // yearly increase of the rent, in percent
    RentalFactor,        // monthly rent as a percentage of the property's value

    // Target year (tab 4).
    TargetYear,        // year shown on the target year page
    RentalSurplus,     // rental deficit or surplus of the year
    CumulativeSurplus, // rental deficits and surpluses up to the year
    StillOwing,        // still owing on the bond at the year's end
    CapitalGrowth,     // growth of the property's value since the purchase

    // Return on investment (tab 5).
    InvestmentYear,   // year shown on the return on investment page
    GrowthRate,       // yearly growth of the property's value, in percent
    PropertyValue,    // property value at the year
    AgentsCommission, // agent's commission on a sale at that value
    FundsContributed, // additional funds contributed up to the year
    OutstandingBond,  // bond outstanding at the year
    LossOrGain,       // loss or gain on a sale at the year
    AverageReturn,    // average yearly return on the funds put in, in percent

    // Bond and transfer costs (tab 6).
    BondAttorneyFee,        // registering attorney's fee for the bond, VAT included
    AssessmentFee,          // the lender's fee for valuing the property
    InitiationFee,          // the bank's once-off initiation fee
    BondLevy,               // deeds office levy on the bond
    BondPostAndPetties,     // post and petties of the bond
    BondCostsTotal,         // total bond costs
    TransferAttorneyFee,    // transferring attorney's fee, VAT included
    TransferDuty,           // transfer duty for the buyer's kind
    ValuationCertificate,   // municipal valuation certificate
    TransferLevy,           // deeds office levy on the transfer
    TransferPostAndPetties, // post and petties of the transfer
    TransferCostsTotal,     // total transfer costs
    BondAndTransferCosts,   // bond and transfer costs together
    TotalCostsAsShown,      // the two totals added as they are shown (may differ by a cent)
};

struct BoxDesignName {
    Box box;
    const char *designName;
};
inline constexpr BoxDesignName BoxDesignNames[] = {
    {Box::PurchasePrice, "txtPP"},
    {Box::InterestRate, "txtAI"},
    {Box::LoanYears, "txtDoL"},
    {Box::StartDate, "txtStartDate"},
    {Box::CashInvested, "txtDP"},
    {Box::PropertyExpenses, "txtRTL"},
    {Box::RentalExpenses, "txtManCol"},
    {Box::ProtectionExpenses, "txtIandS"},
    {Box::TotalBond, "txtTotalPM"},
    {Box::MonthlyPayment, "txtMP"},
    {Box::YearlyPayment, "txtYPI"},
    {Box::PaymentCount, "txtTP"},
    {Box::FinanceCharges, "txtFC"},
    {Box::FinanceChargesCaption, "Label9"},
    {Box::TotalCost, "txtTC"},
    {Box::TotalCostCaption, "Label10"},
    {Box::PrincipalBond, "txtPA"},
    {Box::SinglePaymentAmount, "txtBomberAmt"},
    {Box::SinglePaymentNumber, "txtBomberMonth"},
    {Box::SalaryIncrease, "txtSA"},
    {Box::AdditionalPayment, "txtPrio"},
    {Box::BonusPayment, "txtBonus"},
    {Box::StandardTotal, "txtStandardTotal"},
    {Box::OptimisedTotal, "txtOptTotal"},
    {Box::Saving, "txtSaving"},
    {Box::MonthsSaved, "txtSavingMonths"},
    {Box::MonthlyReturnYear, "lblYear"},
    {Box::ReturnBondPayment, "txtIDBP"},
    {Box::AllPropertyExpenses, "txtIDrtl"},
    {Box::TotalMonthlyExpense, "txtMPandRTL"},
    {Box::RentalIncome, "txtIDRI"},
    {Box::MonthlyReturn, "txtIDIR"},
    {Box::ExpenseInflation, "txtEI"},
    {Box::RentalInflation, "txtRI"},
    {Box::RentalFactor, "txtRF"},
    {Box::TargetYear, "lblYear3"},
    {Box::RentalSurplus, "txtLoP"},
    {Box::CumulativeSurplus, "txtAB"},
    {Box::StillOwing, "txtOB"},
    {Box::CapitalGrowth, "txtNCI"},
    {Box::InvestmentYear, "lblYear2"},
    {Box::GrowthRate, "txtCG"},
    {Box::PropertyValue, "txtPV"},
    {Box::AgentsCommission, "txtLSC"},
    {Box::FundsContributed, "txtTI"},
    {Box::OutstandingBond, "txtLBB"},
    {Box::LossOrGain, "txtProfit"},
    {Box::AverageReturn, "txtROI"},
    {Box::BondAttorneyFee, "txtBRC"},
    {Box::AssessmentFee, "txtAssFee"},
    {Box::InitiationFee, "txtIniFee"},
    {Box::BondLevy, "txtRegFeeRA"},
    {Box::BondPostAndPetties, "txtPandPB"},
    {Box::BondCostsTotal, "txtBtotal"},
    {Box::TransferAttorneyFee, "txtTCA"},
    {Box::TransferDuty, "txtTransDuty"},
    {Box::ValuationCertificate, "txtMvC"},
    {Box::TransferLevy, "txtRegFeeTA"},
    {Box::TransferPostAndPetties, "txtPandPT"},
    {Box::TransferCostsTotal, "txtTTotal"},
    {Box::BondAndTransferCosts, "txtBandF"},
    {Box::TotalCostsAsShown, "TotalBTCosts"},
};
inline constexpr std::size_t BoxCount = std::size(BoxDesignNames);

constexpr bool boxDesignNamesInOrder()
{
    for (std::size_t index = 0; index < BoxCount; ++index)
        if (std::size_t(BoxDesignNames[index].box) != index)
            return false;
    return std::size_t(Box::TotalCostsAsShown) + 1 == BoxCount;
}
static_assert(boxDesignNamesInOrder(), "one design name per box, in the order of Box");

// The object name of the box's control ("txtPP").
inline QString designName(Box box)
{
    return QString::fromLatin1(BoxDesignNames[std::size_t(box)].designName);
}

// The calculator keeps its inputs and most results only as the texts of its boxes, and every
// later step reads a value back from the text an earlier step wrote, so the rounding of what
// is shown is part of later results. The arithmetic reads and writes through this interface,
// in the program's order; the main window implements it over its controls (text boxes and
// label captions, found by design name), tests over plain storage.
class BoxTexts {
public:
    virtual ~BoxTexts() = default;
    virtual QString text(Box box) const = 0;
    // Writing a box runs its change handling in the window, as typing would.
    virtual void setText(Box box, const QString &text) = 0;
};

// Boxes held in memory; a box never written is empty. A hook per box stands in for the
// window's change handler of that box.
class MapBoxTexts : public BoxTexts {
public:
    QString text(Box box) const override { return m_texts[std::size_t(box)].value_or(QString()); }
    void setText(Box box, const QString &text) override;

    void onChange(Box box, std::function<void(MapBoxTexts &)> handler);
    // How many times a box was written (a write of the same text counts too).
    int writes(Box box) const { return m_writes[std::size_t(box)]; }
    QList<Box> writeOrder() const { return m_order; }

private:
    std::array<std::optional<QString>, BoxCount> m_texts;
    std::array<int, BoxCount> m_writes{};
    std::array<std::function<void(MapBoxTexts &)>, BoxCount> m_handlers;
    QList<Box> m_order;
};

// The value of a box's text as the calculator reads it (currency text included); nullopt
// when the text is not a number.
std::optional<double> boxValue(const BoxTexts &boxes, Box box);
// The box's text as a 16-bit whole number, a half to the even neighbour.
std::optional<int> boxWholeNumber(const BoxTexts &boxes, Box box);
// Writes the currency text of `value`; a value that is missing or not finite leaves the box
// as it is (and reports false), so later steps read the box's previous text.
bool writeCurrency(BoxTexts &boxes, Box box, std::optional<double> value);

} // namespace Calculator
