/*
 * Works out the costs of registering a bond and transferring a property from a price and a bond
 * amount, and writes them as currency texts. Ascending bracket tables feed lookUp for the attorney
 * fees and the levies. bondCostItems builds every item and total, keeping a non-finite result as
 * nullopt. CalculateBondAndTransferCosts writes the items in a fixed order, then reads two pairs
 * of boxes back for the derived totals.
 */
#include "Varnholt/calculator/core/BondCosts.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace Calculator {

namespace {

struct Bracket {
    double upTo;
    double amount;
};

// The last row of each table uses this bound, so every finite amount finds a row before the loop
// ends.
constexpr double Above = std::numeric_limits<double>::infinity();

constexpr Bracket BondAttorneyFees[] = {
    {50000, 1200},   {100000, 1800},   {150000, 2000},   {200000, 2200}, {250000, 2400},
    {300000, 2700},  {350000, 3000},   {400000, 3400},   {450000, 3700}, {500000, 4000},
    {1000000, 7000}, {2000000, 10000}, {5000000, 19000}, {Above, 26500},
};

constexpr Bracket TransferAttorneyFees[] = {
    {100000, 2900},   {200000, 3500},   {250000, 3800},   {300000, 4400},   {350000, 4700},
    {400000, 5100},   {450000, 5500},   {500000, 6000},   {600000, 6800},   {700000, 7600},
    {800000, 8400},   {900000, 9200},   {1000000, 10000}, {1100000, 10400}, {1200000, 10800},
    {1300000, 11200}, {1400000, 11600}, {1500000, 12000}, {2000000, 14000}, {Above, 26000},
};

constexpr Bracket TransferLevies[] = {
    {60000, 55}, {150000, 200}, {300000, 260}, {500000, 340}, {1000000, 400}, {Above, 500},
};

constexpr Bracket BondLevies[] = {
    {150000, 200}, {300000, 260}, {500000, 340}, {1000000, 400}, {Above, 500},
};

// Searched from the top: the first row whose bound the amount does not exceed.
template <std::size_t N> double lookUp(const Bracket (&table)[N], double amount)
{
    // Rows must ascend by upTo. For example, a bond of 120000 passes 50000 and 100000 and stops at
    // 150000, giving a bond attorney fee of 2000.
    for (const Bracket &row : table) {
        if (amount <= row.upTo)
            return row.amount;
    }
    return table[N - 1].amount; // NaN only
}

std::optional<double> finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double orZero(std::optional<double> value)
{
    return value.value_or(0.0);
}

} // namespace

double bondAttorneyFee(double bond)
{
    return lookUp(BondAttorneyFees, bond);
}

double transferAttorneyFee(double price)
{
    return lookUp(TransferAttorneyFees, price);
}

double transferLevy(double price)
{
    return lookUp(TransferLevies, price);
}

double bondLevy(double bond)
{
    return lookUp(BondLevies, bond);
}

std::optional<double> transferDuty(double price, const QString &buyerKind)
{
    if (buyerKind == QLatin1String("Legal"))
        return finite(price * 0.1);
    if (buyerKind == QLatin1String("Natural")) {
        // Example: a natural buyer at 250000 pays (250000 - 190000) * 0.05 = 3000, and at 400000
        // pays (400000 - 330000) * 0.08 + 7000 = 12600.
        if (price <= 190000)
            return 0.0;
        if (price <= 330000)
            return finite((price - 190000) * 0.05);
        return finite((price - 330000) * 0.08 + 7000);
    }
    return std::nullopt;
}

BondCostItems bondCostItems(double price, double bond, const QString &buyerKind)
{
    BondCostItems items;
    // An infinite or NaN amount leaves its items as nullopt, so their boxes keep their texts and
    // the totals count those items as 0.
    if (std::isfinite(bond)) {
        items.bondAttorneyWithVat = bondAttorneyFee(bond) * 1.14;
        items.bondLevy = bondLevy(bond);
    }
    if (std::isfinite(price)) {
        items.transferAttorneyWithVat = transferAttorneyFee(price) * 1.14;
        const double assessment = price * 0.002;
        // The fee is 0.2 % of the price, capped at 1000. A price of 300000 gives 600, and any
        // price above 500000 gives 1000.
        items.assessmentFee = assessment > 1000 ? 1000.0 : assessment;
        items.transferDuty = transferDuty(price, buyerKind);
        items.transferLevy = transferLevy(price);
    }
    // Added in this order, a missing item as 0.
    items.bondTotal = finite(orZero(items.bondAttorneyWithVat) + orZero(items.assessmentFee) +
                             items.initiationFee + orZero(items.bondLevy) + items.postPettiesBond);
    items.transferTotal =
        finite(orZero(items.transferAttorneyWithVat) + orZero(items.transferDuty) +
               orZero(items.transferLevy) + items.postPettiesTransfer + items.mvCertificate);
    items.bondAndTransfer = finite(orZero(items.bondTotal) + orZero(items.transferTotal));
    return items;
}

void CalculateBondAndTransferCosts(BoxTexts &boxes, double price, double bond, const QString &buyerKind)
{
    const BondCostItems items = bondCostItems(price, bond, buyerKind);
    // Each write can run that box's change handling, so this sequence is the order in which
    // handlers see the boxes.
    writeCurrency(boxes, Box::AssessmentFee, items.assessmentFee);
    writeCurrency(boxes, Box::BondAttorneyFee, items.bondAttorneyWithVat);
    writeCurrency(boxes, Box::TransferAttorneyFee, items.transferAttorneyWithVat);
    writeCurrency(boxes, Box::InitiationFee, items.initiationFee);
    writeCurrency(boxes, Box::TransferDuty, items.transferDuty);
    writeCurrency(boxes, Box::TransferLevy, items.transferLevy);
    writeCurrency(boxes, Box::BondLevy, items.bondLevy);
    writeCurrency(boxes, Box::TransferPostAndPetties, items.postPettiesTransfer);
    writeCurrency(boxes, Box::BondPostAndPetties, items.postPettiesBond);
    writeCurrency(boxes, Box::TransferCostsTotal, items.transferTotal);
    writeCurrency(boxes, Box::ValuationCertificate, items.mvCertificate);
    writeCurrency(boxes, Box::BondCostsTotal, items.bondTotal);
    writeCurrency(boxes, Box::BondAndTransferCosts, items.bondAndTransfer);

    // The inputs are read back from their boxes rather than taken from price and bond, so the
    // shown texts decide TotalBond, while the cost sum added to them is the unrounded one.
    const auto priceShown = boxValue(boxes, Box::PurchasePrice);
    const auto cashShown = boxValue(boxes, Box::CashInvested);
    if (priceShown && cashShown)
        writeCurrency(boxes, Box::TotalBond,
                      finite(*priceShown - *cashShown + orZero(items.bondAndTransfer)));

    // These reads happen after the writes above, so they see the totals as shown. A total that
    // could not be written still holds its previous text here.
    const auto bondTotalShown = boxValue(boxes, Box::BondCostsTotal);
    const auto transferTotalShown = boxValue(boxes, Box::TransferCostsTotal);
    if (bondTotalShown && transferTotalShown)
        writeCurrency(boxes, Box::TotalCostsAsShown, finite(*bondTotalShown + *transferTotalShown));
}

} // namespace Calculator
