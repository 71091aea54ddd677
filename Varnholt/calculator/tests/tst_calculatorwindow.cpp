/*
 * Drives the calculator's main window the way a user would, by clicking Calculate and Reset,
 * triggering menu actions, switching tabs and pressing the year and chart buttons, and checks the
 * box texts, schedule rows, row colours, chart data and message boxes that result. Each test gets
 * a fresh CalculatorFixture from init, which supplies the window, the calculator and the scripted
 * message boxes; cleanup destroys it, so no test sees another's entries. Expected money texts are
 * written with plain spaces and passed through zar to match the no-break spaces of en_ZA
 * formatting. Each data-driven test pairs a _data method that declares columns and rows with a
 * test that fetches them by the same names. Tests that measure pixels, focus or painting show the
 * window and wait for it to be exposed or active before they look.
 */
#include "Chart/MSChart.h"
#include "Common/Tabrill.h"
#include "GridControl/LVG.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/Twips.h"
#include "TestSupport/HeadingChecks.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"
#include "TestSupport/WindowTest.h"
#include "Varnholt/calculator/CalculatorPages.h"
#include "Varnholt/calculator/RepaymentCalculator.h"
#include "Varnholt/calculator/core/BoxTexts.h"
#include "Varnholt/calculator/core/InputChecks.h"
#include "Varnholt/calculator/tests/CalculatorFixture.h"
#include "Varnholt/chart/frmChart.h"
#include "Varnholt/shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Records whether any box came up while the hourglass was shown.
class CursorWatchingBoxes : public TestSupport::ScriptedMessageBoxes {
public:
    // Notes the cursor state at the moment a box is requested, then leaves the scripted base class
    // to produce the answer, so the box still gets its scripted reply.
    Platform::MsgResult show(QWidget *owner, const Platform::MessageRequest &request) override
    {
        // The OR keeps the flag set once any box has come up under an override cursor, even if
        // later boxes come up without one; overrideCursor() is non-null only while an override
        // cursor is set.
        underHourglass = underHourglass || QApplication::overrideCursor();
        return ScriptedMessageBoxes::show(owner, request);
    }
    // Starts false, so a run that shows no box at all also counts as never under the hourglass.
    bool underHourglass = false;
};

// Every ordinary space becomes U+00A0: "R400 000,00" comes back with a no-break space between 400
// and 000, while "R0,00" has no space and is returned unchanged.
QString zar(QString text)
{
    // en_ZA groups with a no-break space: "R400 000,00".
    return text.replace(u' ', QChar(0x00A0));
}

} // namespace

// The calculator driven through its window: Calculate, Reset, the year buttons, the tab
// handling and the menus, with the design inputs under en_ZA.
class CalculatorWindowTest : public QObject {
    Q_OBJECT

private slots:
    // init and cleanup run around every test function, so each test starts from a newly built
    // window with its default entries.
    void init();
    void cleanup();

    void everyBoxHasItsControl();
    void pageControlsStandWhereTheDesignPutsThem();
    void costsOnTab6_data();
    void costsOnTab6();
    void calculateDesignInputs();
    void scheduleGridAndColours();
    void scheduleTabOpensWithItsColours();
    void scheduleHeadingsReadable();
    void strategyCaptionsClearOfTheirBoxes_data();
    void strategyCaptionsClearOfTheirBoxes();
    void fileMenuCalculatesAsTheButton();
    void calculateStopsAtARejectedEntry_data();
    void calculateStopsAtARejectedEntry();
    void calculateChecksOnlyWhatTheUserCanReach_data();
    void calculateChecksOnlyWhatTheUserCanReach();
    void clickingCalculateFromARejectedBoxShowsOneMessage_data();
    void clickingCalculateFromARejectedBoxShowsOneMessage();
    void biweeklySchedule();
    void startDateWithATimeDatesTheSameRows();
    void yearSteps();
    void yearArrowsAreTheStyles_data();
    void yearArrowsAreTheStyles();
    void rentalFactorAfterCalculate();
    void tabChangeSwitchesTheStrip_data();
    void tabChangeSwitchesTheStrip();
    void viewMenu_data();
    void viewMenu();
    void hiddenChartButtons_data();
    void hiddenChartButtons();
    void zoomBeforeAnySchedule();
    void zoomShowsTheKindOfTheStrip();
    void resetValues();
    void resetWithNoStrategyRunsNoRules();

    // Skips itself unless a screenshot folder is configured, so a normal run only checks
    // behaviour.
    void screenshots();

private:
    // T defaults to QLineEdit, the type most tests read; the fixture does the lookup by object
    // name.
    template <typename T = QLineEdit> T *control(const char *name) { return m_fixture->control<T>(name); }
    QString text(const char *name) { return control<QLineEdit>(name)->text(); }
    RepaymentCalculator *calculator() { return m_fixture->calculator(); }
    // The LVG control wraps a list view; row and column queries go through lv(), whose ListItems
    // are indexed from 1.
    LvgListView *grid() { return control<LVG>("ListView1")->lv(); }
    // Goes through the button's click rather than calling the calculator, so the slot wiring of
    // the window is tested as well.
    void calculate() { control<QPushButton>("cmdCalculate")->click(); }
    // Snapshots every text box as "name=text" plus one column of every schedule row, for comparing
    // two ways of running Calculate.
    QStringList allBoxTexts();

    // Owns the window, calculator and scripted boxes for one test; the two raw pointers below
    // borrow from it and are only valid between init and cleanup.
    std::unique_ptr<CalculatorFixture> m_fixture;
    frmMain *m_window = nullptr;
    TestSupport::ScriptedMessageBoxes *m_boxes = nullptr;
};

