/*
 * Runs the calculator's controls: the constructor builds the input panel, the seven tab pages and
 * the tip timer, and attach places the inputs on the host window and wires the controls. attach
 * must run before InitCalculatorTabsFirstBlock and InitCalculatorTabsSecondBlock, because both use
 * the stored host's tab strip or chart without a null check. Every input and result is kept only
 * as text in the boxes, so each handler parses what it needs with valueOf and writes results back
 * through write, which skips anything that cannot be computed. Rejections all go through reject,
 * whose m_rejecting flag keeps the focus moves it causes from starting further checks.
 * ApplyOptionRules decides which strategies may combine and shows the tip, and Timer1 hides the
 * tip five seconds after the last change.
 */
#include "Varnholt/calculator/Calculator.h"

#include "Common/AdvButton.h"
#include "Common/MSChart.h"
#include "Common/Tabrill.h"
#include "Core/NumberText.h"
#include "GridControl/LVG.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Twips.h"
#include "Varnholt/calculator/CalculatorPages.h"
#include "Varnholt/calculator/InputChecks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>

namespace {

// The tab strip is given this page colour, and the frames then take the colour the strip reports
// back rather than this constant.
constexpr Platform::RgbValue PageColour = Platform::rgb(233, 235, 243);
// Backgrounds behind the two person options, set in the first init block.
constexpr Platform::RgbValue NaturalPersonColour = Platform::rgb(192, 198, 234);
constexpr Platform::RgbValue LegalPersonColour = Platform::rgb(185, 193, 230);

// Writes a box only when there is a text for it: a result that cannot be computed leaves the
// box as it was.
void write(QLineEdit *box, const std::optional<QString> &text)
{
    if (text)
        box->setText(*text);
}

// An empty value stays empty, so passing the result to write leaves the target box unchanged.
std::optional<QString> currencyOf(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    return NumberText::currency(*value);
}

// Parses the box's current text; the handlers treat std::nullopt as text that is not a number.
std::optional<double> valueOf(const QLineEdit *box)
{
    return NumberText::parse(box->text());
}

// Only a full check counts, so a tristate box in the partial state reads as unchecked.
bool isChecked(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

Calculator::Calculator(QObject *parent)
    : QObject(parent), inputs(new InputPanel), bondPayback(new BondPaybackPage),
      schedule(new PaymentSchedulePage), optimization(new OptimizationPage),
      monthlyReturn(new MonthlyReturnPage), targetYear(new TargetYearPage),
      returnOnInvestment(new ReturnOnInvestmentPage), costs(new CostsPage), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("Calculator"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The tip stays up for 5000 ms after the last strategy change, because ApplyOptionRules
    // restarts the timer on every run.
    Timer1->setInterval(5000);
    // Timer1 is parented to the calculator and is deleted with it, unlike the pages.
    connect(Timer1, &QTimer::timeout, this, &Calculator::Timer1_Timer);
}

// The pages belong to the window once they are placed on it.
Calculator::~Calculator() = default;

// Indexes follow the tab order, and anything outside 0 to 6 gives nullptr, so callers must check
// the result before use.
QWidget *Calculator::page(int index) const
{
    switch (index) {
    case 0: return bondPayback;
    case 1: return schedule;
    case 2: return optimization;
    case 3: return monthlyReturn;
    case 4: return targetYear;
    case 5: return returnOnInvestment;
    case 6: return costs;
    default: return nullptr;
    }
}

void Calculator::attach(const CalculatorHost &host)
{
    // The host is kept for the init blocks and for ApplyOptionRules, which reads the tab strip
    // from it.
    m_host = host;
    inputs->setParent(host.client);
    inputs->setObjectName(QStringLiteral("InputPanel"));
    // The panel covers 12000 by 2160 twips at the top left of the client area.
    inputs->setGeometry(Platform::twipsRect(0, 0, 12000, 2160));
    inputs->lower(); // under the tab strip where the two meet
    inputs->show();

    // Clicking a caption label checks the option it belongs to.
    connect(inputs->Label34, &ClickLabel::Click, this, [this] { inputs->Option1->setChecked(true); });
    connect(inputs->Label35, &ClickLabel::Click, this, [this] { inputs->Option2->setChecked(true); });

    // Every toggle of a strategy box, including toggles made by the rules themselves, runs
    // ApplyOptionRules again.
    for (QCheckBox *box : strategyBoxes())
        connect(box, &QCheckBox::toggled, this, &Calculator::ApplyOptionRules);

    wireInputChecks();
}

// Returns the eight strategy boxes in a fixed order, shared by the colouring, the wiring and the
// any-checked test.
QList<QCheckBox *> Calculator::strategyBoxes() const
{
    const OptimizationPage *p = optimization;
    return {p->chkMS,       p->chkBomber,      p->ChkSA,    p->ChkBiWeekly,
            p->ChkSneaky13, p->ChkPrioritizer, p->ChkBonus, p->ChkDoubler};
}

// Two kinds of check run when a box loses focus. checkOnLostFocus receives a message that is empty
// when the entry is valid. rewriteOnLostFocus receives normalised text, or nothing, in which case
// the box is rejected. The textChanged handlers at the end recompute dependent results on each
// change.
void Calculator::wireInputChecks()
{
    using namespace InputChecks;
    InputPanel *in = inputs;
    OptimizationPage *opt = optimization;

    connect(in->txtAI, &TextBox::LostFocus, this,
            [this, in] { checkOnLostFocus(in->txtAI, interest(in->txtAI->text())); });
    connect(in->txtDoL, &TextBox::LostFocus, this,
            [this, in] { checkOnLostFocus(in->txtDoL, duration(in->txtDoL->text())); });
    connect(in->txtPP, &TextBox::LostFocus, this,
            [this, in] { checkOnLostFocus(in->txtPP, purchasePrice(in->txtPP->text())); });
    connect(opt->txtBomberMonth, &TextBox::LostFocus, this, [this, opt] {
        // The payment month is validated together with the total number of payments currently
        // shown in txtTP.
        checkOnLostFocus(opt->txtBomberMonth,
                         paymentMonth(opt->txtBomberMonth->text(), bondPayback->txtTP->text()));
    });
    for (TextBox *box : {opt->txtBomberAmt, opt->txtBonus, opt->txtPrio, opt->txtSA})
        connect(box, &TextBox::LostFocus, this,
                [this, box] { checkOnLostFocus(box, strategyAmount(box->text())); });
    // These money boxes are rewritten in currency form when they parse; otherwise they are
    // rejected with the not-numeric message.
    for (TextBox *box : {in->txtDP, in->txtRTL, in->txtManCol, in->txtIandS})
        connect(box, &TextBox::LostFocus, this,
                [this, box] { rewriteOnLostFocus(box, currencyText(box->text()), NotNumericField); });
    connect(in->txtStartDate, &TextBox::LostFocus, this, [this, in] {
        rewriteOnLostFocus(in->txtStartDate, dateText(in->txtStartDate->text()), InvalidDate);
    });

    // textChanged also fires when code calls setText, so results written by other handlers
    // recompute their dependents as well.
    connect(in->txtDoL, &QLineEdit::textChanged, this, &Calculator::txtDoL_Change);
    connect(bondPayback->txtMP, &QLineEdit::textChanged, this, &Calculator::txtMP_Change);
    connect(monthlyReturn->txtRF, &QLineEdit::textChanged, this, &Calculator::txtRF_Change);
    for (TextBox *box : {returnOnInvestment->txtCG, monthlyReturn->txtEI, monthlyReturn->txtRI})
        connect(box, &QLineEdit::textChanged, this, [this, box] { rate_Change(box); });
}

void Calculator::reject(TextBox *box, const QString &message, bool returnFocus)
{
    // The message box and the focus return move the focus themselves; none of that may start
    // another check, so two rejected boxes cannot hand the focus back and forth.
    const bool outer = !m_rejecting;
    // Nested calls see the flag already set, so only the outermost call clears it at the end.
    m_rejecting = true;
    Platform::showMessage(box->window(), message, Platform::MsgButtons::Ok, Platform::MsgIcon::Information,
                          QStringLiteral("Error"));
    // Selecting all of the text lets the user type over the rejected entry directly.
    box->setSelection(0, int(box->text().size()));
    if (returnFocus)
        box->setFocus(Qt::OtherFocusReason);
    if (outer)
        m_rejecting = false;
}

void Calculator::checkOnLostFocus(TextBox *box, const QString &message)
{
    // An empty message means the entry passed, and no check runs while a rejection is already
    // under way.
    if (m_rejecting || message.isEmpty())
        return;
    reject(box, message, true);
}

void Calculator::rewriteOnLostFocus(TextBox *box, const std::optional<QString> &text, const QString &message)
{
    if (m_rejecting)
        return;
    if (text)
        box->setText(*text);
    else
        reject(box, message, true);
}

// Recomputes the payment count as the duration is typed.
void Calculator::txtDoL_Change()
{
    TextBox *box = inputs->txtDoL;
    // Clearing the box to retype is allowed. Only a non-empty entry that does not parse is
    // rejected, and the focus goes back to it.
    if (box->text().isEmpty())
        return;
    if (!valueOf(box)) {
        reject(box, InputChecks::NotNumericField, true);
        return;
    }
    write(bondPayback->txtTP, InputChecks::paymentsText(box->text()));
}

// Yearly total is the monthly payment times 12, e.g. 4000 gives 48000 as currency. Text that does
// not parse leaves txtYPI as it was.
void Calculator::txtMP_Change()
{
    const QLineEdit *box = bondPayback->txtMP;
    if (box->text().isEmpty())
        return;
    const auto payment = valueOf(box);
    write(bondPayback->txtYPI, currencyOf(payment ? std::optional<double>(*payment * 12) : std::nullopt));
}

// Rental income is factor / 100 × purchase price, e.g. 1.20 and 400000 give 4800. Monthly return
// is that income minus the total monthly expense.
void Calculator::txtRF_Change()
{
    MonthlyReturnPage *p = monthlyReturn;
    const auto factor = valueOf(p->txtRF);
    const auto price = valueOf(inputs->txtPP);
    // Each step that cannot be computed is skipped; the next works from the boxes as they are.
    if (factor && price)
        write(p->txtIDRI, NumberText::currency(*factor / 100 * *price));
    // The rent is read back from txtIDRI, not from the value just computed. If the factor did not
    // parse, the previous rent in the box is used.
    const auto rent = valueOf(p->txtIDRI);
    const auto expense = valueOf(p->txtMPandRTL);
    if (rent && expense)
        write(p->txtIDIR, NumberText::currency(*rent - *expense));
    if (rent)
        InitialRent = *rent;
    // The rejection comes after the dependent boxes are updated. The focus is not forced back,
    // because this runs while the user types.
    if (!factor)
        reject(p->txtRF, InputChecks::NotNumericValue, false);
    // The year figures are refreshed for whatever year the label shows, and skipped when the label
    // is not a whole number.
    int year = 0;
    if (yearShown(&year))
        ShowYearFigures(year);
}

// The year refresh runs before the check, so a bad rate still refreshes the figures before its
// message.
void Calculator::rate_Change(TextBox *box)
{
    int year = 0;
    if (yearShown(&year))
        ShowYearFigures(year);
    if (!valueOf(box))
        reject(box, InputChecks::NotNumericValue, false);
}

// On failure *year is left untouched and false is returned.
bool Calculator::yearShown(int *year) const
{
    const auto shown = InputChecks::wholeNumber(monthlyReturn->lblYear->text());
    if (!shown)
        return false;
    *year = *shown;
    return true;
}

// The year labels of tabs 3 to 5 all get the same text, and lblYear is the one yearShown reads
// back.
void Calculator::ShowYearFigures(int y)
{
    const QString text = QString::number(y);
    monthlyReturn->lblYear->setText(text);
    returnOnInvestment->lblYear2->setText(text);
    targetYear->lblYear3->setText(text);
}

// Requires attach first, since the host's tab strip is used without a null check.
void Calculator::InitCalculatorTabsFirstBlock()
{
    Tabrill *tabs = m_host.tabs;
    tabs->setPageBackColor(PageColour);
    tabs->setStripBackColor(PanelBackColor);

    // The colour is read back from the strip, and then the frame colour from the frame, so the
    // check boxes match what the frame actually holds.
    const Platform::RgbValue pageColour = tabs->PageBackColor();
    Design::setBackColour(monthlyReturn->Frame1, pageColour);
    Design::setBackColour(optimization->Frame2, pageColour);
    const Platform::RgbValue frameColour = Design::backColour(optimization->Frame2);
    for (QCheckBox *box : strategyBoxes())
        Design::setBackColour(box, frameColour);

    Design::setBackColour(inputs->Option1, NaturalPersonColour);
    Design::setBackColour(inputs->Option2, LegalPersonColour);

    LvgListView *lv = schedule->ListView1->lv();
    lv->setBorderStyle(0);
    lv->setFontName(QStringLiteral("arial"));
    lv->ColumnHeaders().Clear();
    lv->ListItems().Clear();
    // Each of the eight columns gets an equal share of the list width, and the first is 500
    // narrower. A width of 8000 gives 1000 per column and 500 for "PMT NO.".
    const float columnWidth = float(lv->Width()) / 8.0f;
    const char *const columns[] = {
        "PMT NO.",   "PAYMENT DATE", "BEGINNING BALANCE",     "INTEREST",
        "PRINCIPAL", "BALANCE",      "ACCUMULATIVE INTEREST", "ACCUMULATIVE PRINCIPAL"};
    for (int i = 0; i < 8; ++i)
        lv->ColumnHeaders().Add(QString::fromLatin1(columns[i]), i == 0 ? columnWidth - 500.0f : columnWidth,
                                0);
    lv->setAllowColumnReorder(true);
    lv->setLabelEdit(1); // manual: no editing in place
    lv->setFullRowSelect(true);
    lv->setGridLines(true);
    lv->setView(3); // report

    InputPanel *in = inputs;
    // Today's date replaces the start date given in the design.
    in->txtStartDate->setText(NumberText::date(Platform::today()));
    const auto price = valueOf(in->txtPP);
    const auto cash = valueOf(in->txtDP);
    // Principal is purchase price minus cash invested, e.g. 400000 − 0 = 400000. Both are read
    // before the two boxes are rewritten as currency below.
    if (price && cash)
        write(bondPayback->txtPA, NumberText::currency(*price - *cash));
    write(in->txtPP, currencyOf(valueOf(in->txtPP)));
    write(in->txtDP, currencyOf(valueOf(in->txtDP)));
    // Fixed amounts, equal to the design texts.
    write(in->txtRTL, NumberText::currency(600));
    write(in->txtManCol, NumberText::currency(0));
    write(in->txtIandS, NumberText::currency(105));
}

// ApplyOptionRules runs here, which shows the tip and starts Timer1.
void Calculator::InitCalculatorTabsSecondBlock()
{
    write(optimization->txtBomberAmt, currencyOf(valueOf(optimization->txtBomberAmt)));
    ApplyOptionRules();
    // The chart arrays take one row per payment, e.g. 240 payments give 240 rows of 3. A count
    // that is missing or below 1 leaves both arrays as they were.
    if (const auto payments = InputChecks::wholeNumber(bondPayback->txtTP->text());
        payments && *payments >= 1) {
        BalanceChartData.resize(*payments, 3, true);
        PrincipalChartData.resize(*payments, 3, true);
    }
    ComparisonChartData.resize(1, 5, true);
    // Requires the host's chart, so this block also needs attach first.
    m_host.chart->setChartData(BalanceChartData);
    // The timer keeps running; its first tick hides the tip again and stops it.
    optimization->lblTip1->hide();
}

// Biweekly excludes every other strategy. Double Monthly Payment excludes all others, Biweekly
// included, but is only considered when Biweekly is off. Each box is disabled before it is
// unchecked, because an uncheck runs these rules again, nested, and the nested run must find the
// same state.
void Calculator::ApplyOptionRules()
{
    // Counts every run, nested ones included.
    ++m_optionRulesRuns;
    OptimizationPage *p = optimization;

    const QList<QCheckBox *> besideBiweekly = {p->chkMS,       p->chkBomber,      p->ChkSA,   p->ChkDoubler,
                                               p->ChkSneaky13, p->ChkPrioritizer, p->ChkBonus};
    if (isChecked(p->ChkBiWeekly)) {
        for (QCheckBox *box : besideBiweekly)
            box->setEnabled(false);
        for (QCheckBox *box : besideBiweekly)
            box->setChecked(false); // a box that changes runs these rules again, nested
    } else {
        for (QCheckBox *box : besideBiweekly)
            box->setEnabled(true);
    }

    if (!isChecked(p->ChkBiWeekly)) {
        const QList<QCheckBox *> besideDoubler = {
            p->chkMS, p->chkBomber, p->ChkSA, p->ChkBiWeekly, p->ChkSneaky13, p->ChkPrioritizer, p->ChkBonus};
        if (isChecked(p->ChkDoubler)) {
            for (QCheckBox *box : besideDoubler)
                box->setEnabled(false);
            for (QCheckBox *box : besideDoubler)
                box->setChecked(false);
        } else {
            for (QCheckBox *box : besideDoubler)
                box->setEnabled(true);
        }
    }

    // Each amount or month box is usable only while its strategy is checked.
    p->txtBomberAmt->setEnabled(isChecked(p->chkBomber));
    p->txtBomberMonth->setEnabled(isChecked(p->chkBomber));
    p->txtSA->setEnabled(isChecked(p->ChkSA));
    p->txtPrio->setEnabled(isChecked(p->ChkPrioritizer));
    p->txtBonus->setEnabled(isChecked(p->ChkBonus));

    // Tabs 3 to 5 (monthly return, target year, return on investment) are disabled while any
    // strategy is checked, and re-enabled when none is. The anyEnabled and anyDisabled tests limit
    // the calls to runs that change something. The block is skipped when no tab strip is attached.
    if (Tabrill *tabs = m_host.tabs) {
        bool anyChecked = false;
        for (QCheckBox *box : strategyBoxes())
            anyChecked = anyChecked || isChecked(box);
        const int first = 3, last = 5;
        bool anyEnabled = false, anyDisabled = false;
        for (int tab = first; tab <= last; ++tab) {
            anyEnabled = anyEnabled || tabs->TabEnabled(tab);
            anyDisabled = anyDisabled || !tabs->TabEnabled(tab);
        }
        if (anyChecked && anyEnabled) {
            for (int tab = first; tab <= last; ++tab)
                tabs->setTabEnabled(tab, false);
        } else if (!anyChecked && anyDisabled) {
            for (int tab = first; tab <= last; ++tab)
                tabs->setTabEnabled(tab, true);
        }
    }

    p->lblTip1->show();
    Timer1->start(); // a second change within the 5 seconds starts the count again
}

// Stopping the timer makes the tip's timeout a one-off until the next rule run starts it again.
void Calculator::Timer1_Timer()
{
    optimization->lblTip1->hide();
    Timer1->stop();
}
