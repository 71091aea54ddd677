/*
 * Drives the main window through its on-screen controls and checks what it shows: start-up
 * figures, design properties, grid contents and colours, which step inputs each tab enables, the
 * checks run when focus leaves a box, Reset, Calculate and Help. Each test gets a freshly started
 * window from m_window, set up in the US English locale by init() and stopped by cleanup(). The
 * whole run pins Platform's today, so default dates are the same on every run. Message boxes the
 * window raises are read back through m_window.boxes().shown(). snapshot() flattens a whole window
 * into a list of strings so two states can be compared at once, and cell() reads one grid cell by
 * its on-screen row and column.
 */
#include "Common/AdvButton.h"
#include "Common/Tabrill.h"
#include "GridControl/LVG.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/Twips.h"
#include "TestSupport/FocusMoves.h"
#include "TestSupport/HeadingChecks.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"
#include "TestSupport/WindowTest.h"
#include "Wendmoor/window/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace Wendmoor;
using Platform::MsgIcon;

namespace {

// Fixed day handed to Platform::setToday in initTestCase, so the date box's default text checked
// in startUp and reset is the same on every run.
const QDate Today(2026, 12, 14);

// Everything a page shows: summary texts, headings and every cell, with its colours.
QStringList snapshot(const frmMain &window)
{
    QStringList out;
    // Boxes are listed in enum order, so entry i of the result is box i;
    // calculateWithUnconvertibleRate relies on this to patch only the rate's entry by index.
    for (int i = 0; i < BoxCount; ++i)
        out.append(boxName(Box(i)) + u'=' + window.box(Box(i))->text());
    for (int page = 0; page < PageCount; ++page) {
        LVG *grid = window.grid(Page(page));
        LvgListView *list = grid->lv();
        // Header and item collections are one-based, so these loops run from 1 to Count inclusive.
        for (int column = 1; column <= list->ColumnHeaders().Count(); ++column)
            out.append(list->ColumnHeaders()(column).Text());
        for (int row = 1; row <= list->ListItems().Count(); ++row) {
            const LvgListItem item = list->ListItems()(row);
            QString line = item.Text();
            // Sub-items run from 1 to GridColumns - 1 because the first column is the item's own
            // Text; a trailing '*' marks a bold sub-item and a space a plain one, so a change in
            // boldness alone still alters the snapshot.
            for (int n = 1; n < GridColumns; ++n)
                line += u'|' + item.SubItems(n) + (item.ListSubItems(n).Bold() ? u'*' : u' ');
            out.append(line);
        }
        const LvgColourTables &tables = grid->colourTables();
        // The colour tables are zero-based and read up to upperBound inclusive; row and column
        // entries are listed even when zero, so a colour cleared back to zero still shows as a
        // difference.
        for (int row = 0; row <= tables.backRowColors.upperBound(); ++row)
            out.append(QStringLiteral("row %1 %2").arg(row).arg(tables.backRowColors.at(row)));
        for (int column = 0; column <= tables.backColumnColors.upperBound(); ++column)
            out.append(QStringLiteral("column %1 %2").arg(column).arg(tables.backColumnColors.at(column)));
        for (int row = 0; row <= tables.cellColors.rowUpperBound(); ++row) {
            for (int column = 0; column <= tables.cellColors.columnUpperBound(); ++column) {
                // Only non-zero cell colours are listed, so empty cells add nothing to the
                // snapshot.
                if (tables.cellColors.at(row, column))
                    out.append(QStringLiteral("cell %1,%2 %3")
                                   .arg(row)
                                   .arg(column)
                                   .arg(tables.cellColors.at(row, column)));
            }
        }
    }
    return out;
}

// Reads one cell by its one-based on-screen row and column. Column 1 is the item's Text and column
// n maps to SubItems(n - 1); for example cell(w, LoanPage, 6, 7) reads SubItems(6) of item 6.
QString cell(const frmMain &window, Page page, int row, int column)
{
    const LvgListItem item = window.grid(page)->lv()->ListItems()(row);
    return column == 1 ? item.Text() : item.SubItems(column - 1);
}

} // namespace

class tst_WendmoorWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startUp();
    void design();
    void columns();
    void gridsThroughTheControl();
    void enableTable_data();
    void enableTable();
    void leaveChecks_data();
    void leaveChecks();
    void rateCopiedToKeptRate();
    void messageBoxDoesNotLeaveTheBox();
    void rejectedBoxKeepsTheUser_data();
    void rejectedBoxKeepsTheUser();
    void reset();
    void calculateTwiceGivesTheSamePages();
    void calculatePaintsTheGridOnce_data();
    void calculatePaintsTheGridOnce();
    void headingsReadable();
    void calculateWithUnconvertibleRate();
    void help();
    void helpPageShipped();
    void screenshots();

