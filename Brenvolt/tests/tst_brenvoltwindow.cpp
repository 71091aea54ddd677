/*
 * Drives the real window through its controls and checks what a user sees: the defaults it opens
 * with, the names, captions and colours of the design, the figures Calculate writes, what Reset
 * puts back, the help page, and the checks made when the focus leaves an input box. init starts a
 * fresh window in the en_ZA locale before each test and cleanup stops it, so no test sees
 * another's typing. The message boxes the window asks for are read back through boxes().shown().
 * Tests that move the focus first show the window and wait until it is active, because leave()
 * fails unless the box really got the focus.
 */
#include "Brenvolt/tests/DocumentedFigures.h"
#include "Brenvolt/window/frmMain.h"
#include "Common/AdvButton.h"
#include "Common/Tabrill.h"
#include "Core/NumberText.h"
#include "Platform/Environment.h"
#include "TestSupport/FocusMoves.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"
#include "TestSupport/WindowTest.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using Brenvolt::frmMain;
using Platform::MsgButtons;
using Platform::MsgIcon;

namespace {

using BrenvoltTests::rand;

// The 29 result boxes that Calculate writes and Reset empties.
const QStringList ResultBoxes{"txtProfit", "txtPL2",   "txtGPC",   "txtPL",    "txtPropGrowth", "txtTP1",
                              "txtTP2",    "txtTP3",   "txtAS1",   "txtAS2",   "txtAS3",        "txtSPaT1",
                              "txtSPaT2",  "txtSPaT3", "txtGaT1",  "txtGaT2",  "txtGaT3",       "txtCGT1",
                              "txtCGT2",   "txtCGT3",  "txt2As1",  "txt2As2",  "txt2As3",       "txtSP1",
                              "txtSP2",    "txtSP3",   "txt2Gat1", "txt2Gat2", "txt2Gat3"};

// The inputs as the window opens and as Reset leaves them.
const QMap<QString, QString> DefaultInputs{{"txtPP", rand("R380 000,00")},
                                           {"txtSP", rand("R600 000,00")},
                                           {"txtYears", "1"},
                                           {"txtMCE", rand("R20 000,00")},
                                           {"txtMTR1", "40%"},
                                           {"txtMTR2", "29%"},
                                           {"txtMTR3", "40%"},
                                           {"txt2MTR1", "40%"},
                                           {"txt2MTR2", "29%"},
                                           {"txt2MTR3", "40%"},
                                           {"txt2TA1", "25%"},
                                           {"txt2TA2", "50%"},
                                           {"txt2TA3", "50%"}};

} // namespace

// One private slot per test; each table-driven test has a _data slot before it that fills its
// rows.
class tst_BrenvoltWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithDefaults();
    void designNamesAndCaptions();
    void resultColours();
    void calculateWritesEveryBox_data();
    void calculateWritesEveryBox();
    void failedStepEmptiesAnEarlierFigure();
    void resetPutsDefaultsBackAndEmptiesResults();
    void helpOpensShippedPage();
    void leavingAPriceOrTermChecksIt_data();
    void leavingAPriceOrTermChecksIt();
    void leavingACgtRateRewritesOrRefuses_data();
    void leavingACgtRateRewritesOrRefuses();
    void incomeRatesHaveNoLeaveCheck();
    void rejectedBoxKeepsTheUser_data();
    void rejectedBoxKeepsTheUser();
    void screenshots();

private:
    // Every box in these tests is a QLineEdit looked up by its design name through the harness.
    QLineEdit *box(const QString &name) const { return m_window.control<QLineEdit>(qPrintable(name)); }
    // Gives the box the focus, types nothing, then moves the focus on as the user's Tab does.
    void leave(QLineEdit *from, QLineEdit *to)
    {
        from->setFocus(Qt::TabFocusReason);
        // Fails early when the window is not active and the box did not take the focus; the checks
        // made on leaving would mean nothing then.
        QCOMPARE(QApplication::focusWidget(), from);
        // Moving the focus on is what runs the leave check of from, if it has one; a refused entry
        // pulls the focus back into from.
        to->setFocus(Qt::TabFocusReason);
    }

    // Holds the window under test; init starts it and cleanup stops it, so each test works on a
    // new one.
    TestSupport::WindowUnderTest<frmMain> m_window{"cmdCalculate"};
};

