#pragma once

#include <QString>
#include <array>
#include <optional>

// The tax on the gain of a property sale for the three kinds of owner ("Personal",
// "(Pty) / CC", "Trust"), once as income and once as a capital gain. Everything is taken
// from and given back as the texts of the window's boxes: several results are written as
// text and read back from that text by later steps, so the rounding of a shown figure is
// part of the figures after it.
namespace Brenvolt {

constexpr int Columns = 3;
using ColumnTexts = std::array<QString, Columns>;

// The texts of the input boxes.
struct TaxInputs {
    QString PP;       // txtPP, purchase price
    QString SP;       // txtSP, selling price
    QString Years;    // txtYears, term in whole years
    QString MCE;      // txtMCE, capital expenditure
    ColumnTexts MTR2; // txt2MTR1..3, marginal tax rate on the capital gains page
    ColumnTexts TA2;  // txt2TA1..3, part of the gain that is taxable
    ColumnTexts MTR;  // txtMTR1..3, marginal tax rate on the income page
};

// The texts of the 29 result boxes. A step that cannot give a figure (an input that does
// not convert, no growth rate for the figures, a division by a gain of 0) leaves its box
// empty, and so does every step that reads that box afterwards.
struct TaxResults {
    // Capital gains page.
    QString Profit;   // txtProfit
    QString PL2;      // txtPL2
    QString GPC;      // txtGPC
    ColumnTexts CGT;  // txtCGT1..3
    ColumnTexts As2;  // txt2As1..3
    ColumnTexts SP;   // txtSP1..3
    ColumnTexts Gat2; // txt2Gat1..3
    // Income page.
    QString PropGrowth; // txtPropGrowth
    QString PL;         // txtPL
    ColumnTexts TP;     // txtTP1..3
    ColumnTexts AS;     // txtAS1..3
    ColumnTexts SPaT;   // txtSPaT1..3
    ColumnTexts GaT;    // txtGaT1..3
};

// The figures of both pages, capital gains first, each step reading what the steps before
// it wrote.
TaxResults calculateTaxes(const TaxInputs &inputs);

// The inputs the window opens with and Reset puts back.
struct Defaults {
    static constexpr double PurchasePrice = 380000;
    static constexpr double SellingPrice = 600000;
    static constexpr double ProfitLoss = 220000; // txtPL at start only
    static constexpr double CapitalExpenditure = 20000;
    static inline const QString Years = QStringLiteral("1");
    static inline const ColumnTexts MarginalRates = {QStringLiteral("40%"), QStringLiteral("29%"),
                                                     QStringLiteral("40%")};
    static inline const ColumnTexts TaxableAmounts = {QStringLiteral("25%"), QStringLiteral("50%"),
                                                      QStringLiteral("50%")};
};

// A percentage box as a fraction: one trailing "%" dropped, the rest divided by 100.
std::optional<double> percentOf(const QString &text);

// The yearly rate at which `purchasePrice` grows to `value` in `years` years, compounded
// yearly; nullopt where there is none (no years, a value of 0 or less).
std::optional<double> growth(double purchasePrice, double years, double value);

// Leave checks. A price converts to a number, a term to a 16-bit whole number.
bool isValidPrice(const QString &text);
bool isValidYears(const QString &text);
// A marginal tax rate box: the number written back with a "%" ("35" and "35%" give "35%",
// "35.50%" gives "35.5%"); nullopt when the text is no number.
std::optional<QString> normalisedPercent(const QString &text);

} // namespace Brenvolt
