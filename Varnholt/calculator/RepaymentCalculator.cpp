/*
 * Builds the calculator's input panel and seven pages, and attach wires them into a host window:
 * caption clicks, strategy boxes, leave checks, buttons, menus and the chart buttons. Every input
 * and result lives as text in the boxes; handlers read values back through valueOf and hand the
 * whole set (m_boxes) to Calculator functions that compute and write results. Calculate runs every
 * check on reachable boxes first, then costs, payment figures, schedule, monthly return and
 * year-one figures in that order. The chart arrays sit in a ChartState shared with the zoom
 * window. attach must run before the init blocks and handlers, which dereference m_host and
 * m_boxes.
 */
#include "Varnholt/calculator/RepaymentCalculator.h"

#include "Chart/MSChart.h"
#include "Common/AdvButton.h"
#include "Common/Tabrill.h"
#include "Core/NumberText.h"
#include "GridControl/LVG.h"
#include "GridControl/ReportGrid.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Twips.h"
#include "Varnholt/calculator/CalculatorPages.h"
#include "Varnholt/calculator/WindowBoxes.h"
#include "Varnholt/calculator/core/BondCosts.h"
#include "Varnholt/calculator/core/InputChecks.h"
#include "Varnholt/calculator/core/PaymentFigures.h"
#include "Varnholt/calculator/core/PaymentSchedule.h"
#include "Varnholt/calculator/core/StrategyRules.h"
#include "Varnholt/chart/frmChart.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace {

// Page background given to the tab strip; the monthly-return and options frames then copy the
// colour back from the strip.
constexpr Platform::RgbValue PageColour = Platform::rgb(233, 235, 243);
constexpr Platform::RgbValue NaturalPersonColour = Platform::rgb(192, 198, 234);
constexpr Platform::RgbValue LegalPersonColour = Platform::rgb(185, 193, 230);

// Writes a box only when there is a text for it: a result that cannot be computed leaves the
// box as it was.
void write(QLineEdit *box, const std::optional<QString> &text)
{
    if (text)
        box->setText(*text);
}

// An empty value stays empty, so write leaves the box as typed: an unparseable txtPP is not
// replaced.
std::optional<QString> currencyOf(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    return NumberText::currency(*value);
}

// Reads the box's current text each time; the result is empty when NumberText::parse gives no
// value.
std::optional<double> valueOf(const QLineEdit *box)
{
    return NumberText::parse(box->text());
}

// Only a full tick counts: a partially checked box reads as unchecked.
bool isChecked(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

// The pages are made without a parent; only the timer is owned by this object. No signal is
// connected here, since the connections need the host that attach receives.
RepaymentCalculator::RepaymentCalculator(QObject *parent)
    : QObject(parent), inputs(new InputPanel), bondPayback(new BondPaybackPage),
      schedule(new PaymentSchedulePage), optimization(new OptimizationPage),
      monthlyReturn(new MonthlyReturnPage), targetYear(new TargetYearPage),
      returnOnInvestment(new ReturnOnInvestmentPage), costs(new CostsPage), tipTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("RepaymentCalculator"));
    tipTimer->setObjectName(QStringLiteral("Timer1"));
    // The tip stays up 5000 ms after the last rule run; a QTimer repeats until stopped, which
    // Timer1_Timer does on its first tick.
    tipTimer->setInterval(5000);
    connect(tipTimer, &QTimer::timeout, this, &RepaymentCalculator::Timer1_Timer);
}

// The pages belong to the window once they are placed on it.
RepaymentCalculator::~RepaymentCalculator() = default;

QWidget *RepaymentCalculator::page(int index) const
{
    // This order fixes the tab numbers used elsewhere: 3 to 5 are the year tabs handled together
    // by ApplyOptionRules and Tabrill1_TabChange, 6 the costs tab the View menu opens.
    switch (index) {
    case 0: return bondPayback;
    case 1: return schedule;
    case 2: return optimization;
    case 3: return monthlyReturn;
    case 4: return targetYear;
    case 5: return returnOnInvestment;
    case 6: return costs;
    // Any index outside 0 to 6 gives nullptr, which the caller must check.
    default: return nullptr;
    }
}

