/*
 * Drives the Pollardine window through its controls and checks what it shows: the design texts and
 * defaults, the table Calculate builds, the messages its leave checks raise and where they leave
 * the focus, Reset, Help and the painted row colours. init gives each slot a fresh window started
 * with the English (United States) locale, so amounts read as $109,000.00 and negatives as
 * ($3,000.00). cleanup stops that window and clears the program folder a slot may have set. The
 * helpers count list rows from 1 and read a row's four sub-item texts. Each message box a check
 * raises is read back through m_window.boxes(), with its text, title, icon and buttons.
 */
#include "Pollardine/window/frmPollardine.h"

#include "Common/AdvButton.h"
#include "GridControl/LVG.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/Twips.h"
#include "TestSupport/FocusMoves.h"
#include "TestSupport/HeadingChecks.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"
#include "TestSupport/WindowTest.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <cfloat>
#include <cmath>
#include <memory>

using Platform::MsgIcon;

namespace {

// The text the window gives for a box that holds no number; tests compare it word for word, so it
// must stay identical to the window's own text.
const QString NotNumeric = QStringLiteral("This be a numeric value. Please enter a new value.");
// The text the years check gives for a number outside 1 to 200.
const QString YearsRange =
    QStringLiteral("The number of years must be between 1 and 200. Please enter a new value.");

// The texts of one row in sub-items 1 to 4: year, investment, debt and difference.
struct Cells {
    QString year, investment, debt, difference;
};

// Reads row `row`, counted from 1. The item's own text is the year in the zero-width first column,
// so sub-item 1 is the year shown under END OF YEAR.
Cells rowCells(frmPollardine &window, int row)
{
    LvgListItem item = TestSupport::control<LVG>(&window, "ListView1")->lv()->ListItems()(row);
    return {item.SubItems(1), item.SubItems(2), item.SubItems(3), item.SubItems(4)};
}

// The number of rows the list holds now: 0 before any Calculate and after Reset.
int rowCount(frmPollardine &window)
{
    return TestSupport::control<LVG>(&window, "ListView1")->lv()->ListItems().Count();
}

} // namespace

// QtTest runs the private slots in declaration order, with init before and cleanup after each one.
// Each _data slot feeds rows to the slot of the same name without the suffix.
class FrmPollardineTest : public QObject {
    Q_OBJECT
private slots:
    void rejectedBoxKeepsTheUser_data();
    void rejectedBoxKeepsTheUser();
    void init();
    void cleanup();

    void startShowsDefaultsAndEmptyTable();
    void designTexts();
    void calculateWithDefaults();
    void headingsReadable();
    void evenRowsCarryTheAlternateColour();
    void equalRatesGiveZeroDifference();
    void yearsTexts_data();
    void yearsTexts();
    void unconvertibleInputsCountAsZero();
    void calculateTwiceAndReset();
    void leavingABoxThatIsNoNumber_data();
    void leavingABoxThatIsNoNumber();
    void leaveChecksNeverRewriteTheText();
    void aRefusedBoxStartsNoCheckOfTheNextBox();
    void closingTheWindowChecksNothing();
    void thousandsOfYearsNeverShowInfinity();
    void helpOpensThePageInTheProgramFolder();
    void evenRowsArePaintedInTheAlternateColour();

private:
    // Shared by every slot. init starts it and cleanup stops it, so no slot sees the texts or rows
    // left by another.
    TestSupport::WindowUnderTest<frmPollardine> m_window{"cmdCalculate"};
};

void FrmPollardineTest::init()
{
    // The expected currency texts, such as $109,000.00 and ($3,000.00), depend on this locale.
    m_window.start(QLocale(QLocale::English, QLocale::UnitedStates), true);
}

void FrmPollardineTest::cleanup()
{
    m_window.stop();
    // Undoes the folder set by helpOpensThePageInTheProgramFolder, whose temporary folder is
    // removed when that slot ends.
    Platform::setProgramFolder(QString());
}

