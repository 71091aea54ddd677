/*
 * Drives the whole main window through real focus changes, clicks and text writes, and checks
 * input validation, change handlers, strategy box rules, the strategy tip and the opening state.
 * init() builds a fresh CalculatorFixture before each test function and data row, and cleanup()
 * destroys it, so no window state carries over. Message boxes are recorded by the fixture's
 * ScriptedMessageBoxes and inspected through m_boxes. Expected texts follow en_ZA formatting and
 * the fixture's fixed date of 2010/07/15.
 */
#include "Chart/MSChart.h"
#include "Common/Tabrill.h"
#include "GridControl/LVG.h"
#include "Platform/Environment.h"
#include "TestSupport/FocusMoves.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"
#include "Varnholt/calculator/CalculatorPages.h"
#include "Varnholt/calculator/RepaymentCalculator.h"
#include "Varnholt/calculator/core/InputChecks.h"
#include "Varnholt/calculator/tests/CalculatorFixture.h"
#include "Varnholt/shell/frmMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace InputChecks;

namespace {

// The no-break space en_ZA uses between digit groups.
const QString Nbsp = QStringLiteral("\u00A0");

QString zar(const QString &text)
{
    // en_ZA groups with a no-break space: "R400 000,00".
    QString result = text;
    // Replaces every ordinary space, so pass only currency texts written with ordinary spaces, as
    // in zar("R400 000,00").
    return result.replace(u' ', Nbsp);
}

// The eight strategy check boxes, looped over for their enabled and checked states.
const QStringList StrategyNames = {QStringLiteral("chkMS"),       QStringLiteral("chkBomber"),
                                   QStringLiteral("ChkSA"),       QStringLiteral("ChkBiWeekly"),
                                   QStringLiteral("ChkSneaky13"), QStringLiteral("ChkPrioritizer"),
                                   QStringLiteral("ChkBonus"),    QStringLiteral("ChkDoubler")};
// The five inputs the strategies enable: two for single payment, and one each for salary
// accelerator, additional payment and bonus.
const QStringList StrategyInputNames = {QStringLiteral("txtBomberAmt"), QStringLiteral("txtBomberMonth"),
                                        QStringLiteral("txtSA"), QStringLiteral("txtPrio"),
                                        QStringLiteral("txtBonus")};

} // namespace

class CalculatorInputsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingState();
    void lostFocusChecks_data();
    void lostFocusChecks();
    void focusMovesThatCheckNothing_data();
    void focusMovesThatCheckNothing();
    void twoRejectedBoxesDoNotTradeFocus();
    void rejectedBoxKeepsTheUser_data();
    void rejectedBoxKeepsTheUser();
    void changeUpdates_data();
    void changeUpdates();
    void buyerKindLabels();

    void strategyRules_data();
    void strategyRules();
    void strategyInputKeepsItsText();
    void strategyTip();

    void screenshots();

private:
    // A missing control calls qFatal in the fixture, ending the whole run rather than failing one
    // test.
    template <typename T = QWidget> T *control(const char *name) { return m_fixture->control<T>(name); }
    // Design names are ASCII, so the Latin-1 conversion keeps them as they are.
    TextBox *box(const QString &name) { return control<TextBox>(name.toLatin1().constData()); }
    RepaymentCalculator *calculator() { return m_fixture->calculator(); }
    // Timer1, which hides the strategy tip.
    QTimer *tipTimer() { return calculator()->findChild<QTimer *>(QStringLiteral("Timer1")); }
    // Focus-out checks need a shown, active window, otherwise the focus changes these tests make
    // would not take place.
    void showActive();

    // Replaced in init() for each test. m_window and m_boxes point into it and are valid only
    // until cleanup().
    std::unique_ptr<CalculatorFixture> m_fixture;
    frmMain *m_window = nullptr;
    TestSupport::ScriptedMessageBoxes *m_boxes = nullptr;
};

void CalculatorInputsTest::init()
{
    // QTest calls init() before each data row too, so every row starts from a freshly loaded
    // window.
    m_fixture = std::make_unique<CalculatorFixture>();
    m_window = m_fixture->window.get();
    m_boxes = &m_fixture->boxes;
}

