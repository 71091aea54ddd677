/*
 * Tests Tabrill's TabChange, raised once for each change of the shown page and never when the
 * window opens, and how ActiveTab and enabled tabs behave under code, clicks, and the QTabWidget
 * and QTabBar members. It also checks the colours the strip paints and that the main window's
 * eight captions fit its width. Most tests start from makeStrip, which builds the main window's
 * strip.
 */
#include "Common/Tabrill.h"
#include "TestSupport/Screenshots.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace {
// The main window's eight captions; the last, index 7, is the tab the strip opens on.
const char *const Captions[] = {
    "Bond Payback Breakdown", "Bond Monthly Payback Breakdown", "Bond Optimization",       "Monthly Return",
    "Target Year Analysis",   "Return on Investment",           "Bond and Transfer Costs", "Welcome"};
}

class TabrillTest : public QObject {
    Q_OBJECT

    // The main window's strip: eight tabs, opening on "Welcome".
    std::unique_ptr<Tabrill> makeStrip()
    {
        auto strip = std::make_unique<Tabrill>();
        strip->resize(785, 241);
        for (const char *caption : Captions)
            strip->addTab(new QLabel(QString::fromLatin1(caption)), QString::fromLatin1(caption));
        // setDesignActiveTab, so opening on tab 7 counts as no change for the spies attached
        // afterwards.
        strip->setDesignActiveTab(7);
        return strip;
    }

private slots:
    void noTabChangeWhenTheWindowOpens()
    {
        auto strip = std::make_unique<Tabrill>();
        // The spy exists before the tabs are added, so a TabChange from addTab, setDesignActiveTab
        // or show would be counted too.
        QSignalSpy spy(strip.get(), &Tabrill::TabChange);
        for (const char *caption : Captions)
            strip->addTab(new QLabel, QString::fromLatin1(caption));
        strip->setDesignActiveTab(7);
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip.get()));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(strip->ActiveTab(), 7);
        QVERIFY(strip->widget(7)->isVisible());
    }

    void setActiveTab_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("targetEnabled");
        QTest::addColumn<int>("expectedTab");
        QTest::addColumn<int>("expectedChanges");
        // Each row starts from tab 7: a target out of range leaves tab 7 shown and raises nothing,
        // while a disabled tab is shown with one TabChange.
        QTest::newRow("another tab") << 2 << true << 2 << 1;
        QTest::newRow("the tab already shown") << 7 << true << 7 << 0;
        QTest::newRow("a disabled tab is shown all the same") << 4 << false << 4 << 1;
        QTest::newRow("beyond the last tab") << 8 << true << 7 << 0;
        QTest::newRow("negative") << -1 << true << 7 << 0;
    }

    void setActiveTab()
    {
        QFETCH(int, target);
        QFETCH(bool, targetEnabled);
        QFETCH(int, expectedTab);
        QFETCH(int, expectedChanges);
        auto strip = makeStrip();
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip.get()));
        // Disabled after showing and before the spy exists, so only setActiveTab's own signals are
        // counted.
        if (!targetEnabled)
            strip->setTabEnabled(target, false);
        QSignalSpy spy(strip.get(), &Tabrill::TabChange);
        strip->setActiveTab(target);
        QCOMPARE(strip->ActiveTab(), expectedTab);
        QCOMPARE(spy.count(), expectedChanges);
        QVERIFY(strip->widget(expectedTab)->isVisible());
    }

    void oneTabChangePerChange()
    {
        auto strip = makeStrip();
        QSignalSpy spy(strip.get(), &Tabrill::TabChange);
        QList<int> seen;
        connect(strip.get(), &Tabrill::TabChange, strip.get(), [&] { seen.append(strip->ActiveTab()); });
        // From tab 7 the pairs 3, 3 and 5, 5 repeat the shown tab, so six calls make four changes:
        // 3, 0, 5 and 7.
        for (int tab : {3, 3, 0, 5, 5, 7})
            strip->setActiveTab(tab);
        QCOMPARE(seen, (QList<int>{3, 0, 5, 7})); // ActiveTab already shows the new tab
    }

    void click_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("expectedTab");
        QTest::addColumn<int>("expectedChanges");
        QTest::newRow("enabled tab") << 3 << true << 3 << 1;
        // A click on a disabled tab leaves tab 7 shown, and a click on the shown tab raises
        // nothing.
        QTest::newRow("disabled tab") << 3 << false << 7 << 0;
        QTest::newRow("the shown tab") << 7 << true << 7 << 0;
    }

    void click()
    {
        QFETCH(int, tab);
        QFETCH(bool, enabled);
        QFETCH(int, expectedTab);
        QFETCH(int, expectedChanges);
        auto strip = makeStrip();
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip.get()));
        // The enabled row sets true on a tab already enabled; the read-back checks TabEnabled in
        // both states.
        strip->setTabEnabled(tab, enabled);
        QCOMPARE(strip->TabEnabled(tab), enabled);
        QSignalSpy spy(strip.get(), &Tabrill::TabChange);
        QTabBar *bar = strip->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QCOMPARE(strip->ActiveTab(), expectedTab);
        QCOMPARE(spy.count(), expectedChanges);
    }

    void disablingTheShownTabKeepsItShown_data()
    {
        QTest::addColumn<QString>("through");
        QTest::newRow("the strip") << "strip";
        QTest::newRow("a QTabWidget pointer") << "QTabWidget";
        QTest::newRow("the tab bar") << "QTabBar";
    }

    void disablingTheShownTabKeepsItShown()
    {
        QFETCH(QString, through);
        auto strip = makeStrip();
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip.get()));
        strip->setActiveTab(4);
        QSignalSpy spy(strip.get(), &Tabrill::TabChange);
        // setTabEnabled is not virtual in QTabWidget, so the cast calls the base member and
        // bypasses the strip's own; the shown tab must stay shown on all three routes.
        auto setEnabled = [&](int tab, bool enabled) {
            if (through == QLatin1String("strip"))
                strip->setTabEnabled(tab, enabled);
            else if (through == QLatin1String("QTabWidget"))
                static_cast<QTabWidget *>(strip.get())->setTabEnabled(tab, enabled);
            else
                strip->tabBar()->setTabEnabled(tab, enabled);
        };
        // Two rounds show that enabling and disabling again behaves the same; tabs 3 and 5 on both
        // sides of 4 are disabled too, leaving no enabled tab next to the shown one.
        for (int round = 0; round < 2; ++round) {
            for (int tab : {3, 4, 5})
                setEnabled(tab, false);
            QCOMPARE(strip->ActiveTab(), 4);
            QVERIFY(strip->widget(4)->isVisible());
            QCOMPARE(spy.count(), 0);
            QVERIFY(!strip->TabEnabled(4));
            setEnabled(4, true);
            QCOMPARE(strip->ActiveTab(), 4);
            QCOMPARE(spy.count(), 0);
        }
        // The user may still leave a disabled shown tab.
        setEnabled(4, false);
        QTabBar *bar = strip->tabBar();
        // Tab 1 is enabled, so the click moves away from the disabled tab 4 and raises one
        // TabChange.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(strip->ActiveTab(), 1);
        QCOMPARE(spy.count(), 1);
    }

    void insertingOrRemovingOtherTabsRaisesNothing()
    {
        auto strip = makeStrip();
        QSignalSpy spy(strip.get(), &Tabrill::TabChange);
        // Inserting at 0 moves the shown page to index 8 without changing the page, so nothing is
        // raised; removing it brings that page back to 7.
        strip->insertTab(0, new QLabel, QStringLiteral("Extra"));
        QCOMPARE(strip->ActiveTab(), 8);
        strip->removeTab(0);
        QCOMPARE(strip->ActiveTab(), 7);
        QCOMPARE(spy.count(), 0);
        // Setting the shown tab by its new index is no change either.
        strip->setActiveTab(7);
        QCOMPARE(spy.count(), 0);
    }

    void coloursReadBackAndShow()
    {
        auto strip = makeStrip();
        strip->setPageBackColor(Platform::rgb(233, 235, 243));
        strip->setStripBackColor(PanelBackColor);
        QCOMPARE(strip->PageBackColor(), Platform::rgb(233, 235, 243));
        QCOMPARE(strip->StripBackColor(), PanelBackColor);
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip.get()));
        const QImage image = strip->grab().toImage();
        // A point 5 pixels in from the top right corner of the shown page, in strip coordinates,
        // to read from the grabbed image.
        const QPoint inPage = strip->widget(7)->mapTo(strip.get(), QPoint(strip->widget(7)->width() - 5, 5));
        QCOMPARE(QColor(image.pixel(inPage)), QColor(233, 235, 243));
        // Right of the last tab the strip's own colour shows.
        const QRect last = strip->tabBar()->tabRect(7);
        const QPoint beside = strip->tabBar()->mapTo(strip.get(), QPoint(last.right() + 2, 2));
        // When the tabs reach the strip's right edge no strip background shows beside them, and
        // the check is skipped.
        if (beside.x() < strip->width())
            QCOMPARE(QColor(image.pixel(beside)), QColor(210, 213, 228));
    }

    // All eight captions of the main window's strip fit its width: no tab is pushed out of
    // sight behind scroll arrows, and none overlaps another.
    void allTabsFitTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("main window") << 785;
        QTest::newRow("wide") << 1200;
        QTest::newRow("narrow") << 600;
    }

    void allTabsFitTheWidth()
    {
        QFETCH(int, width);
        auto strip = makeStrip();
        strip->resize(width, 241);
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip.get()));
        QTabBar *bar = strip->tabBar();
        int right = -1;
        // Each tab must start right of where the one before ends, so the tabs are in order and
        // none overlaps; the index is printed on failure.
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            QVERIFY2(r.left() > right, qPrintable(QString::number(i)));
            right = r.right();
        }
        // The last tab's right edge, in strip coordinates, must lie inside the strip's width, so
        // no tab is cut off.
        QVERIFY(bar->mapTo(strip.get(), QPoint(right, 0)).x() < width);
        // A screenshot for each width is saved only when the test support names a folder.
        if (const QString folder = TestSupport::screenshotFolder(); !folder.isEmpty())
            strip->grab().save(QStringLiteral("%1/tabrill-%2.png").arg(folder).arg(width));
    }
};

QTEST_MAIN(TabrillTest)
#include "tst_Tabrill.moc"
