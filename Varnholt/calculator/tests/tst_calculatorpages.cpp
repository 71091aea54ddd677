/*
 * Checks that each page of the repayment calculator behaves the same whether its tab has been
 * shown or not. Each test builds a fresh CalculatorFixture, shows its window and finds controls by
 * design name through the fixture. Most tests build two fixtures that reach the same point by
 * different routes and compare what they read: box and label texts, the schedule's balances, the
 * Tab order, the order of each page's children and, for the last test, the pixels of the page. The
 * helpers only read or switch tabs, apart from visitEveryPage.
 */
#include "Common/Tabrill.h"
#include "GridControl/LVG.h"
#include "Varnholt/calculator/RepaymentCalculator.h"
#include "Varnholt/calculator/core/BoxTexts.h"
#include "Varnholt/calculator/tests/CalculatorFixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QtTest>

namespace {

// Looks up the tab strip by its design name. Every change of page in these tests goes through the
// control returned here.
Tabrill *strip(const CalculatorFixture &f)
{
    return f.control<Tabrill>("Tabrill1");
}

void showWindow(const CalculatorFixture &f)
{
    f.window->show();
    // QVERIFY returns only from this helper, so a window that never appears is logged as a failure
    // but the calling test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
}

// Brings every calculator tab to the front once, then the Welcome tab again.
void visitEveryPage(const CalculatorFixture &f)
{
    // Runs PageCount + 1 times, and the modulo sends the last pass back to tab 0. If PageCount
    // were 7, the tabs shown would be 0 to 6 and then 0.
    for (int tab = 0; tab <= RepaymentCalculator::PageCount; ++tab) {
        strip(f)->setActiveTab(tab % (RepaymentCalculator::PageCount + 1));
        // Lets each page finish the work that its first showing queues before the next switch.
        QCoreApplication::processEvents();
    }
}

// Every figure of the calculator by design name, and the schedule's balances.
QStringList figures(const CalculatorFixture &f)
{
    QStringList texts;
    // Each entry becomes "designName=text". Any control that is not a QLineEdit is assumed to be a
    // QLabel.
    for (const Calculator::BoxDesignName &entry : Calculator::BoxDesignNames) {
        QWidget *control = f.control<QWidget>(entry.designName);
        const auto *box = qobject_cast<QLineEdit *>(control);
        texts << QString::fromLatin1(entry.designName) + u'=' +
                     (box ? box->text() : qobject_cast<QLabel *>(control)->text());
    }
    // The schedule's rows are read from 1 up to Count, and sub-item 5 of each row is taken. So the
    // list grows past BoxCount only when the schedule has rows.
    LvgListView *grid = f.control<LVG>("ListView1")->lv();
    for (int row = 1; row <= grid->ListItems().Count(); ++row)
        texts << grid->ListItems()(row).SubItems(5);
    return texts;
}

// The stops Tab reaches, in order, from the tab strip on.
QStringList tabStops(const CalculatorFixture &f)
{
    QStringList stops;
    // The walk starts at the strip's tab bar and ends when the focus chain comes back to it.
    QWidget *start = strip(f)->tabBar();
    QWidget *at = start;
    do {
        // Only widgets whose focus policy includes Tab focus are counted. Widgets that take focus
        // only by click are passed over.
        if ((at->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops << at->objectName() + u'/' +
                         (at->parentWidget() ? at->parentWidget()->objectName() : QString());
        at = at->nextInFocusChain();
    } while (at != start && stops.size() < 1000);
    return stops;
}

// What a container holds, in its order: each label by its caption, each other control by name.
QStringList contents(const QWidget *container)
{
    QStringList seen;
    // children() keeps creation order, so the list shows the order in which controls were added to
    // the container.
    for (const QObject *child : container->children()) {
        // An unnamed label appears as its caption in double quotes, and a named label appears by
        // its name, such as "Label9". Children that are not widgets, such as layouts, are left
        // out.
        if (const auto *label = qobject_cast<const QLabel *>(child))
            seen << (label->objectName().isEmpty() ? u'"' + label->text() + u'"' : label->objectName());
        else if (child->isWidgetType())
            seen << child->objectName();
    }
    return seen;
}

} // namespace

// The calculator's pages as a user meets them: boxes that hold their design values and
// names before their tab is first shown, and captions that come with the page.
class CalculatorPagesTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test. A slot with a _data twin runs once for each row its
    // twin adds.
    void designValuesBeforeFirstShow_data();
    void designValuesBeforeFirstShow();
    void calculateGivesTheSameFiguresWithPagesNeverShown();
    void tabStopsAreTheSameWithPagesNeverShown();
    void captionsStandBeforeTheirBoxes_data();
    void captionsStandBeforeTheirBoxes();
    void pageLooksTheSameWhicheverWayItFirstShows_data();
    void pageLooksTheSameWhicheverWayItFirstShows();
};

void CalculatorPagesTest::designValuesBeforeFirstShow_data()
{
    // Each row pairs a control's design name with the text it should hold before its tab is shown.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The design's texts of boxes and labels on tabs that have not been shown.
    QTest::newRow("payments") << "txtTP"
                              << "240";
    QTest::newRow("payment month") << "txtBomberMonth"
                                   << "25";
    QTest::newRow("salary rise") << "txtSA"
                                 << "10";
    QTest::newRow("additional payment") << "txtPrio"
                                        << "2000";
    QTest::newRow("bonus") << "txtBonus"
                           << "2000";
    QTest::newRow("expense inflation") << "txtEI"
                                       << "10";
    QTest::newRow("rental inflation") << "txtRI"
                                      << "10";
    QTest::newRow("rental factor") << "txtRF"
                                   << "1.20";
    QTest::newRow("growth rate") << "txtCG"
                                 << "12";
    QTest::newRow("year of tab 3") << "lblYear"
                                   << "1";
    QTest::newRow("year of tab 4") << "lblYear3"
                                   << "1";
    QTest::newRow("year of tab 5") << "lblYear2"
                                   << "1";
    // The total box starts out empty because nothing has been calculated yet.
    QTest::newRow("total costs") << "TotalBTCosts"
                                 << "";
}

void CalculatorPagesTest::designValuesBeforeFirstShow()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    CalculatorFixture f;
    showWindow(f);
    // qPrintable's buffer lasts only for this expression, which is long enough for the lookup.
    QWidget *control = f.control<QWidget>(qPrintable(name));
    // The control must still be hidden, so the text compared is the one it was built with and not
    // one set when its page showed.
    QVERIFY(!control->isVisible());
    if (const auto *box = qobject_cast<QLineEdit *>(control))
        QCOMPARE(box->text(), text);
    else
        QCOMPARE(qobject_cast<QLabel *>(control)->text(), text);
}