void FrmPollardineTest::startShowsDefaultsAndEmptyTable()
{
    frmPollardine &w = m_window.window();
    // ErrChecking is set in Form_Load.
    QVERIFY(w.ErrChecking);
    QCOMPARE(m_window.control<QLineEdit>("txtAC")->text(), QStringLiteral("$100,000.00"));
    QCOMPARE(m_window.control<QLineEdit>("txtInterestD")->text(), QStringLiteral("12"));
    QCOMPARE(m_window.control<QLineEdit>("txtInterestI")->text(), QStringLiteral("9"));
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("20"));

    LvgListView *list = m_window.control<LVG>("ListView1")->lv();
    QCOMPARE(rowCount(w), 0);
    // Five columns: an empty first one carrying each item's own text, then the four shown ones.
    QCOMPARE(list->ColumnHeaders().Count(), 5);
    const QStringList headers{QString(), "END OF YEAR", "INVESTMENT GROWTH", "POTENTIALLY PAYABLE DEBT",
                              "DIFFERENCE"};
    // The list is as wide as the grid, 8415 twips: a quarter is 2103.75, less 300 for the year.
    const double widths[] = {0.0, 2103.75 - 300.0, 2103.75, 2103.75, 2103.75};
    // ColumnHeaders counts columns from 1, while headerItem counts from 0, hence c - 1 in the
    // tool-tip check.
    for (int c = 1; c <= 5; ++c) {
        QCOMPARE(list->ColumnHeaders()(c).Text(), headers[c - 1]);
        // The expected width goes to pixels and back, so 1803.75 twips compares as whatever that
        // round trip gives.
        QCOMPARE(list->ColumnHeaders()(c).Width(),
                 Platform::pixelsToTwips(Platform::twipsToPixels(widths[c - 1])));
        // Alignment 0 for the first column and 1 for the four shown ones.
        QCOMPARE(list->ColumnHeaders()(c).Alignment(), c == 1 ? 0 : 1);
        QCOMPARE(list->headerItem()->toolTip(c - 1), headers[c - 1]);
    }
    QCOMPARE(list->BorderStyle(), 0);
    QCOMPARE(list->FontName().toLower(), QStringLiteral("arial"));
    QVERIFY(list->AllowColumnReorder());
    QCOMPARE(list->LabelEdit(), 1);
    QVERIFY(list->FullRowSelect());
    QVERIFY(list->GridLines());
    QCOMPARE(list->View(), 3);

    QCOMPARE(w.palette().color(QPalette::Window), Platform::toQColor(PanelBackColor));
    QCOMPARE(m_window.control<QLabel>("Label7")->palette().color(QPalette::WindowText),
             Platform::toQColor(HeadingForeColor));
    // 8895 by 7710 twips, the window's ClientWidth and ClientHeight.
    QCOMPARE(w.size(), Platform::twipsSize(8895, 7710));
}

void FrmPollardineTest::designTexts()
{
    frmPollardine &w = m_window.window();
    QCOMPARE(w.windowTitle(), QStringLiteral("Pollardine"));
    QCOMPARE(w.objectName(), QStringLiteral("frmPollardine"));
    QCOMPARE(m_window.control<QLabel>("Label7")->text(), QStringLiteral("Pollardine"));
    QCOMPARE(m_window.control<QLabel>("Label2")->text(), QStringLiteral("Annual  Debt Int."));
    QCOMPARE(m_window.control<QLabel>("Label3")->text(), QStringLiteral("Annual Investment Int."));
    QCOMPARE(m_window.control<QLabel>("Label1")->text(), QStringLiteral("Available Cash"));
    QCOMPARE(m_window.control<QLabel>("Label6")->text(), QStringLiteral("Years"));
    QCOMPARE(m_window.control<QLabel>("Label4")->text(), QStringLiteral("%"));
    QCOMPARE(m_window.control<QLabel>("Label5")->text(), QStringLiteral("%"));
    QCOMPARE(m_window.control<QLineEdit>("txtInterestD")->toolTip(),
             QStringLiteral("Annual interest on your dept."));
    QCOMPARE(m_window.control<QLineEdit>("txtInterestI")->toolTip(),
             QStringLiteral("Expected annual interest on your investment."));
    QCOMPARE(m_window.control<QLineEdit>("txtAC")->toolTip(),
             QStringLiteral("Cash you have to invest or repay dept with."));
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->toolTip(),
             QStringLiteral("Number of years you wish to use for the duration of the calcuation."));
    QCOMPARE(m_window.control<AdvButton>("cmdCalculate")->Caption(), QStringLiteral("Calculate"));
    QVERIFY(m_window.control<AdvButton>("cmdCalculate")->font().bold());
    QCOMPARE(m_window.control<AdvButton>("CmdReset")->Caption(), QStringLiteral("Reset"));
    QCOMPARE(m_window.control<AdvButton>("cmdHelp")->Caption(), QStringLiteral("Help"));
    // Every control must carry its object name, because control<T>(name) and the leave tests find
    // controls by it.
    for (const char *name : {"txtAC", "txtInterestD", "txtInterestI", "txtYears", "cmdCalculate", "CmdReset",
                             "cmdHelp", "ListView1", "Label7"})
        QVERIFY2(w.findChild<QWidget *>(QLatin1String(name)), name);
}