void CalculatorWindowTest::init()
{
    // A new fixture per test keeps typed entries, checked strategies and open charts from leaking
    // into the next test.
    m_fixture = std::make_unique<CalculatorFixture>();
    m_window = m_fixture->window.get();
    m_boxes = &m_fixture->boxes;
}

void CalculatorWindowTest::cleanup()
{
    // Destroying the fixture destroys the window and the boxes, leaving m_window and m_boxes
    // dangling until the next init reassigns them.
    m_fixture.reset();
}

QStringList CalculatorWindowTest::allBoxTexts()
{
    QStringList texts;
    // findChildren searches recursively, so boxes on every tab page are included; two snapshots of
    // the same window list them in the same object-tree order, which lets them be compared as
    // lists.
    for (const QLineEdit *box : m_window->findChildren<QLineEdit *>())
        texts << box->objectName() + u'=' + box->text();
    // Count() is re-read each time and rows run 1..Count; an empty schedule adds nothing.
    for (int row = 1; row <= grid()->ListItems().Count(); ++row)
        texts << grid()->ListItems()(row).SubItems(5);
    return texts;
}

// The arithmetic names boxes by role; each role must reach a text box or label of the window,
// or its figure would silently read as empty.
void CalculatorWindowTest::everyBoxHasItsControl()
{
    // Each entry must match exactly one widget: none would leave the role without a figure, two
    // would make the lookup ambiguous; the failure message is the design name.
    for (const Calculator::BoxDesignName &entry : Calculator::BoxDesignNames) {
        const QString name = QString::fromLatin1(entry.designName);
        const auto controls = m_window->findChildren<QWidget *>(name);
        QVERIFY2(controls.size() == 1, qPrintable(name));
        QVERIFY2(qobject_cast<QLineEdit *>(controls.first()) || qobject_cast<QLabel *>(controls.first()),
                 qPrintable(name));
    }
}

// A page's design measures from the tab strip's corner, tab row included: the page itself
// starts below the tab row, so a control placed from the page's corner would stand lower.
void CalculatorWindowTest::pageControlsStandWhereTheDesignPutsThem()
{
    // Showing the window and waiting for exposure gives the pages real geometry; on a hidden
    // window mapTo would measure an unlaid-out page.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto *strip = control<Tabrill>("Tabrill1");
    strip->setActiveTab(6);
    // Lets the tab switch and its layout happen before the box's position is read.
    QCoreApplication::processEvents();
    auto *total = control<QLineEdit>("TotalBTCosts");
    QVERIFY(total->isVisible());
    // Measures from the strip, not the page, and converts the design's twips to pixels with the
    // same helper the window uses, so the comparison is exact.
    QCOMPARE(total->mapTo(strip, QPoint(0, 0)), Platform::twipsPoint(9840, 1680));
}

void CalculatorWindowTest::costsOnTab6_data()
{
    // Each row sets the buyer type, the price and the cash, then lists box=text pairs; a row need
    // only list the boxes it cares about.
    QTest::addColumn<bool>("legal");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QStringList>("expected"); // box=text

    QTest::newRow("design inputs, natural person")
        << false << "400000"
        << "0" << QStringList{"txtBRC=R3 876,00",    "txtAssFee=R800,00",       "txtIniFee=R200,00",
                              "txtRegFeeRA=R340,00", "txtPandPB=R228,00",       "txtBtotal=R5 444,00",
                              "txtTCA=R5 814,00",    "txtTransDuty=R12 600,00", "txtRegFeeTA=R340,00",
                              "txtPandPT=R285,00",   "txtMvC=R100,00",          "txtTTotal=R19 139,00",
                              "txtBandF=R24 583,00", "txtTotalPM=R424 583,00",  "TotalBTCosts=R24 583,00"};
    QTest::newRow("legal person") << true << "400000"
                                  << "0"
                                  << QStringList{"txtTransDuty=R40 000,00", "txtTTotal=R46 539,00",
                                                 "txtBandF=R51 983,00", "txtTotalPM=R451 983,00"};
    // Duty follows the price, fees and levies of the bond side follow the bond.
    QTest::newRow("cash brings the bond down")
        << false << "300000"
        << "150000"
        << QStringList{"txtTransDuty=R5 500,00", "txtBRC=R2 280,00",     "txtRegFeeRA=R200,00",
                       "txtBtotal=R3 508,00",    "txtTTotal=R11 161,00", "txtTotalPM=R164 669,00"};
}

void CalculatorWindowTest::costsOnTab6()
{
    QFETCH(bool, legal);
    QFETCH(QString, price);
    QFETCH(QString, cash);
    QFETCH(QStringList, expected);
    control<QLineEdit>("txtPP")->setText(price);
    control<QLineEdit>("txtDP")->setText(cash);
    // Only the legal-person row changes the radio buttons; the other rows keep whatever the window
    // starts with.
    if (legal)
        control<QRadioButton>("Option2")->setChecked(true);
    calculate();
    // No scripted box may have come up; an input rejection would otherwise leave the cost boxes
    // empty and the comparisons would fail less clearly.
    QVERIFY(m_boxes->shown().isEmpty());
    for (const QString &pair : expected) {
        // section(u'=', 0, 0) takes the name before the first '=', and section(u'=', 1) keeps
        // everything after it.
        const QString name = pair.section(u'=', 0, 0);
        // The box name is converted to Latin-1 because control() looks controls up by a const
        // char* name.
        QCOMPARE(text(name.toLatin1().constData()), zar(pair.section(u'=', 1)));
    }
}