void RepaymentCalculator::attach(const CalculatorHost &host)
{
    // tabs and chart are later dereferenced without a check in most methods, so they must be set;
    // fileMenu, menuBar and infoPanel may be null.
    m_host = host;
    inputs->setParent(host.client);
    inputs->setObjectName(QStringLiteral("InputPanel"));
    inputs->setGeometry(Platform::twipsRect(0, 0, 12000, 2160));
    inputs->lower(); // under the tab strip where the two meet
    inputs->show();

    // Clicking either caption label selects its radio button, as a click on the button itself
    // would.
    connect(inputs->naturalPersonCaption, &ClickLabel::Click, this,
            [this] { inputs->naturalPerson->setChecked(true); });
    connect(inputs->legalPersonCaption, &ClickLabel::Click, this,
            [this] { inputs->legalPerson->setChecked(true); });

    // Every toggle, whether from the user or from setChecked in code, runs the rules.
    for (QCheckBox *box : strategyBoxes())
        connect(box, &QCheckBox::toggled, this, &RepaymentCalculator::ApplyOptionRules);

    // The panel and the seven pages, handed as one set to each Calculator function; it must exist
    // before any handler that uses m_boxes can fire.
    m_boxes = std::make_unique<WindowBoxes>(QList<QWidget *>{
        inputs, bondPayback, schedule, optimization, monthlyReturn, targetYear, returnOnInvestment, costs});
    wireInputChecks();

    connect(inputs->cmdCalculate, &AdvButton::Click, this, &RepaymentCalculator::cmdCalculate_Click);
    connect(inputs->cmdReset, &AdvButton::Click, this, &RepaymentCalculator::cmdReset_Click);
    // Each year tab has its own up and down buttons, and all three step the same shown year.
    for (AdvButton *up : {monthlyReturn->yearUp, targetYear->yearUp, returnOnInvestment->yearUp})
        connect(up, &AdvButton::Click, this, [this] { stepYear(true); });
    for (AdvButton *down : {monthlyReturn->yearDown, targetYear->yearDown, returnOnInvestment->yearDown})
        connect(down, &AdvButton::Click, this, [this] { stepYear(false); });
    addMenus();
    addChartButtons();
}

RepaymentCalculator::KeyboardOrder RepaymentCalculator::keyboardOrder() const
{
    // Pages concatenate in tab order 0 to 6. zoomButton exists only after attach has run
    // addChartButtons; called earlier, the actions list would hold a null pointer.
    return {bondPayback->keyboardOrder() + schedule->keyboardOrder() + optimization->keyboardOrder() +
                monthlyReturn->keyboardOrder() + targetYear->keyboardOrder() +
                returnOnInvestment->keyboardOrder() + costs->keyboardOrder(),
            inputs->actions() << zoomButton, inputs->keyboardOrder()};
}

QList<QCheckBox *> RepaymentCalculator::strategyBoxes() const
{
    const OptimizationPage *p = optimization;
    // The same eight boxes as strategyControls, in the same order; a box added to one list belongs
    // in the other too.
    return {p->chkMS,       p->chkBomber,      p->ChkSA,    p->ChkBiWeekly,
            p->ChkSneaky13, p->ChkPrioritizer, p->ChkBonus, p->ChkDoubler};
}

QList<RepaymentCalculator::StrategyBox> RepaymentCalculator::strategyControls() const
{
    const OptimizationPage *p = optimization;
    using S = Calculator::Strategies;
    // Each pair ties a box to a Strategies field through a pointer to member, so loops can read or
    // write the field for each box, e.g. chkMS sets immediateFirstPayment.
    return {{p->chkMS, &S::immediateFirstPayment},
            {p->chkBomber, &S::singlePayment},
            {p->ChkSA, &S::salaryAccelerator},
            {p->ChkBiWeekly, &S::biweekly},
            {p->ChkSneaky13, &S::bonusDividedBy12},
            {p->ChkPrioritizer, &S::additionalPayment},
            {p->ChkBonus, &S::bonus},
            {p->ChkDoubler, &S::doubleMonthlyPayment}};
}