// Every heading reads in full without a tool tip, the grid giving its room to the headings.
void FrmPollardineTest::headingsReadable()
{
    // Shown first, so the header has its real size when the headings are measured. Any heading
    // that does not fit is listed, and an empty list passes.
    m_window.show();
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(TestSupport::unreadableHeadings(m_window.control<LVG>("ListView1")->lv()->header()),
             QStringList());
}

void FrmPollardineTest::calculateWithDefaults()
{
    frmPollardine &w = m_window.window();
    // Defaults: 100,000 at 9 % and 12 % for 20 years.
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(rowCount(w), 20);
    Cells first = rowCells(w, 1);
    QCOMPARE(m_window.control<LVG>("ListView1")->lv()->ListItems()(1).Text(), QStringLiteral("1"));
    QCOMPARE(first.year, QStringLiteral("1"));
    // Year 1: 100,000 x 0.09 + 100,000 = 109,000, and 100,000 x 0.12 + 100,000 = 112,000. The
    // difference of -3,000 shows in brackets.
    QCOMPARE(first.investment, QStringLiteral("$109,000.00"));
    QCOMPARE(first.debt, QStringLiteral("$112,000.00"));
    QCOMPARE(first.difference, QStringLiteral("($3,000.00)"));
    Cells second = rowCells(w, 2);
    // Year 2 grows from year 1: 109,000 x 1.09 = 118,810 and 112,000 x 1.12 = 125,440, giving
    // -6,630.
    QCOMPARE(second.investment, QStringLiteral("$118,810.00"));
    QCOMPARE(second.debt, QStringLiteral("$125,440.00"));
    QCOMPARE(second.difference, QStringLiteral("($6,630.00)"));
    // 100 000 x 1.09^20 = 560 441.0768; 100 000 x 1.12^20 = 964 629.3093.
    Cells last = rowCells(w, 20);
    QCOMPARE(last.year, QStringLiteral("20"));
    QCOMPARE(last.investment, QStringLiteral("$560,441.08"));
    QCOMPARE(last.debt, QStringLiteral("$964,629.31"));
    // 560,441.0768 - 964,629.3093 = -404,188.2325, which shows as ($404,188.23).
    QCOMPARE(last.difference, QStringLiteral("($404,188.23)"));
    // The inputs stay as they were.
    QCOMPARE(m_window.control<QLineEdit>("txtAC")->text(), QStringLiteral("$100,000.00"));
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("20"));
}