void CalculatorWindowTest::calculateDesignInputs()
{
    // Runs on the design entries as the window starts, with nothing typed.
    calculate();
    QVERIFY(m_boxes->shown().isEmpty());
    QCOMPARE(text("txtMP"), zar("R4 382,50"));
    QCOMPARE(text("txtYPI"), zar("R52 590,00"));
    QCOMPARE(text("txtFC"), zar("R627 217,00"));
    QCOMPARE(text("txtTC"), zar("R1 051 800,00"));
    QCOMPARE(text("txtPA"), zar("R400 000,00"));
    QCOMPARE(text("txtStandardTotal"), zar("R1 051 800,00"));
    QCOMPARE(text("txtOptTotal"), zar("R1 051 800,00"));
    // Zero saving texts carry no thousands group, so they are compared without zar.
    QCOMPARE(text("txtSaving"), "R0,00");
    QCOMPARE(text("txtSavingMonths"), "0");
    QCOMPARE(control<QLabel>("Label9")->text(), "Finance charges over 20 years");
    QCOMPARE(control<QLabel>("Label10")->text(), "Total cost over 20 years");

    // Tab 3: 1.20 % of 400 000 rent against 705 expenses and the payment.
    QCOMPARE(text("txtIDBP"), zar("R4 382,50"));
    QCOMPARE(text("txtIDrtl"), "R705,00");
    QCOMPARE(text("txtMPandRTL"), zar("R5 087,50"));
    QCOMPARE(text("txtIDRI"), zar("R4 800,00"));
    // 4 800,00 less 705,00 and 4 382,50 is -287,50, and a negative amount is shown in parentheses.
    QCOMPARE(text("txtIDIR"), "(R287,50)");
    // Year 1: the bond still owed is the opening balance of row 13.
    QCOMPARE(text("txtOB"), zar("R418 391,13"));
    QCOMPARE(text("txtLBB"), zar("R418 391,13"));
    QCOMPARE(text("txtPV"), zar("R448 000,00"));
    for (const char *label : {"lblYear", "lblYear2", "lblYear3"})
        QCOMPARE(control<QLabel>(label)->text(), "1");

    RepaymentCalculator *calc = calculator();
    // 240 payments, the 20-year term at twelve payments a year, matching the labels above.
    QCOMPARE(calc->Charts.PaymentCount, 240);
    // Kind 1 is the balance chart, and the strip is checked to show that same table.
    QCOMPARE(calc->Charts.ChartKind, 1);
    QCOMPARE(calc->Charts.BalanceChartData.rows(), 240);
    QCOMPARE(control<MSChart>("MSChart1")->ChartData(), calc->Charts.BalanceChartData);
    const VariantTable &comparison = calc->Charts.ComparisonChartData;
    // The comparison table has a growth row and a second row whose first cell stays empty (invalid
    // QVariant).
    QCOMPARE(comparison.rows(), 2);
    QCOMPARE(comparison.columns(), 6);
    QCOMPARE(comparison.cell(1, 1).toString(), "% Growth");
    QCOMPARE(comparison.cell(1, 3).toDouble(), 11.1);
    QCOMPARE(comparison.cell(1, 6).toDouble(), 19.2);
    QVERIFY(!comparison.cell(2, 1).isValid());

    QVERIFY(control<QGroupBox>("Frame3")->isHidden());
    QVERIFY(control<QLabel>("lblTip1")->isHidden());
    // Calculate must restore the cursor it overrode; a leftover override would leave the hourglass
    // up after the run.
    QVERIFY(!QApplication::overrideCursor());
}

void CalculatorWindowTest::scheduleGridAndColours()
{
    calculate();
    LvgListView *lv = grid();
    // One grid row per payment, 240 for the design term.
    QCOMPARE(lv->ListItems().Count(), 240);
    const LvgListItem first = lv->ListItems()(1);
    // Row numbers and dates are plain texts; money columns carry the en_ZA grouping.
    QCOMPARE(first.Text(), "1");
    QCOMPARE(first.SubItems(1), "2010/07/15");
    QCOMPARE(first.SubItems(2), zar("R424 583,00"));
    // Row 13 opens the second year, and its balance is the figure the year-1 boxes show in
    // calculateDesignInputs.
    QCOMPARE(lv->ListItems()(13).SubItems(2), zar("R418 391,13"));
    QCOMPARE(lv->ListItems()(240).SubItems(5), "R0,00");

    // Odd rows alternate, even rows near-white (FFFFFE, not white); January rows (row 7 from
    // a July start, then every twelfth) green.
    const auto &rows = control<LVG>("ListView1")->colourTables().backRowColors;
    // backRowColors is indexed by row number, the same 1-based numbering as the grid.
    QCOMPARE(rows.at(1), AltRowColor);
    QCOMPARE(rows.at(2), Platform::rgb(254, 255, 255));
    QCOMPARE(rows.at(3), AltRowColor);
    QCOMPARE(rows.at(7), Platform::rgb(222, 255, 219));
    QCOMPARE(rows.at(19), Platform::rgb(222, 255, 219));
    QCOMPARE(rows.at(240), Platform::rgb(254, 255, 255));
    // The chart's year labels carry a leading space; chart row 7, the January row of a July start,
    // moves to the next year.
    QCOMPARE(calculator()->Charts.BalanceChartData.cell(1, 1).toString(), " 2010");
    QCOMPARE(calculator()->Charts.BalanceChartData.cell(7, 1).toString(), " 2011");
}