void CalculatorInputsTest::cleanup()
{
    // Destroying the fixture closes the window and resets the platform's date and program folder.
    m_fixture.reset();
}

void CalculatorInputsTest::showActive()
{
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void CalculatorInputsTest::openingState()
{
    // Texts after Form_Load. The start date is the fixture's fixed today, and the payment and
    // year-figure boxes stay empty until Calculate.
    const QList<std::pair<const char *, QString>> texts = {
        {"txtPP", zar("R400 000,00")},
        {"txtAI", "11"},
        {"txtDoL", "20"},
        {"txtTP", "240"},
        {"txtStartDate", "2010/07/15"},
        {"txtDP", "R0,00"},
        {"txtRTL", "R600,00"},
        {"txtManCol", "R0,00"},
        {"txtIandS", "R105,00"},
        {"txtPA", zar("R400 000,00")},
        {"txtBomberAmt", zar("R2 000,00")},
        {"txtBomberMonth", "25"},
        {"txtSA", "10"},
        {"txtPrio", "2000"},
        {"txtBonus", "2000"},
        {"txtEI", "10"},
        {"txtRI", "10"},
        {"txtRF", "1.20"},
        {"txtCG", "12"},
        {"txtMP", ""},
        {"txtYPI", ""},
        {"txtIDRI", ""},
    };
    for (const auto &[name, text] : texts)
        QVERIFY2(control<QLineEdit>(name)->text() == text, name);
    QVERIFY(control<QRadioButton>("Option1")->isChecked());
    QVERIFY(!control<QRadioButton>("Option2")->isChecked());

    // The schedule grid: eight headers, no rows, the first column 500 twips narrower.
    LvgListView *lv = control<LVG>("ListView1")->lv();
    const QStringList headers = {
        "PMT NO.",   "PAYMENT DATE", "BEGINNING BALANCE",     "INTEREST",
        "PRINCIPAL", "BALANCE",      "ACCUMULATIVE INTEREST", "ACCUMULATIVE PRINCIPAL"};
    QCOMPARE(lv->ColumnHeaders().Count(), 8);
    QCOMPARE(lv->ListItems().Count(), 0);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(lv->ColumnHeaders()(i + 1).Text(), headers[i]);
    // The second column's width, used as the width of every ordinary column.
    const double other = lv->ColumnHeaders()(2).Width();
    // 15 units of tolerance absorbs rounding from twips to pixels.
    QVERIFY(std::abs(lv->Width() - 11535) <= 15); // the grid's design width, to a pixel
    QVERIFY(std::abs(other - lv->Width() / 8) <= 15);
    // With 11 535 wide, ordinary columns are about 1 442 and the first about 942.
    QVERIFY(std::abs(lv->ColumnHeaders()(1).Width() - (other - 500)) <= 15);
    QVERIFY(lv->GridLines());
    QVERIFY(lv->FullRowSelect());
    QVERIFY(lv->AllowColumnReorder());
    QCOMPARE(lv->BorderStyle(), 0);

    // The chart arrays, sized and empty; the strip shows the empty balance data.
    RepaymentCalculator *calc = calculator();
    // Each chart table is allocated at its full size before any Calculate. The strip is bound to
    // the balance table.
    QCOMPARE(calc->Charts.BalanceChartData, VariantTable(240, 3));
    QCOMPARE(calc->Charts.PrincipalChartData, VariantTable(240, 3));
    QCOMPARE(calc->Charts.ComparisonChartData, VariantTable(1, 5));
    QCOMPARE(control<MSChart>("MSChart1")->ChartData(), VariantTable(240, 3));
    QCOMPARE(int(calc->Charts.ChartKind), 0);
    QCOMPARE(int(calc->Charts.PaymentCount), 0);

    // No strategy: all eight boxes enabled, their inputs disabled, tabs 3 to 5 enabled; the
    // tip hidden while its timer still runs.
    for (const QString &name : StrategyNames) {
        QVERIFY(m_window->findChild<QCheckBox *>(name)->isEnabled());
        QVERIFY(!m_window->findChild<QCheckBox *>(name)->isChecked());
    }
    for (const QString &name : StrategyInputNames)
        QVERIFY(!box(name)->isEnabled());
    auto *tabs = control<Tabrill>("Tabrill1");
    for (int tab = 3; tab <= 5; ++tab)
        QVERIFY(tabs->TabEnabled(tab));
    // Hidden at start while Timer1 still runs with its 5-second interval.
    QVERIFY(control<QLabel>("lblTip1")->isHidden());
    QVERIFY(tipTimer()->isActive());
    QCOMPARE(tipTimer()->interval(), 5000);
    // The window opens on the last tab.
    QCOMPARE(tabs->ActiveTab(), 7);

    // Colours.
    QCOMPARE(tabs->PageBackColor(), Platform::rgb(233, 235, 243));
    QCOMPARE(tabs->StripBackColor(), Platform::rgb(210, 213, 228));
    QCOMPARE(Design::backColour(control("Frame1")), Platform::rgb(233, 235, 243));
    QCOMPARE(Design::backColour(control("Frame2")), Platform::rgb(233, 235, 243));
    QCOMPARE(Design::backColour(control("ChkDoubler")), Platform::rgb(233, 235, 243));
    QCOMPARE(Design::backColour(control("Option1")), Platform::rgb(192, 198, 234));
    QCOMPARE(Design::backColour(control("Option2")), Platform::rgb(185, 193, 230));

    // Start-up raises no message.
    QVERIFY(m_boxes->shown().isEmpty());
}

void CalculatorInputsTest::lostFocusChecks_data()
{
    QTest::addColumn<QString>("boxName");
    // Strategy inputs are disabled until their box is ticked, so rows for those inputs tick it
    // first.
    QTest::addColumn<QString>("strategy"); // checked first, so that the box can be reached
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: none, and the focus moves on
    // The box text after leaving. Some boxes rewrite an accepted entry.
    QTest::addColumn<QString>("textAfter");

    const QString none;
    QTest::newRow("interest 5") << "txtAI" << none << "5" << none << "5";
    // 5 and 50 are inclusive limits; 4.99 and 50.01 fall outside them.
    QTest::newRow("interest 50") << "txtAI" << none << "50" << none << "50";
    QTest::newRow("interest 4.99") << "txtAI" << none << "4.99" << InterestTooLow << "4.99";
    QTest::newRow("interest 50.01") << "txtAI" << none << "50.01" << InterestTooHigh << "50.01";
    QTest::newRow("interest letters") << "txtAI" << none << "abc" << NotNumericField << "abc";
    QTest::newRow("interest empty") << "txtAI" << none << "" << NotNumericField << "";
    // A comma decimal is accepted under en_ZA.
    QTest::newRow("interest comma decimal") << "txtAI" << none << "10,5" << none << "10,5";
    QTest::newRow("duration 1") << "txtDoL" << none << "1" << none << "1";
    QTest::newRow("duration 50") << "txtDoL" << none << "50" << none << "50";
    QTest::newRow("duration 0.5") << "txtDoL" << none << "0.5" << TermTooShort << "0.5";
    QTest::newRow("duration 51") << "txtDoL" << none << "51" << TermTooLong << "51";
    // The price box accepts 1 000 without reformatting it, unlike the cash box below.
    QTest::newRow("price 1000 stays as typed") << "txtPP" << none << "1000" << none << "1000";
    QTest::newRow("price 999.99") << "txtPP" << none << "999.99" << PriceTooLow << "999.99";
    QTest::newRow("price letters") << "txtPP" << none << "R4x" << NotNumericField << "R4x";
    QTest::newRow("month 240") << "txtBomberMonth"
                               << "chkBomber"
                               << "240" << none << "240";
    // A fractional month inside 1 to 240 passes, while 0.5 falls below 1.
    QTest::newRow("month 1.5") << "txtBomberMonth"
                               << "chkBomber"
                               << "1.5" << none << "1.5";
    // The month check's text is written out here instead of taken from InputChecks.
    const QString monthMessage = QStringLiteral("You must enter a month between 1 and 240.");
    QTest::newRow("month 241") << "txtBomberMonth"
                               << "chkBomber"
                               << "241" << monthMessage << "241";
    QTest::newRow("month 0") << "txtBomberMonth"
                             << "chkBomber"
                             << "0" << monthMessage << "0";
    QTest::newRow("month 0.5") << "txtBomberMonth"
                               << "chkBomber"
                               << "0.5" << monthMessage << "0.5";
    QTest::newRow("month letters") << "txtBomberMonth"
                                   << "chkBomber"
                                   << "x1" << monthMessage << "x1";
    QTest::newRow("single payment letters") << "txtBomberAmt"
                                            << "chkBomber"
                                            << "12a" << NotNumericValue << "12a";
    QTest::newRow("single payment stays as typed") << "txtBomberAmt"
                                                   << "chkBomber"
                                                   << "1500" << none << "1500";
    QTest::newRow("salary accelerator letters") << "txtSA"
                                                << "ChkSA"
                                                << "ten" << NotNumericValue << "ten";
    QTest::newRow("additional payment letters") << "txtPrio"
                                                << "ChkPrioritizer"
                                                << "a" << NotNumericValue << "a";
    QTest::newRow("bonus empty") << "txtBonus"
                                 << "ChkBonus"
                                 << "" << NotNumericValue << "";
    // The cash box rewrites an accepted amount as currency.
    QTest::newRow("cash 1500 as currency") << "txtDP" << none << "1500" << none << zar("R1 500,00");
    QTest::newRow("cash empty") << "txtDP" << none << "" << NotNumericField << "";
    QTest::newRow("property expenses letters") << "txtRTL" << none << "lots" << NotNumericField << "lots";
    QTest::newRow("rental expenses") << "txtManCol" << none << "250.5" << none << "R250,50";
    // A negative amount is shown in brackets.
    QTest::newRow("protection expenses negative") << "txtIandS" << none << "-20" << none << "(R20,00)";
    // February 30th is not a real date, so the date check rejects it.
    QTest::newRow("start 2004/02/30")
        << "txtStartDate" << none << "2004/02/30" << InvalidDate << "2004/02/30";
    // Surrounding spaces are trimmed.
    QTest::newRow("start rewritten") << "txtStartDate" << none << " 2004/03/05 " << none << "2004/03/05";
    QTest::newRow("start letters") << "txtStartDate" << none << "soon" << InvalidDate << "soon";
    QTest::newRow("start one-digit month") << "txtStartDate" << none << "2004/3/5" << none << "2004/03/05";
    QTest::newRow("start ISO") << "txtStartDate" << none << "2026-12-14" << none << "2026/12/14";
    // A time is kept and gains seconds, which makes the text longer than the box.
    QTest::newRow("start with a time")
        << "txtStartDate" << none << "2004/03/05 10:00" << none << "2004/03/05 10:00:00";
}

// Types into the box, moves focus as a Tab would, then checks either a clean move on or a single
// message with focus and selection returned.
void CalculatorInputsTest::lostFocusChecks()
{
    QFETCH(QString, boxName);
    QFETCH(QString, strategy);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, textAfter);

    showActive();
    if (!strategy.isEmpty())
        m_window->findChild<QCheckBox *>(strategy)->click();
    TextBox *checked = box(boxName);
    // The box to move to is always a different box: txtAI when testing the price, txtPP otherwise.
    TextBox *next =
        box(boxName == QLatin1String("txtPP") ? QStringLiteral("txtAI") : QStringLiteral("txtPP"));
    checked->setFocus(Qt::MouseFocusReason);
    checked->setText(typed);
    next->setFocus(Qt::TabFocusReason); // the user leaves the box

    if (message.isEmpty()) {
        QVERIFY(m_boxes->shown().isEmpty());
        QCOMPARE(QApplication::focusWidget(), next);
        // A text rewritten longer than the box (a date with a time) shows from its start.
        QVERIFY(TestSupport::showsItsStart(checked));
    } else {
        QCOMPARE(m_boxes->texts(), QStringList{message});
        const Platform::MessageRequest &shown = m_boxes->shown().constFirst();
        QCOMPARE(shown.title, QStringLiteral("Error"));
        QCOMPARE(shown.icon, Platform::MsgIcon::Information);
        QCOMPARE(shown.buttons, Platform::MsgButtons::Ok);
        QCOMPARE(QApplication::focusWidget(), checked);
        // The whole text is selected after a message. An empty box has no selection, so
        // selectionStart is -1.
        QCOMPARE(checked->selectionStart(), typed.isEmpty() ? -1 : 0);
        QCOMPARE(checked->selectedText(), typed);
    }
    QCOMPARE(checked->text(), textAfter);
}