void FrmPollardineTest::evenRowsCarryTheAlternateColour()
{
    // Seven rows: the even rows 2, 4 and 6 get AltRowColor, and the odd rows 1, 3, 5 and 7 keep 0.
    m_window.control<QLineEdit>("txtYears")->setText(QStringLiteral("7"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    // backRowColors is indexed by row number, so at(row) reads the colour SetBackRowColor stored
    // for that row.
    const LvgColourTables &tables = m_window.control<LVG>("ListView1")->colourTables();
    for (int row = 1; row <= 7; ++row)
        QCOMPARE(tables.backRowColors.at(row), row % 2 == 0 ? AltRowColor : 0);
    // Calculate itself raises no message.
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void FrmPollardineTest::equalRatesGiveZeroDifference()
{
    frmPollardine &w = m_window.window();
    // The investment now grows at 12 % like the debt. Both amounts then grow alike each year, so
    // every difference is exactly zero and shows as $0.00, without brackets.
    m_window.control<QLineEdit>("txtInterestI")->setText(QStringLiteral("12"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    for (int row = 1; row <= 20; ++row)
        QCOMPARE(rowCells(w, row).difference, QStringLiteral("$0.00"));
}

void FrmPollardineTest::yearsTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rangeMessage");
    QTest::addColumn<int>("rows");
    // The years text is rounded half to even, so 2.5 and 1.5 both give 2 rows.
    QTest::newRow("2.5 rounds to even") << "2.5" << false << 2;
    QTest::newRow("1.5 rounds to even") << "1.5" << false << 2;
    // 0.5 is a number but lies below 1, so the range message shows. readInputs rounds it to 0,
    // which gives no rows.
    QTest::newRow("0.5 refused, then no rows") << "0.5" << true << 0;
    QTest::newRow("1") << "1" << false << 1;
    QTest::newRow("200") << "200" << false << 200;
    // 250 is above 200, so it is reported, yet Calculate still builds all 250 rows because the
    // range check only reports.
    QTest::newRow("250 reported, still built") << "250" << true << 250;
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("negative") << "-4" << true << 0;
    // 40000 is reported for being above 200. It is also past 16 bits, so it counts as 0 years and
    // gives no rows.
    QTest::newRow("beyond 16 bits") << "40000" << true << 0;
}

// The range check only reports: the focus stays where the user put it and Calculate uses
// the text as it is.
void FrmPollardineTest::yearsTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, rangeMessage);
    QFETCH(int, rows);
    m_window.show();
    frmPollardine &w = m_window.window();
    m_window.control<QLineEdit>("txtYears")->setText(text);
    m_window.leave(m_window.control<QLineEdit>("txtYears"));
    if (rangeMessage) {
        QCOMPARE(m_window.boxes().shown().size(), 1);
        const Platform::MessageRequest box = m_window.boxes().shown().first();
        QCOMPARE(box.text, YearsRange);
        QCOMPARE(box.title, QStringLiteral("Wrong input"));
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.buttons, Platform::MsgButtons::Ok);
    } else {
        QVERIFY(m_window.boxes().shown().isEmpty());
    }
    // With or without a message, the focus ends on cmdCalculate and txtYears keeps its text, with
    // nothing selected.
    QVERIFY(m_window.control<AdvButton>("cmdCalculate")->hasFocus());
    QVERIFY(!m_window.control<QLineEdit>("txtYears")->hasSelectedText());
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), text);
    // Calculate reads the text exactly as the user left it.
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(rowCount(w), rows);
    if (rows > 0)
        QCOMPARE(rowCells(w, rows).year, QString::number(rows));
}