// Every heading of the schedule reads in full without a tool tip; the columns keep their
// designed widths (an eighth of the list, the first 500 twips less), the headings taking a
// second line instead.
void CalculatorWindowTest::scheduleHeadingsReadable()
{
    // Column widths and heading layout depend on the real list width, so the window is shown and
    // the schedule tab made current before calculating.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    control<Tabrill>("Tabrill1")->setActiveTab(1);
    calculate();
    LvgListView *list = control<LVG>("ListView1")->lv();
    // Compared against an empty list so that a failure prints the headings that do not fit.
    QCOMPARE(TestSupport::unreadableHeadings(list->header()), QStringList());
    const float eighth = float(list->Width()) / 8.0f;
    for (int column = 1; column <= 8; ++column)
        QCOMPARE(list->ColumnHeaders()(column).Width(),
                 Platform::pixelsToTwips(Platform::twipsToPixels(column == 1 ? eighth - 500.0f : eighth)));
}

void CalculatorWindowTest::scheduleTabOpensWithItsColours()
{
    // Calculate on the Welcome tab, then open the schedule: its first paint shows the row
    // colours of this schedule, then again after a new start date, without waiting for a tick.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto *tabs = control<Tabrill>("Tabrill1");
    auto *grid = control<LVG>("ListView1");
    // Samples two pixels into column 2 and one pixel below the row's top, clear of grid lines; the
    // point is mapped from the list's viewport to the LVG because the image is a grab of the LVG.
    // Rows are 1-based, topLevelItem is 0-based.
    auto colourOfRow = [&](const QImage &image, int row) {
        LvgListView *list = grid->lv();
        const QRect rect = list->visualItemRect(list->topLevelItem(row - 1));
        const int x = list->header()->sectionViewportPosition(2) + 2;
        return image.pixelColor(list->viewport()->mapTo(grid, QPoint(x, rect.top() + 1)));
    };
    const QColor alternate = Platform::toQColor(AltRowColor);
    const QColor plain = Platform::toQColor(Platform::rgb(254, 255, 255));
    const QColor january = Platform::toQColor(Platform::rgb(222, 255, 219));

    calculate();
    tabs->setActiveTab(1);
    // grab() paints at once, so this image is the tab's first paint after the switch, with no
    // event loop turn in between.
    QImage first = grid->grab().toImage();
    QCOMPARE(colourOfRow(first, 1), alternate);
    QCOMPARE(colourOfRow(first, 2), plain);
    QCOMPARE(colourOfRow(first, 7), january); // a July start: January is row 7
    QCOMPARE(colourOfRow(first, 8), plain);

    // Tab 7 is Welcome; leaving the schedule tab makes the next setActiveTab(1) a fresh opening.
    tabs->setActiveTab(7);
    control<QLineEdit>("txtStartDate")->setText(QStringLiteral("2010/01/15"));
    calculate();
    tabs->setActiveTab(1);
    first = grid->grab().toImage();
    // From a January start the January colour moves to row 1, and row 7 becomes an ordinary odd,
    // alternating row.
    QCOMPARE(colourOfRow(first, 1), january);
    QCOMPARE(colourOfRow(first, 2), plain);
    QCOMPARE(colourOfRow(first, 7), alternate);
    // The next January, further down.
    grid->lv()->scrollToItem(grid->lv()->topLevelItem(12));
    QCOMPARE(colourOfRow(grid->grab().toImage(), 13), january);
}

void CalculatorWindowTest::strategyCaptionsClearOfTheirBoxes_data()
{
    // Each row names a strategy check box and the text box beside it, both looked up inside
    // Frame2.
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("box");
    QTest::newRow("Single Payment") << "chkBomber"
                                    << "txtBomberAmt";
    QTest::newRow("Salary Accelerator") << "ChkSA"
                                        << "txtSA";
    QTest::newRow("Aditional Payment") << "ChkPrioritizer"
                                       << "txtPrio";
    QTest::newRow("Bonus") << "ChkBonus"
                           << "txtBonus";
}

void CalculatorWindowTest::strategyCaptionsClearOfTheirBoxes()
{
    // On screen a strategy's caption ends a few pixels before the box beside it.
    QFETCH(QString, check);
    QFETCH(QString, box);
    auto *frame = control<QGroupBox>("Frame2");
    auto *checkBox = frame->findChild<QCheckBox *>(check);
    auto *edit = frame->findChild<QLineEdit *>(box);
    QVERIFY(checkBox && edit);
    // The frame is grabbed once and every pixel is read from this image.
    const QImage picture = frame->grab().toImage();
    int lastInk = -1;
    // Scans every column from the check box's left edge up to the box, skipping two pixels at top
    // and bottom, and keeps the rightmost column with a dark pixel (value below 100) as the
    // caption's last ink.
    for (int x = checkBox->x(); x < edit->x(); ++x)
        for (int y = checkBox->y() + 2; y < checkBox->y() + checkBox->height() - 2; ++y)
            if (QColor(picture.pixel(x, y)).value() < 100)
                lastInk = x;
    // Ink must reach at least 20 pixels past the check box's left edge, so the caption was drawn
    // at all and lastInk is not just the indicator or -1.
    QVERIFY(lastInk > checkBox->x() + 20);
    // The gap counts the light columns between the last ink and the box: with ink ending at x 117
    // and the box at 121 the gap is 3, the least that passes.
    QVERIFY2(edit->x() - lastInk - 1 >= 3, qPrintable(QStringLiteral("gap %1").arg(edit->x() - lastInk - 1)));
}