private:
    // Holds the window for each test between init and cleanup; tests reach its controls by design
    // name through control<T>().
    TestSupport::WindowUnderTest<frmMain> m_window{"cmdCalculate"};
};

void tst_WendmoorWindow::initTestCase()
{
    Platform::setToday(Today);
}

void tst_WendmoorWindow::cleanupTestCase()
{
    // Passes a null QDate once every test has run, pairing with initTestCase.
    Platform::setToday(QDate());
}

void tst_WendmoorWindow::init()
{
    // Every test starts from a newly loaded window in US English, which fixes the currency sign,
    // thousands separator and month-first order that the expected texts use, e.g. $100,000.00.
    m_window.start(QLocale(QLocale::English, QLocale::UnitedStates), false);
}

void tst_WendmoorWindow::cleanup()
{
    m_window.stop();
}

void tst_WendmoorWindow::startUp()
{
    frmMain &w = m_window.window();
    QVERIFY(w.ErrVal);
    // After load, the rate page is the active tab.
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->ActiveTab(), int(RatePage));
    // On the rate page the loan step and payment step inputs are live while the rate step and kept
    // rate are disabled, the same pattern as the "back to rate" row of enableTable.
    QVERIFY(w.box(Box::txtILA)->isEnabled());
    QVERIFY(w.box(Box::txtIPB)->isEnabled());
    QVERIFY(!w.box(Box::txtRB)->isEnabled());
    QVERIFY(!w.box(Box::txtKRA)->isEnabled());
    QCOMPARE(w.box(Box::txtBond)->text(), QStringLiteral("$100,000.00"));
    QCOMPARE(w.box(Box::txtDate)->text(), QStringLiteral("12/14/2026"));
    // All four pages start from the same inputs, so their summaries agree; interest is the total
    // less the $100,000.00 bond: 247,725.21 - 100,000.00 = 147,725.21.
    for (int page = 0; page < PageCount; ++page) {
        const PageBoxes own = pageBoxes(Page(page));
        QCOMPARE(w.box(own.payment)->text(), QStringLiteral("$1,032.19"));
        QCOMPARE(w.box(own.total)->text(), QStringLiteral("$247,725.21"));
        QCOMPARE(w.box(own.interest)->text(), QStringLiteral("$147,725.21"));
        QCOMPARE(w.box(own.years)->text(), QStringLiteral("20"));
        QCOMPARE(w.grid(Page(page))->lv()->ListItems().Count(), GridRows);
        // Row 6, column 7 is the cell gridsThroughTheControl expects in the base-line colours, and
        // it must hold a value on every page after load.
        QVERIFY(!cell(w, Page(page), 6, 7).trimmed().isEmpty());
    }
    // Loading raised no message box.
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void tst_WendmoorWindow::design()
{
    frmMain &w = m_window.window();
    QCOMPARE(w.windowTitle(), QStringLiteral("Wendmoor"));
    QCOMPARE(m_window.control<QLabel>("Label20")->text(), QStringLiteral("Sensitivity Calculations"));
    // The palette colour is converted back through Platform so it can be compared with the
    // window's own colour constant.
    QCOMPARE(Platform::fromQColor(m_window.control<QLabel>("Label20")->palette().color(QPalette::WindowText)),
             HeadingForeColor);
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->StripBackColor(), PanelBackColor);
    const QStringList captions = {"Sensitivity Calculations - Rate", "Sensitivity Calculations - Loan",
                                  "Sensitivity Calculationw - PMT", "Sensitivity Calculations - Term"};
    // One tab per page, with captions checked in page order.
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->count(), PageCount);
    for (int page = 0; page < PageCount; ++page)
        QCOMPARE(m_window.control<Tabrill>("Tabrill1")->tabText(page), captions.at(page));
    const QList<QPair<QString, QString>> headings = {{"Label19", "Sensitivity Calculations - Rate"},
                                                     {"Label18", "Sensitivity Calculations - Loan"},
                                                     {"Label25", "Sensitivity Calculations - PMT"},
                                                     {"Label30", "Sensitivity Calculations - Term"}};
    for (const auto &[name, text] : headings) {
        auto *label = w.findChild<QLabel *>(name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), text);
    }
    for (const char *name : {"cmdCalculate", "CmdReset", "cmdHelp"})
        QVERIFY(w.findChild<AdvButton *>(name));
    QCOMPARE(m_window.control<AdvButton>("cmdCalculate")->Caption(), QStringLiteral("Calculate"));
    QVERIFY(m_window.control<AdvButton>("cmdCalculate")->font().bold());
    QCOMPARE(m_window.control<AdvButton>("CmdReset")->Caption(), QStringLiteral("Reset"));
    QCOMPARE(m_window.control<AdvButton>("cmdHelp")->Caption(), QStringLiteral("Help"));
    // Every box is found by its design name; the summaries are locked.
    for (int i = 0; i < BoxCount; ++i) {
        auto *edit = w.findChild<QLineEdit *>(boxName(Box(i)));
        QVERIFY2(edit, qPrintable(boxName(Box(i))));
        // Boxes from txtMP onward in the Box enum are the read-only summaries and every earlier
        // box is editable, so this check relies on the enum keeping all summaries after the
        // inputs.
        const bool summary = i >= int(Box::txtMP);
        QCOMPARE(edit->isReadOnly(), summary);
    }
    // Each page's grid is an LVG found by its design name.
    for (const char *name : {"ListView1", "ListView2", "ListView3", "ListView4"})
        QVERIFY(w.findChild<LVG *>(name));
}