void CalculatorInputsTest::focusMovesThatCheckNothing_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("checked");
    // Reasons marked true run the check when the box loses focus; reasons marked false leave it
    // unchecked.
    QTest::newRow("mouse") << int(Qt::MouseFocusReason) << true;
    QTest::newRow("tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("backtab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason) << true;
    QTest::newRow("popup") << int(Qt::PopupFocusReason) << false;
    QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason) << false;
    QTest::newRow("menu bar") << int(Qt::MenuBarFocusReason) << false;
    // A page change hides the box the same way.
    QTest::newRow("page change") << int(Qt::OtherFocusReason) << true;
}

void CalculatorInputsTest::focusMovesThatCheckNothing()
{
    QFETCH(int, reason);
    QFETCH(bool, checked);
    showActive();
    TextBox *interest = box(QStringLiteral("txtAI"));
    interest->setFocus(Qt::MouseFocusReason);
    interest->setText(QStringLiteral("abc"));
    // Sends the focus-out directly, so only the reason differs between rows and focus need not
    // actually move.
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QApplication::sendEvent(interest, &out);
    // "abc" is not numeric, so a checking reason gives exactly one message.
    QCOMPARE(m_boxes->shown().size(), checked ? 1 : 0);
}

void CalculatorInputsTest::twoRejectedBoxesDoNotTradeFocus()
{
    showActive();
    TextBox *interest = box(QStringLiteral("txtAI"));
    TextBox *price = box(QStringLiteral("txtPP"));
    // 1 is below the price limit, so the price box would also be rejected if it were checked when
    // focus returns to the interest box.
    price->setText(QStringLiteral("1"));
    interest->setFocus(Qt::MouseFocusReason);
    interest->setText(QStringLiteral("abc"));
    price->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // Only the box the user left is checked; the price box gave the focus back unasked.
    QCOMPARE(m_boxes->texts(), QStringList{NotNumericField});
    QCOMPARE(QApplication::focusWidget(), interest);
}

