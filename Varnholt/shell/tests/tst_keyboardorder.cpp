#include "Common/Tabrill.h"
#include "ShellWindowFixture.h"

#include "TestSupport/WindowTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QtTest>

namespace {

// The controls above the tab strip, as Tab reaches them.
const QStringList Inputs = {"txtPP",  "txtAI",     "txtDoL",   "txtStartDate", "txtDP",
                            "txtRTL", "txtManCol", "txtIandS", "Option1"};

// The name a stop goes by: its design name, or that of the control it is part of (the tab
// strip's tabs, the schedule grid's list, a chart's view).
QString stopName(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    for (const QWidget *named = widget; named; named = named->parentWidget()) {
        if (!named->objectName().isEmpty() && !named->objectName().startsWith(QLatin1String("qt_")))
            return named->objectName();
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

// What the user sees of the widget: its place in the window, whatever lies over it.
QImage look(const QWidget *widget)
{
    QWidget *window = widget->window();
    return window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
}

struct Walk {
    QStringList stops;  // where each key press left the focus
    QStringList unseen; // stops that look the same with and without the focus
};

// Presses Tab (or Shift+Tab) `count` times on the focused control, as the user does.
Walk walk(int count, bool forward)
{
    Walk result;
    for (int i = 0; i < count; ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused) {
            result.stops << stopName(nullptr);
            break;
        }
        const QImage withFocus = look(focused);
        if (forward)
            QTest::keyClick(focused, Qt::Key_Tab);
        else
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        result.stops << stopName(QApplication::focusWidget());
        if (look(focused) == withFocus)
            result.unseen << stopName(focused);
    }
    return result;
}

} // namespace

class KeyboardOrderTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWithTheFocusOnTheStrip();
    void tabFromTheStripRunsThroughTheShownPage_data();
    void tabFromTheStripRunsThroughTheShownPage();

private:
    ShellTest::WindowFixture m_fixture;
    std::unique_ptr<TestSupport::LocaleGuard> m_locale;
};

void KeyboardOrderTest::init()
{
    m_locale = std::make_unique<TestSupport::LocaleGuard>();
    m_fixture.start();
    m_fixture.load();
    m_fixture.window->show();
    m_fixture.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fixture.window.get()));
}

void KeyboardOrderTest::cleanup()
{
    m_fixture.finish();
    m_locale.reset();
}

void KeyboardOrderTest::opensWithTheFocusOnTheStrip()
{
    QCOMPARE(stopName(QApplication::focusWidget()), QStringLiteral("Tabrill1"));
}

void KeyboardOrderTest::tabFromTheStripRunsThroughTheShownPage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("strategies"); // checked before, which opens their boxes
    QTest::addColumn<bool>("calculate");         // a Calculate first, which closes the link panel
    QTest::addColumn<QStringList>("page");

    const QStringList none;
    const QStringList totals = {"txtStandardTotal", "txtOptTotal", "txtSaving", "txtSavingMonths"};
    QTest::newRow("Bond Payback Breakdown")
        << 0 << none << false
        << QStringList{"txtPA", "txtBandF", "txtTotalPM", "txtTP", "txtMP", "txtYPI", "txtFC", "txtTC"};
    QTest::newRow("schedule, empty") << 1 << none << false << QStringList{"ListView1"};
    QTest::newRow("schedule, filled, chart strip shown") << 1 << none << true << QStringList{"ListView1"};
    QTest::newRow("Bond Optimization")
        << 2 << none << false
        << QStringList{"chkMS",       "chkBomber",      "ChkSA",    "ChkBiWeekly",
                       "ChkSneaky13", "ChkPrioritizer", "ChkBonus", "ChkDoubler"} +
               totals;
    QTest::newRow("Bond Optimization, boxes of two strategies open")
        << 2 << QStringList{"chkBomber", "ChkBonus"} << false
        << QStringList{"chkMS",    "chkBomber",   "txtBomberAmt", "txtBomberMonth",
                       "ChkSA",    "ChkBiWeekly", "ChkSneaky13",  "ChkPrioritizer",
                       "ChkBonus", "txtBonus",    "ChkDoubler"} +
               totals;
    QTest::newRow("Monthly Return") << 3 << none << false
                                    << QStringList{"txtIDBP",    "txtIDrtl",  "txtMPandRTL", "txtIDRI",
                                                   "txtIDIR",    "txtEI",     "txtRI",       "txtRF",
                                                   "AdvButton5", "AdvButton6"};
    QTest::newRow("Target Year Analysis")
        << 4 << none << false
        << QStringList{"txtLoP", "txtAB", "txtOB", "txtNCI", "AdvButton10", "AdvButton9"};
    QTest::newRow("Return on Investment")
        << 5 << none << false << QStringList{"txtPV",  "txtLSC", "txtTI",      "txtLBB",    "txtProfit",
                                             "txtROI", "txtCG",  "AdvButton8", "AdvButton7"};
    QTest::newRow("Bond and Transfer Costs")
        << 6 << none << false
        << QStringList{"txtBRC",    "txtAssFee", "txtIniFee",    "txtRegFeeRA", "txtPandPB",
                       "txtBtotal", "txtTCA",    "txtTransDuty", "txtMvC",      "txtRegFeeTA",
                       "txtPandPT", "txtTTotal", "TotalBTCosts"};
    QTest::newRow("Welcome") << 7 << none << false << none;
}

void KeyboardOrderTest::tabFromTheStripRunsThroughTheShownPage()
{
    QFETCH(int, tab);
    QFETCH(QStringList, strategies);
    QFETCH(bool, calculate);
    QFETCH(QStringList, page);

    frmMain *window = m_fixture.window.get();
    for (const QString &strategy : strategies)
        window->findChild<QAbstractButton *>(strategy)->click();
    if (calculate)
        window->findChild<QAbstractButton *>(QStringLiteral("cmdCalculate"))->click();
    TestSupport::control<Tabrill>(window, "Tabrill1")->setActiveTab(tab);
    QCoreApplication::processEvents();

    // The page, the buttons that act on it, the link panel while it shows, the inputs, and
    // round to the strip again.
    QStringList round = page + QStringList{"cmdCalculate", "cmdReset", "AdvButton2"};
    if (!calculate)
        round << QStringLiteral("txtUsefullInfo");
    round += Inputs;
    round << QStringLiteral("Tabrill1");

    // Onto the strip by a key, as the user comes to it.
    QWidget *option = window->findChild<QWidget *>(QStringLiteral("Option1"));
    option->setFocus(Qt::TabFocusReason);
    QTest::keyClick(option, Qt::Key_Tab);
    QCOMPARE(stopName(QApplication::focusWidget()), QStringLiteral("Tabrill1"));

    const Walk forward = walk(round.size(), true);
    QCOMPARE(forward.stops, round);
    QCOMPARE(forward.unseen, QStringList());

    // Shift+Tab walks the same round backwards.
    QStringList back(round.crbegin() + 1, round.crend());
    back << QStringLiteral("Tabrill1");
    const Walk backward = walk(back.size(), false);
    QCOMPARE(backward.stops, back);
    QCOMPARE(backward.unseen, QStringList());

    QCOMPARE(m_fixture.boxes->shown().size(), 0);
    QCOMPARE(TestSupport::control<Tabrill>(window, "Tabrill1")->ActiveTab(), tab);
}

QTEST_MAIN(KeyboardOrderTest)
#include "tst_keyboardorder.moc"