void tst_WendmoorWindow::columns()
{
    frmMain &w = m_window.window();
    // The second column's heading names each page's two quantities, in page order from the rate
    // page.
    const QStringList corners = {"Loan / Pmt", "Rate / Pmt", "Rate / Loan", "Pmt / Loan"};
    for (int page = 0; page < PageCount; ++page) {
        LvgListView *list = w.grid(Page(page))->lv();
        QCOMPARE(list->BorderStyle(), 0);
        QCOMPARE(list->FontName().toLower(), QStringLiteral("arial"));
        QVERIFY(list->AllowColumnReorder());
        QCOMPARE(list->LabelEdit(), 1);
        QVERIFY(list->FullRowSelect());
        QVERIFY(list->GridLines());
        QCOMPARE(list->View(), 3);
        QCOMPARE(list->ColumnHeaders().Count(), GridColumns);
        QCOMPARE(list->ColumnHeaders()(1).Width(), 0.0); // the row numbers stay out of sight
        QCOMPARE(list->ColumnHeaders()(2).Text(), corners.at(page));
        QCOMPARE(list->ColumnHeaders()(1).Alignment(), 0);
        // The grid is 11175 twips wide; the list shows each width to the nearest pixel.
        QCOMPARE(list->Width(), 11175.0);
        // Only the loan page's second column is narrower. The expected width goes to pixels and
        // back, so 1195.9 twips compares equal to whatever the list stores after rounding to a
        // whole pixel.
        const double second = page == LoanPage ? 935.9 : 1195.9;
        QCOMPARE(list->ColumnHeaders()(2).Width(), Platform::pixelsToTwips(Platform::twipsToPixels(second)));
        for (int column = 2; column <= GridColumns; ++column)
            QCOMPARE(list->ColumnHeaders()(column).Alignment(), 1);
    }
}

void tst_WendmoorWindow::gridsThroughTheControl()
{
    frmMain &w = m_window.window();
    // Cells are read back through the list's own items, so these pin the text a user sees in the
    // grid.
    QCOMPARE(cell(w, LoanPage, 6, 7), QStringLiteral("$100,000.16"));
    QCOMPARE(cell(w, LoanPage, 1, 2), QStringLiteral("9.75%"));
    QCOMPARE(cell(w, PaymentPage, 11, 12), QStringLiteral("$1,174.49"));
    QCOMPARE(cell(w, RatePage, 6, 7), QStringLiteral("11%"));
    QCOMPARE(cell(w, TermPage, 6, 7), QStringLiteral("$240.00"));
    // A term page cell can read N/A instead of an amount.
    QCOMPARE(cell(w, TermPage, 1, 3), QStringLiteral("N/A"));
    // Column headings carry amounts too: the rate page's third heading is a payment.
    QCOMPARE(w.grid(RatePage)->lv()->ColumnHeaders()(3).Text(), QStringLiteral("$632.19"));
    for (int page = 0; page < PageCount; ++page) {
        LVG *grid = w.grid(Page(page));
        // Column 1 holds the row number as text, kept out of sight by its zero width.
        QCOMPARE(cell(w, Page(page), 4, 1), QStringLiteral("4"));
        // In row 6 only sub-item 6, which is screen column 7, is bold; its left neighbour is not.
        QVERIFY(grid->lv()->ListItems()(6).ListSubItems(6).Bold());
        QVERIFY(!grid->lv()->ListItems()(6).ListSubItems(5).Bold());
        const LvgColourTables &tables = grid->colourTables();
        for (int row = 1; row <= GridRows; ++row) {
            // Worked: row 6 takes BaseLineColor, other odd rows such as 5 take AltRowColor, and
            // other even rows such as 4 take 0. Index 0 of the row table is not checked.
            const std::int32_t expected = row == 6 ? BaseLineColor : row % 2 ? AltRowColor : 0;
            QCOMPARE(tables.backRowColors.at(row), expected);
        }
        // Column 7 and the cell at row 6, column 7 carry the base-line colours on every page.
        QCOMPARE(tables.backColumnColors.at(7), BaseLineColor);
        QCOMPARE(tables.cellColors.at(6, 7), BaseCellColor);
    }
    QVERIFY(m_window.boxes().shown().isEmpty()); // the grid control reported no failure
}