void CalculatorInputsTest::rejectedBoxKeepsTheUser_data()
{
    using TestSupport::FocusMove;
    using TestSupport::LeaveBy;
    // Which box to leave and how: a kind of move, a target box for clicks, and a tab index (-1
    // when no tab is clicked).
    QTest::addColumn<LeaveBy>("leave");
    QTest::newRow("txtBomberAmt, tab 0") << LeaveBy{"txtBomberAmt", FocusMove::ClickTab, {}, 0};
    QTest::newRow("txtBomberMonth, tab 6") << LeaveBy{"txtBomberMonth", FocusMove::ClickTab, {}, 6};
    QTest::newRow("txtBomberAmt, Tab") << LeaveBy{"txtBomberAmt", FocusMove::Tab, {}, -1};
    QTest::newRow("txtBomberMonth, Shift+Tab") << LeaveBy{"txtBomberMonth", FocusMove::BackTab, {}, -1};
    QTest::newRow("txtBomberAmt, txtPP") << LeaveBy{"txtBomberAmt", FocusMove::ClickBox, "txtPP", -1};
    QTest::newRow("txtPP, txtBomberAmt") << LeaveBy{"txtPP", FocusMove::ClickBox, "txtBomberAmt", -1};
    QTest::newRow("txtAI, Tab") << LeaveBy{"txtAI", FocusMove::Tab, {}, -1};
    QTest::newRow("txtStartDate, Shift+Tab") << LeaveBy{"txtStartDate", FocusMove::BackTab, {}, -1};
}

