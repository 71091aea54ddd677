/*
 * Checks the shell window's layout arithmetic at a fixed 96 DPI, where one pixel is 15 twips. It
 * covers how far the window shrinks below its full 9780-twip height and how the chart, panel, info
 * text, logo and link move with it. It also covers how the outer height in twips is measured from
 * frame, geometry, menu bar and available screen height, and where a frame is moved to fit a
 * screen area. outerHeight also feeds shrinkFor's answer back through windowHeightPixels and
 * outerHeight to check that the two agree.
 */
#include "Platform/Twips.h"
#include "Varnholt/shell/ShellLayout.h"

#include <QtTest>

class TestShellLayout : public QObject {
    Q_OBJECT
private slots:
    // Fixed so that every pixel-to-twip figure below uses 15 twips a pixel; cleanupTestCase passes
    // 0 back afterwards.
    void initTestCase() { Platform::setLogicalDpiForTests(96); }
    void cleanupTestCase() { Platform::setLogicalDpiForTests(0); }
    void shrink_data();
    void shrink();
    void outerHeight_data();
    void outerHeight();
    void frameInside_data();
    void frameInside();
};

void TestShellLayout::shrink_data()
{
    QTest::addColumn<double>("outer");
    QTest::addColumn<bool>("resized");
    QTest::addColumn<int>("shortfall");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("link");

    // At or above 9780 twips no shrink is returned. Below it, each height drops from its full
    // value by the shortfall: at 9000 the shortfall is 780, so the chart goes 2415 to 1635, the
    // panel 2295 to 1515, the text 1455 to 675 and the link top 1960 to 1180. The height is
    // rounded half to even first (9777.5 and 9778.5 both give 9778), and it never goes below 8550,
    // which caps the shortfall at 1230.
    QTest::newRow("tall window") << 12000.0 << false << 0 << 0.0 << 0 << 0 << 0 << 0;
    QTest::newRow("exactly the full height") << 9780.0 << false << 0 << 0.0 << 0 << 0 << 0 << 0;
    QTest::newRow("one twip short") << 9779.0 << true << 1 << 9779.0 << 2414 << 2294 << 1454 << 1959;
    QTest::newRow("9000") << 9000.0 << true << 780 << 9000.0 << 1635 << 1515 << 675 << 1180;
    QTest::newRow("half rounds to even (down)")
        << 9777.5 << true << 2 << 9778.0 << 2413 << 2293 << 1453 << 1958;
    QTest::newRow("half rounds to even (up)")
        << 9778.5 << true << 2 << 9778.0 << 2413 << 2293 << 1453 << 1958;
    QTest::newRow("the least height") << 8550.0 << true << 1230 << 8550.0 << 1185 << 1065 << 225 << 730;
    QTest::newRow("8000 is raised") << 8000.0 << true << 1230 << 8550.0 << 1185 << 1065 << 225 << 730;
    QTest::newRow("no height at all") << 0.0 << true << 1230 << 8550.0 << 1185 << 1065 << 225 << 730;
}

void TestShellLayout::shrink()
{
    QFETCH(double, outer);
    QFETCH(bool, resized);
    const auto got = ShellLayout::shrinkFor(outer);
    QCOMPARE(got.has_value(), resized);
    if (!got)
        return;
    QTEST(got->shortfall, "shortfall");
    QTEST(got->windowHeight, "window");
    QTEST(got->chartHeight, "chart");
    QTEST(got->panelHeight, "panel");
    QTEST(got->infoTextHeight, "text");
    // The logo takes the info text's height, so both are checked against the same column.
    QTEST(got->logoHeight, "text");
    QTEST(got->linkTop, "link");
}