void tst_BrenvoltWindow::init()
{
    // Every currency and number text in these tests is in en_ZA form: an R, a no-break space
    // between groups and a decimal comma.
    m_window.start(QLocale(QLocale::English, QLocale::SouthAfrica), false);
}

void tst_BrenvoltWindow::cleanup()
{
    m_window.stop();
}

void tst_BrenvoltWindow::opensWithDefaults()
{
    // Opening sets ErrIgnore, shows the first page and puts every input at its default, before any
    // button is pressed.
    QVERIFY(m_window->ErrIgnore);
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->ActiveTab(), 0);
    for (auto it = DefaultInputs.cbegin(); it != DefaultInputs.cend(); ++it)
        QCOMPARE(box(it.key())->text(), it.value());
    for (const QString &name : ResultBoxes) {
        // txtPL alone shows a figure at start, the default gain 600000 - 380000 = 220000, without
        // Calculate having run; every other result box must be empty.
        if (name == QLatin1String("txtPL"))
            QCOMPARE(box(name)->text(), rand("R220 000,00"));
        else
            QVERIFY2(box(name)->text().isEmpty(), qPrintable(name));
    }
    // Opening asks for no message box.
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void tst_BrenvoltWindow::designNamesAndCaptions()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("frmMain"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Brenvolt"));
    // Two pages: income tax at index 0 and capital gains tax at index 1, the order the tab numbers
    // in the other tests rely on.
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->count(), 2);
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->tabText(0), QStringLiteral("Income Tax Payable"));
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->tabText(1), QStringLiteral("CGT Payable"));
    QCOMPARE(m_window->findChild<AdvButton *>("cmdCalculate")->Caption(), QStringLiteral("Calculate"));
    QCOMPARE(m_window->findChild<AdvButton *>("CmdReset")->Caption(), QStringLiteral("Reset"));
    QCOMPARE(m_window->findChild<AdvButton *>("cmdHelp")->Caption(), QStringLiteral("Help"));
    QStringList captions;
    for (const QLabel *label : m_window->findChildren<QLabel *>())
        captions << label->text();
    // Each caption is checked as written in the design, spelling included.
    for (const char *caption :
         {"Brenvolt", "Purchase Price", "(All cost included minus VAT)", "Selling Price",
          "(After estate agents commission and VAT)", "Term in years",
          "Income Tax payable in different enities if you trade in property",
          "Capital gains tax payable in different entities.", "Growth on property (Compounded)",
          "Marginal Tax Rate (Maximums)", "As % (Effective)", "As % (Efective)", "Minus Capital Expenditure",
          "(Compounded)", "Taxable Amount", "CGT Payable", "Selling Price after tax", "Growth after tax"})
        QVERIFY2(captions.contains(QString::fromLatin1(caption)), caption);
    // Each owner caption appears once on each page, hence a count of two.
    QCOMPARE(captions.count(QStringLiteral("Personal")), 2);
    QCOMPARE(captions.count(QStringLiteral("(Pty) / CC")), 2);
    QCOMPARE(captions.count(QStringLiteral("Trust")), 2);
    for (const QString &name : ResultBoxes + DefaultInputs.keys())
        QVERIFY2(box(name)->alignment() & Qt::AlignRight, qPrintable(name));
    // The results that Calculate writes cannot be typed over, except the two the design
    // leaves open.
    for (const QString &name : ResultBoxes)
        QCOMPARE(box(name)->isReadOnly(),
                 name != QLatin1String("txtPL") && name != QLatin1String("txtPropGrowth"));
    // The taxable amount boxes are inputs, yet read only: their default shares can't be typed
    // over.
    for (const char *name : {"txt2TA1", "txt2TA2", "txt2TA3"})
        QVERIFY(box(name)->isReadOnly());
}

void tst_BrenvoltWindow::resultColours()
{
    // The tint marks the 18 boxes listed below, a mix of results and inputs; no other box may have
    // it.
    const QColor resultBack(234, 236, 247);
    const QStringList tinted{"txtTP1",  "txtTP2",  "txtTP3",  "txtAS1",   "txtAS2",   "txtAS3",
                             "txtGaT1", "txtGaT2", "txtGaT3", "txt2MTR1", "txt2MTR2", "txt2MTR3",
                             "txt2TA1", "txt2TA2", "txt2TA3", "txtSP1",   "txtSP2",   "txtSP3"};
    // Guards the list itself, so an edit that drops a name can't quietly narrow the check below.
    QCOMPARE(tinted.size(), 18);
    for (const QString &name : ResultBoxes + DefaultInputs.keys())
        QCOMPARE(box(name)->palette().color(QPalette::Base) == resultBack, tinted.contains(name));
    // The tax boxes of both pages are shown in bold red.
    for (const char *name : {"txtTP1", "txtTP2", "txtTP3", "txtCGT1", "txtCGT2", "txtCGT3"}) {
        QCOMPARE(box(name)->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(box(name)->font().bold());
    }
    QCOMPARE(m_window.control<QLabel>("Label34")->palette().color(QPalette::WindowText),
             QColor(109, 107, 168));
    // The tab strip takes the shared panel colour.
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->StripBackColor(), PanelBackColor);
}