QList<RepaymentCalculator::LostFocusCheck> RepaymentCalculator::lostFocusChecks()
{
    using namespace InputChecks;
    InputPanel *in = inputs;
    OptimizationPage *opt = optimization;
    // The check only returns its message and never alters the box.
    auto plain = [](TextBox *box, QString (*check)(const QString &)) {
        return LostFocusCheck{box, [box, check] { return check(box->text()); }};
    };
    // The converter either gives a normalised text, written back into the box, or nothing, in
    // which case the fixed message rejects the entry.
    auto rewrite = [](TextBox *box, std::optional<QString> (*convert)(const QString &), QString message) {
        return LostFocusCheck{box, [box, convert, message] {
                                  const auto text = convert(box->text());
                                  if (!text)
                                      return message;
                                  box->setText(*text);
                                  // A rewritten text longer than the box shows from its start.
                                  box->setCursorPosition(0);
                                  return QString();
                              }};
    };
    // In the order of the window's boxes, as Calculate runs them.
    return {
        plain(in->txtPP, purchasePrice),
        plain(in->txtAI, interest),
        plain(in->txtDoL, duration),
        rewrite(in->txtStartDate, dateText, InvalidDate),
        rewrite(in->txtDP, currencyText, NotNumericField),
        rewrite(in->txtRTL, currencyText, NotNumericField),
        rewrite(in->txtManCol, currencyText, NotNumericField),
        rewrite(in->txtIandS, currencyText, NotNumericField),
        plain(opt->txtBomberAmt, strategyAmount),
        // The checks outlive this object when the window goes last: they hold only boxes.
        LostFocusCheck{opt->txtBomberMonth,
                       [month = opt->txtBomberMonth, payments = QPointer<QLineEdit>(bondPayback->txtTP)] {
                           // The month is checked against the payment count in txtTP; if that box
                           // has been destroyed, the QPointer is null and an empty text is passed
                           // instead.
                           return paymentMonth(month->text(), payments ? payments->text() : QString());
                       }},
        plain(opt->txtSA, strategyAmount),
        plain(opt->txtPrio, strategyAmount),
        plain(opt->txtBonus, strategyAmount),
    };
}

void RepaymentCalculator::wireInputChecks()
{
    // lostFocusChecks builds fresh closures on each call, so these installed copies and the ones
    // runInputChecks uses are separate but run the same checks.
    for (const LostFocusCheck &check : lostFocusChecks()) {
        LeaveCheck::install(check.box, [check]() -> std::optional<LeaveCheck::Rejection> {
            const QString message = check.run();
            if (message.isEmpty())
                return std::nullopt;
            return rejection(message, true);
        });
    }

    // textChanged fires on each keystroke and on every setText, including those made by reset and
    // init.
    connect(inputs->txtDoL, &QLineEdit::textChanged, this, &RepaymentCalculator::txtDoL_Change);
    connect(bondPayback->txtMP, &QLineEdit::textChanged, this, &RepaymentCalculator::txtMP_Change);
    connect(monthlyReturn->txtRF, &QLineEdit::textChanged, this, &RepaymentCalculator::txtRF_Change);
    for (TextBox *box : {returnOnInvestment->txtCG, monthlyReturn->txtEI, monthlyReturn->txtRI})
        connect(box, &QLineEdit::textChanged, this, [this, box] { rate_Change(box); });
}

LeaveCheck::Rejection RepaymentCalculator::rejection(const QString &message, bool returnFocus)
{
    // Every rejection shows with the title "Error" and the Information icon; only the message and
    // the focus return vary.
    return {message, QStringLiteral("Error"), Platform::MsgIcon::Information, true, returnFocus};
}

