/*
 * Tests the link list file. encodeLinkList writes a LinkListRecord as six array blocks, one for
 * each per-link field, followed by SelectedLink and LinkCount as 16-bit words, and decodeLinkList
 * reads them back. Any damage, from a short file to mismatched counts, decodes to an empty record
 * rather than a partial one, while address and logo fields holding a control character are
 * cleared. ReadLinkList and WriteLinkList add the file handling: a missing file is created empty,
 * a write replaces the whole file, and a refused write leaves it unchanged.
 */
#include "Varnholt/shell/core/LinkList.h"
#include "Varnholt/shell/tests/ShellTestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using ShellTest::hex;
using ShellTest::readAll;
using ShellTest::writeAll;

namespace {

// One array block of byte strings, as the file holds it.
QByteArray block(const QList<QByteArray> &items)
{
    // An empty block is a lone zero dimension count; otherwise dimension count 1, the element
    // count, a zero lower bound, then each string after its 16-bit byte count.
    if (items.isEmpty())
        return hex("0000");
    QByteArray bytes = hex("0100");
    const auto count = quint32(items.size());
    bytes += QByteArray(reinterpret_cast<const char *>(&count), 4);
    bytes += hex("00000000");
    for (const QByteArray &text : items) {
        const auto n = quint16(text.size());
        bytes += QByteArray(reinterpret_cast<const char *>(&n), 2) + text;
    }
    return bytes;
}

// Three links covering a non-ASCII caption, CR LF inside a text, and an empty caption, text and
// address on a link with logo fields.
LinkListRecord sample()
{
    LinkListRecord record;
    record.append(QStringLiteral("Caf\u00e9 \u2122"), QStringLiteral("Line one\r\nLine two"),
                  QStringLiteral("www.one.example"), QStringLiteral("-2147483633"));
    // Only this link passes the two trailing logo arguments; the others use the four-argument
    // form.
    record.append(QString(), QString(), QString(), QStringLiteral("16777215"),
                  QStringLiteral("Mivo1Logo.jpg"), QStringLiteral("help"));
    record.append(QStringLiteral("Third"), QStringLiteral("x"), QStringLiteral("http://three.example/page"),
                  QStringLiteral("255"));
    record.SelectedLink = 2;
    record.LinkCount = 3;
    return record;
}

} // namespace

class TestLinkList : public QObject {
    Q_OBJECT
private slots:
    void oneCaptionBlock();
    void emptyList();
    void builtInRecord();
    void roundTrip();
    void trailingBytesIgnored();
    void everyTruncationReadsEmpty();
    void damagedFiles_data();
    void damagedFiles();
    void controlCharactersInPathsReadAsEmpty();
    void missingFileCreatedEmpty();
    void writeReplacesTheFile();
    void readOnlyFileKeepsItsContents();
    void unwritableFolderStoresNothing();
    void goldenFile();
};

void TestLinkList::oneCaptionBlock()
{
    LinkListRecord record;
    record.append(QStringLiteral("abc"), QString(), QString(), QString());
    record.LinkCount = 1;
    const QByteArray bytes = encodeLinkList(record);
    // Dimension count 1, element count 1, lower bound 0, byte count 3 and the three caption bytes:
    // 2 + 4 + 4 + 2 + 3 = 15.
    QCOMPARE(bytes.left(15), hex("0100 01000000 00000000 0300 616263"));
    // The other five blocks hold one empty string each.
    QCOMPARE(bytes.mid(15), hex("0100010000000000000000000100010000000000000000000100010000000000000000000100"
                                "01000000000000000000010001000000000000000000"
                                "0000 0100"));
    QCOMPARE(decodeLinkList(bytes), record);
}

void TestLinkList::emptyList()
{
    // Six zero dimension counts, then SelectedLink and LinkCount of 0: eight words.
    const QByteArray bytes = encodeLinkList(LinkListRecord{});
    QCOMPARE(bytes, hex("0000 0000 0000 0000 0000 0000 0000 0000"));
    QCOMPARE(decodeLinkList(bytes), LinkListRecord{});
    // An empty array also decodes to the empty record.
    QCOMPARE(decodeLinkList(QByteArray()), LinkListRecord{});
}

