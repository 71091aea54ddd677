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
    std::optional<double> bondAttorneyWithVat;     // txtBRC
    std::optional<double> transferAttorneyWithVat; // txtTCA
    std::optional<double> assessmentFee;           // txtAssFee
    double initiationFee = 200;                    // txtIniFee
    std::optional<double> transferDuty;            // txtTransDuty (missing for an unknown kind)
    std::optional<double> transferLevy;            // txtRegFeeTA
    std::optional<double> bondLevy;                // txtRegFeeRA
    double postPettiesTransfer = 285;              // txtPandPT
    double postPettiesBond = 228;                  // txtPandPB
    double mvCertificate = 100;                    // txtMvC
    std::optional<double> bondTotal;               // txtBtotal
    std::optional<double> transferTotal;           // txtTTotal
    std::optional<double> bondAndTransfer;         // txtBandF, the exact sum of the two totals
};

// The fee tables; the first row also takes zero and negative amounts.
double bondAttorneyFee(double bond);
double transferAttorneyFee(double price);
double transferLevy(double price);
double bondLevy(double bond);
// "Natural" or "Legal", compared exactly; another kind has no duty (nullopt).
std::optional<double> transferDuty(double price, const QString &buyerKind);

BondCostItems bondCostItems(double price, double bond, const QString &buyerKind);

// Calculate's first step. Writes the currency text of each item in this order: txtAssFee,
// txtBRC, txtTCA, txtIniFee, txtTransDuty, txtRegFeeTA, txtRegFeeRA, txtPandPT, txtPandPB,
// txtTTotal, txtMvC, txtBtotal, txtBandF, then
//   txtTotalPM   = value of the txtPP text - value of the txtDP text + the exact cost sum,
//   TotalBTCosts = value of the txtBtotal text + value of the txtTTotal text,
// reading those boxes back as they now stand, so TotalBTCosts adds the two totals as shown
// and can differ by a cent from txtBandF. A box read back that holds no number skips that
// write and its box keeps its previous text. The caller passes the value of txtPP, the value
// of txtPP less that of txtDP, and "Natural" or "Legal".
void CalculateBondAndTransferCosts(BoxTexts &boxes, double price, double bond, const QString &buyerKind);

} // namespace Calculator