void CalculatorInputsTest::rejectedBoxKeepsTheUser()
{
    QFETCH(TestSupport::LeaveBy, leave);

    showActive();
    auto *tabs = control<Tabrill>("Tabrill1");
    // Starts on tab 2, where the single payment boxes are.
    tabs->setActiveTab(2);
    control<QCheckBox>("chkBomber")->click(); // the Single Payment boxes open for input
    // The message selects the whole text, so a key typed then replaces it.
    QCOMPARE(TestSupport::leaveRejectedEntry(m_window, leave, *m_boxes, true), QString());
    // Even when the move was a click on another tab, a rejected entry keeps tab 2 active.
    QCOMPARE(tabs->ActiveTab(), 2);
}

void CalculatorInputsTest::changeUpdates_data()
{
    // The box written to.
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("text");
    // The box whose text the change should update. Some rows watch the changed box itself.
    QTest::addColumn<QString>("watched");
    QTest::addColumn<QString>("watchedAfter");
    QTest::addColumn<QString>("message");
    // Whether a rejected text takes the focus back to the changed box.
    QTest::addColumn<bool>("focusReturned");

    const QString none;
    // 20.125 years is 241.5 months, shown as 242.
    QTest::newRow("term 20.125") << "txtDoL"
                                 << "20.125"
                                 << "txtTP"
                                 << "242" << none << false;
    // 20.375 years is 244.5 months, shown as 244.
    QTest::newRow("term 20.375") << "txtDoL"
                                 << "20.375"
                                 << "txtTP"
                                 << "244" << none << false;
    QTest::newRow("term 30") << "txtDoL"
                             << "30"
                             << "txtTP"
                             << "360" << none << false;
    // An empty term leaves the payment count at 240 without a message.
    QTest::newRow("term emptied") << "txtDoL"
                                  << ""
                                  << "txtTP"
                                  << "240" << none << false;
    QTest::newRow("term with a letter") << "txtDoL"
                                        << "2a"
                                        << "txtTP"
                                        << "240" << NotNumericField << true;
    // 4 382.50 x 12 = 52 590.
    QTest::newRow("payment sets the yearly")
        << "txtMP" << zar("R4 382,50") << "txtYPI" << zar("R52 590,00") << none << false;
    QTest::newRow("payment not a number") << "txtMP"
                                          << "abc"
                                          << "txtYPI"
                                          << "" << none << false;
    // 1.5 % of the 400 000 price gives 6 000 monthly rent, as the design 1.20 gives 4 800.
    QTest::newRow("rental factor before calculate") << "txtRF"
                                                    << "1.5"
                                                    << "txtIDRI" << zar("R6 000,00") << none << false;
    // The year figures that follow show the initial rent, still 0 before any Calculate.
    QTest::newRow("rental factor letters") << "txtRF"
                                           << "x"
                                           << "txtIDRI"
                                           << "R0,00" << NotNumericValue << false;
    // A rejected rate keeps the text as typed.
    QTest::newRow("growth letters") << "txtCG"
                                    << "y"
                                    << "txtCG"
                                    << "y" << NotNumericValue << false;
    QTest::newRow("expense inflation letters") << "txtEI"
                                               << "z"
                                               << "txtEI"
                                               << "z" << NotNumericValue << false;
    QTest::newRow("rental inflation") << "txtRI"
                                      << "12"
                                      << "txtRI"
                                      << "12" << none << false;
}