void TestLinkList::builtInRecord()
{
    const QByteArray a =
        "Come and learn how Orlevant has bought 48 properties in 94 days without using his own capital "
        "and how he has increased his passive property portfolio with more than R119 000 per month "
        "by using the Glimmerpath\x99 and his Stallwick\x99";
    const QByteArray b = "Order your Hollenmere\x99 DVD or CD Rom on the website.";
    const QByteArray c =
        "Reserve your seat for a free Brackenlow seminar in Pretoria, Johannesburg and Cape Town";
    const QByteArray d =
        "Is it possible to invest less than R1000 and convert that in to R10 million in less than 5 "
        "years?";
    const QByteArray e =
        "Come and be part of a world first where you can learn in a real life situation how Orlevant "
        "started this challenge with only 79 cents and converted it to more than R503 582  in the "
        "first 23 weeks. ";
    const QByteArray f = "In the mentoring program he teaches people how to turn an ordinary life into an "
                         "extraordinary one by using his Pennacourt. ";
    const LinkListRecord record = builtInLinkList();
    const QByteArray hosts[] = {record.LinkAddress.at(0).toLatin1(), record.LinkAddress.at(1).toLatin1()};
    // Each text joins its three paragraphs with a blank line, both links share the same fourth
    // field, and the logo fields are empty.
    const QByteArray expected =
        block({"Marrowby", "Brackenlow"}) +
        block({a + "\r\n\r\n" + b + "\r\n\r\n" + c, d + "\r\n\r\n" + e + "\r\n\r\n" + f}) +
        block({hosts[0], hosts[1]}) + block({"-2147483633", "-2147483633"}) + block({"", ""}) +
        block({"", ""}) + hex("0100 0200");
    QCOMPARE(encodeLinkList(record), expected);
    QVERIFY(expected.endsWith(hex("01000200")));
    QCOMPARE(decodeLinkList(expected), record);

    // Bare host names, longer than six characters, under a reserved example domain.
    for (const QString &host : record.LinkAddress) {
        QVERIFY(host.size() > 6);
        QVERIFY(host.endsWith(QStringLiteral(".example")));
        QVERIFY(!host.contains(u'/') && !host.contains(u':'));
    }
    QCOMPARE(makerSiteAddress(), QStringLiteral("http://") + record.LinkAddress.at(0));
    QCOMPARE(tellAFriendAddress(), makerSiteAddress() + QStringLiteral("/TellAFriend.asp?SendWhat=QK"));
}

void TestLinkList::roundTrip()
{
    const LinkListRecord record = sample();
    const QByteArray bytes = encodeLinkList(record);
    QCOMPARE(decodeLinkList(bytes), record);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Af.dat"));
    QVERIFY(WriteLinkList(path, record));
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(ReadLinkList(path), record);
}

void TestLinkList::trailingBytesIgnored()
{
    // Decoding stops after LinkCount, so trailing bytes are ignored, even ones that begin like a
    // block header.
    const QByteArray bytes = encodeLinkList(sample()) + QByteArray("\x01\x00\xff garbage", 11);
    QCOMPARE(decodeLinkList(bytes), sample());
}

void TestLinkList::everyTruncationReadsEmpty()
{
    const QByteArray bytes = encodeLinkList(sample());
    // Every proper prefix, from one byte to one short of the whole, must give the empty record and
    // never a partial list.
    for (qsizetype n = 1; n < bytes.size(); ++n)
        QVERIFY2(decodeLinkList(bytes.left(n)) == LinkListRecord{}, qPrintable(QString::number(n)));
}

void TestLinkList::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Five empty or one-element blocks that complete a record after the first block under test.
    const QByteArray empties = block({}) + block({}) + block({}) + block({}) + block({});
    const QByteArray ones = block({"a"}) + block({"b"}) + block({"c"}) + block({"d"}) + block({"e"});
    // Element count 0x7fffffff with a single string after it.
    QTest::newRow("huge count") << hex("0100 ffffff7f 00000000 0100 61") + empties + hex("0000 0100");
    // ffffffff read as a signed count is -1.
    QTest::newRow("negative count") << hex("0100 ffffffff 00000000") + empties + hex("0000 0000");
    // 0x8000 elements claimed, but only one empty string follows.
    QTest::newRow("count larger than the bytes")
        << hex("0100 00800000 00000000 0000") + empties + hex("0000 0000");
    // Only a dimension count of 1 is accepted.
    QTest::newRow("dimension count 2") << hex("0200 01000000 00000000 0100 61") + ones + hex("0000 0100");
    QTest::newRow("dimension count -1") << hex("ffff") + empties + hex("0000 0000");
    // The lower bound must be 0.
    QTest::newRow("lower bound 1") << hex("0100 01000000 01000000 0100 61") + ones + hex("0000 0100");
    // All six blocks must hold the same number of elements, and LinkCount must equal it.
    QTest::newRow("counts differ") << block({"a", "b"}) + ones + hex("0000 0200");
    QTest::newRow("one array empty") << block({}) + ones + hex("0000 0100");
    QTest::newRow("LinkCount differs") << block({"a"}) + ones + hex("0000 0200");
    QTest::newRow("LinkCount 0 with entries") << block({"a"}) + ones + hex("0000 0000");
    // A negative LinkCount is refused even when all the blocks are empty.
    QTest::newRow("LinkCount negative") << block({}) + empties + hex("0000 ffff");
    // Byte count 255 with only two bytes left.
    QTest::newRow("string past the end") << hex("0100 01000000 00000000 ff00 6162");
    // The final LinkCount word is required.
    QTest::newRow("no LinkCount") << block({"a"}) + ones + hex("0000");
}

