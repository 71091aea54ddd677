/*
 * Tests AdvButton's Click signal, its caption and border style members, and its placement from
 * twips, each on a fresh button.
 */
#include "Common/AdvButton.h"
#include "Platform/Twips.h"

#include <QSignalSpy>
#include <QTest>

class AdvButtonTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so the DPI fixed by twipsGeometry stays with that test
    // alone.
    void cleanup() { Platform::setLogicalDpiForTests(0); }

    void clickRaisesClick()
    {
        AdvButton button(QStringLiteral("Zoom +"));
        QSignalSpy spy(&button, &AdvButton::Click);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // The second click lands on a disabled button and raises no Click, so the count stays at
        // 1.
        button.setEnabled(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }

    // The caption is the text on the button; BorderStyle 0 draws it flat, 1 (the default)
    // raised.
    void membersDriveTheButton()
    {
        AdvButton button;
        QVERIFY(!button.isFlat());
        button.setCaption(QStringLiteral("Bal vs Acc Int"));
        QCOMPARE(button.text(), QStringLiteral("Bal vs Acc Int"));
        button.setBorderStyle(0);
        QVERIFY(button.isFlat());
        QCOMPARE(button.BorderStyle(), 0);
        button.setBorderStyle(1);
        QVERIFY(!button.isFlat());
    }

    void twipsGeometry()
    {
        // At 96 dpi an inch of 1440 twips is 96 pixels, so 120 twips give 120 * 96 / 1440 = 8, and
        // 6045, 855 and 255 give 403, 57 and 17.
        Platform::setLogicalDpiForTests(96);
        AdvButton button;
        button.setTwipsGeometry(120, 6045, 855, 255);
        QCOMPARE(button.geometry(), QRect(8, 403, 57, 17));
    }
};

QTEST_MAIN(AdvButtonTest)
#include "tst_AdvButton.moc"
