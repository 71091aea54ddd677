#include "Platform/FixedWindow.h"

#include <QTest>

using namespace Platform;

class TestFixedWindow : public QObject {
    Q_OBJECT

private slots:
    void frameCentred_data();
    void frameCentred();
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

QTEST_GUILESS_MAIN(TestFixedWindow)
#include "tst_FixedWindow.moc"