void CalculatorInputsTest::changeUpdates()
{
    QFETCH(QString, boxName);
    QFETCH(QString, text);
    QFETCH(QString, watched);
    QFETCH(QString, watchedAfter);
    QFETCH(QString, message);
    QFETCH(bool, focusReturned);

    showActive();
    TextBox *elsewhere = box(QStringLiteral("txtPP"));
    // Focus is placed on another box first, so a handler that takes focus shows up in the final
    // check.
    elsewhere->setFocus(Qt::MouseFocusReason);
    TextBox *changed = box(boxName);
    changed->setText(text); // the program's write raises the Change as typing does

    QCOMPARE(box(watched)->text(), watchedAfter);
    QCOMPARE(m_boxes->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(changed->selectedText(), text);
    QCOMPARE(QApplication::focusWidget(), focusReturned ? changed : elsewhere);
}

void CalculatorInputsTest::buyerKindLabels()
{
    showActive();
    auto *natural = control<QRadioButton>("Option1");
    auto *legal = control<QRadioButton>("Option2");
    // Clicking the label text selects its radio button, and the two buttons stay exclusive.
    QTest::mouseClick(control("Label35"), Qt::LeftButton);
    QVERIFY(legal->isChecked());
    QVERIFY(!natural->isChecked());
    QTest::mouseClick(control("Label34"), Qt::LeftButton);
    QVERIFY(natural->isChecked());
    QVERIFY(!legal->isChecked());
}

void CalculatorInputsTest::strategyRules_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("inputsEnabled");
    QTest::addColumn<bool>("tabsEnabled");
    // Each click is one run, and each box the rules clear adds one nested run.
    QTest::addColumn<int>("runs"); // the rules' runs after start-up, nested ones included

    // Six strategies that may be ticked together.
    const QStringList six = {"chkMS", "chkBomber", "ChkSA", "ChkSneaky13", "ChkPrioritizer", "ChkBonus"};
    const QStringList three = {"ChkSneaky13", "ChkPrioritizer", "ChkBonus"};
    QTest::newRow("biweekly alone") << QStringList{"ChkBiWeekly"} << QStringList{"ChkBiWeekly"}
                                    << QStringList{"ChkBiWeekly"} << QStringList() << false << 1;
    QTest::newRow("double alone") << QStringList{"ChkDoubler"} << QStringList{"ChkDoubler"}
                                  << QStringList{"ChkDoubler"} << QStringList() << false << 1;
    QTest::newRow("the six combine") << six << StrategyNames << six << StrategyInputNames << false << 6;
    QTest::newRow("single payment enables its two boxes")
        << QStringList{"chkBomber"} << StrategyNames << QStringList{"chkBomber"}
        << QStringList{"txtBomberAmt", "txtBomberMonth"} << false << 1;
    // Three clicks, then biweekly's own run, then one nested run for each of the three it clears:
    // 3 + 1 + 3 = 7.
    QTest::newRow("biweekly clears three, once each")
        << (three + QStringList{"ChkBiWeekly"}) << QStringList{"ChkBiWeekly"} << QStringList{"ChkBiWeekly"}
        << QStringList() << false << 7;
    // The same seven runs, plus the run for unticking biweekly.
    QTest::newRow("unchecking biweekly checks none again")
        << (three + QStringList{"ChkBiWeekly", "ChkBiWeekly"}) << StrategyNames << QStringList()
        << QStringList() << true << 8;
    // Two clicks, doubler's run, and two nested runs for the boxes it clears: 2 + 1 + 2 = 5.
    QTest::newRow("double clears biweekly's companions")
        << QStringList{"chkBomber", "ChkSA", "ChkDoubler"} << QStringList{"ChkDoubler"}
        << QStringList{"ChkDoubler"} << QStringList() << false << 5;
    QTest::newRow("unchecking double enables all") << QStringList{"ChkDoubler", "ChkDoubler"} << StrategyNames
                                                   << QStringList() << QStringList() << true << 2;
    // The tabs come back only after the second ticked box is unticked.
    QTest::newRow("last unchecked box enables the tabs")
        << QStringList{"ChkSA", "ChkBonus", "ChkSA", "ChkBonus"} << StrategyNames << QStringList()
        << QStringList() << true << 4;
}

