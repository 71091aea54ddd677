/*
 * Tests decode1252 and encode1252, which convert between code page 1252 bytes and QString.
 * Decoding gives one character per byte. Encoding writes one byte per character, or a question
 * mark where code page 1252 has no byte for it, and in that case clears the optional lossless
 * flag. The tests check bytes 0x80 to 0x9F against a table, round-trip all 256 bytes, compare the
 * results with Qt's own codec where it exists, and cover text that cannot be encoded.
 */
#include "Core/CodePage1252.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace Core;

class TestCodePage1252 : public QObject {
    Q_OBJECT

private slots:
    void highByteDecodes_data();
    void highByteDecodes();
    void everyByteRoundTrips();
    void matchesQtsOwnDecoder();
    void encodesKnownText_data();
    void encodesKnownText();
    void unmappableBecomesQuestionMark_data();
    void unmappableBecomesQuestionMark();
    void losslessIsOptional();
};

void TestCodePage1252::highByteDecodes_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");

    // The expected code points for bytes 0x80 to 0x9F; entry i belongs to byte 0x80 + i.
    const int expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i) {
        const int byte = 0x80 + i;
        QTest::addRow("0x%X", byte) << byte << expected[i];
    }
}

void TestCodePage1252::highByteDecodes()
{
    QFETCH(int, byte);
    QFETCH(int, codePoint);

    const QByteArray bytes(1, char(byte));
    const QString text = decode1252(bytes);
    QCOMPARE(text.size(), 1);
    QCOMPARE(int(text.at(0).unicode()), codePoint);

    // It starts false, so only encode1252 setting it proves the round trip was reported as
    // lossless.
    bool lossless = false;
    QCOMPARE(encode1252(text, &lossless), bytes);
    QVERIFY(lossless);
}

// Qt's own "windows-1252" codec (present where Qt is built with ICU) reads every byte as ours
// does, and encodes what it decodes back to the same byte.
void TestCodePage1252::matchesQtsOwnDecoder()
{
    QStringDecoder qtDecoder("windows-1252");
    QStringEncoder qtEncoder("windows-1252");
    if (!qtDecoder.isValid() || !qtEncoder.isValid())
        QSKIP("This Qt has no windows-1252 codec");
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString expected = qtDecoder.decode(all);
    // 256 characters means Qt's codec also gave one character per byte, so the two strings compare
    // position by position.
    QCOMPARE(expected.size(), 256);
    QCOMPARE(decode1252(all), expected);
    // The encoder's result is converted to QByteArray so both sides compare as the same type.
    QCOMPARE(encode1252(expected), QByteArray(qtEncoder.encode(expected)));
}

void TestCodePage1252::everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decode1252(all);
    // Every byte decodes to exactly one character, so index b of text holds the character for byte
    // b.
    QCOMPARE(text.size(), 256);
    // Latin-1 outside the 0x80-0x9F block.
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80 || b > 0x9F)
            QCOMPARE(int(text.at(b).unicode()), b);
    }
    bool lossless = false;
    QCOMPARE(encode1252(text, &lossless), all);
    QVERIFY(lossless);
}

void TestCodePage1252::encodesKnownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("Bond, 11%") << QByteArray("Bond, 11%");
    QTest::newRow("euro") << QStringLiteral("\u20AC5")
                          << QByteArray("\x80"
                                        "5");
    QTest::newRow("curly quotes") << QStringLiteral("\u201CHi\u201D \u2018x\u2019")
                                  << QByteArray("\x93Hi\x94 \x91x\x92");
    QTest::newRow("e acute") << QStringLiteral("caf\u00E9") << QByteArray("caf\xE9");
    QTest::newRow("no-break space") << QStringLiteral("R400\u00A0000")
                                    << QByteArray("R400\xA0"
                                                  "000");
    QTest::newRow("y diaeresis") << QStringLiteral("\u00FF\u0178") << QByteArray("\xFF\x9F");
    QTest::newRow("trade mark and dashes")
        << QStringLiteral("\u2122\u2013\u2014") << QByteArray("\x99\x96\x97");
    // A NUL character is encoded as a real byte 0, not treated as the end of the text.
    QTest::newRow("nul kept") << QString(QChar(0)) << QByteArray(1, '\0');
}

void TestCodePage1252::encodesKnownText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    bool lossless = false;
    QCOMPARE(encode1252(text, &lossless), bytes);
    QVERIFY(lossless);
    QCOMPARE(decode1252(bytes), text);
}

void TestCodePage1252::unmappableBecomesQuestionMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("a macron") << QStringLiteral("P\u0101ge") << QByteArray("P?ge");
    QTest::newRow("cyrillic") << QStringLiteral("\u0416\u0416") << QByteArray("??");
    // U+0080 is a C1 control whose byte carries the euro sign.
    QTest::newRow("C1 control with a reused byte") << QStringLiteral("\u0080") << QByteArray("?");
    // A surrogate pair is one character outside the basic plane and gives a single '?', not two.
    QTest::newRow("outside basic plane is one character")
        << QString::fromUcs4(U"a\U0001F600b") << QByteArray("a?b");
    // An unpaired surrogate becomes '?', and the text after it is still encoded.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + u'x' << QByteArray("?x");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) << QByteArray("?");
}

void TestCodePage1252::unmappableBecomesQuestionMark()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    // It starts true, so the test proves encode1252 clears it.
    bool lossless = true;
    QCOMPARE(encode1252(text, &lossless), bytes);
    QVERIFY(!lossless);
}

void TestCodePage1252::losslessIsOptional()
{
    // With no flag pointer passed, encoding still puts '?' in place of the unmappable character.
    QCOMPARE(encode1252(QStringLiteral("\u0101")), QByteArray("?"));
    // A real question mark is not a loss.
    bool lossless = false;
    QCOMPARE(encode1252(QStringLiteral("?"), &lossless), QByteArray("?"));
    QVERIFY(lossless);
}

QTEST_APPLESS_MAIN(TestCodePage1252)
#include "tst_CodePage1252.moc"