void CalculatorWindowTest::fileMenuCalculatesAsTheButton()
{
    // The menu item alone must produce the payment, without the button being pressed.
    control<QAction>("mnuFileCalculation")->trigger();
    QCOMPARE(text("txtMP"), zar("R4 382,50"));
    const QStringList byMenu = allBoxTexts();
    calculate();
    // Running Calculate again by button must leave every box and every schedule row exactly as the
    // menu left them.
    QCOMPARE(allBoxTexts(), byMenu);

    control<QAction>("mnuFileReset")->trigger();
    // Reset through the menu restores the default price, empties the results and clears the grid,
    // as cmdReset does in resetValues.
    QCOMPARE(text("txtPP"), zar("R100 000,00"));
    QCOMPARE(text("txtMP"), QString());
    QCOMPARE(grid()->ListItems().Count(), 0);
}

void CalculatorWindowTest::calculateStopsAtARejectedEntry_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each row puts one bad entry in an otherwise valid form; 30 February 2004 does not exist, and
    // an empty cash box counts as non-numeric.
    QTest::newRow("interest") << "txtAI"
                              << "abc" << InputChecks::NotNumericField;
    QTest::newRow("price") << "txtPP"
                           << "500" << InputChecks::PriceTooLow;
    QTest::newRow("start date") << "txtStartDate"
                                << "2004/02/30" << InputChecks::InvalidDate;
    QTest::newRow("cash") << "txtDP"
                          << "" << InputChecks::NotNumericField;
}

void CalculatorWindowTest::calculateStopsAtARejectedEntry()
{
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    m_window->findChild<QLineEdit *>(boxName)->setText(typed);
    CursorWatchingBoxes boxes;
    calculate();
    // Exactly one message, the one for the bad box; a second box or a different text fails the
    // comparison.
    QCOMPARE(boxes.texts(), QStringList{message});
    // The message must come up before the hourglass is set, not under it.
    QVERIFY(!boxes.underHourglass);
    // A rejected entry stops the run before any result box or schedule row is written.
    QCOMPARE(text("txtMP"), QString());
    QCOMPARE(text("txtBandF"), QString());
    QCOMPARE(grid()->ListItems().Count(), 0);
    QVERIFY(!QApplication::overrideCursor());
}

void CalculatorWindowTest::calculateChecksOnlyWhatTheUserCanReach_data()
{
    // An empty strategy leaves every strategy off; an empty message means Calculate should run
    // through.
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("message"); // empty: Calculate computes
    // A strategy disables tabs 3 to 5, and the rental factor with them.
    QTest::newRow("rental factor on a disabled tab") << "chkMS"
                                                     << "txtRF"
                                                     << ""
                                                     << "20" << QString();
    // With no strategy the rental factor's tab stays enabled, so its empty box is checked and
    // rejected.
    QTest::newRow("rental factor on its tab") << QString() << "txtRF"
                                              << ""
                                              << "20" << InputChecks::NotNumericValue;
    // The month check follows the term; the box counts only while its strategy is on.
    QTest::newRow("single payment month, strategy on")
        << "chkBomber"
        << "txtBomberMonth"
        << "200"
        << "10" << QStringLiteral("You must enter a month between 1 and 120.");
    QTest::newRow("single payment month, strategy off") << QString() << "txtBomberMonth"
                                                        << "200"
                                                        << "10" << QString();
}

void CalculatorWindowTest::calculateChecksOnlyWhatTheUserCanReach()
{
    QFETCH(QString, strategy);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, term);
    QFETCH(QString, message);
    // The window is shown and made active so that focus and selection can be checked after a
    // rejection.
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *tabs = control<Tabrill>("Tabrill1");
    // Tab 0 is current, so the rejected box's tab is never the one already in front.
    tabs->setActiveTab(0);
    if (!strategy.isEmpty())
        control<QCheckBox>(strategy.toLatin1().constData())->click();
    auto *box = m_window->findChild<QLineEdit *>(boxName);
    box->setText(typed);
    control<QLineEdit>("txtDoL")->setText(term);
    CursorWatchingBoxes boxes;
    calculate();
    // Lets focus changes and any queued work from Calculate finish before the state is read.
    QCoreApplication::processEvents();
    QVERIFY(!boxes.underHourglass);
    QVERIFY(!QApplication::overrideCursor());
    if (message.isEmpty()) {
        QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'|')));
        QVERIFY(!text("txtMP").isEmpty());
        // A term of 20 gives 240 rows and a term of 10 gives 120: the unreachable box was skipped
        // and the run completed.
        QCOMPARE(grid()->ListItems().Count(), term.toInt() * 12);
        // A run that rejects nothing leaves the user on the tab they were on.
        QCOMPARE(tabs->ActiveTab(), 0);
    } else {
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(text("txtMP"), QString());
        QCOMPARE(grid()->ListItems().Count(), 0);
        // The box's tab in front and the focus in it, its text selected.
        QCOMPARE(QApplication::focusWidget(), box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->selectedText(), typed);
    }
}

void CalculatorWindowTest::clickingCalculateFromARejectedBoxShowsOneMessage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("messages");
    // Both rows start with focus in a box holding a rejected entry; Calculate checks it once,
    // Reset replaces its text so nothing is rejected.
    QTest::newRow("Calculate checks the box itself") << "cmdCalculate" << 1;
    QTest::newRow("Reset rewrites it") << "cmdReset" << 0;
}

void CalculatorWindowTest::clickingCalculateFromARejectedBoxShowsOneMessage()
{
    QFETCH(QString, button);
    QFETCH(int, messages);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *interest = control<QLineEdit>("txtAI");
    // Focus is given as a mouse click would give it, so leaving the box on the button press is the
    // path under test.
    interest->setFocus(Qt::MouseFocusReason);
    interest->setText(QStringLiteral("abc"));
    // A real mouse click moves focus off the box before the button acts, which is where a second
    // message could come from.
    QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(m_boxes->shown().size(), messages);
    // Either way the focus ends up in the interest box.
    QCOMPARE(QApplication::focusWidget(), interest);
}