void tst_WendmoorWindow::enableTable_data()
{
    QTest::addColumn<QList<int>>("tabs"); // shown in turn; the last one counts
    QTest::addColumn<bool>("ila");
    QTest::addColumn<bool>("rb");
    QTest::addColumn<bool>("ipb");
    QTest::addColumn<bool>("kra");

    // Per page: loan disables txtILA, payment disables txtIPB, rate and term disable txtRB, and
    // only term enables txtKRA.
    QTest::newRow("loan") << QList<int>{1} << false << true << true << false;
    QTest::newRow("payment") << QList<int>{2} << true << true << false << false;
    QTest::newRow("term") << QList<int>{3} << true << false << true << true;
    // Showing term and then loan before rate proves the enabling is worked out from the final page
    // alone, with nothing left over from an earlier one.
    QTest::newRow("back to rate") << QList<int>{3, 1, 0} << true << false << true << false;
}

void tst_WendmoorWindow::enableTable()
{
    QFETCH(QList<int>, tabs);
    QFETCH(bool, ila);
    QFETCH(bool, rb);
    QFETCH(bool, ipb);
    QFETCH(bool, kra);

    frmMain &w = m_window.window();
    for (int tab : tabs)
        m_window.control<Tabrill>("Tabrill1")->setActiveTab(tab);
    QCOMPARE(w.box(Box::txtILA)->isEnabled(), ila);
    QCOMPARE(w.box(Box::txtRB)->isEnabled(), rb);
    QCOMPARE(w.box(Box::txtIPB)->isEnabled(), ipb);
    QCOMPARE(w.box(Box::txtKRA)->isEnabled(), kra);
    // The shared inputs stay enabled whatever page is shown.
    for (Box other : {Box::txtBond, Box::txtIR, Box::txtYears, Box::txtDate, Box::txtNOY})
        QVERIFY(w.box(other)->isEnabled());
}

void tst_WendmoorWindow::leaveChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: no box
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("after");

    // a is for text refused as a value, b for a year count outside its range, c for a rate step
    // outside its range. The titles differ in case between 'Invalid value' and 'Invalid Value' and
    // are compared exactly.
    const QString a = "You have entered an invalid value, please enter a new value.";
    const QString b = "This value must be between 0 and 40 years!";
    const QString c = "This value must be between 0 and 20.";
    // A valid bond is rewritten as currency on leaving; an empty or non-numeric one is refused and
    // left as typed.
    QTest::newRow("bond 250000") << "txtBond" << 0 << "250000"
                                 << ""
                                 << ""
                                 << "$250,000.00";
    QTest::newRow("bond empty") << "txtBond" << 0 << "" << a << "Invalid value"
                                << "";
    QTest::newRow("bond abc") << "txtBond" << 0 << "abc" << a << "Invalid value"
                              << "abc";
    // Year counts: 0 is accepted in txtYears but refused in the rate page's txtNOY; 41 and -1 get
    // the range message; 40000 gets the general message instead; and 20.5 passes unchanged.
    QTest::newRow("years 0") << "txtYears" << 0 << "0"
                             << ""
                             << ""
                             << "0";
    QTest::newRow("years 41") << "txtYears" << 0 << "41" << b << "Invalid Value"
                              << "41";
    QTest::newRow("years -1") << "txtYears" << 0 << "-1" << b << "Invalid Value"
                              << "-1";
    QTest::newRow("years 40000") << "txtYears" << 0 << "40000" << a << "Invalid value"
                                 << "40000";
    QTest::newRow("years 20.5") << "txtYears" << 0 << "20.5"
                                << ""
                                << ""
                                << "20.5";
    // Each page's year box is checked with its own tab shown.
    QTest::newRow("rate page years 0") << "txtNOY" << 0 << "0" << b << "Invalid Value"
                                       << "0";
    QTest::newRow("loan page years 40") << "txtNOY2" << 1 << "40"
                                        << ""
                                        << ""
                                        << "40";
    QTest::newRow("payment page years 41") << "txtNOY3" << 2 << "41" << b << "Invalid Value"
                                           << "41";
    QTest::newRow("term page years x") << "txtNOY4" << 3 << "x" << a << "Invalid value"
                                       << "x";
    // txtRB is tried on the loan tab and txtKRA on the term tab, the tabs on which enableTable
    // shows them enabled.
    QTest::newRow("rate step 20.01") << "txtRB" << 1 << "20.01" << c << "Invalid value"
                                     << "20.01";
    // The payment step is rewritten as currency, while the kept rate below is left as typed.
    QTest::newRow("payment step 250") << "txtIPB" << 0 << "250"
                                      << ""
                                      << ""
                                      << "$250.00";
    QTest::newRow("loan step 1e") << "txtILA" << 0 << "1e" << a << "Invalid value"
                                  << "1e";
    QTest::newRow("kept rate 12.5") << "txtKRA" << 3 << "12.5"
                                    << ""
                                    << ""
                                    << "12.5";
    // Dates are rewritten in the short US form without leading zeros. A text that is not a date is
    // refused, and an ISO date with a time keeps the time in 12-hour form.
    QTest::newRow("date") << "txtDate" << 0 << "02/03/2004"
                          << ""
                          << ""
                          << "2/3/2004";
    QTest::newRow("date not a date") << "txtDate" << 0 << "2004-13-45" << a << "Invalid value"
                                     << "2004-13-45";
    QTest::newRow("date ISO with a time") << "txtDate" << 0 << "2004-03-02 14:05"
                                          << ""
                                          << ""
                                          << "3/2/2004 2:05:00 PM";
}