void RepaymentCalculator::reject(TextBox *box, const QString &message, bool returnFocus)
{
    LeaveCheck::reject(box, rejection(message, returnFocus));
}

void RepaymentCalculator::txtDoL_Change()
{
    TextBox *box = inputs->txtDoL;
    // An empty box is passed over, so clearing the duration while typing shows no message.
    if (box->text().isEmpty())
        return;
    if (!valueOf(box)) {
        reject(box, InputChecks::NotNumericField, true);
        return;
    }
    // txtTP follows each valid duration; when paymentsText gives nothing, txtTP keeps its last
    // text.
    write(bondPayback->txtTP, InputChecks::paymentsText(box->text()));
}

void RepaymentCalculator::txtMP_Change()
{
    Calculator::MonthlyPaymentChanged(*m_boxes);
}

void RepaymentCalculator::txtRF_Change()
{
    MonthlyReturnPage *p = monthlyReturn;
    // The factor is read before the writes, but its rejection waits until the results have been
    // rewritten.
    const auto factor = valueOf(p->txtRF);
    // Each step that cannot be computed is skipped; the next works from the boxes as they are.
    Calculator::WriteRentalIncome(*m_boxes);
    Calculator::WriteMonthlyReturn(*m_boxes);
    const auto rent = valueOf(p->txtIDRI);
    if (rent)
        Projections.InitialRent = *rent;
    if (!factor)
        reject(p->txtRF, InputChecks::NotNumericValue, false);
    int year = 0;
    // The year figures are redrawn only while the year box holds a whole number.
    if (yearShown(&year))
        ShowYearFigures(year);
}

void RepaymentCalculator::rate_Change(TextBox *box)
{
    int year = 0;
    // The figures are refreshed before the message, so a bad rate still redraws from the other
    // boxes.
    if (yearShown(&year))
        ShowYearFigures(year);
    if (!valueOf(box))
        reject(box, InputChecks::NotNumericValue, false);
}

bool RepaymentCalculator::yearShown(int *year) const
{
    // On false, *year is left untouched; callers start it at 0.
    const auto shown = InputChecks::wholeNumber(monthlyReturn->year->text());
    if (!shown)
        return false;
    *year = *shown;
    return true;
}

void RepaymentCalculator::InitCalculatorTabsFirstBlock()
{
    Tabrill *tabs = m_host.tabs;
    tabs->setPageBackColor(PageColour);
    tabs->setStripBackColor(PanelBackColor);

    // The colour is read back from the strip rather than taken from PageColour, so the frames
    // match whatever the strip stores.
    const Platform::RgbValue pageColour = tabs->PageBackColor();
    Design::setBackColour(monthlyReturn->rentingFrame, pageColour);
    Design::setBackColour(optimization->optionsFrame, pageColour);
    // The check boxes take the frame's colour as read back, not the constant.
    const Platform::RgbValue frameColour = Design::backColour(optimization->optionsFrame);
    for (QCheckBox *box : strategyBoxes())
        Design::setBackColour(box, frameColour);

    Design::setBackColour(inputs->naturalPerson, NaturalPersonColour);
    Design::setBackColour(inputs->legalPerson, LegalPersonColour);

    LvgListView *lv = schedule->scheduleGrid->lv();
    startReportGrid(lv);
    // Eight equal columns, the first 500 narrower: a width of 8000 gives 1000 each and 500 for
    // "PMT NO.".
    const float columnWidth = float(lv->Width()) / 8.0f;
    const char *const columns[] = {
        "PMT NO.",   "PAYMENT DATE", "BEGINNING BALANCE",     "INTEREST",
        "PRINCIPAL", "BALANCE",      "ACCUMULATIVE INTEREST", "ACCUMULATIVE PRINCIPAL"};
    for (int i = 0; i < 8; ++i)
        lv->ColumnHeaders().Add(QString::fromLatin1(columns[i]), i == 0 ? columnWidth - 500.0f : columnWidth,
                                0);
    finishReportGrid(lv);

    InputPanel *in = inputs;
    in->txtStartDate->setText(NumberText::date(Platform::today()));
    // The principal bond is written from the boxes as they are, before the price and cash are
    // reformatted below.
    Calculator::WritePrincipalBond(*m_boxes);
    // Reformats the design text as currency; an entry that does not parse stays as it was.
    write(in->txtPP, currencyOf(valueOf(in->txtPP)));
    write(in->txtDP, currencyOf(valueOf(in->txtDP)));
    // Fixed amounts, equal to the design texts.
    write(in->txtRTL, NumberText::currency(600));
    write(in->txtManCol, NumberText::currency(0));
    write(in->txtIandS, NumberText::currency(105));
}

