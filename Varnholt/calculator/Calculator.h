#pragma once

#include "Core/VariantTable.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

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

// What the calculator uses of the main window it lives in.
struct CalculatorHost {
    QWidget *client = nullptr;    // the window's client area: the inputs go above the tab strip
    Tabrill *tabs = nullptr;      // Tabrill1, with the calculator's pages as tabs 0 to 6
    MSChart *chart = nullptr;     // the chart strip MSChart1
    QWidget *infoPanel = nullptr; // the link information panel over the chart strip
};

// The repayment calculator of the main window: its pages, the state it keeps beside its
// boxes (the chart arrays, the chart shown) and the handlers of its controls. The boxes are
// the store of every input and result: values are read back from their text before each use.
class Calculator : public QObject {
    Q_OBJECT
public:
    static constexpr int PageCount = 7; // tabs 0 to 6

    explicit Calculator(QObject *parent = nullptr);
    ~Calculator() override;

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

    // The year figures of tabs 3 to 5 for year y.
    void ShowYearFigures(int y);

    // Shared values of the calculator.
    VariantTable BalanceChartData;
    VariantTable PrincipalChartData;
    VariantTable ComparisonChartData;
    std::uint8_t ChartKind = 0;
    std::int16_t PaymentCount = 0;
    double InitialExpense = 0;
    double InitialRent = 0;
    double InitialValue = 0;

    // How often the strategy rules have run, nested runs included.
    int optionRulesRuns() const { return m_optionRulesRuns; }

    InputPanel *inputs;
    BondPaybackPage *bondPayback;
    PaymentSchedulePage *schedule;
    OptimizationPage *optimization;
    MonthlyReturnPage *monthlyReturn;
    TargetYearPage *targetYear;
    ReturnOnInvestmentPage *returnOnInvestment;
    CostsPage *costs;
    QTimer *Timer1;

private:
    void wireInputChecks();
    // Shows the message of a rejected entry, selects the box's text and, for a check on
    // losing focus, puts the focus back into the box.
    void reject(TextBox *box, const QString &message, bool returnFocus);
    void checkOnLostFocus(TextBox *box, const QString &message);
    void rewriteOnLostFocus(TextBox *box, const std::optional<QString> &text, const QString &message);
    void txtDoL_Change();
    void txtMP_Change();
    void txtRF_Change();
    void rate_Change(TextBox *box);
    bool yearShown(int *year) const;
    QList<QCheckBox *> strategyBoxes() const;

    CalculatorHost m_host;
    bool m_rejecting = false; // a rejection's message and focus return are under way
    int m_optionRulesRuns = 0;
};
