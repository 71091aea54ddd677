#pragma once

#include "Brenvolt/core/TaxCalculation.h"
#include "Common/LeaveCheck.h"
#include "Platform/Colours.h"

#include <QWidget>
#include <array>
#include <span>

class AdvButton;
class QLabel;
class QLineEdit;
class Tabrill;

namespace Brenvolt {

using BoxRow = std::array<QLineEdit *, Columns>;

// Brenvolt's one window: the prices and the term at the top, the tax as income on tab 0
// and as a capital gain on tab 1, each in three columns ("Personal", "(Pty) / CC",
// "Trust"). The boxes are the only store; Calculate works everything out from their texts.
class frmMain final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMain)

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The window's load, before it is shown: the switch, then InitCalculator.
    void Form_Load();

    void cmdCalculate_Click();
    void CmdReset_Click();
    void cmdHelp_Click();

    // The leave check of a capital-gains rate box: rewrites it as a percentage, or rejects it.
    std::optional<LeaveCheck::Rejection> txt2MTR_LostFocus(int column); // 0..2

    // Brenvolt's ignore-errors switch: set by the load, never cleared.
    bool ErrIgnore = false;

    static constexpr Platform::RgbValue ResultBackColor = Platform::rgb(234, 236, 247);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The constructor's parts, in its order.
    void buildInputs();
    void buildButtons();
    void buildIncomePage();
    void buildCgtPage();
    void wireHandlers();
    // A row of three boxes under its caption on a page (the boxes' names end in 1 to 3).
    struct RowDesign {
        const char *caption;
        const char *name;
        double top;
        bool boldLabel;
        BoxRow frmMain::*boxes;
    };
    void addRows(QWidget *surface, std::span<const RowDesign> rows);

    void InitCalculator();
    void CalculateTaxes();
    void PutDefaults(bool withProfitLoss);

    // Controls, by their design names (also their object names; tests find them by name). Top
    // of the window.
    QLabel *Label34 = nullptr;
    QLineEdit *txtPP = nullptr;
    QLineEdit *txtSP = nullptr;
    QLineEdit *txtYears = nullptr;
    AdvButton *cmdCalculate = nullptr;
    AdvButton *CmdReset = nullptr;
    AdvButton *cmdHelp = nullptr;
    Tabrill *Tabrill1 = nullptr;

    // Tab 0, "Income Tax Payable".
    QLineEdit *txtPL = nullptr;
    QLineEdit *txtPropGrowth = nullptr;
    BoxRow txtMTR{}, txtTP{}, txtAS{}, txtSPaT{}, txtGaT{};

    // Tab 1, "CGT Payable".
    QLineEdit *txtProfit = nullptr;
    QLineEdit *txtMCE = nullptr;
    QLineEdit *txtPL2 = nullptr;
    QLineEdit *txtGPC = nullptr;
    BoxRow txt2MTR{}, txt2TA{}, txtCGT{}, txt2As{}, txt2Gat{};
    BoxRow txtSPn{}; // txtSP1..3 (txtSP alone is the selling price at the top)
};

} // namespace Brenvolt