void RepaymentCalculator::InitCalculatorTabsSecondBlock()
{
    write(optimization->txtBomberAmt, currencyOf(valueOf(optimization->txtBomberAmt)));
    // The first rule run shows the tip and starts the timer.
    ApplyOptionRules();
    // The arrays are sized only when txtTP holds a whole number of at least 1; otherwise they keep
    // their size.
    if (const auto payments = InputChecks::wholeNumber(bondPayback->txtTP->text());
        payments && *payments >= 1) {
        Charts.BalanceChartData.resize(*payments, 3, true);
        Charts.PrincipalChartData.resize(*payments, 3, true);
    }
    // The comparison array is always one row of five, whatever the payment count.
    Charts.ComparisonChartData.resize(1, 5, true);
    m_host.chart->setChartData(Charts.BalanceChartData);
    // The timer keeps running; its first tick hides the tip again and stops it.
    optimization->tip->hide();
}

void RepaymentCalculator::ApplyOptionRules()
{
    // Counts every entry, including the nested runs that setChecked below sets off.
    ++m_optionRulesRuns;
    OptimizationPage *p = optimization;
    const QList<StrategyBox> boxes = strategyControls();

    Calculator::StrategyBoxes now;
    for (const StrategyBox &box : boxes) {
        now.ticked.*box.strategy = isChecked(box.control);
        // WA_ForceDisabled is set only by an explicit setEnabled(false) on the box itself, so a
        // disabled parent or tab does not count as a disabled box.
        now.enabled.*box.strategy = !box.control->testAttribute(Qt::WA_ForceDisabled);
    }
    const Calculator::StrategyRuleResult rules = Calculator::ApplyStrategyRules(now);
    // Enabling is applied before any box is cleared, so a nested run starts from the new states;
    // the outer run then continues with its own result.
    for (const StrategyBox &box : boxes)
        box.control->setEnabled(rules.boxes.enabled.*box.strategy);
    for (const StrategyBox &box : boxes)
        if (rules.cleared.*box.strategy)
            box.control->setChecked(false); // a box that changes runs these rules again, nested

    p->txtBomberAmt->setEnabled(rules.singlePaymentInputs);
    p->txtBomberMonth->setEnabled(rules.singlePaymentInputs);
    p->txtSA->setEnabled(rules.salaryAcceleratorInput);
    p->txtPrio->setEnabled(rules.additionalPaymentInput);
    p->txtBonus->setEnabled(rules.bonusInput);

    // Before attach the host has no tab strip, and the tab step is skipped.
    if (Tabrill *tabs = m_host.tabs) {
        const int first = 3, last = 5;
        bool anyOther = false;
        // Tabs 3 to 5 are rewritten only if any one differs: with 3 and 4 enabled, 5 disabled and
        // the rules wanting them enabled, all three are set.
        for (int tab = first; tab <= last; ++tab)
            anyOther = anyOther || tabs->TabEnabled(tab) != rules.yearTabsEnabled;
        if (anyOther)
            for (int tab = first; tab <= last; ++tab)
                tabs->setTabEnabled(tab, rules.yearTabsEnabled);
    }

    p->tip->show();
    tipTimer->start(); // a second change within the 5 seconds starts the count again
}