void CalculatorWindowTest::startDateWithATimeDatesTheSameRows()
{
    control<QLineEdit>("txtStartDate")->setText(QStringLiteral("2004/01/31"));
    calculate();
    QStringList dates;
    for (int row = 1; row <= grid()->ListItems().Count(); ++row)
        dates << grid()->ListItems()(row).SubItems(1);
    // value(1) is the second row: one month after 31 January 2004 falls on 29 February, the last
    // day of that leap-year month.
    QCOMPARE(dates.value(1), QStringLiteral("2004/02/29"));

    // The same day with a time of day appended must be accepted and produce the same dates.
    control<QLineEdit>("txtStartDate")->setText(QStringLiteral("2004/01/31 10:00:00"));
    calculate();
    QVERIFY(m_boxes->shown().isEmpty());
    QStringList withTime;
    for (int row = 1; row <= grid()->ListItems().Count(); ++row)
        withTime << grid()->ListItems()(row).SubItems(1);
    // Every row's date must match the run without a time, not just the first few.
    QCOMPARE(withTime, dates);
}

void CalculatorWindowTest::biweeklySchedule()
{
    control<QLineEdit>("txtStartDate")->setText(QStringLiteral("2004/01/01"));
    // The fortnightly schedule replaces the monthly one, for both the grid and the chart's payment
    // count.
    control<QCheckBox>("ChkBiWeekly")->click();
    calculate();
    QCOMPARE(grid()->ListItems().Count(), 521);
    QCOMPARE(calculator()->Charts.PaymentCount, 521);
    // Row 2 falls 14 days after the 1 January start.
    QCOMPARE(grid()->ListItems()(2).SubItems(1), "2004/01/15");
}

void CalculatorWindowTest::rentalFactorAfterCalculate()
{
    calculate();
    // No Calculate follows: changing the box alone must update the rental figures.
    control<QLineEdit>("txtRF")->setText(QStringLiteral("1.5"));
    QVERIFY(m_boxes->shown().isEmpty());
    // 1.5 % of 400 000, less the 705 expenses and the 4 382,50 payment.
    QCOMPARE(text("txtIDRI"), zar("R6 000,00"));
    QCOMPARE(text("txtIDIR"), "R912,50");
    QCOMPARE(calculator()->Projections.InitialRent, 6000.0);
    // Twelve times the 912,50 monthly difference gives 10 950,00.
    QCOMPARE(text("txtLoP"), zar("R10 950,00"));
}

void CalculatorWindowTest::yearSteps()
{
    calculate();
    auto *up = control<QPushButton>("AdvButton5");
    auto *down = control<QPushButton>("AdvButton6");
    // Year 1 is the lowest; stepping down from it leaves it at 1.
    down->click();
    QCOMPARE(control<QLabel>("lblYear")->text(), "1");
    // Each year button moves the one year shared by all three labels, not just its own.
    control<QPushButton>("AdvButton10")->click();
    for (const char *label : {"lblYear", "lblYear2", "lblYear3"})
        QCOMPARE(control<QLabel>(label)->text(), "2");
    // Year 2 opens at row 25, after the 24 payments of years 1 and 2.
    QCOMPARE(text("txtOB"), grid()->ListItems()(25).SubItems(2));
    for (int i = 0; i < 25; ++i)
        up->click();
    QCOMPARE(control<QLabel>("lblYear")->text(), "20");
    QCOMPARE(text("txtOB"), "R0,00");
    // Stepping down from the last year moves the shared year, read here through a different label.
    control<QPushButton>("AdvButton7")->click();
    QCOMPARE(control<QLabel>("lblYear2")->text(), "19");
}

void CalculatorWindowTest::yearArrowsAreTheStyles_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("up");
    // AdvButton5, 8 and 10 step up and draw the up arrow; AdvButton6, 7 and 9 step down and draw
    // the down arrow.
    for (const char *name : {"AdvButton5", "AdvButton8", "AdvButton10"})
        QTest::addRow("%s", name) << QByteArray(name) << true;
    for (const char *name : {"AdvButton6", "AdvButton7", "AdvButton9"})
        QTest::addRow("%s", name) << QByteArray(name) << false;
}

// The year buttons fetch their arrow only when drawn; what they draw is still the style's
// arrow, at every size and device pixel ratio and in every mode.
void CalculatorWindowTest::yearArrowsAreTheStyles()
{
    QFETCH(QByteArray, button);
    QFETCH(bool, up);
    const QIcon icon = control<QPushButton>(button.constData())->icon();
    const QIcon styles = QApplication::style()->standardIcon(up ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown);
    // A null icon would make every comparison below trivial, so it is ruled out first.
    QVERIFY(!icon.isNull());
    for (int side : {12, 16, 20, 32, 48}) {
        for (qreal ratio : {1.0, 2.0}) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                const QSize size(side, side);
                // Every size, device pixel ratio and mode must give the same pixels and the same
                // actual size as the style's own icon.
                const QImage ours = icon.pixmap(size, ratio, mode).toImage();
                QCOMPARE(ours, styles.pixmap(size, ratio, mode).toImage());
                QCOMPARE(icon.actualSize(size, mode), styles.actualSize(size, mode));
            }
        }
    }
    QImage painted(40, 40, QImage::Format_ARGB32_Premultiplied);
    // The copy shares data until the fill below writes to it; both images are filled because a new
    // QImage's pixels are undefined.
    QImage expected = painted;
    painted.fill(Qt::transparent);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&painted);
        // A rectangle that is not square checks that the icon fits and centres itself as the
        // style's icon does.
        icon.paint(&painter, QRect(4, 4, 30, 20));
        QPainter reference(&expected);
        styles.paint(&reference, QRect(4, 4, 30, 20));
    }
    QCOMPARE(painted, expected);
}