void CalculatorPagesTest::calculateGivesTheSameFiguresWithPagesNeverShown()
{
    // This fixture's pages other than the first are never brought forward before Calculate is
    // clicked.
    CalculatorFixture neverShown;
    showWindow(neverShown);
    neverShown.control<QAbstractButton>("cmdCalculate")->click();

    CalculatorFixture allShown;
    showWindow(allShown);
    // This fixture has every page shown once before its calculation.
    visitEveryPage(allShown);
    allShown.control<QAbstractButton>("cmdCalculate")->click();

    const QStringList expected = figures(allShown);
    // More entries than boxes means the schedule produced rows, so the comparison also covers the
    // balances.
    QVERIFY(expected.size() > int(Calculator::BoxCount)); // the schedule has rows
    QCOMPARE(figures(neverShown), expected);
}

void CalculatorPagesTest::tabStopsAreTheSameWithPagesNeverShown()
{
    CalculatorFixture neverShown;
    showWindow(neverShown);
    CalculatorFixture allShown;
    showWindow(allShown);
    visitEveryPage(allShown);
    const QStringList stops = tabStops(neverShown);
    // Confirms that a box on a page that was never shown is already in the Tab order.
    QVERIFY(stops.contains(QStringLiteral("TotalBTCosts/")));
    QCOMPARE(tabStops(allShown), stops);
}

void CalculatorPagesTest::captionsStandBeforeTheirBoxes_data()
{
    // Each row gives the tab to open, the control that locates the container, the expected
    // children in order, and the unnamed captions that must be bold.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("boldCaptions");
    // txtPA is a box, so the container checked is its parent surface. The empty bold list means no
    // unnamed caption on this page may be bold.
    QTest::newRow("tab 0") << 0 << "txtPA"
                           << QStringList{"\"Principal bond amount\"",
                                          "txtPA",
                                          "\"Bond and Transfer Costs\"",
                                          "txtBandF",
                                          "\"Total bond amount\"",
                                          "txtTotalPM",
                                          "\"Total number of payments\"",
                                          "txtTP",
                                          "\"Monthly bond payments\"",
                                          "txtMP",
                                          "\"Yearly principal + interest\"",
                                          "txtYPI",
                                          "Label9",
                                          "txtFC",
                                          "Label10",
                                          "txtTC"}
                           << QStringList();
    // Frame1 is taken as the container itself when it is a QGroupBox.
    QTest::newRow("tab 3 frame") << 3 << "Frame1"
                                 << QStringList{"\"Expense Inflation\"",
                                                "txtEI",
                                                "\"%\"",
                                                "\"Rental Inflation\"",
                                                "txtRI",
                                                "\"%\"",
                                                "\"Rent is calculated according to a rental factor of :\"",
                                                "txtRF",
                                                "\"%\""}
                                 << QStringList();
    QTest::newRow("tab 5") << 5 << "txtPV"
                           << QStringList{"\"Property Value at Year\"",
                                          "txtPV",
                                          "\"Less Agents Commission (7%)\"",
                                          "txtLSC",
                                          "\"Less Additional Funds Contributed\"",
                                          "txtTI",
                                          "\"Less Outstanding Bond\"",
                                          "txtLBB",
                                          "\"Loss / Gain\"",
                                          "txtProfit",
                                          "\"Average Annual ROI\"",
                                          "txtROI",
                                          "\"The growth rate is calculated at : \"",
                                          "txtCG",
                                          "\"%\"",
                                          "\"Year\"",
                                          "lblYear2",
                                          "AdvButton8",
                                          "AdvButton7"}
                           << QStringList();
    // Only this row expects bold captions. They are the headings of the bond, transfer and total
    // sections.
    QTest::newRow("tab 6") << 6 << "txtBRC"
                           << QStringList{"\"Bond and Transfer Costs\"",
                                          "\"Bond Costs\"",
                                          "\"Transfer Costs\"",
                                          "\"Bond Reg Costs\"",
                                          "txtBRC",
                                          "\"Assesment Fee \"",
                                          "txtAssFee",
                                          "\"Initiation Fee \"",
                                          "txtIniFee",
                                          "\"Deeds Office Levy\"",
                                          "txtRegFeeRA",
                                          "\"Post and Petties\"",
                                          "txtPandPB",
                                          "\"Total Bond Costs\"",
                                          "txtBtotal",
                                          "\"Transfer Costs\"",
                                          "txtTCA",
                                          "\"Transfer Duty \"",
                                          "txtTransDuty",
                                          "\"M.V. Certificate\"",
                                          "txtMvC",
                                          "\"Deeds Office Levy\"",
                                          "txtRegFeeTA",
                                          "\"Post and Petties\"",
                                          "txtPandPT",
                                          "\"Total Transfer Costs\"",
                                          "txtTTotal",
                                          "\"Total Bond and Transfer costs\"",
                                          "TotalBTCosts"}
                           << QStringList{"Bond and Transfer Costs", "Bond Costs",
                                          "Transfer Costs",          "Total Bond Costs",
                                          "Total Transfer Costs",    "Total Bond and Transfer costs"};
}