void CalculatorInputsTest::strategyRules()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, inputsEnabled);
    QFETCH(bool, tabsEnabled);
    QFETCH(int, runs);

    // Counted before the clicks, so runs during start-up are not included.
    const int before = calculator()->optionRulesRuns();
    for (const QString &name : clicks)
        m_window->findChild<QCheckBox *>(name)->click();

    for (const QString &name : StrategyNames) {
        auto *strategy = m_window->findChild<QCheckBox *>(name);
        QVERIFY2(strategy->isEnabled() == enabled.contains(name), qPrintable(name));
        QVERIFY2(strategy->isChecked() == checked.contains(name), qPrintable(name));
    }
    for (const QString &name : StrategyInputNames)
        QVERIFY2(box(name)->isEnabled() == inputsEnabled.contains(name), qPrintable(name));
    auto *tabs = control<Tabrill>("Tabrill1");
    for (int tab = 3; tab <= 5; ++tab)
        QCOMPARE(tabs->TabEnabled(tab), tabsEnabled);
    QCOMPARE(calculator()->optionRulesRuns() - before, runs);
}

void CalculatorInputsTest::strategyInputKeepsItsText()
{
    auto *additional = control<QCheckBox>("ChkPrioritizer");
    TextBox *amount = box(QStringLiteral("txtPrio"));
    additional->click();
    amount->setText(QStringLiteral("3500"));
    // Unticking disables the amount box but keeps what was typed, and ticking again brings it back
    // unchanged.
    additional->click();
    QVERIFY(!amount->isEnabled());
    QCOMPARE(amount->text(), QStringLiteral("3500"));
    additional->click();
    QVERIFY(amount->isEnabled());
    QCOMPARE(amount->text(), QStringLiteral("3500"));
}