void CalculatorWindowTest::tabChangeSwitchesTheStrip_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("chartType");
    // Tabs 0, 1, 2 and 6 show the balance as a 2D line chart; tabs 3 to 5 show the comparison as a
    // 2D bar chart.
    for (int tab : {0, 1, 2, 6})
        QTest::addRow("tab %d", tab) << tab << 1 << int(MSChart::Line2d);
    for (int tab : {3, 4, 5})
        QTest::addRow("tab %d", tab) << tab << 3 << int(MSChart::Bar2d);
}

void CalculatorWindowTest::tabChangeSwitchesTheStrip()
{
    QFETCH(int, tab);
    QFETCH(int, kind);
    QFETCH(int, chartType);
    calculate();
    auto *tabs = control<Tabrill>("Tabrill1");
    // Always starts from a different tab, so the switch to the tested tab is a real change.
    tabs->setActiveTab(tab == 3 ? 4 : 3); // from the other kind
    tabs->setActiveTab(tab);
    RepaymentCalculator *calc = calculator();
    QCOMPARE(calc->Charts.ChartKind, kind);
    auto *strip = control<MSChart>("MSChart1");
    QCOMPARE(strip->ChartType(), chartType);
    // The strip must show the table that belongs to the current kind.
    QCOMPARE(strip->ChartData(),
             kind == 3 ? calc->Charts.ComparisonChartData : calc->Charts.BalanceChartData);
    // Back to "Welcome": the balance chart.
    tabs->setActiveTab(7);
    QCOMPARE(calc->Charts.ChartKind, 1);
}

void CalculatorWindowTest::viewMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("tab");
    // Each view menu item opens one tab; the tab numbers are not in menu order.
    QTest::newRow("mnuViewBPB") << "mnuViewBPB" << 0;
    QTest::newRow("mnuViewBMPB") << "mnuViewBMPB" << 1;
    QTest::newRow("munBTC") << "munBTC" << 6;
    QTest::newRow("mnuViewMID") << "mnuViewMID" << 3;
    QTest::newRow("mnuAID") << "mnuAID" << 4;
    QTest::newRow("mnuSWS") << "mnuSWS" << 5;
    QTest::newRow("mnuViewBO") << "mnuViewBO" << 2;
}

void CalculatorWindowTest::viewMenu()
{
    QFETCH(QString, item);
    QFETCH(int, tab);
    // ChkSA disables tabs 3 to 5; the menu must still bring them to the front.
    control<QCheckBox>("ChkSA")->click(); // tabs 3 to 5 disabled: the menu still asks for them
    m_window->findChild<QAction *>(item)->trigger();
    QCOMPARE(control<Tabrill>("Tabrill1")->ActiveTab(), tab);
}

void CalculatorWindowTest::hiddenChartButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("chartType");
    QTest::addColumn<QStringList>("labels");
    // Each hidden button selects one chart kind, its chart type and the labels of its series in
    // order.
    QTest::newRow("Bal vs Acc Int") << "AdvButton1" << 1 << int(MSChart::Line2d)
                                    << QStringList{"Balance", "Accumulative interest"};
    QTest::newRow("Int vs Principal")
        << "AdvButton3" << 2 << int(MSChart::Line2d) << QStringList{"Principal", "Interest"};
    QTest::newRow("Prop vs Other") << "AdvButton4" << 3 << int(MSChart::Bar2d)
                                   << QStringList{"Property Investments", "Fixed Deposits", "Bonds",
                                                  "Property Unit Trusts", "Kruger Rands"};
}

void CalculatorWindowTest::hiddenChartButtons()
{
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(int, chartType);
    QFETCH(QStringList, labels);
    calculate();
    auto *pressed = m_window->findChild<QPushButton *>(button);
    // The buttons are hidden on the window, but click() still runs their handlers.
    QVERIFY(pressed->isHidden());
    pressed->click();
    RepaymentCalculator *calc = calculator();
    QCOMPARE(calc->Charts.ChartKind, kind);
    auto *strip = control<MSChart>("MSChart1");
    QCOMPARE(strip->ChartType(), chartType);
    // Calculator::chartData picks the table for the kind, so the strip must show exactly what that
    // selection returns.
    QCOMPARE(strip->ChartData(), Calculator::chartData(calc->Charts, kind));
    for (int series = 1; series <= labels.size(); ++series) {
        // Series are numbered from 1; setColumn selects one before ColumnLabel reads it.
        strip->setColumn(series);
        QCOMPARE(strip->ColumnLabel(), labels[series - 1]);
    }
}

void CalculatorWindowTest::zoomBeforeAnySchedule()
{
    auto *zoom = control<QPushButton>("AdvButton2");
    QCOMPARE(zoom->text(), "Zoom +");
    QVERIFY(!zoom->isHidden());
    // Zoom works before any Calculate; the chart window must still open.
    zoom->click();
    QPointer<frmChart> chart = frmChart::openWindow();
    QVERIFY(chart);
    // No schedule yet: the arrays keep their start-up size.
    QCOMPARE(calculator()->Charts.BalanceChartData, VariantTable(240, 3));
    // A second Zoom + brings the same window forward.
    zoom->click();
    // openWindow must still return the window opened by the first click, not a second one.
    QCOMPARE(frmChart::openWindow(), chart.data());
    chart->close();
    // The QPointer becomes null once the closed window has been deleted; QTRY_VERIFY keeps the
    // event loop running until then.
    QTRY_VERIFY(!chart);
}

