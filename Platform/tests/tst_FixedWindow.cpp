#include "Platform/FixedWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace Platform;

namespace {

// The screens a small laptop or an old monitor gives, with a 30 px panel along the top.
QRect withPanel(int width, int height)
{
    return QRect(0, 30, width, height - 30);
}

} // namespace

class TestFixedWindow : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setAvailableAreaForTests(QRect()); }
    void frameCentred_data();
    void frameCentred();
    void suiteWindowsCentred_data();
    void suiteWindowsCentred();
    void expectedFrameBeforeTheWindowShows();
    void windowCentredFrameAndAll_data();
    void windowCentredFrameAndAll();
};

void TestFixedWindow::frameCentred_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");

    // Uninstall's client area (5745 x 2175 twips at 96 DPI) and a taller window, under a
    // window manager's frame with a 20-pixel title bar and 1-pixel borders (openbox), and
    // with none; small screens, some with a 30-pixel panel.
    const QSize uninstall(383, 145);
    const QSize tall(539, 329);
    const QMargins titled(1, 20, 1, 1);
    QTest::newRow("1024x600, titled") << QRect(0, 0, 1024, 600) << uninstall << titled;
    QTest::newRow("1024x600, panel below") << QRect(0, 0, 1024, 570) << uninstall << titled;
    QTest::newRow("1280x720, panel above") << QRect(0, 30, 1280, 690) << tall << titled;
    QTest::newRow("1366x768, panel below") << QRect(0, 0, 1366, 738) << uninstall << titled;
    QTest::newRow("1366x768, panel at the left") << QRect(30, 0, 1336, 768) << tall << titled;
    QTest::newRow("no frame") << QRect(0, 0, 1024, 600) << uninstall << QMargins();
    QTest::newRow("odd sizes") << QRect(0, 0, 1023, 599) << QSize(382, 144) << QMargins(2, 23, 3, 4);
}

void TestFixedWindow::frameCentred()
{
    QFETCH(QRect, available);
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);

    const QPoint position = frameCentredPosition(available, client, frame);
    const QRect whole(position, client.grownBy(frame));
    // The whole window's middle (exact, in halves of a pixel) within 2 pixels of the area's.
    const QPoint twiceOff = (whole.topLeft() + whole.bottomRight() + QPoint(1, 1)) -
                            (available.topLeft() + available.bottomRight() + QPoint(1, 1));
    QVERIFY2(std::abs(twiceOff.x()) <= 4 && std::abs(twiceOff.y()) <= 4,
             qPrintable(QStringLiteral("%1, %2 half pixels off").arg(twiceOff.x()).arg(twiceOff.y())));
    QVERIFY(available.contains(whole));
}

void TestFixedWindow::suiteWindowsCentred_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QMargins>("frame");

    const QMargins thin(1, 20, 1, 1), tall(0, 37, 0, 0);
    // The suite's fixed windows that fit every one of the screens: the plug-ins, the tips
    // window, the wizard and the uninstaller.
    const QList<std::pair<const char *, QSize>> windows = {{"Wendmoor", QSize(762, 474)},
                                                           {"Pollardine", QSize(593, 514)},
                                                           {"tips", QSize(515, 328)},
                                                           {"Kestrelle", QSize(539, 329)},
                                                           {"Uninstall", QSize(383, 145)}};
    for (const QRect &area : {withPanel(1024, 600), withPanel(1280, 720), withPanel(1366, 768)}) {
        for (const auto &[name, client] : windows) {
            for (const QMargins &frame : {thin, tall}) {
                QTest::addRow("%s on %dx%d, title %d", name, area.width(), area.bottom() + 1, frame.top())
                    << area << client << frame;
            }
        }
    }
}

// A frame that fits the area lies inside it, centred to the pixel (the frame counted); the
// title bar is never above the area.
void TestFixedWindow::suiteWindowsCentred()
{
    QFETCH(QRect, available);
    QFETCH(QSize, client);
    QFETCH(QMargins, frame);
    const QSize size = client.grownBy(frame);
    const QRect placed(frameCentredPosition(available, client, frame), size);
    QVERIFY(available.contains(placed));
    QVERIFY(std::abs((placed.left() - available.left()) - (available.right() - placed.right())) <= 1);
    QVERIFY(std::abs((placed.top() - available.top()) - (available.bottom() - placed.bottom())) <= 1);
}

void TestFixedWindow::expectedFrameBeforeTheWindowShows()
{
    // Before any window is framed: room for a title bar above the client area.
    QWidget window;
    window.setFixedSize(300, 200);
    const QMargins expected = frameMargins(&window);
    QVERIFY(expected.top() >= 20);
    // A window larger than the area keeps its top-left corner, and so its title bar, inside.
    QCOMPARE(frameCentredPosition(withPanel(1024, 600), QSize(1100, 680), QMargins(1, 20, 1, 1)),
             QPoint(0, 30));
    // Once another window of the program is framed, its frame is the one to expect.
    QWidget framed;
    framed.setFixedSize(200, 100);
    framed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&framed));
    QTRY_VERIFY(framed.frameGeometry() != framed.geometry());
    const QRect outer = framed.frameGeometry(), inner = framed.geometry();
    QCOMPARE(frameMargins(&window), QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                             outer.right() - inner.right(), outer.bottom() - inner.bottom()));
}

void TestFixedWindow::windowCentredFrameAndAll_data()
{
    QTest::addColumn<QRect>("available");
    QTest::newRow("1024x600") << withPanel(1024, 600);
    QTest::newRow("1280x720") << withPanel(1280, 720);
    QTest::newRow("1366x768") << withPanel(1366, 768);
}

// A fixed window, once shown and framed, sits with its whole frame centred on the area.
void TestFixedWindow::windowCentredFrameAndAll()
{
    QFETCH(QRect, available);
    setAvailableAreaForTests(available);
    QWidget window(nullptr, FixedWindowFlags);
    fixAndCentre(&window, QSize(593, 514));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.frameGeometry() != window.geometry());
    const QRect frame = window.frameGeometry();
    QTRY_VERIFY2(std::abs(window.frameGeometry().center().x() - available.center().x()) <= 2 &&
                     std::abs(window.frameGeometry().center().y() - available.center().y()) <= 2,
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
    QVERIFY(available.contains(window.frameGeometry()));
}

QTEST_MAIN(TestFixedWindow)
#include "tst_FixedWindow.moc"