void tst_BrenvoltWindow::calculateWritesEveryBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // One row per result box, named after the box, so a failing row says which box it checked.
    for (const auto &[name, expected] : BrenvoltTests::documentedFigures())
        QTest::newRow(qPrintable(name)) << name << expected;
}

void tst_BrenvoltWindow::calculateWritesEveryBox()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Each row clicks Calculate on a new window with the default inputs and checks its one box;
    // for txtGaT1, (600000 - 0.4 x 220000) / 380000 - 1 = 0.3474 shows as 34,74%.
    m_window.control<AdvButton>("cmdCalculate")->click();
    QCOMPARE(box(name)->text(), expected);
    // No input is rewritten.
    for (auto it = DefaultInputs.cbegin(); it != DefaultInputs.cend(); ++it)
        QCOMPARE(box(it.key())->text(), it.value());
}

void tst_BrenvoltWindow::failedStepEmptiesAnEarlierFigure()
{
    m_window.control<AdvButton>("cmdCalculate")->click();
    // A first Calculate fills every box, so the empty boxes checked below show that a failed step
    // clears the old figure rather than leaving it.
    QCOMPARE(box("txtGaT1")->text(), QStringLiteral("34,74%"));
    // A term of 0 gives no growth rate, which empties all eight growth boxes on both pages; "abc"
    // as the second income rate empties that column's tax, share and price after tax.
    box("txtYears")->setText(QStringLiteral("0"));
    box("txtMTR2")->setText(QStringLiteral("abc"));
    m_window.control<AdvButton>("cmdCalculate")->click();
    for (const char *name : {"txtGPC", "txtPropGrowth", "txt2Gat1", "txt2Gat2", "txt2Gat3", "txtGaT1",
                             "txtGaT2", "txtGaT3", "txtTP2", "txtAS2", "txtSPaT2"})
        QVERIFY2(box(name)->text().isEmpty(), name);
    // The other columns keep their figures: 0.4 x 220000 still gives R88 000,00.
    QCOMPARE(box("txtTP1")->text(), rand("R88 000,00"));
    // A failed step is silent: no message box.
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void tst_BrenvoltWindow::resetPutsDefaultsBackAndEmptiesResults()
{
    m_window.control<AdvButton>("cmdCalculate")->click();
    // Only the editable inputs are typed over; the read-only taxable amounts keep their defaults
    // in any case.
    for (auto it = DefaultInputs.cbegin(); it != DefaultInputs.cend(); ++it)
        if (!box(it.key())->isReadOnly())
            box(it.key())->setText(QStringLiteral("7"));
    // The second page is chosen so the test can show that Reset leaves the page alone.
    m_window.control<Tabrill>("Tabrill1")->setActiveTab(1);

    m_window.control<AdvButton>("CmdReset")->click();
    for (auto it = DefaultInputs.cbegin(); it != DefaultInputs.cend(); ++it)
        QCOMPARE(box(it.key())->text(), it.value());
    // Unlike the opening window, where txtPL shows 220 000, Reset leaves it empty.
    for (const QString &name : ResultBoxes)
        QVERIFY2(box(name)->text().isEmpty(), qPrintable(name)); // txtPL too
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->ActiveTab(), 1);
    // Reset keeps the tint of the result boxes.
    QCOMPARE(box("txtTP1")->palette().color(QPalette::Base), QColor(234, 236, 247));
}