void tst_WendmoorWindow::leaveChecks()
{
    QFETCH(QString, box);
    QFETCH(int, tab);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, after);

    frmMain &w = m_window.window();
    // The tab is shown first so that a box only that page enables can take focus.
    m_window.control<Tabrill>("Tabrill1")->setActiveTab(tab);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *edit = w.findChild<QLineEdit *>(box);
    QVERIFY(edit);
    edit->setFocus(Qt::MouseFocusReason);
    QVERIFY(edit->hasFocus());
    edit->setText(text);
    // Focus moves to a box other than the one under test, txtBond when the box is txtIR itself,
    // because the check runs when focus leaves.
    QLineEdit *elsewhere = w.box(Box::txtIR) == edit ? w.box(Box::txtBond) : w.box(Box::txtIR);
    // TabFocusReason makes this a user move; messageBoxDoesNotLeaveTheBox shows that
    // ActiveWindowFocusReason runs no check.
    elsewhere->setFocus(Qt::TabFocusReason);

    if (message.isEmpty()) {
        QVERIFY(m_window.boxes().shown().isEmpty());
        QVERIFY(elsewhere->hasFocus());
        // A text rewritten longer than the box (a date with a time) shows from its start.
        QVERIFY(TestSupport::showsItsStart(edit));
    } else {
        // A refusal raises exactly one box, with the Information icon and an OK button only.
        QCOMPARE(m_window.boxes().shown().size(), 1);
        QCOMPARE(m_window.boxes().shown().at(0).text, message);
        QCOMPARE(m_window.boxes().shown().at(0).title, title);
        QCOMPARE(m_window.boxes().shown().at(0).icon, MsgIcon::Information);
        QCOMPARE(m_window.boxes().shown().at(0).buttons, Platform::MsgButtons::Ok);
        QVERIFY(edit->hasFocus()); // back to the box that failed
    }
    // Refused text stays as typed; accepted text becomes the rewritten value.
    QCOMPARE(edit->text(), after);
}

void tst_WendmoorWindow::rateCopiedToKeptRate()
{
    frmMain &w = m_window.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // On each tab where txtKRA is disabled, leaving txtIR copies its text into txtKRA unchanged.
    // The typed value differs per tab (12.5, 12.6, 12.7), so a copy left from an earlier pass
    // cannot pass.
    for (int tab : {0, 1, 2}) {
        m_window.control<Tabrill>("Tabrill1")->setActiveTab(tab);
        QVERIFY(!w.box(Box::txtKRA)->isEnabled());
        const QString typed = QStringLiteral("12.%1").arg(tab + 5);
        w.box(Box::txtIR)->setFocus();
        w.box(Box::txtIR)->setText(typed);
        // Moving focus away from txtIR is what triggers the copy.
        w.box(Box::txtBond)->setFocus();
        QCOMPARE(w.box(Box::txtKRA)->text(), typed);
        QCOMPARE(w.box(Box::txtIR)->text(), typed);
    }
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void tst_WendmoorWindow::messageBoxDoesNotLeaveTheBox()
{
    // Focus that goes to another window (a message box) runs no check.
    frmMain &w = m_window.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.box(Box::txtBond)->setText(QStringLiteral("abc"));
    // The events go straight to the box, so no real focus change is needed; although the text is
    // invalid, this first one must raise nothing.
    QFocusEvent toOtherWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.box(Box::txtBond), &toOtherWindow);
    QVERIFY(m_window.boxes().shown().isEmpty());
    // The same invalid text raises exactly one box once the reason is a tab.
    QFocusEvent tabbedAway(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w.box(Box::txtBond), &tabbedAway);
    QCOMPARE(m_window.boxes().shown().size(), 1);
    // Boxes without a check (the summaries) say nothing.
    QApplication::sendEvent(w.box(Box::txtMP), &tabbedAway);
    QCOMPARE(m_window.boxes().shown().size(), 1);
}