void TestLinkList::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(decodeLinkList(bytes), LinkListRecord{});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Af.dat"));
    writeAll(path, bytes);
    QCOMPARE(ReadLinkList(path), LinkListRecord{});
    QCOMPARE(readAll(path), bytes); // reading leaves the file alone
}

void TestLinkList::controlCharactersInPathsReadAsEmpty()
{
    // The address, logo file and logo folder of a stored entry are paths or addresses: one
    // with a control character is refused as the file is read. Captions and texts keep theirs.
    LinkListRecord stored;
    stored.append(QStringLiteral("One\tTab"), QStringLiteral("Line one\r\nLine two"),
                  QStringLiteral("www.one.example") + QChar(0) + QStringLiteral("/x"), QStringLiteral("255"),
                  QStringLiteral("Mivo1Logo.jpg"),
                  QStringLiteral("file:///e") + QChar(0) + QStringLiteral("tc"));
    stored.append(QStringLiteral("Two"), QStringLiteral("x"), QStringLiteral("www.two.example"),
                  QStringLiteral("255"), QStringLiteral("logo\x1b.jpg"), QStringLiteral("help"));
    stored.SelectedLink = 1;
    stored.LinkCount = 2;

    LinkListRecord expected = stored;
    // Only fields holding a control character are cleared: NUL in the first address and logo
    // folder, ESC in the second logo file; the tab in a caption and the CR LF in a text survive.
    expected.LinkAddress[0].clear();
    expected.LinkLogoFolder[0].clear();
    expected.LinkLogoFile[1].clear();
    QCOMPARE(decodeLinkList(encodeLinkList(stored)), expected);
}

void TestLinkList::missingFileCreatedEmpty()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Af.dat"));
    QCOMPARE(ReadLinkList(path), LinkListRecord{});
    QVERIFY(QFile::exists(path));
    // Reading creates the missing file but writes nothing into it.
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestLinkList::writeReplacesTheFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Af.dat"));
    // The old file is longer than the new record and ends in 100 extra bytes.
    writeAll(path, encodeLinkList(sample()) + QByteArray(100, 'x'));
    const LinkListRecord small = builtInLinkList();
    QVERIFY(WriteLinkList(path, small));
    // Unlike the settings file, a write leaves no old tail here: the file holds exactly the new
    // encoding.
    QCOMPARE(readAll(path), encodeLinkList(small));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Af.dat"}); // no temporary left
}

void TestLinkList::readOnlyFileKeepsItsContents()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Af.dat"));
    const QByteArray bytes = encodeLinkList(sample());
    writeAll(path, bytes);
    // Read permission only; the read still works, but the write must fail and keep the bytes.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(ReadLinkList(path), sample());
    QVERIFY(!WriteLinkList(path, builtInLinkList()));
    QCOMPARE(readAll(path), bytes);
}

void TestLinkList::unwritableFolderStoresNothing()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/Af.dat"));
    // With its folder missing, the read cannot create the file and returns the empty record.
    QCOMPARE(ReadLinkList(path), LinkListRecord{});
    QVERIFY(!WriteLinkList(path, sample()));
    // The failed write creates neither the folder nor the file.
    QVERIFY(!QFile::exists(path));
}

// A two-entry list as the program stores it: six blocks (1 dimension, count 2, lower bound 0,
// the strings with their 16-bit byte counts, code page 1252, empty strings as a count of 0),
// then SelectedLink 1 and LinkCount 2.
void TestLinkList::goldenFile()
{
    LinkListRecord record;
    record.append(QStringLiteral("abc"), QStringLiteral("One\r\nTwo"), QStringLiteral("http://a.example"),
                  QStringLiteral("255"));
    record.append(QStringLiteral("Caf\u00E9"), QString(), QString(), QStringLiteral("-2147483643"),
                  QStringLiteral("logo.png"), QStringLiteral("help"));
    record.SelectedLink = 1;
    record.LinkCount = 2;
    const QByteArray golden = ShellTest::golden("Varnholt/shell/core/tests/golden/Af.dat");
    // The first block's header with element count 2, then the first caption's count and bytes.
    QCOMPARE(golden.first(15), ShellTest::hex("0100 02000000 00000000 0300 616263"));
    QCOMPARE(encodeLinkList(record), golden);
    QCOMPARE(decodeLinkList(golden), record);
}

// Builds a main that runs TestLinkList without a GUI; the .moc include compiles the meta-object
// code for the class defined here.
QTEST_GUILESS_MAIN(TestLinkList)
#include "tst_linklist.moc"