// The captions, made when their page first shows, stand among the page's controls in the
// design's order (the order they are drawn and read in), in the page's face.
void CalculatorPagesTest::captionsStandBeforeTheirBoxes()
{
    QFETCH(int, tab);
    QFETCH(QString, container);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, boldCaptions);
    CalculatorFixture f;
    showWindow(f);
    // Opening the tab makes the page show for the first time and so create its captions.
    // processEvents lets that finish before the children are read.
    strip(f)->setActiveTab(tab);
    QCoreApplication::processEvents();
    // A named frame holds its captions itself; a box names the surface that holds it.
    QWidget *holder = f.control<QWidget>(qPrintable(container));
    // With the container txtPA, for example, the cast fails and holder becomes the surface that
    // txtPA sits on.
    if (!qobject_cast<QGroupBox *>(holder))
        holder = holder->parentWidget();
    QCOMPARE(contents(holder), expected);
    QStringList bold;
    // Only direct children are checked, so labels inside a nested frame on the same surface are
    // not checked here.
    for (const QLabel *label : holder->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        QVERIFY(label->isVisible());
        QCOMPARE(label->font().family(), QStringLiteral("Arial"));
        QCOMPARE(label->font().pointSizeF(), 8.25);
        // Named labels are left out of the bold list, so the list holds only created captions, in
        // child order.
        if (label->objectName().isEmpty() && label->font().bold())
            bold << label->text();
    }
    QCOMPARE(bold, boldCaptions);
}

void CalculatorPagesTest::pageLooksTheSameWhicheverWayItFirstShows_data()
{
    QTest::addColumn<int>("tab");
    // Adds one row for each page, numbered 0 to PageCount - 1.
    for (int tab = 0; tab < RepaymentCalculator::PageCount; ++tab)
        QTest::addRow("tab %d", tab) << tab;
}

// A page first shown by a change of tab, or with the window that opens on it, makes its
// captions on different paths; the user sees the same page.
void CalculatorPagesTest::pageLooksTheSameWhicheverWayItFirstShows()
{
    QFETCH(int, tab);
    CalculatorFixture byTab;
    showWindow(byTab);
    // Here the page first shows by a tab change on a window that is already visible.
    strip(byTab)->setActiveTab(tab);
    QCoreApplication::processEvents();

    CalculatorFixture withWindow;
    // The tab is chosen before the window exists on screen, so the page first shows together with
    // the window.
    strip(withWindow)->setActiveTab(tab);
    showWindow(withWindow);
    QCoreApplication::processEvents();

    QWidget *page = byTab.calculator()->page(tab);
    QWidget *samePage = withWindow.calculator()->page(tab);
    QVERIFY(page->isVisible());
    QVERIFY(samePage->isVisible());
    // An empty name matches any object name, so this returns the page's first direct child widget,
    // the surface that holds its controls.
    const auto surface = [](const QWidget *page) {
        return page->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    };
    QCOMPARE(contents(surface(samePage)), contents(surface(page)));
    // The two grabs are compared pixel for pixel, so any difference in fonts, captions or layout
    // makes the test fail.
    QCOMPARE(samePage->grab().toImage(), page->grab().toImage());
}

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CalculatorPagesTest)
#include "tst_calculatorpages.moc"