void tst_WendmoorWindow::rejectedBoxKeepsTheUser_data()
{
    using TestSupport::FocusMove;
    using TestSupport::LeaveBy;
    QTest::addColumn<int>("page");
    QTest::addColumn<LeaveBy>("leave");
    // Each LeaveBy names the box given bad text and the way the user tries to leave it. ClickBox
    // rows also name the box clicked, ClickTab rows the tab clicked, and other rows carry -1 for
    // the tab.
    QTest::newRow("txtNOY, Loan tab") << 0 << LeaveBy{"txtNOY", FocusMove::ClickTab, {}, 1};
    QTest::newRow("txtNOY, Term tab") << 0 << LeaveBy{"txtNOY", FocusMove::ClickTab, {}, 3};
    QTest::newRow("txtNOY, Tab") << 0 << LeaveBy{"txtNOY", FocusMove::Tab, {}, -1};
    QTest::newRow("txtNOY, Shift+Tab") << 0 << LeaveBy{"txtNOY", FocusMove::BackTab, {}, -1};
    QTest::newRow("txtNOY, txtBond") << 0 << LeaveBy{"txtNOY", FocusMove::ClickBox, "txtBond", -1};
    QTest::newRow("txtNOY2, Rate tab") << 1 << LeaveBy{"txtNOY2", FocusMove::ClickTab, {}, 0};
    QTest::newRow("txtDate, txtIR") << 0 << LeaveBy{"txtDate", FocusMove::ClickBox, "txtIR", -1};
    // txtDate is also tried with the payment page shown.
    QTest::newRow("txtDate, Tab") << 2 << LeaveBy{"txtDate", FocusMove::Tab, {}, -1};
    QTest::newRow("txtBond, txtNOY") << 0 << LeaveBy{"txtBond", FocusMove::ClickBox, "txtNOY", -1};
}

void tst_WendmoorWindow::rejectedBoxKeepsTheUser()
{
    QFETCH(int, page);
    QFETCH(TestSupport::LeaveBy, leave);

    frmMain &w = m_window.window();
    m_window.control<Tabrill>("Tabrill1")->setActiveTab(page);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // An empty result is expected; any other text fails the test and appears in QCOMPARE's output.
    QCOMPARE(TestSupport::leaveRejectedEntry(&w, leave, m_window.boxes(), false), QString());
    // While the entry is refused, trying to leave must not switch pages.
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->ActiveTab(), page);
    // The step inputs follow the page shown again.
    QCOMPARE(w.box(Box::txtKRA)->isEnabled(), page == int(TermPage));
}

