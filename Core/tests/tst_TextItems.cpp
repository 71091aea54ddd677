/*
 * Checks how readTextItems splits text into items and how TextItemReader steps through the same
 * items one at a time. The items and blankLines slots are data-driven: each _data method declares
 * columns and named rows, and QFETCH pulls one row at a time into the test of the same name. The
 * rows cover commas, the three line-end forms, trimming of blanks, quoting and blank lines.
 * blankLines checks the default mode against both named modes, and readerStepsAndEnds holds the
 * reader's atEnd and next to readTextItems' result for the same text and mode.
 */
#include "Core/TextItems.h"

#include <QTest>

using namespace Core;

class TestTextItems : public QObject {
    Q_OBJECT

private slots:
    void items_data();
    void items();
    void blankLines_data();
    void blankLines();
    void readerStepsAndEnds();
};

void TestTextItems::items_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // An empty text gives no items at all, not one empty item.
    QTest::newRow("empty text") << QString() << QStringList();
    QTest::newRow("one item") << "abc" << QStringList{"abc"};
    QTest::newRow("comma ends an item") << "a,b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("empty between commas") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("leading comma") << ",a" << QStringList{"", "a"};
    QTest::newRow("comma at end of text") << "a," << QStringList{"a", ""};
    // The comma promises an item even when the line ends right after it, so the empty item sits
    // between a and b.
    QTest::newRow("comma at end of line") << "a,\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("CR LF lines") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("LF lines") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("CR lines") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("mixed line ends") << "a\rb\nc\r\nd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("no final line end") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("leading blanks skipped") << "  \ta, \t b" << QStringList{"a", "b"};
    QTest::newRow("trailing blanks dropped") << "a  \t,b \r\nc " << QStringList{"a", "b", "c"};
    QTest::newRow("inner blanks kept") << "Bond  Payback x" << QStringList{"Bond  Payback x"};
    QTest::newRow("quoted comma") << "\"a,b\",c" << QStringList{"a,b", "c"};
    QTest::newRow("quoted blanks kept") << "  \" a, b \"  " << QStringList{" a, b "};
    QTest::newRow("quoted empty") << "\"\",x" << QStringList{"", "x"};
    QTest::newRow("quoted line end belongs to item") << "\"a\r\nb\"\r\nc" << QStringList{"a\r\nb", "c"};
    // Everything between a closing quote and the next comma or line end is dropped: junk after
    // "a", and x after "c".
    QTest::newRow("text after closing quote dropped")
        << "\"a\"junk, b\r\n\"c\" x\nd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("closing quote then comma at end") << "\"a\"," << QStringList{"a", ""};
    // With no closing quote, commas and line ends become part of the item up to the end of the
    // text.
    QTest::newRow("unterminated quote runs to end") << "\"a,b\r\nc" << QStringList{"a,b\r\nc"};
    // The quote after the comma still yields an item, an empty one, so the text gives two items.
    QTest::newRow("lone quote") << "x,\"" << QStringList{"x", ""};
    // A quote that is not the first non-blank character of an item is ordinary text and stays in
    // it.
    QTest::newRow("quote inside unquoted item kept") << "say \"hi\",x" << QStringList{"say \"hi\"", "x"};
    QTest::newRow("key with value and stray second word")
        << "PROGRAMNAME: My Program, second\r\nREADME:YES\r\n"
        << QStringList{"PROGRAMNAME: My Program", "second", "README:YES"};
    QTest::newRow("quoted section marker") << "\"<SHORTCUT MAP>\"\r\n" << QStringList{"<SHORTCUT MAP>"};
    QTest::newRow("calculator list line")
        << "*Spindlewick-@-x.htm-@-Spindlewick.exe-@-Quick; easy<BR>sums\r\n"
        << QStringList{"*Spindlewick-@-x.htm-@-Spindlewick.exe-@-Quick; easy<BR>sums"};
    QTest::newRow("non-ASCII text") << QStringLiteral("caf\u00E9,\u20AC5")
                                    << QStringList{"caf\u00E9", "\u20AC5"};
}

void TestTextItems::items()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    // The default mode must agree with these rows too; blankLines shows that the default treats
    // blank lines as EmptyItem does.
    QCOMPARE(readTextItems(text), expected);
    // Without blank lines the two ways of treating them agree.
    QCOMPARE(readTextItems(text, BlankLines::Skip), expected);
}

void TestTextItems::blankLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("asEmptyItems");
    QTest::addColumn<QStringList>("skipped");

    QTest::newRow("empty line between") << "a\r\n\r\nb" << QStringList{"a", "", "b"} << QStringList{"a", "b"};
    QTest::newRow("blank line of spaces")
        << "a\n  \t\nb" << QStringList{"a", "", "b"} << QStringList{"a", "b"};
    QTest::newRow("leading empty line") << "\na" << QStringList{"", "a"} << QStringList{"a"};
    QTest::newRow("empty line at the end") << "a\r\n\r\n" << QStringList{"a", ""} << QStringList{"a"};
    // CR LF, LF and CR each end one empty line: three empty items, or none when blank lines are
    // skipped.
    QTest::newRow("only line ends") << "\r\n\n\r" << QStringList{"", "", ""} << QStringList{};
    QTest::newRow("blanks without line end") << "a\n   " << QStringList{"a", ""} << QStringList{"a"};
    // Only CR followed by LF joins into one line end, so LF then CR leaves an empty line between a
    // and b.
    QTest::newRow("LF CR is two line ends") << "a\n\rb" << QStringList{"a", "", "b"} << QStringList{"a", "b"};
    // A comma promises an item, blank or not.
    QTest::newRow("comma before blank line")
        << "a,\n\nb" << QStringList{"a", "", "", "b"} << QStringList{"a", "", "b"};
}

void TestTextItems::blankLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, asEmptyItems);
    QFETCH(QStringList, skipped);

    QCOMPARE(readTextItems(text), asEmptyItems);
    QCOMPARE(readTextItems(text, BlankLines::EmptyItem), asEmptyItems);
    QCOMPARE(readTextItems(text, BlankLines::Skip), skipped);
}

void TestTextItems::readerStepsAndEnds()
{
    // atEnd() answers whether next() has an item, in both modes, at every step.
    const QString text = QStringLiteral("a, \"b\"\r\n\r\n  \n c,");
    for (BlankLines mode : {BlankLines::EmptyItem, BlankLines::Skip}) {
        TextItemReader reader(text, mode);
        // The expected items come from readTextItems, so this loop checks the reader against it
        // one step at a time.
        const QStringList expected = readTextItems(text, mode);
        for (const QString &item : expected) {
            QVERIFY(!reader.atEnd());
            QCOMPARE(reader.next(), std::optional<QString>(item));
        }
        QVERIFY(reader.atEnd());
        // Once the reader has ended, next keeps returning nullopt on repeated calls.
        QCOMPARE(reader.next(), std::nullopt);
        QCOMPARE(reader.next(), std::nullopt);
    }
    // In EmptyItem mode the empty line and the line of blanks each become an item, and the
    // trailing comma adds a final empty one.
    QCOMPARE(readTextItems(text), (QStringList{"a", "b", "", "", "c", ""}));
    // Skip drops both blank lines but keeps the empty item that the trailing comma promised.
    QCOMPARE(readTextItems(text, BlankLines::Skip), (QStringList{"a", "b", "c", ""}));
}

// QTEST_APPLESS_MAIN runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestTextItems)
#include "tst_TextItems.moc"