void FrmPollardineTest::unconvertibleInputsCountAsZero()
{
    frmPollardine &w = m_window.window();
    m_window.control<QLineEdit>("txtYears")->setText(QStringLiteral("2"));
    // "nine" does not convert, so the investment rate counts as 0. After two years the investment
    // stays at 100,000, while the debt reaches 125,440.
    m_window.control<QLineEdit>("txtInterestI")->setText(QStringLiteral("nine"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(rowCells(w, 2).investment, QStringLiteral("$100,000.00"));
    QCOMPARE(rowCells(w, 2).debt, QStringLiteral("$125,440.00"));

    // Cash that does not convert counts as 0, and 0 x rate + 0 stays 0 in every row.
    m_window.control<QLineEdit>("txtAC")->setText(QStringLiteral("abc"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(rowCount(w), 2);
    for (int row = 1; row <= 2; ++row) {
        QCOMPARE(rowCells(w, row).investment, QStringLiteral("$0.00"));
        QCOMPARE(rowCells(w, row).debt, QStringLiteral("$0.00"));
        QCOMPARE(rowCells(w, row).difference, QStringLiteral("$0.00"));
    }

    // "twenty" counts as 0 years, so no rows are built. Neither setText nor Calculate raises a
    // message.
    m_window.control<QLineEdit>("txtYears")->setText(QStringLiteral("twenty"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(rowCount(w), 0);
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void FrmPollardineTest::calculateTwiceAndReset()
{
    frmPollardine &w = m_window.window();
    // Calculate clears the list before adding rows, so a second click leaves 20 rows, not 40.
    m_window.control<AdvButton>("cmdCalculate")->click();
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(rowCount(w), 20);
    QCOMPARE(rowCells(w, 20).year, QStringLiteral("20"));

    m_window.control<QLineEdit>("txtAC")->setText(QStringLiteral("5"));
    m_window.control<QLineEdit>("txtInterestD")->setText(QStringLiteral("1"));
    m_window.control<QLineEdit>("txtInterestI")->setText(QStringLiteral("2"));
    m_window.control<QLineEdit>("txtYears")->setText(QStringLiteral("3"));
    // Reset empties the rows and writes the four default texts back, but it keeps the column
    // headings that InitCalculator added.
    m_window.control<AdvButton>("CmdReset")->click();
    QCOMPARE(rowCount(w), 0);
    QCOMPARE(m_window.control<QLineEdit>("txtAC")->text(), QStringLiteral("$100,000.00"));
    QCOMPARE(m_window.control<QLineEdit>("txtInterestD")->text(), QStringLiteral("12"));
    QCOMPARE(m_window.control<QLineEdit>("txtInterestI")->text(), QStringLiteral("9"));
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("20"));
    QCOMPARE(m_window.control<LVG>("ListView1")->lv()->ColumnHeaders().Count(), 5);
    QCOMPARE(m_window.control<LVG>("ListView1")->lv()->ColumnHeaders()(4).Text(),
             QStringLiteral("POTENTIALLY PAYABLE DEBT"));

    // A Calculate after Reset builds the default table again.
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(rowCount(w), 20);
    QCOMPARE(rowCells(w, 1).difference, QStringLiteral("($3,000.00)"));
}

void FrmPollardineTest::leavingABoxThatIsNoNumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // Each box gets three texts that do not parse: empty, letters, and a number followed by
    // letters. txtYears is included because its check sends any non-number through the same
    // message.
    for (const char *box : {"txtAC", "txtInterestD", "txtInterestI", "txtYears"}) {
        QTest::addRow("%s empty", box) << box << "";
        QTest::addRow("%s abc", box) << box << "abc";
        QTest::addRow("%s partly a number", box) << box << "12abc";
    }
}

void FrmPollardineTest::leavingABoxThatIsNoNumber()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    m_window.show();
    auto *edit = m_window->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    edit->setText(text);
    // Leaving the box runs its leave check, which rejects the text.
    m_window.leave(edit);
    QCOMPARE(m_window.boxes().shown().size(), 1);
    const Platform::MessageRequest shown = m_window.boxes().shown().first();
    QCOMPARE(shown.text, NotNumeric);
    QCOMPARE(shown.title, QStringLiteral("Wrong input"));
    QCOMPARE(shown.icon, MsgIcon::Information);
    QCOMPARE(shown.buttons, Platform::MsgButtons::Ok);
    // The rejection returns the focus to the box and selects its whole text, so the selection
    // starts at 0. An empty text has nothing to select, so selectionStart is -1.
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectionStart(), text.isEmpty() ? -1 : 0);
    QCOMPARE(edit->selectedText(), text);
    QCOMPARE(edit->text(), text);
}

void FrmPollardineTest::leaveChecksNeverRewriteTheText()
{
    m_window.show();
    // 250000 and 11.5 both parse, so neither leave raises a message, and the texts stay as typed:
    // 250000 is not rewritten as currency.
    m_window.control<QLineEdit>("txtAC")->setText(QStringLiteral("250000"));
    m_window.leave(m_window.control<QLineEdit>("txtAC"));
    m_window.control<QLineEdit>("txtInterestD")->setText(QStringLiteral("11.5"));
    m_window.leave(m_window.control<QLineEdit>("txtInterestD"));
    QVERIFY(m_window.boxes().shown().isEmpty());
    QCOMPARE(m_window.control<QLineEdit>("txtAC")->text(), QStringLiteral("250000"));
    QCOMPARE(m_window.control<QLineEdit>("txtInterestD")->text(), QStringLiteral("11.5"));
    // After an accepted leave, the focus goes on to cmdCalculate.
    QVERIFY(m_window.control<AdvButton>("cmdCalculate")->hasFocus());

    // Switching to another window is not leaving the box.
    m_window.control<QLineEdit>("txtAC")->setText(QStringLiteral("abc"));
    // A wrong box holds the focus while another window becomes active.
    m_window.control<QLineEdit>("txtAC")->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The window losing activation is not a leave, so "abc" raises nothing.
    QVERIFY(m_window.boxes().shown().isEmpty());
}

// Leaving one wrong box for another wrong box: the focus goes back to the first, and that
// move is no leaving of the second.
void FrmPollardineTest::aRefusedBoxStartsNoCheckOfTheNextBox()
{
    m_window.show();
    m_window.control<QLineEdit>("txtAC")->setText(QStringLiteral("abc"));
    m_window.control<QLineEdit>("txtYears")->setText(QStringLiteral("xyz"));
    m_window.control<QLineEdit>("txtAC")->setFocus();
    // A Tab from txtAC to txtYears. txtAC's check rejects its text and pulls the focus back, which
    // takes the focus from txtYears. That move must not run txtYears' check, so exactly one
    // message shows.
    m_window.control<QLineEdit>("txtYears")->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_window.boxes().texts(), QStringList{NotNumeric});
    QVERIFY(m_window.control<QLineEdit>("txtAC")->hasFocus());
    QCOMPARE(m_window.control<QLineEdit>("txtAC")->selectedText(), QStringLiteral("abc"));
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("xyz"));
}

void FrmPollardineTest::closingTheWindowChecksNothing()
{
    m_window.show();
    frmPollardine &w = m_window.window();
    m_window.control<QLineEdit>("txtAC")->setText(QStringLiteral("abc"));
    m_window.control<QLineEdit>("txtAC")->setFocus();
    // Closing with a wrong box focused must not run its check: the close succeeds and no message
    // shows.
    QVERIFY(w.close());
    // Lets any pending focus events run before the message boxes are read.
    QCoreApplication::processEvents();
    QVERIFY(m_window.boxes().shown().isEmpty());
}

// 100 000 at 12 % is no longer a finite number after about 6,160 years; the debt then stays
// at its last amount and no cell shows anything but currency text.
void FrmPollardineTest::thousandsOfYearsNeverShowInfinity()
{
    frmPollardine &w = m_window.window();
    m_window.control<QLineEdit>("txtYears")->setText(QStringLiteral("7000"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(rowCount(w), 7000);
    // The last year whose debt is still finite: the largest n with 100,000 x 1.12^n at most
    // DBL_MAX, about 6,160.
    const int lastFinite = int(std::floor(std::log(DBL_MAX / 100000.0) / std::log(1.12)));
    for (int row = 1; row <= 7000; ++row) {
        const Cells cells = rowCells(w, row);
        for (const QString &text : {cells.investment, cells.debt, cells.difference}) {
            // Every cell is currency text, starting with "$" when zero or above and with "($" when
            // negative.
            QVERIFY2(text.startsWith(QLatin1Char('$')) || text.startsWith(QLatin1String("($")),
                     qPrintable(text));
            // No infinity or NaN text in any case, nor the infinity sign.
            QVERIFY2(!text.contains(QLatin1String("inf"), Qt::CaseInsensitive) &&
                         !text.contains(QLatin1String("nan"), Qt::CaseInsensitive) &&
                         !text.contains(QChar(0x221E)),
                     qPrintable(text));
        }
    }
    // The debt still grows up to lastFinite.
    QVERIFY(rowCells(w, lastFinite).debt != rowCells(w, lastFinite - 1).debt);
    // From lastFinite on, each row keeps the last finite debt, up to row 7000.
    QCOMPARE(rowCells(w, lastFinite + 1).debt, rowCells(w, lastFinite).debt);
    QCOMPARE(rowCells(w, 7000).debt, rowCells(w, lastFinite).debt);
    // At 9 % the investment stays finite through year 7000: 100,000 x 1.09^7000 is about 10^267.
    QVERIFY(rowCells(w, 7000).investment != rowCells(w, 6999).investment);
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void FrmPollardineTest::helpOpensThePageInTheProgramFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Points the program folder at an empty temporary folder, so the expected path is known. The
    // page need not exist there, since only the request to open it is checked.
    Platform::setProgramFolder(folder.path());
    // shell.opened collects the paths the window asks the shell to open.
    TestSupport::RecordingShell shell;
    // Wherever the current folder is.
    const QString previous = QDir::currentPath();
    // The current folder moves elsewhere, proving that the path comes from the program folder and
    // not from the working folder.
    QDir::setCurrent(QDir::tempPath());
    m_window.control<AdvButton>("cmdHelp")->click();
    // Restored before the comparison, so a failing check cannot leave the folder changed.
    QDir::setCurrent(previous);
    QCOMPARE(shell.opened, QStringList{QDir(folder.path()).filePath(QStringLiteral("help/Pollardine.htm"))});
    QVERIFY(m_window.boxes().shown().isEmpty());

    // The page is shipped beside the built program.
    QVERIFY(QFileInfo(QStringLiteral(SUITE_PROGRAM_DIR "/help/Pollardine.htm")).isFile());
}

void FrmPollardineTest::evenRowsArePaintedInTheAlternateColour()
{
    m_window.show();
    frmPollardine &w = m_window.window();
    m_window.control<AdvButton>("cmdCalculate")->click();
    // The grid is polled and pending events are run, so the rows are painted before the grab.
    m_window.control<LVG>("ListView1")->pollOnce();
    QCoreApplication::processEvents();
    const QImage image = w.grab().toImage();
    // The picture is saved only when a screenshot folder is set.
    if (const QString folder = TestSupport::screenshotFolder(); !folder.isEmpty())
        image.save(folder + QStringLiteral("/pollardine.png"));

    LvgListView *list = m_window.control<LVG>("ListView1")->lv();
    // A blank spot near the left end of the year column, in rows 2 and 3.
    const auto spot = [&](int index) {
        const QRect row = list->visualItemRect(list->topLevelItem(index));
        const int x = list->header()->sectionPosition(1) + 4;
        return list->viewport()->mapTo(&w, QPoint(x, row.center().y()));
    };
    // Index 1 is the second row, an even year, so it shows AltRowColor. Index 2 is row 3, an odd
    // year, so it does not.
    QCOMPARE(image.pixelColor(spot(1)), Platform::toQColor(AltRowColor));
    QVERIFY(image.pixelColor(spot(2)) != Platform::toQColor(AltRowColor));
}

void FrmPollardineTest::rejectedBoxKeepsTheUser_data()
{
    using TestSupport::FocusMove;
    using TestSupport::LeaveBy;
    QTest::addColumn<LeaveBy>("leave");
    // Each row names the wrong box, how the focus leaves it (a click on another box, Tab or
    // Shift+Tab), and the box clicked when there is one.
    QTest::newRow("txtAC, txtYears") << LeaveBy{"txtAC", FocusMove::ClickBox, "txtYears", -1};
    QTest::newRow("txtInterestD, Tab") << LeaveBy{"txtInterestD", FocusMove::Tab, {}, -1};
    QTest::newRow("txtInterestI, Shift+Tab") << LeaveBy{"txtInterestI", FocusMove::BackTab, {}, -1};
    QTest::newRow("txtYears, txtAC") << LeaveBy{"txtYears", FocusMove::ClickBox, "txtAC", -1};
}

void FrmPollardineTest::rejectedBoxKeepsTheUser()
{
    QFETCH(TestSupport::LeaveBy, leave);
    m_window.show();
    // The message selects the whole text, so a key typed then replaces it.
    QCOMPARE(TestSupport::leaveRejectedEntry(&m_window.window(), leave, m_window.boxes(), true), QString());
}

QTEST_MAIN(FrmPollardineTest)
#include "tst_frmpollardine.moc"