void tst_WendmoorWindow::reset()
{
    frmMain &w = m_window.window();
    // Term page, so txtKRA is enabled and also takes the 7.
    m_window.control<Tabrill>("Tabrill1")->setActiveTab(TermPage);
    // Every input is set to 7 and the rate then to 12, so each default that Reset restores differs
    // from the text it replaces.
    for (Box input : {Box::txtBond, Box::txtIR, Box::txtYears, Box::txtDate, Box::txtILA, Box::txtRB,
                      Box::txtIPB, Box::txtKRA, Box::txtNOY, Box::txtNOY2, Box::txtNOY3, Box::txtNOY4})
        w.box(input)->setText(QStringLiteral("7"));
    w.box(Box::txtIR)->setText(QStringLiteral("12"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    // After this Calculate the payment page's seventh heading reads $7.00; it is kept to show that
    // Reset leaves headings alone.
    const QString heading = w.grid(PaymentPage)->lv()->ColumnHeaders()(7).Text();
    QCOMPARE(heading, QStringLiteral("$7.00"));

    m_window.control<AdvButton>("CmdReset")->click();
    // Reset restores each input's start-up text; the rate and kept rate come back as plain 11, not
    // as currency.
    QCOMPARE(w.box(Box::txtBond)->text(), QStringLiteral("$100,000.00"));
    QCOMPARE(w.box(Box::txtIR)->text(), QStringLiteral("11"));
    QCOMPARE(w.box(Box::txtYears)->text(), QStringLiteral("20"));
    QCOMPARE(w.box(Box::txtDate)->text(), QStringLiteral("12/14/2026"));
    QCOMPARE(w.box(Box::txtILA)->text(), QStringLiteral("$1,000.00"));
    QCOMPARE(w.box(Box::txtRB)->text(), QStringLiteral("0.25"));
    QCOMPARE(w.box(Box::txtIPB)->text(), QStringLiteral("$100.00"));
    QCOMPARE(w.box(Box::txtKRA)->text(), QStringLiteral("11"));
    // Summaries are emptied and grids lose every row but keep their column count.
    for (int page = 0; page < PageCount; ++page) {
        const PageBoxes own = pageBoxes(Page(page));
        QCOMPARE(w.box(own.years)->text(), QStringLiteral("20"));
        QVERIFY(w.box(own.payment)->text().isEmpty());
        QVERIFY(w.box(own.total)->text().isEmpty());
        QVERIFY(w.box(own.interest)->text().isEmpty());
        QCOMPARE(w.grid(Page(page))->lv()->ListItems().Count(), 0);
        QCOMPARE(w.grid(Page(page))->lv()->ColumnHeaders().Count(), GridColumns);
    }
    // The headings of the last calculation, the page and the step inputs stay.
    QCOMPARE(w.grid(PaymentPage)->lv()->ColumnHeaders()(7).Text(), heading);
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->ActiveTab(), int(TermPage));
    QVERIFY(w.box(Box::txtKRA)->isEnabled());
    QVERIFY(!w.box(Box::txtRB)->isEnabled());

    // Calculate after Reset fills all four pages again.
    m_window.control<AdvButton>("cmdCalculate")->click();
    for (int page = 0; page < PageCount; ++page)
        QCOMPARE(w.grid(Page(page))->lv()->ListItems().Count(), GridRows);
    // The same value gridsThroughTheControl reads after load, so Reset restored every input
    // Calculate uses.
    QCOMPARE(cell(w, LoanPage, 6, 7), QStringLiteral("$100,000.16"));
    QVERIFY(m_window.boxes().shown().isEmpty());
}

// Every heading of the four grids reads in full without a tool tip, after Calculate too.
void tst_WendmoorWindow::headingsReadable()
{
    frmMain &w = m_window.window();
    m_window.show();
    m_window.control<AdvButton>("cmdCalculate")->click();
    for (int page = 0; page < PageCount; ++page) {
        // Each page is shown and its events processed before measuring, so its header is laid out
        // at its shown size.
        m_window.control<Tabrill>("Tabrill1")->setActiveTab(page);
        QCoreApplication::processEvents();
        QCOMPARE(TestSupport::unreadableHeadings(w.grid(Page(page))->lv()->header()), QStringList());
    }
}

void tst_WendmoorWindow::calculateTwiceGivesTheSamePages()
{
    frmMain &w = m_window.window();
    // Load already fills every page, so the first Calculate must reproduce atStart exactly,
    // colours and bold marks included.
    const QStringList atStart = snapshot(w);
    m_window.control<AdvButton>("cmdCalculate")->click();
    const QStringList first = snapshot(w);
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(snapshot(w), first);
    QCOMPARE(first, atStart);
    // Changing the rate step from its default 0.25 to 0.125 must change the pages, and repeating
    // that Calculate must again change nothing.
    w.box(Box::txtRB)->setText(QStringLiteral("0.125"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    const QStringList changed = snapshot(w);
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(snapshot(w), changed);
    QVERIFY(changed != first);
}

void tst_WendmoorWindow::calculatePaintsTheGridOnce_data()
{
    QTest::addColumn<int>("shownAfter"); // the page shown after Calculate, or -1 for none
    QTest::addColumn<QString>("bond");
    // One row watches the rate page, shown throughout; the others watch a page that is hidden
    // until after Calculate.
    QTest::newRow("shown page") << -1 << QStringLiteral("100000");
    for (const Page page : {LoanPage, PaymentPage, TermPage}) {
        // A bond this large gives the payment and term pages headings on two lines.
        for (const QString &bond : {QStringLiteral("100000"), QStringLiteral("99999999")})
            QTest::addRow("page %d shown after, bond %s", int(page), qPrintable(bond)) << int(page) << bond;
    }
}

// A Calculate repaints the shown page's rows once: left to the event loop, the new rows were
// laid out a pass after their first paint and painted a second time. A page shown later paints
// its grid once too, as it stands when laid out at once.
void tst_WendmoorWindow::calculatePaintsTheGridOnce()
{
    QFETCH(int, shownAfter);
    QFETCH(QString, bond);
    m_window.show();
    frmMain &w = m_window.window();
    // The rate page is active after load, so its grid is visible before Calculate.
    QVERIFY(w.grid(RatePage)->isVisible());
    w.box(Box::txtBond)->setText(bond);
    w.box(Box::txtILA)->setText(QStringLiteral("50000"));
    // The grid watched is the one on the page shown after Calculate, or else the rate page's.
    LVG *grid = w.grid(shownAfter < 0 ? RatePage : Page(shownAfter));
    // Counts paint events reaching the viewport without consuming them, since eventFilter returns
    // false.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    // Several passes let posted layouts and repaints chain through; a single pass could leave work
    // posted by the one before.
    auto settle = [] {
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::processEvents();
    };
    // Settling before the filter is installed keeps earlier paints out of the count.
    settle();
    grid->lv()->viewport()->installEventFilter(&count);
    m_window.control<AdvButton>("cmdCalculate")->click();
    grid->pollOnce(); // the poll's repaint at once, not on a later tick
    if (shownAfter >= 0)
        m_window.control<Tabrill>("Tabrill1")->setActiveTab(shownAfter);
    settle();
    QVERIFY(grid->isVisible());
    // Calculate, the poll and the optional tab switch together must produce a single paint.
    QCOMPARE(count.paints, 1);
    const QImage shown = grid->grab().toImage();
    // A forced fresh item layout must not change the picture, which shows the single paint already
    // drew the final layout.
    grid->lv()->doItemsLayout();
    settle();
    QCOMPARE(grid->grab().toImage(), shown);
}

void tst_WendmoorWindow::calculateWithUnconvertibleRate()
{
    frmMain &w = m_window.window();
    const QStringList before = snapshot(w);
    // A rate that does not convert leaves every page as it was and puts the rate box back to 11.
    // Only that entry is patched before comparing, which works because entry i of the snapshot is
    // box i.
    w.box(Box::txtIR)->setText(QStringLiteral("eleven"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    QStringList after = snapshot(w);
    after.replace(int(Box::txtIR), QStringLiteral("txtIR=11"));
    QCOMPARE(after, before);
}

void tst_WendmoorWindow::help()
{
    // A fresh empty folder becomes the program folder, so the help path is predictable and no page
    // exists there.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Platform::setProgramFolder(folder.path());
    const QString previous = QDir::currentPath();
    // The working directory is moved elsewhere, so the expected path shows help is located from
    // the program folder and not from the current directory.
    QDir::setCurrent(QDir::tempPath());
    // shell.opened and shell.started list what Help asks for while this shell exists.
    TestSupport::RecordingShell shell;
    shell.result = false; // a missing page: nothing of the program's own shows
    m_window.control<AdvButton>("cmdHelp")->click();
    // Both are restored before any comparison, because a failing QCOMPARE returns at once and
    // would leave them changed for later tests.
    QDir::setCurrent(previous);
    Platform::setProgramFolder(QString());
    // Exactly one open request, for help/WendmoorHelp.htm under the program folder, with nothing
    // started and no message box despite the failed open.
    QCOMPARE(shell.opened, QStringList{folder.path() + QStringLiteral("/help/WendmoorHelp.htm")});
    QVERIFY(shell.started.isEmpty());
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void tst_WendmoorWindow::helpPageShipped()
{
    // SUITE_PROGRAM_DIR is a string macro joined to the path; the page must open and hold its
    // title and the phrase checked below.
    QFile page(QStringLiteral(SUITE_PROGRAM_DIR "/help/WendmoorHelp.htm"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    QVERIFY(html.contains("<title>Wendmoor Help</title>"));
    QVERIFY(html.contains("Keep Rate At"));
}

void tst_WendmoorWindow::screenshots()
{
    // Pictures of the four pages, for a person to look at, when asked for.
    const QString folder = TestSupport::screenshotFolder();
    if (folder.isEmpty())
        QSKIP(TestSupport::NoScreenshotFolder);
    // In the suite's home locale, with the start-up figures.
    TestSupport::LocaleGuard southAfrica;
    // A window of its own rather than m_window's, created after the guard so that its locale is in
    // force when Form_Load runs.
    frmMain w;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int page = 0; page < PageCount; ++page) {
        TestSupport::control<Tabrill>(&w, "Tabrill1")->setActiveTab(page);
        // Every grid is polled, not only the shown one, so each poll's repaint happens at once
        // before the grab.
        for (LVG *grid :
             {TestSupport::control<LVG>(&w, "ListView1"), TestSupport::control<LVG>(&w, "ListView2"),
              TestSupport::control<LVG>(&w, "ListView3"), TestSupport::control<LVG>(&w, "ListView4")})
            grid->pollOnce();
        QApplication::processEvents();
        // Each page is saved under its page index; a failed save fails the test.
        QVERIFY(w.grab().save(QStringLiteral("%1/wendmoor-page%2.png").arg(folder).arg(page)));
    }
}

QTEST_MAIN(tst_WendmoorWindow)
#include "tst_wendmoorwindow.moc"
