#pragma once

#include "Varnholt/calculator/core/BoxTexts.h"

#include <QString>
#include <optional>

namespace Calculator {

// The costs of registering a bond and transferring a property, as conveyancers charge them:
// attorney fees from bracket tables (plus 14 % VAT), the bank's assessment and initiation
// fees, transfer duty by buyer kind, deeds office levies, post and petties and the municipal
// valuation certificate. An item whose arithmetic does not give a finite amount is missing:
// its box is not written and it counts as 0 in the totals.
struct BondCostItems {
    std::optional<double> bondAttorneyWithVat;     // BondAttorneyFee
    std::optional<double> transferAttorneyWithVat; // TransferAttorneyFee
    std::optional<double> assessmentFee;           // AssessmentFee
    double initiationFee = 200;                    // InitiationFee
    std::optional<double> transferDuty;            // TransferDuty (missing for an unknown kind)
    std::optional<double> transferLevy;            // TransferLevy
    std::optional<double> bondLevy;                // BondLevy
    double postPettiesTransfer = 285;              // TransferPostAndPetties
    double postPettiesBond = 228;                  // BondPostAndPetties
    double mvCertificate = 100;                    // ValuationCertificate
    std::optional<double> bondTotal;               // BondCostsTotal
    std::optional<double> transferTotal;           // TransferCostsTotal
    std::optional<double> bondAndTransfer;         // BondAndTransferCosts, the exact sum of the two totals
};

// The fee tables; the first row also takes zero and negative amounts.
double bondAttorneyFee(double bond);
double transferAttorneyFee(double price);
double transferLevy(double price);
double bondLevy(double bond);
// "Natural" or "Legal", compared exactly; another kind has no duty (nullopt).
std::optional<double> transferDuty(double price, const QString &buyerKind);

BondCostItems bondCostItems(double price, double bond, const QString &buyerKind);

// Calculate's first step. Writes the currency text of each item in this order: AssessmentFee,
// BondAttorneyFee, TransferAttorneyFee, InitiationFee, TransferDuty, TransferLevy, BondLevy,
// TransferPostAndPetties, BondPostAndPetties, TransferCostsTotal, ValuationCertificate, BondCostsTotal,
// BondAndTransferCosts, then
//   TotalBond   = value of the PurchasePrice text - value of the CashInvested text + the exact cost sum,
//   TotalCostsAsShown = value of the BondCostsTotal text + value of the TransferCostsTotal text,
// reading those boxes back as they now stand, so TotalCostsAsShown adds the two totals as shown
// and can differ by a cent from BondAndTransferCosts. A box read back that holds no number skips that
// write and its box keeps its previous text. The caller passes the value of PurchasePrice, the value
// of PurchasePrice less that of CashInvested, and "Natural" or "Legal".
void CalculateBondAndTransferCosts(BoxTexts &boxes, double price, double bond, const QString &buyerKind);

} // namespace Calculator
