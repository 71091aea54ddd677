#include "Common/StripPage.h"
#include "Common/Tabrill.h"

#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <memory>

// A strip page keeps its surface on the strip's corner, so controls placed in the strip's
// twips stand where the design puts them, below the tab row as well as beside it.
class StripPageTest : public QObject {
    Q_OBJECT

private slots:
    void surfaceStandsOnTheStripsCorner_data()
    {
        QTest::addColumn<bool>("stripGiven"); // made with its strip, or before it
        QTest::addColumn<qreal>("tabFontSize");
        QTest::newRow("made with its strip") << true << 8.25;
        QTest::newRow("made before its strip") << false << 8.25;
        QTest::newRow("made before its strip, a taller tab row") << false << 20.0;
    }

    void surfaceStandsOnTheStripsCorner()
    {
        QFETCH(bool, stripGiven);
        QFETCH(qreal, tabFontSize);
        auto strip = std::make_unique<Tabrill>();
        strip->resize(400, 200);
        QFont font = strip->tabBar()->font();
        font.setPointSizeF(tabFontSize);
        strip->tabBar()->setFont(font);
        auto *page = new StripPage(stripGiven ? strip.get() : nullptr);
        auto *surface = new QLabel(QStringLiteral("surface"));
        surface->resize(400, 200);
        page->setSurface(surface);
        strip->addTab(page, QStringLiteral("Page"));
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip.get()));

        QVERIFY(page->mapTo(strip.get(), QPoint(0, 0)).y() >= strip->tabBar()->height());
        QCOMPARE(surface->mapTo(strip.get(), QPoint(0, 0)), QPoint(0, 0));
    }

    void pageOffAStripLeavesItsSurfaceAtItsCorner()
    {
        auto page = std::make_unique<StripPage>();
        auto *surface = new QLabel(QStringLiteral("surface"));
        page->setSurface(surface);
        page->resize(100, 50);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QCOMPARE(surface->pos(), QPoint(0, 0));
    }
};

QTEST_MAIN(StripPageTest)
#include "tst_StripPage.moc"