void tst_BrenvoltWindow::helpOpensShippedPage()
{
    // While shell lives, each page the program asks to open is recorded in shell.opened, and
    // shell.result is the outcome each request reports.
    TestSupport::RecordingShell shell;
    m_window.control<AdvButton>("cmdHelp")->click();
    // Help asks for help/CGTHelp.htm through Platform::programFile, and for nothing else.
    QCOMPARE(shell.opened, QStringList{Platform::programFile(QStringLiteral("help/CGTHelp.htm"))});
    // The page is shipped beside the program.
    QVERIFY(QFileInfo::exists(QStringLiteral(SUITE_PROGRAM_DIR "/help/CGTHelp.htm")));
    // A page that does not open shows nothing of the program's own.
    shell.result = false;
    m_window.control<AdvButton>("cmdHelp")->click();
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void tst_BrenvoltWindow::leavingAPriceOrTermChecksIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");

    // A row is refused when its text gives no value for the box: a price must read as a number,
    // the term as a whole number in 16 bits.
    QTest::newRow("price letters") << "txtPP"
                                   << "abc" << true;
    QTest::newRow("price empty") << "txtPP"
                                 << "" << true;
    QTest::newRow("price plain") << "txtPP"
                                 << "450000" << false;
    // A letter O among the digits is enough to refuse the price.
    QTest::newRow("selling price letters") << "txtSP"
                                           << "R6O0 000" << true;
    QTest::newRow("selling price currency") << "txtSP" << rand("R650 000,00") << false;
    QTest::newRow("term letters") << "txtYears"
                                  << "two" << true;
    // 40000 is past the 16-bit limit of 32767.
    QTest::newRow("term beyond 16 bits") << "txtYears"
                                         << "40000" << true;
    // A decimal term passes the check; it is rounded to a whole number when converted.
    QTest::newRow("term decimal") << "txtYears"
                                  << "2,5" << false;
}

void tst_BrenvoltWindow::leavingAPriceOrTermChecksIt()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    m_window->show();
    // The window must be active before leave() can move the focus.
    QVERIFY(QTest::qWaitForWindowActive(&m_window.window()));
    QLineEdit *checked = box(name);
    checked->setText(text);
    // txtMCE has no check of its own, so any message comes from the box being left.
    leave(checked, box("txtMCE"));
    if (refused) {
        QCOMPARE(m_window.boxes().shown().size(), 1);
        const Platform::MessageRequest &request = m_window.boxes().shown().first();
        QCOMPARE(request.text,
                 QStringLiteral("You have entered an invalid value, please enter a new value."));
        QCOMPARE(request.title, QStringLiteral("Invalid value"));
        QCOMPARE(request.icon, MsgIcon::Information);
        QCOMPARE(request.buttons, MsgButtons::Ok);
        // A refused entry keeps the focus in its box, with none of its text selected.
        QCOMPARE(QApplication::focusWidget(), checked);
        QVERIFY(!checked->hasSelectedText());
    } else {
        QVERIFY(m_window.boxes().shown().isEmpty());
        QCOMPARE(QApplication::focusWidget(), box("txtMCE"));
    }
    QCOMPARE(checked->text(), text); // never rewritten
    // Closing the window is no leaving: no further box.
    const auto shown = m_window.boxes().shown().size();
    m_window->close();
    m_window.destroyWindow();
    QCOMPARE(m_window.boxes().shown().size(), shown);
}

void tst_BrenvoltWindow::leavingACgtRateRewritesOrRefuses_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    // A CGT rate that reads as a number is written back with one "%"; one that doesn't is refused
    // and left as typed.
    QTest::newRow("35") << 0 << "35"
                        << "35%";
    QTest::newRow("35,50%") << 1 << "35,50%"
                            << "35,5%";
    // Under en_ZA a decimal point is read as well, and the rate comes back with the locale's
    // comma.
    QTest::newRow("decimal point") << 2 << "35.50"
                                   << "35,5%";
    QTest::newRow("abc") << 0 << "abc"
                         << "abc";
    // An empty rate is refused too.
    QTest::newRow("empty") << 2 << ""
                           << "";
}

void tst_BrenvoltWindow::leavingACgtRateRewritesOrRefuses()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, after);
    // The table marks a refused row by giving the same text after leaving as before.
    const bool refused = text == after;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(&m_window.window()));
    QLineEdit *rate = box(QStringLiteral("txt2MTR%1").arg(column + 1));
    rate->setText(text);
    leave(rate, box("txtMCE"));
    QCOMPARE(rate->text(), after);
    if (refused) {
        // The CGT rate message has its own wording and no title, unlike the one for prices and the
        // term.
        QCOMPARE(m_window.boxes().texts(),
                 QStringList{"The value you have entered is invalid, please enter a new value."});
        QVERIFY(m_window.boxes().shown().first().title.isEmpty());
        QCOMPARE(m_window.boxes().shown().first().icon, MsgIcon::Information);
        QCOMPARE(QApplication::focusWidget(), rate);
    } else {
        QVERIFY(m_window.boxes().shown().isEmpty());
        QCOMPARE(QApplication::focusWidget(), box("txtMCE"));
    }
}

