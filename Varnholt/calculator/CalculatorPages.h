#pragma once

#include "Varnholt/calculator/DesignControls.h"

class AdvButton;
class LVG;
class QCheckBox;
class QGroupBox;
class QRadioButton;

// The calculator's controls, one class per place: the inputs above the tab strip and one
// page per tab 0 to 6. Each holds its controls under their design names (object names too);
// the calculator (RepaymentCalculator) gives them their behaviour.

// The inputs on the window itself, above the tab strip, with Calculate and Reset.
class InputPanel : public DesignPage {
    Q_OBJECT
public:
    explicit InputPanel(QWidget *parent = nullptr);

    TextBox *txtPP, *txtAI, *txtDoL, *txtStartDate;
    TextBox *txtDP, *txtRTL, *txtManCol, *txtIandS;
    QRadioButton *Option1, *Option2;
    ClickLabel *Label34, *Label35;
    AdvButton *cmdCalculate, *cmdReset;
};

// Tab 0 "Bond Payback Breakdown".
class BondPaybackPage : public DesignPage {
    Q_OBJECT
public:
    explicit BondPaybackPage(QWidget *parent = nullptr);

    TextBox *txtPA, *txtBandF, *txtTotalPM, *txtTP;
    TextBox *txtMP, *txtYPI, *txtFC, *txtTC;
    QLabel *Label9, *Label10;
};

// Tab 1 "Bond Monthly Payback Breakdown": the schedule grid.
class PaymentSchedulePage : public DesignPage {
    Q_OBJECT
public:
    explicit PaymentSchedulePage(QWidget *parent = nullptr);

    LVG *ListView1;
};

// Tab 2 "Bond Optimization": the strategies, their inputs and the optimisation totals.
class OptimizationPage : public DesignPage {
    Q_OBJECT
public:
    explicit OptimizationPage(QWidget *parent = nullptr);

    QGroupBox *Frame2;
    QCheckBox *chkMS, *chkBomber, *ChkSA, *ChkBiWeekly;
    QCheckBox *ChkSneaky13, *ChkPrioritizer, *ChkBonus, *ChkDoubler;
    TextBox *txtBomberAmt, *txtBomberMonth, *txtSA, *txtPrio, *txtBonus;
    QLabel *Label65, *Label66;
    TextBox *txtStandardTotal, *txtOptTotal, *txtSaving, *txtSavingMonths;
    QLabel *lblTip1;
};

// Tab 3 "Monthly Return".
class MonthlyReturnPage : public DesignPage {
    Q_OBJECT
public:
    explicit MonthlyReturnPage(QWidget *parent = nullptr);

    TextBox *txtIDBP, *txtIDrtl, *txtMPandRTL, *txtIDRI, *txtIDIR;
    QGroupBox *Frame1;
    TextBox *txtEI, *txtRI, *txtRF;
    AdvButton *AdvButton5, *AdvButton6;
    QLabel *lblYear;
};

// Tab 4 "Target Year Analysis".
class TargetYearPage : public DesignPage {
    Q_OBJECT
public:
    explicit TargetYearPage(QWidget *parent = nullptr);

    TextBox *txtLoP, *txtAB, *txtOB, *txtNCI;
    AdvButton *AdvButton9, *AdvButton10;
    QLabel *lblYear3;
};

// Tab 5 "Return on Investment".
class ReturnOnInvestmentPage : public DesignPage {
    Q_OBJECT
public:
    explicit ReturnOnInvestmentPage(QWidget *parent = nullptr);

    TextBox *txtPV, *txtLSC, *txtTI, *txtLBB, *txtProfit, *txtROI;
    TextBox *txtCG;
    AdvButton *AdvButton7, *AdvButton8;
    QLabel *lblYear2;
};

// Tab 6 "Bond and Transfer Costs".
class CostsPage : public DesignPage {
    Q_OBJECT
public:
    explicit CostsPage(QWidget *parent = nullptr);

    TextBox *txtBRC, *txtAssFee, *txtIniFee, *txtRegFeeRA, *txtPandPB, *txtBtotal;
    TextBox *txtTCA, *txtTransDuty, *txtMvC, *txtRegFeeTA, *txtPandPT, *txtTTotal;
    TextBox *TotalBTCosts;
};
