#pragma once

#include "Varnholt/calculator/DesignControls.h"

#include <QList>

class AdvButton;
class LVG;
class QCheckBox;
class QGroupBox;
class QRadioButton;

// The calculator's controls, one class per place: the inputs above the tab strip and one
// page per tab 0 to 6. Each holds its controls under their design names (object names too),
// which tests and the shell find them by. The pages are parts of the calculator: their
// controls are private to them and to RepaymentCalculator, which gives them their behaviour.
// Each page gives the stops of Tab in its reading order (the window lays one chain of them).

// The inputs on the window itself, above the tab strip, with Calculate and Reset.
class InputPanel final : public DesignSurface {
    Q_OBJECT
public:
    explicit InputPanel(QWidget *parent = nullptr);

    // The inputs, then (`actions`) Calculate and Reset.
    QList<QWidget *> keyboardOrder() const;
    QList<QWidget *> actions() const;

private:
    friend class RepaymentCalculator;
    TextBox *txtPP, *txtAI, *txtDoL, *txtStartDate;
    TextBox *txtDP, *txtRTL, *txtManCol, *txtIandS;
    QRadioButton *naturalPerson, *legalPerson;             // Option1, Option2
    ClickLabel *naturalPersonCaption, *legalPersonCaption; // Label34, Label35
    AdvButton *cmdCalculate, *cmdReset;
};

// Tab 0 "Bond Payback Breakdown".
class BondPaybackPage final : public DesignPage {
    Q_OBJECT
public:
    BondPaybackPage();
    QList<QWidget *> keyboardOrder() const;

private:
    friend class RepaymentCalculator;
    TextBox *txtPA, *txtBandF, *txtTotalPM, *txtTP;
    TextBox *txtMP, *txtYPI, *txtFC, *txtTC;
};

// Tab 1 "Bond Monthly Payback Breakdown": the schedule grid.
class PaymentSchedulePage final : public DesignPage {
    Q_OBJECT
public:
    PaymentSchedulePage();
    QList<QWidget *> keyboardOrder() const;

private:
    friend class RepaymentCalculator;
    LVG *scheduleGrid; // ListView1
};

// Tab 2 "Bond Optimization": the strategies, their inputs and the optimisation totals.
class OptimizationPage final : public DesignPage {
    Q_OBJECT
public:
    OptimizationPage();
    QList<QWidget *> keyboardOrder() const;

private:
    friend class RepaymentCalculator;
    QGroupBox *optionsFrame; // Frame2
    QCheckBox *chkMS, *chkBomber, *ChkSA, *ChkBiWeekly;
    QCheckBox *ChkSneaky13, *ChkPrioritizer, *ChkBonus, *ChkDoubler;
    TextBox *txtBomberAmt, *txtBomberMonth, *txtSA, *txtPrio, *txtBonus;
    TextBox *txtStandardTotal, *txtOptTotal, *txtSaving, *txtSavingMonths;
    QLabel *tip; // lblTip1
};

// Tab 3 "Monthly Return".
class MonthlyReturnPage final : public DesignPage {
    Q_OBJECT
public:
    MonthlyReturnPage();
    QList<QWidget *> keyboardOrder() const;

private:
    friend class RepaymentCalculator;
    TextBox *txtIDBP, *txtIDrtl, *txtMPandRTL, *txtIDRI, *txtIDIR;
    QGroupBox *rentingFrame; // Frame1
    TextBox *txtEI, *txtRI, *txtRF;
    AdvButton *yearUp, *yearDown; // AdvButton5, AdvButton6
    QLabel *year;                 // lblYear
};

// Tab 4 "Target Year Analysis".
class TargetYearPage final : public DesignPage {
    Q_OBJECT
public:
    TargetYearPage();
    QList<QWidget *> keyboardOrder() const;

private:
    friend class RepaymentCalculator;
    TextBox *txtLoP, *txtAB, *txtOB, *txtNCI;
    AdvButton *yearUp, *yearDown; // AdvButton10, AdvButton9
};

// Tab 5 "Return on Investment".
class ReturnOnInvestmentPage final : public DesignPage {
    Q_OBJECT
public:
    ReturnOnInvestmentPage();
    QList<QWidget *> keyboardOrder() const;

private:
    friend class RepaymentCalculator;
    TextBox *txtPV, *txtLSC, *txtTI, *txtLBB, *txtProfit, *txtROI;
    TextBox *txtCG;
    AdvButton *yearUp, *yearDown; // AdvButton8, AdvButton7
};

// Tab 6 "Bond and Transfer Costs".
class CostsPage final : public DesignPage {
    Q_OBJECT
public:
    CostsPage();
    QList<QWidget *> keyboardOrder() const;

private:
    TextBox *txtBRC, *txtAssFee, *txtIniFee, *txtRegFeeRA, *txtPandPB, *txtBtotal;
    TextBox *txtTCA, *txtTransDuty, *txtMvC, *txtRegFeeTA, *txtPandPT, *txtTTotal;
    TextBox *TotalBTCosts;
};