void tst_BrenvoltWindow::incomeRatesHaveNoLeaveCheck()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(&m_window.window()));
    // An income rate is left as typed: "35" gets no "%" added.
    box("txtMTR1")->setText(QStringLiteral("35"));
    leave(box("txtMTR1"), box("txtMCE"));
    // txtMCE takes letters without a message as well.
    box("txtMCE")->setText(QStringLiteral("abc"));
    leave(box("txtMCE"), box("txtMTR2"));
    QCOMPARE(box("txtMTR1")->text(), QStringLiteral("35"));
    QVERIFY(m_window.boxes().shown().isEmpty());
    // Read as 35 % all the same.
    m_window.control<AdvButton>("cmdCalculate")->click();
    // Calculate reads 35 as 35 % all the same: 0.35 x 220000 = 77000.
    QCOMPARE(box("txtTP1")->text(), rand("R77 000,00"));
}

void tst_BrenvoltWindow::rejectedBoxKeepsTheUser_data()
{
    using TestSupport::FocusMove;
    using TestSupport::LeaveBy;
    QTest::addColumn<int>("page");
    QTest::addColumn<LeaveBy>("leave");
    // Page 1 is the CGT page; the first two rows leave a CGT rate by clicking the income tab.
    QTest::newRow("txt2MTR1, income tab") << 1 << LeaveBy{"txt2MTR1", FocusMove::ClickTab, {}, 0};
    QTest::newRow("txt2MTR2, income tab") << 1 << LeaveBy{"txt2MTR2", FocusMove::ClickTab, {}, 0};
    QTest::newRow("txt2MTR3, Tab") << 1 << LeaveBy{"txt2MTR3", FocusMove::Tab, {}, -1};
    QTest::newRow("txt2MTR1, Shift+Tab") << 1 << LeaveBy{"txt2MTR1", FocusMove::BackTab, {}, -1};
    QTest::newRow("txt2MTR2, txtPP") << 1 << LeaveBy{"txt2MTR2", FocusMove::ClickBox, "txtPP", -1};
    // The purchase price and a CGT rate are each left by clicking into the other, in both
    // directions.
    QTest::newRow("txtPP, txt2MTR1") << 1 << LeaveBy{"txtPP", FocusMove::ClickBox, "txt2MTR1", -1};
    // The last two rows start on the income page and leave the term or the selling price by the
    // keyboard.
    QTest::newRow("txtYears, Tab") << 0 << LeaveBy{"txtYears", FocusMove::Tab, {}, -1};
    QTest::newRow("txtSP, Shift+Tab") << 0 << LeaveBy{"txtSP", FocusMove::BackTab, {}, -1};
}

void tst_BrenvoltWindow::rejectedBoxKeepsTheUser()
{
    QFETCH(int, page);
    QFETCH(TestSupport::LeaveBy, leave);

    m_window.control<Tabrill>("Tabrill1")->setActiveTab(page);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(&m_window.window()));
    // The helper must give back an empty text, and the page shown must still be the one the row
    // started on, even when the move was a tab click.
    QCOMPARE(TestSupport::leaveRejectedEntry(&m_window.window(), leave, m_window.boxes(), false), QString());
    QCOMPARE(m_window.control<Tabrill>("Tabrill1")->ActiveTab(), page);
}

void tst_BrenvoltWindow::screenshots()
{
    const QString folder = TestSupport::screenshotFolder();
    // Screenshots are only taken when a folder is set; otherwise the test is skipped.
    if (folder.isEmpty())
        QSKIP(TestSupport::NoScreenshotFolder);
    m_window->show();
    m_window.control<AdvButton>("cmdCalculate")->click();
    for (int tab = 0; tab < 2; ++tab) {
        m_window.control<Tabrill>("Tabrill1")->setActiveTab(tab);
        // Events are processed so the newly chosen page is painted before grab().
        QCoreApplication::processEvents();
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/brenvolt-tab%1.png").arg(tab)));
    }
}

// QTEST_MAIN builds a QApplication, which the window's widgets need.
QTEST_MAIN(tst_BrenvoltWindow)
#include "tst_brenvoltwindow.moc"