void RepaymentCalculator::Timer1_Timer()
{
    optimization->tip->hide();
    tipTimer->stop();
}

Calculator::BeginningBalanceText RepaymentCalculator::beginningBalance() const
{
    LvgListView *lv = schedule->scheduleGrid->lv();
    // Column 2 of a row is its "BEGINNING BALANCE"; a row that does not exist gives nothing. The
    // closure holds the grid's view, so it must not outlive the schedule page.
    return [lv](int row) -> std::optional<QString> {
        const LvgListItem item = lv->ListItems()(row);
        if (!item.isValid())
            return std::nullopt;
        return item.SubItems(2);
    };
}

void RepaymentCalculator::ShowYearFigures(int y)
{
    // The strip is redrawn with the comparison only when the call returns true; chart type and
    // ChartKind stay as they are.
    if (Calculator::ShowYearFigures(*m_boxes, Projections, y, beginningBalance(), Charts))
        showChartKind(Calculator::ChartState::Comparison);
}

void RepaymentCalculator::CalculateBondAndTransferCosts(double price, double bond, const QString &buyerKind)
{
    Calculator::CalculateBondAndTransferCosts(*m_boxes, price, bond, buyerKind);
}

void RepaymentCalculator::BuildPaymentSchedule()
{
    // Only the ticks count here, not whether a box is enabled.
    Calculator::Strategies on;
    for (const StrategyBox &box : strategyControls())
        on.*box.strategy = isChecked(box.control);
    const Calculator::PaymentSchedule built = Calculator::BuildPaymentSchedule(*m_boxes, on);

    LVG *grid = schedule->scheduleGrid;
    LvgListView *lv = grid->lv();
    // Old rows go first so that the new schedule does not append to the previous one.
    lv->ListItems().Clear();
    QList<QStringList> rows;
    rows.reserve(built.rows.size());
    for (const Calculator::ScheduleRow &row : built.rows)
        rows.append(QStringList(row.texts.begin(), row.texts.end()));
    lv->ListItems().AddRows(rows);
    // Colours are set after every row exists, addressed by each row's number.
    for (const Calculator::ScheduleRow &row : built.rows)
        grid->SetBackRowColor(row.number, std::int32_t(Calculator::rowColourRgb(row.colour)));

    Charts.PaymentCount = built.paymentCount;
    Charts.BalanceChartData = built.balanceChart;
    Charts.PrincipalChartData = built.principalChart;
    giveStripBalanceChart();
    // The strip shows the balance and ChartKind records it, but unlike putKindOnStrip the chart
    // type is not changed.
    Charts.ChartKind = Calculator::ChartState::Balance;
}

void RepaymentCalculator::giveStripBalanceChart()
{
    // The data and the two labels; the chart type stays as it is.
    showChartKind(Calculator::ChartState::Balance);
}

void RepaymentCalculator::showChartKind(int kind)
{
    putOnChart(*m_host.chart, Calculator::chartData(Charts, kind), Calculator::seriesLabels(kind));
}

void RepaymentCalculator::putKindOnStrip(int kind)
{
    showChartKind(kind);
    // Beyond showChartKind, the strip's chart type follows the kind and ChartKind remembers it.
    m_host.chart->setChartType(Calculator::stripChartType(kind));
    Charts.ChartKind = kind;
}

