/*
 * Tests the twips conversions at pinned DPI values, checking rounding, negative values, round
 * trips and the geometry helpers, and that clearing the override goes back to the primary screen's
 * DPI.
 */
#include "Platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace Platform;

class TestTwips : public QObject {
    Q_OBJECT

private slots:
    // Zero clears the pinned DPI, so the next test does not inherit it.
    void cleanup() { setLogicalDpiForTests(0); }
    void twipsToPixels_data();
    void twipsToPixels();
    void pixelsToTwips_data();
    void pixelsToTwips();
    void geometry();
    void overrideRestoresScreen();
};

void TestTwips::twipsToPixels_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");

    QTest::newRow("96: zero") << 96.0 << 0.0 << 0;
    QTest::newRow("96: one pixel") << 96.0 << 15.0 << 1;
    QTest::newRow("96: one inch") << 96.0 << 1440.0 << 96;
    // At 96 DPI a pixel is 15 twips: 7 twips is 0.467 pixel and rounds to 0, 22 is 1.467 and gives
    // 1, and 23 is 1.533 and gives 2.
    QTest::newRow("96: just under half") << 96.0 << 7.0 << 0;
    QTest::newRow("96: half rounds up") << 96.0 << 7.5 << 1;
    QTest::newRow("96: just over half") << 96.0 << 8.0 << 1;
    QTest::newRow("96: 22 twips") << 96.0 << 22.0 << 1;
    QTest::newRow("96: 23 twips") << 96.0 << 23.0 << 2;
    QTest::newRow("96: page width") << 96.0 << 11745.0 << 783;
    QTest::newRow("96: negative") << 96.0 << -15.0 << -1;
    // -7.5 twips is -0.5 pixel; halves round away from zero, so the answer is -1, not 0.
    QTest::newRow("96: negative half") << 96.0 << -7.5 << -1;
    QTest::newRow("120: one inch") << 120.0 << 1440.0 << 120;
    QTest::newRow("120: twelve per pixel") << 120.0 << 12.0 << 1;
    // At 144 DPI a pixel is 10 twips, so 11745 twips is 1174.5 pixels and rounds up to 1175.
    QTest::newRow("144: ten per pixel") << 144.0 << 11745.0 << 1175;
}

void TestTwips::twipsToPixels()
{
    QFETCH(double, dpi);
    QFETCH(double, twips);
    QFETCH(int, pixels);

    setLogicalDpiForTests(dpi);
    QCOMPARE(logicalDpi(), dpi);
    QCOMPARE(twipsPerPixel(), 1440.0 / dpi);
    QCOMPARE(Platform::twipsToPixels(twips), pixels);
}

void TestTwips::pixelsToTwips_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<double>("twips");

    QTest::newRow("96: one pixel") << 96.0 << 1.0 << 15.0;
    QTest::newRow("96: 783 pixels") << 96.0 << 783.0 << 11745.0;
    QTest::newRow("120: one pixel") << 120.0 << 1.0 << 12.0;
    QTest::newRow("96: fraction") << 96.0 << 0.5 << 7.5;
}

void TestTwips::pixelsToTwips()
{
    QFETCH(double, dpi);
    QFETCH(double, pixels);
    QFETCH(double, twips);

    setLogicalDpiForTests(dpi);
    QCOMPARE(Platform::pixelsToTwips(pixels), twips);
    // The round trip gives the pixel count rounded to the nearest whole, with 0.5 going to 1.
    QCOMPARE(Platform::twipsToPixels(Platform::pixelsToTwips(pixels)), qRound(pixels + 0.0001));
}

void TestTwips::geometry()
{
    setLogicalDpiForTests(96);
    // Each value divides by 15: 330 gives 22, 11745 gives 783 and 3270 gives 218.
    QCOMPARE(twipsRect(0, 330, 11745, 3270), QRect(0, 22, 783, 218));
    QCOMPARE(twipsSize(1215, 375), QSize(81, 25));
    QCOMPARE(twipsPoint(120, 2640), QPoint(8, 176));
}

void TestTwips::overrideRestoresScreen()
{
    setLogicalDpiForTests(200);
    QCOMPARE(logicalDpi(), 200.0);
    setLogicalDpiForTests(0);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The comparison needs a primary screen to read from.
    QVERIFY(screen);
    QCOMPARE(logicalDpi(), screen->logicalDotsPerInchY());
}

QTEST_MAIN(TestTwips)
#include "tst_Twips.moc"