void CalculatorWindowTest::zoomShowsTheKindOfTheStrip()
{
    calculate();
    // Tab 5 shows the comparison kind, so the zoomed window must take that kind rather than the
    // balance.
    control<Tabrill>("Tabrill1")->setActiveTab(5);
    control<QPushButton>("AdvButton2")->click();
    QPointer<frmChart> chart = frmChart::openWindow();
    QVERIFY(chart);
    QCOMPARE(TestSupport::control<QLabel>(chart, "Label1")->text(),
             "Property Investment vs Other Investments");
    QVERIFY(TestSupport::control<QCheckBox>(chart, "Check1")->isChecked());
    // The zoomed window draws the comparison as a 3D bar chart, while the strip uses the 2D kind.
    QCOMPARE(TestSupport::control<MSChart>(chart, "MSChart1")->ChartType(), int(MSChart::Bar3d));
    QCOMPARE(TestSupport::control<MSChart>(chart, "MSChart1")->ChartData(),
             calculator()->Charts.ComparisonChartData);
    chart->close();
    QTRY_VERIFY(!chart);
}

void CalculatorWindowTest::resetValues()
{
    // Two strategies and a rental factor are set so that reset has checked boxes to undo and
    // entries it must leave alone.
    control<QCheckBox>("ChkSA")->click();
    control<QCheckBox>("ChkBonus")->click();
    control<QLineEdit>("txtRF")->setText(QStringLiteral("1.5"));
    calculate();
    const QString bandF = text("txtBandF");
    // Runs are counted from here, so rules run by the clicks above are not included.
    const int runs = calculator()->optionRulesRuns();
    control<QPushButton>("cmdReset")->click();

    QCOMPARE(text("txtPP"), zar("R100 000,00"));
    for (const char *emptied : {"txtMP", "txtYPI", "txtFC", "txtTC"})
        QCOMPARE(text(emptied), QString());
    QCOMPARE(text("txtAI"), "14");
    QCOMPARE(text("txtDoL"), "20");
    QCOMPARE(text("txtTP"), "240");
    QCOMPARE(text("txtStartDate"), "2010/07/15");
    QCOMPARE(text("txtDP"), "R0,00");
    QCOMPARE(text("txtRTL"), "R100,00");
    QCOMPARE(text("txtManCol"), "R100,00");
    QCOMPARE(text("txtIandS"), "R0,00");
    QCOMPARE(grid()->ListItems().Count(), 0);
    // Reset runs the option rules once for each of ChkSA and ChkBonus it unchecks.
    QCOMPARE(calculator()->optionRulesRuns() - runs, 2); // once per box that was checked
    QVERIFY(!control<QCheckBox>("ChkSA")->isChecked());
    // Unchecking ChkSA re-enables the tabs it had disabled.
    QVERIFY(control<Tabrill>("Tabrill1")->TabEnabled(4));
    // The chart tables go back to their start-up shape and the strip shows that empty table.
    QCOMPARE(calculator()->Charts.BalanceChartData, VariantTable(240, 3));
    QCOMPARE(control<MSChart>("MSChart1")->ChartData(), VariantTable(240, 3));
    // Left alone.
    QCOMPARE(text("txtBandF"), bandF);
    QCOMPARE(text("txtRF"), "1.5");
    QCOMPARE(text("txtSA"), "10");
    QVERIFY(control<QRadioButton>("Option1")->isChecked());
}

void CalculatorWindowTest::resetWithNoStrategyRunsNoRules()
{
    // With no strategy checked there is nothing to uncheck, so reset runs no option rules and
    // raises no box.
    const int runs = calculator()->optionRulesRuns();
    control<QAction>("mnuFileReset")->trigger();
    QCOMPARE(calculator()->optionRulesRuns(), runs);
    QVERIFY(m_boxes->shown().isEmpty());
}

void CalculatorWindowTest::screenshots()
{
    // Pictures for a person to look at; only when asked for.
    const QString folder = TestSupport::screenshotFolder();
    // An empty folder means screenshots were not asked for.
    if (folder.isEmpty())
        QSKIP(TestSupport::NoScreenshotFolder);
    m_window->show();
    calculate();
    auto *tabs = control<Tabrill>("Tabrill1");
    for (int tab = 0; tab <= 6; ++tab) {
        tabs->setActiveTab(tab);
        // A short wait lets the tab repaint before the window is grabbed.
        QTest::qWait(50);
        // One picture per tab, 0 to 6, each named after its tab number.
        QVERIFY(m_window->grab().save(QStringLiteral("%1/calculated-tab%2.png").arg(folder).arg(tab)));
    }
    // Tab 1 gives the balance kind and tab 4 the comparison kind, so the two zoomed windows show
    // different charts.
    tabs->setActiveTab(1);
    control<QPushButton>("AdvButton2")->click();
    QPointer<frmChart> chart = frmChart::openWindow();
    QTest::qWait(50);
    QVERIFY(chart->grab().save(folder + QStringLiteral("/chart-2d-area.png")));
    chart->close();
    // Each chart window is closed and awaited before the next Zoom +, so openWindow returns a new
    // one.
    QTRY_VERIFY(!chart);
    tabs->setActiveTab(4);
    control<QPushButton>("AdvButton2")->click();
    chart = frmChart::openWindow();
    QTest::qWait(50);
    QVERIFY(chart->grab().save(folder + QStringLiteral("/chart-3d-bar.png")));
    chart->close();
    QTRY_VERIFY(!chart);
}

// QTEST_MAIN provides main for this test class; the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(CalculatorWindowTest)
#include "tst_calculatorwindow.moc"