void RepaymentCalculator::addChartButtons()
{
    struct Button {
        // A reference to the member pointer, so the loop below fills zoomButton and the other
        // members directly.
        AdvButton *&button;
        const char *name;
        const char *caption;
        double top, width;
    };
    const Button buttons[] = {
        {zoomButton, "AdvButton2", "Zoom +", 6045, 855},
        {balanceChartButton, "AdvButton1", "Bal vs Acc Int", 5760, 1335},
        {principalChartButton, "AdvButton3", "Int vs Principal", 5760, 1335},
        {comparisonChartButton, "AdvButton4", "Prop vs Other", 5760, 1335},
    };
    for (const Button &b : buttons) {
        b.button = new AdvButton(QString::fromLatin1(b.caption), m_host.client);
        b.button->setObjectName(QString::fromLatin1(b.name));
        // The three hidden buttons share one top and width and would overlap if shown.
        b.button->setTwipsGeometry(120, b.top, b.width, 255);
    }
    for (AdvButton *hidden : {balanceChartButton, principalChartButton, comparisonChartButton})
        hidden->hide();
    // The chart window receives the same ChartState that the calculator writes.
    connect(zoomButton, &AdvButton::Click, this, [this] { frmChart::zoom(ChartsShared); });
    connect(balanceChartButton, &AdvButton::Click, this,
            [this] { putKindOnStrip(Calculator::ChartState::Balance); });
    connect(principalChartButton, &AdvButton::Click, this,
            [this] { putKindOnStrip(Calculator::ChartState::Principal); });
    connect(comparisonChartButton, &AdvButton::Click, this,
            [this] { putKindOnStrip(Calculator::ChartState::Comparison); });
}

void RepaymentCalculator::Tabrill1_TabChange()
{
    const int tab = m_host.tabs->ActiveTab();
    // Tabs 3 to 5 get the comparison, every other tab the balance: tab 4 gives Comparison, tab 2
    // Balance.
    putKindOnStrip(tab >= 3 && tab <= 5 ? Calculator::ChartState::Comparison
                                        : Calculator::ChartState::Balance);
}

bool RepaymentCalculator::runInputChecks()
{
    // Every box the user can reach (enabled, on an enabled tab), as if each were left in
    // turn; then the rental factor, which the monthly return reads. The first entry rejected
    // stops the calculation; its tab comes to the front with the focus in the box.
    for (const LostFocusCheck &check : lostFocusChecks()) {
        // A box the user cannot reach is skipped, such as a strategy input the rules have
        // disabled.
        if (!LeaveCheck::isReachable(check.box))
            continue;
        const QString message = check.run();
        if (!message.isEmpty()) {
            reject(check.box, message, true);
            return false;
        }
    }
    // The rental factor has no check on losing focus, so it is tested here on its own.
    if (LeaveCheck::isReachable(monthlyReturn->txtRF) && !valueOf(monthlyReturn->txtRF)) {
        reject(monthlyReturn->txtRF, InputChecks::NotNumericValue, true);
        return false;
    }
    return true;
}

void RepaymentCalculator::cmdCalculate_Click()
{
    // The checks come first, so that no message box shows under the hourglass.
    if (!runInputChecks())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pointer returns to the default however the calculation ends.
    const std::unique_ptr<void, void (*)(void *)> restoreCursor(
        this, [](void *) { QApplication::restoreOverrideCursor(); });

    // Costs run only when both price and cash parse: price 100000 with cash 20000 gives a bond of
    // 80000.
    const auto price = valueOf(inputs->txtPP);
    const auto cash = valueOf(inputs->txtDP);
    if (price && cash)
        CalculateBondAndTransferCosts(*price, *price - *cash,
                                      inputs->naturalPerson->isChecked() ? QStringLiteral("Natural")
                                                                         : QStringLiteral("Legal"));
    // These steps run in a fixed order, each on the boxes as the previous ones left them.
    Calculator::CalculatePaymentFigures(*m_boxes);
    BuildPaymentSchedule();
    Calculator::CalculateMonthlyReturn(*m_boxes);
    // Year-one figures read beginning balances from the grid, so they must follow the schedule
    // just built.
    Calculator::CalculateYearOneFigures(*m_boxes, Projections, beginningBalance(), Charts);
    if (m_host.infoPanel)
        m_host.infoPanel->hide();
    optimization->tip->hide();
}