void TestShellLayout::outerHeight_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("menuBar");
    QTest::addColumn<int>("available"); // 0: not known
    QTest::addColumn<double>("twips");

    // The designed client area of 600 px under a 20 px menu bar is the full height, whatever
    // the window manager's title bar: the design's 652 px frame or a thin 19 px one.
    QTest::newRow("frame as high as the design's")
        << QRect(0, 0, 806, 652) << QRect(3, 29, 800, 620) << 20 << 1040 << 9780.0;
    QTest::newRow("thin title bar, room on the screen")
        << QRect(0, 0, 802, 641) << QRect(1, 20, 800, 620) << 20 << 1040 << 9780.0;
    QTest::newRow("thin title bar, screen area not known")
        << QRect(0, 0, 802, 641) << QRect(1, 20, 800, 620) << 20 << 0 << 9780.0;
    // A screen area too low for the window: what it leaves the client area counts.
    QTest::newRow("frame on a 600 px screen")
        << QRect(0, 0, 802, 641) << QRect(1, 20, 800, 620) << 20 << 600 << (600 - 21 - 20) * 15.0 + 780;
    // With a frame, the result is the client pixels under the menu bar times 15, plus 780: 607 −
    // 20 = 587 px gives 9585. Without one (frame equal to geometry) it is the available height
    // times 15, or the window's own 620 px when the available height is 0.
    QTest::newRow("client area already shrunk")
        << QRect(0, 0, 802, 628) << QRect(1, 20, 800, 607) << 20 << 1040 << 587 * 15.0 + 780;
    QTest::newRow("no frame: the screen decides")
        << QRect(0, 0, 800, 620) << QRect(0, 0, 800, 620) << 20 << 600 << 9000.0;
    QTest::newRow("no frame, tall screen")
        << QRect(10, 10, 800, 620) << QRect(10, 10, 800, 620) << 20 << 1040 << 15600.0;
    QTest::newRow("no frame, no screen area: the window's own height")
        << QRect(10, 10, 800, 620) << QRect(10, 10, 800, 620) << 20 << 0 << 9300.0;
}

void TestShellLayout::outerHeight()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, geometry);
    QFETCH(int, menuBar);
    QFETCH(int, available);
    QFETCH(double, twips);
    const double outer = ShellLayout::outerHeight(frame, geometry, menuBar, available);
    QCOMPARE(outer, twips);
    // A window given the height a shrink asks for reads back as that height.
    if (const auto shrink = ShellLayout::shrinkFor(outer)) {
        // Framed exactly when the frame is taller than the client geometry; an unframed window's
        // new height is passed as the available height, since without a frame that is what the
        // measure reads.
        const bool framed = frame.height() > geometry.height();
        const int height = ShellLayout::windowHeightPixels(shrink->windowHeight, framed, menuBar);
        QRect shrunk = geometry;
        shrunk.setHeight(height);
        QRect shrunkFrame = frame;
        // The frame keeps its decoration height; only the client part changes.
        shrunkFrame.setHeight(frame.height() - geometry.height() + height);
        QCOMPARE(ShellLayout::outerHeight(shrunkFrame, shrunk, menuBar, framed ? available : height),
                 shrink->windowHeight);
    }
}

void TestShellLayout::frameInside_data()
{
    // The result is the frame's new top left, moved only as far as it must go to lie inside the
    // area: x 700 with 806 width against 1280 gives 474, and y 400 with 500 height against 740
    // gives 240; a frame taller than the area keeps its top at the area's top.
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");

    // The window centred on a short screen before the shrink: title bar above the screen.
    QTest::newRow("600 px screen, shrunk to fit")
        << QRect(0, -9, 806, 609) << QRect(0, 0, 800, 600) << QPoint(0, 0);
    QTest::newRow("taller than the area: top kept on screen")
        << QRect(0, -59, 800, 570) << QRect(0, 0, 800, 500) << QPoint(0, 0);
    QTest::newRow("already inside stays")
        << QRect(100, 40, 806, 500) << QRect(0, 0, 1024, 740) << QPoint(100, 40);
    QTest::newRow("below the bottom moves up")
        << QRect(50, 400, 806, 500) << QRect(0, 0, 1024, 740) << QPoint(50, 240);
    QTest::newRow("panel at the top of the screen")
        << QRect(10, 5, 806, 600) << QRect(0, 30, 1280, 994) << QPoint(10, 30);
    QTest::newRow("right of the area") << QRect(700, 0, 806, 600) << QRect(0, 0, 1280, 800) << QPoint(474, 0);
    QTest::newRow("second screen to the left")
        << QRect(-2000, 100, 806, 600) << QRect(-1920, 0, 1920, 1040) << QPoint(-1920, 100);
}

void TestShellLayout::frameInside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QTEST(ShellLayout::frameInside(frame, available), "expected");
}

// No widget is created, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestShellLayout)
#include "tst_shelllayout.moc"
