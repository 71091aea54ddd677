/*
 * Tests the colour values: rgb packs red into the low byte and blue into the third, literal
 * colours convert to and from QColor unchanged, and system colour values resolve through the
 * application palette's group and role. Each test is data-driven, with one row per case.
 */
#include "Platform/Colours.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

using namespace Platform;

class TestColours : public QObject {
    Q_OBJECT

private slots:
    void rgbPutsRedInLowByte_data();
    void rgbPutsRedInLowByte();
    void literalColoursRoundTrip_data();
    void literalColoursRoundTrip();
    void systemColoursFollowPalette_data();
    void systemColoursFollowPalette();
};

void TestColours::rgbPutsRedInLowByte_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<qint64>("value");

    QTest::newRow("black") << 0 << 0 << 0 << qint64(0);
    QTest::newRow("red") << 255 << 0 << 0 << qint64(0x0000FF);
    QTest::newRow("green") << 0 << 255 << 0 << qint64(0x00FF00);
    QTest::newRow("blue") << 0 << 0 << 255 << qint64(0xFF0000);
    QTest::newRow("white") << 255 << 255 << 255 << qint64(0xFFFFFF);
    // 0x12, 0x34 and 0x56 give 0x563412, so blue ends in the highest of the three bytes.
    QTest::newRow("mixed") << 0x12 << 0x34 << 0x56 << qint64(0x563412);
}

void TestColours::rgbPutsRedInLowByte()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(qint64, value);

    QCOMPARE(qint64(rgb(red, green, blue)), value);
    // No value built from three components may read as a system colour.
    QVERIFY(!isSystemColour(rgb(red, green, blue)));
}

void TestColours::literalColoursRoundTrip_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<qint64>("value");

    QTest::newRow("red") << QColor(255, 0, 0) << qint64(0xFF);
    QTest::newRow("blue") << QColor(0, 0, 255) << qint64(0xFF0000);
    // The shared window colours.
    QTest::newRow("heading") << QColor(109, 107, 168) << qint64(HeadingForeColor);
    QTest::newRow("panel") << QColor(210, 213, 228) << qint64(PanelBackColor);
    QTest::newRow("alternate row") << QColor(236, 238, 247) << qint64(AltRowColor);
    QTest::newRow("white") << QColor(Qt::white) << qint64(0xFFFFFF);
    // Only the colour counts; other colour models are converted first.
    QTest::newRow("from HSV") << QColor::fromHsv(0, 255, 255) << qint64(0xFF);
}

void TestColours::literalColoursRoundTrip()
{
    QFETCH(QColor, colour);
    QFETCH(qint64, value);

    QCOMPARE(qint64(fromQColor(colour)), value);
    // The round trip is compared with the RGB form, since a colour kept in another model would not
    // compare equal.
    QCOMPARE(toQColor(fromQColor(colour)), colour.toRgb());
}

void TestColours::systemColoursFollowPalette_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");

    QTest::newRow("button face") << qint64(SystemButtonFace) << int(QPalette::Active)
                                 << int(QPalette::Button);
    // A raw value, expected to read the same palette role as the named button-face row above.
    QTest::newRow("0x8000000F") << qint64(RgbValue(0x8000000Fu)) << int(QPalette::Active)
                                << int(QPalette::Button);
    QTest::newRow("window") << qint64(SystemWindow) << int(QPalette::Active) << int(QPalette::Base);
    QTest::newRow("window text") << qint64(SystemWindowText) << int(QPalette::Active) << int(QPalette::Text);
    QTest::newRow("button text") << qint64(SystemButtonText) << int(QPalette::Active)
                                 << int(QPalette::ButtonText);
    // Grey text reads from the disabled group, not the active one.
    QTest::newRow("grey text") << qint64(SystemGrayText) << int(QPalette::Disabled) << int(QPalette::Text);
    QTest::newRow("highlight") << qint64(RgbValue(0x8000000Du)) << int(QPalette::Active)
                               << int(QPalette::Highlight);
}

void TestColours::systemColoursFollowPalette()
{
    QFETCH(qint64, value);
    QFETCH(int, group);
    QFETCH(int, role);

    const auto colour = RgbValue(value);
    QVERIFY(isSystemColour(colour));

    // A palette whose colours all differ, so a wrong role shows.
    const QPalette saved = QGuiApplication::palette();
    QPalette palette;
    int shade = 10;
    // Shade grows by 3 for each group and role, so every entry gets its own red and green mix, and
    // a lookup in the wrong group or role returns a different colour.
    for (int g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            palette.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r), QColor(shade, 255 - shade, 77));
            shade += 3;
        }
    }
    QGuiApplication::setPalette(palette);
    const QColor expected = palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role));
    // The conversion happens while the test palette is installed.
    const QColor got = toQColor(colour);
    // The saved palette goes back before the comparison, since a failing QCOMPARE returns at once
    // and would leave the test palette in place for the next row.
    QGuiApplication::setPalette(saved);

    QCOMPARE(got, expected);
}

QTEST_MAIN(TestColours)
#include "tst_Colours.moc"