void RepaymentCalculator::cmdReset_Click()
{
    InputPanel *in = inputs;
    // Only the grid is emptied here; the chart arrays keep their data until resized below.
    schedule->scheduleGrid->lv()->ListItems().Clear();
    write(in->txtPP, NumberText::currency(100000));
    bondPayback->txtMP->clear();
    bondPayback->txtYPI->clear();
    bondPayback->txtFC->clear();
    bondPayback->txtTC->clear();
    // Setting the duration runs txtDoL_Change, which rewrites txtTP before it is read below.
    in->txtAI->setText(QStringLiteral("14"));
    in->txtDoL->setText(QStringLiteral("20"));
    in->txtStartDate->setText(NumberText::date(Platform::today()));
    write(in->txtDP, NumberText::currency(0));
    write(in->txtRTL, NumberText::currency(100));
    write(in->txtManCol, NumberText::currency(100));
    write(in->txtIandS, NumberText::currency(0));
    for (QCheckBox *box : strategyBoxes())
        box->setChecked(false); // each box that was checked runs the rules
    if (const auto payments = InputChecks::wholeNumber(bondPayback->txtTP->text());
        payments && *payments >= 1) {
        // Resized as at init, but without the third argument given there.
        Charts.BalanceChartData.resize(*payments, 3);
        Charts.PrincipalChartData.resize(*payments, 3);
    }
    m_host.chart->setChartData(Charts.BalanceChartData);
}

void RepaymentCalculator::stepYear(bool up)
{
    const auto year = up ? Calculator::yearAfterStepUp(*m_boxes) : Calculator::yearAfterStepDown(*m_boxes);
    // A step that yields no year leaves the figures as they are.
    if (year)
        ShowYearFigures(*year);
}

void RepaymentCalculator::addMenus()
{
    // Without a File menu in the host, the Calculate and Reset items are not made.
    if (QMenu *file = m_host.fileMenu) {
        auto *calculate = new QAction(QStringLiteral("&Calculate"), file);
        calculate->setObjectName(QStringLiteral("mnuFileCalculation"));
        auto *reset = new QAction(QStringLiteral("&Reset"), file);
        reset->setObjectName(QStringLiteral("mnuFileReset"));
        file->insertAction(m_host.fileMenuBefore, calculate);
        file->insertAction(m_host.fileMenuBefore, reset);
        // The items click the buttons, so menu and button take the same path.
        connect(calculate, &QAction::triggered, this, [this] { inputs->cmdCalculate->click(); });
        connect(reset, &QAction::triggered, this, [this] { inputs->cmdReset->click(); });
    }
    if (QMenuBar *bar = m_host.menuBar) {
        auto *view = new QMenu(QStringLiteral("&View"), bar);
        view->setObjectName(QStringLiteral("mnuView"));
        // A null menuBarBefore appends the View menu at the end of the bar.
        bar->insertMenu(m_host.menuBarBefore, view);
        struct Item {
            const char *name;
            const char *caption;
            int tab;
        };
        // Entries with no caption become separators; their tab value is never used.
        const Item items[] = {
            {"mnuViewBPB", "Bond Payback Breakdown", 0}, {"mnuViewBMPB", "Bond Monthly Payback Breakdown", 1},
            {"munBTC", "Bond and Transfer Costs", 6},    {"mnuViewDash1", nullptr, 0},
            {"mnuViewMID", "Monthly Return", 3},         {"mnuAID", "Target Year Analysis", 4},
            {"mnuSWS", "Return on Investment", 5},       {"mnuDash2", nullptr, 0},
            {"mnuViewBO", "Bond Optimization", 2},
        };
        for (const Item &item : items) {
            // addSeparator also returns an action, so separators get their names too, but no click
            // handler.
            QAction *action =
                item.caption ? view->addAction(QString::fromLatin1(item.caption)) : view->addSeparator();
            action->setObjectName(QString::fromLatin1(item.name));
            if (item.caption)
                connect(action, &QAction::triggered, this,
                        [this, tab = item.tab] { m_host.tabs->setActiveTab(tab); });
        }
    }
}