void CalculatorInputsTest::strategyTip()
{
    RepaymentCalculator *calc = calculator();
    auto *tip = control<QLabel>("lblTip1");
    // Runs the tick start-up would get, stopping the timer so the checks below start from a
    // stopped state.
    calc->Timer1_Timer(); // start-up's tick
    QVERIFY(!tipTimer()->isActive());

    // Ticking a strategy shows the tip and starts the 5-second timer again.
    control<QCheckBox>("ChkBonus")->click();
    QVERIFY(!tip->isHidden());
    QVERIFY(tipTimer()->isActive());
    QCOMPARE(tipTimer()->interval(), 5000);
    // The next tick hides the tip and stops the timer.
    calc->Timer1_Timer();
    QVERIFY(tip->isHidden());
    QVERIFY(!tipTimer()->isActive());

    // Unchecking shows it again.
    control<QCheckBox>("ChkBonus")->click();
    QVERIFY(!tip->isHidden());
    QVERIFY(tipTimer()->isActive());

    QCOMPARE(tip->text(),
             QStringLiteral("TIP: You need to click \"calculate\" to see your new optimized totals."));
    QVERIFY(tip->font().bold());
    QVERIFY(tip->font().italic());
    QCOMPARE(tip->palette().color(QPalette::WindowText), QColor(0, 0xC0, 0));
}

void CalculatorInputsTest::screenshots()
{
    // Pictures of the pages for a person to look at; only when asked for.
    const QString folder = TestSupport::screenshotFolder();
    // Runs only when TestSupport gives a screenshot folder.
    if (folder.isEmpty())
        QSKIP(TestSupport::NoScreenshotFolder);
    m_window->show();
    auto *tabs = control<Tabrill>("Tabrill1");
    // One picture per tab, 0 to 7. processEvents lets each page draw before the grab.
    for (int tab = 0; tab <= 7; ++tab) {
        tabs->setActiveTab(tab);
        QCoreApplication::processEvents();
        QVERIFY(m_window->grab().save(QStringLiteral("%1/varnholt-tab%2.png").arg(folder).arg(tab)));
    }
    // Tab 2 with a strategy on: its inputs enabled, tabs 3 to 5 disabled, the tip shown.
    control<QCheckBox>("chkBomber")->click();
    tabs->setActiveTab(2);
    QCoreApplication::processEvents();
    QVERIFY(m_window->grab().save(QStringLiteral("%1/varnholt-tab2-strategy.png").arg(folder)));
}

// Needs a full application because it creates and shows widgets.
QTEST_MAIN(CalculatorInputsTest)
#include "tst_calculatorinputs.moc"
