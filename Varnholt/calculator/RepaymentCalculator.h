#pragma once

#include "Common/LeaveCheck.h"
#include "Varnholt/calculator/core/ChartState.h"
#include "Varnholt/calculator/core/StrategyRules.h"
#include "Varnholt/calculator/core/YearlyProjections.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AdvButton;
class BondPaybackPage;
class CostsPage;
class InputPanel;
class MonthlyReturnPage;
class MSChart;
class OptimizationPage;
class PaymentSchedulePage;
class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QTimer;
class QWidget;
class ReturnOnInvestmentPage;
class Tabrill;
class TargetYearPage;
class TextBox;
class WindowBoxes;

// What the calculator uses of the main window it lives in.
struct CalculatorHost {
    QWidget *client = nullptr;    // the window's client area: the inputs go above the tab strip
    Tabrill *tabs = nullptr;      // Tabrill1, with the calculator's pages as tabs 0 to 6
    MSChart *chart = nullptr;     // the chart strip MSChart1
    QWidget *infoPanel = nullptr; // the link information panel over the chart strip
    QMenu *fileMenu = nullptr;    // "&Calculate" and "&Reset" go in before fileMenuBefore
    QAction *fileMenuBefore = nullptr;
    QMenuBar *menuBar = nullptr; // the View menu goes in before menuBarBefore
    QAction *menuBarBefore = nullptr;
};

// The repayment calculator of the main window: its pages, the state it keeps beside its
// boxes (the chart arrays, the chart shown) and the handlers of its controls. The boxes are
// the store of every input and result: values are read back from their text before each use.
class RepaymentCalculator : public QObject {
    Q_OBJECT
public:
    static constexpr int PageCount = 7; // tabs 0 to 6

    explicit RepaymentCalculator(QObject *parent = nullptr);
    ~RepaymentCalculator() override;

    // Page `index` of the tab strip (0 to 6), to be added as that tab.
    QWidget *page(int index) const;
    // Puts the inputs on the window and wires the controls; once, after the pages are tabs.
    void attach(const CalculatorHost &host);

    // The calculator's set-up at window load, in two blocks: colours, the schedule grid's
    // columns, today's start date and the money inputs as currency; then the single payment
    // amount as currency, the strategy rules, the chart arrays and the chart strip.
    void InitCalculatorTabsFirstBlock();
    void InitCalculatorTabsSecondBlock();

    // The strategy rules: which strategies combine, the inputs that follow their boxes,
    // tabs 3 to 5, and the tip. Runs on every change of a strategy box, nested when the
    // rules themselves change a box.
    void ApplyOptionRules();
    // The tip's timer fired: hide the tip, stop the timer.
    void Timer1_Timer();

    // The year figures of tabs 3 to 5 for year y; the strip follows while it shows the
    // comparison.
    void ShowYearFigures(int y);

    // Calculate's first step: the costs on tab 6, txtBandF and txtTotalPM.
    void CalculateBondAndTransferCosts(double price, double bond, const QString &buyerKind);
    // The schedule: grid rows and colours, chart arrays, the balance chart on the strip, the
    // totals of tab 2 and the captions of Label9 and Label10.
    void BuildPaymentSchedule();
    // The Clicks of Calculate and Reset (and their File menu items).
    void cmdCalculate_Click();
    void cmdReset_Click();
    // The tab strip showed another tab: the comparison on tabs 3 to 5, the balance elsewhere.
    void Tabrill1_TabChange();

    // The chart arrays, the chart the strip shows and the last schedule's row count; shared
    // with the chart window.
    const std::shared_ptr<Calculator::ChartState> ChartsShared = std::make_shared<Calculator::ChartState>();
    Calculator::ChartState &Charts = *ChartsShared;
    // The rental-investment projections with their initial values.
    Calculator::YearlyProjections Projections;

    // How often the strategy rules have run, nested runs included.
    int optionRulesRuns() const { return m_optionRulesRuns; }

    // The calculator's stops of Tab, for the window's one chain: the window puts the tab
    // strip first, its own stops where it wants them, and passes over the pages not shown.
    struct KeyboardOrder {
        QList<QWidget *> pages;   // each page's controls in reading order, tab 0 to 6
        QList<QWidget *> actions; // Calculate, Reset and "Zoom +"
        QList<QWidget *> inputs;  // the inputs above the tab strip
    };
    KeyboardOrder keyboardOrder() const;

private:
    void wireInputChecks();
    // Shows the message of a rejected entry, selects the box's text and, for a check on
    // losing focus, puts the focus back into the box.
    void reject(TextBox *box, const QString &message, bool returnFocus);
    static LeaveCheck::Rejection rejection(const QString &message, bool returnFocus);
    // A box's check on losing focus: rewrites the box where the check does, and gives the
    // message that rejects the entry (empty when it passes).
    struct LostFocusCheck {
        TextBox *box;
        std::function<QString()> run;
    };
    QList<LostFocusCheck> lostFocusChecks();
    void txtDoL_Change();
    void txtMP_Change();
    void txtRF_Change();
    void rate_Change(TextBox *box);
    bool yearShown(int *year) const;
    QList<QCheckBox *> strategyBoxes() const;
    // The strategy boxes with the strategy each stands for, in page order.
    struct StrategyBox {
        QCheckBox *control;
        bool Calculator::Strategies::*strategy;
    };
    QList<StrategyBox> strategyControls() const;

    void addMenus();
    void showChartKind(int kind);
    void putKindOnStrip(int kind);
    void addChartButtons();
    void giveStripBalanceChart();
    bool runInputChecks();
    Calculator::BeginningBalanceText beginningBalance() const;
    void stepYear(bool up);

    InputPanel *inputs;
    BondPaybackPage *bondPayback;
    PaymentSchedulePage *schedule;
    OptimizationPage *optimization;
    MonthlyReturnPage *monthlyReturn;
    TargetYearPage *targetYear;
    ReturnOnInvestmentPage *returnOnInvestment;
    CostsPage *costs;
    QTimer *tipTimer; // Timer1: hides the strategy tip
    // Above the chart strip: "Zoom +" (AdvButton2) and the three chart buttons the program keeps
    // hidden (AdvButton1, AdvButton3, AdvButton4).
    AdvButton *zoomButton = nullptr;
    AdvButton *balanceChartButton = nullptr, *principalChartButton = nullptr,
              *comparisonChartButton = nullptr;

    CalculatorHost m_host;
    std::unique_ptr<WindowBoxes> m_boxes;
    int m_optionRulesRuns = 0;
};
