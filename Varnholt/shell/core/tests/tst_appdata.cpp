/*
 * Tests the binary settings record: encodeAppData and decodeAppData turn an AppDataRecord into
 * three 16-bit words, a 16-bit byte count and a code page 1252 name, then two more words, all
 * little-endian, and back again. readAppDataFile and writeAppDataFile move that record to and from
 * a file. The tests build records with the local record() helper and compare encoded bytes as
 * spaced hex. They check the decoder against prefixes, trailing bytes and counts that run past the
 * end. The file tests run in a QTemporaryDir and cover a missing file, a folder in its place,
 * read-only and oversized files, and a write over an older, longer record that does not truncate
 * it.
 */
#include "Varnholt/shell/core/AppData.h"
#include "Varnholt/shell/tests/ShellTestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so rows can leave a blank between
// the bytes of each field.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Arguments follow the order of the fields in the file, so a test row reads in the same order as
// its expected bytes.
AppDataRecord record(std::int16_t showTips, std::int16_t hangUp, std::int16_t autoDial, const QString &name,
                     std::int16_t hasRunBefore, std::int16_t tipViews)
{
    AppDataRecord r;
    r.ShowTipsOnStartup = showTips;
    r.HangUpWhenFinished = hangUp;
    r.AutoDialNextTime = autoDial;
    r.DialUpConnectionName = name;
    r.HasRunBefore = hasRunBefore;
    r.TipViewCount = tipViews;
    return r;
}

// Returns a marker rather than an empty array when the file cannot be opened, so a compare against
// expected bytes fails instead of matching an empty result.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// QVERIFY and QCOMPARE return from this helper only, so a failed write is recorded but the calling
// test keeps running.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

// Lets AppDataRecord serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(AppDataRecord)

// A failing compare of records shows every field.
char *toString(const AppDataRecord &r)
{
    return QTest::toString(
        QStringLiteral("{ShowTipsOnStartup %1, HangUpWhenFinished %2, AutoDialNextTime %3, "
                       "DialUpConnectionName \"%4\", HasRunBefore %5, TipViewCount %6}")
            .arg(r.ShowTipsOnStartup)
            .arg(r.HangUpWhenFinished)
            .arg(r.AutoDialNextTime)
            .arg(r.DialUpConnectionName)
            .arg(r.HasRunBefore)
            .arg(r.TipViewCount));
}

// Used when a compare against readAppDataFile's std::optional fails; QTest frees the returned text
// with delete[], so the literal is copied with qstrdup.
char *toString(const std::optional<AppDataRecord> &r)
{
    return r ? toString(*r) : qstrdup("no record");
}

class TestAppData : public QObject {
    Q_OBJECT
private slots:
    void encodesFieldsInOrder_data();
    void encodesFieldsInOrder();
    void decodeIgnoresBytesAfterTheRecord();
    void everyTruncationReadsWhatIsThere();
    void nameCountPastTheEndTakesTheBytesThere_data();
    void nameCountPastTheEndTakesTheBytesThere();
    void missingFileIsCreatedEmpty();
    void fileThatCannotBeOpened();
    void shorterNameOverLongerKeepsOldTail();
    void readOnlyFileStaysAsItIs();
    void writeThatFailsIsReported();
    void writeCreatesMissingFile();
    void fileOverItsLimit_data();
    void fileOverItsLimit();
    void goldenFile();
};

void TestAppData::encodesFieldsInOrder_data()
{
    QTest::addColumn<AppDataRecord>("record");
    QTest::addColumn<QByteArray>("bytes");

    // An empty name still takes its two-byte count, so a default record is six zero words, 12
    // bytes.
    QTest::newRow("all zero, empty name") << AppDataRecord{} << hex("0000 0000 0000 0000 0000 0000");
    // Six name characters: 3 x 2 + 2 + 6 + 2 + 2 = 18 bytes.
    QTest::newRow("six-character name") << record(-1, 0, -1, QStringLiteral("MyDial"), -1, 7)
                                        << hex("ffff 0000 ffff 0600 4d794469616c ffff 0700");
    QTest::newRow("empty name: count 0, then HasRunBefore")
        << record(0, -1, 0, QString(), 1, 0) << hex("0000 ffff 0000 0000 0100 0000");
    // Each word is stored low byte first in two's complement: 0x0102 as 02 01, -2 as fe ff, -32768
    // as 00 80, and 300 (0x012c) as 2c 01.
    QTest::newRow("little-endian counts and values")
        << record(0x0102, -2, 0x7fff, QStringLiteral("A"), -32768, 300)
        << hex("0201 feff ff7f 0100 41 0080 2c01");
    // Code page 1252, not UTF-8 and not the locale: e-acute is one byte, the euro sign 0x80.
    QTest::newRow("code page 1252 name") << record(0, 0, 0, QString::fromUtf8("Caf\u00e9 \u20ac"), 0, 0)
                                         << hex("0000 0000 0000 0600 436166e92080 0000 0000");
}

void TestAppData::encodesFieldsInOrder()
{
    QFETCH(AppDataRecord, record);
    QFETCH(QByteArray, bytes);
    // Comparing hex text rather than raw arrays makes a failure print readable, spaced bytes.
    QCOMPARE(encodeAppData(record).toHex(' '), bytes.toHex(' '));
    // The same bytes must decode back to the record, so every row checks both directions.
    QCOMPARE(decodeAppData(bytes), record);
}

void TestAppData::decodeIgnoresBytesAfterTheRecord()
{
    const AppDataRecord r = record(-1, -1, 0, QStringLiteral("Dial-up"), -1, 12);
    const QByteArray bytes = encodeAppData(r);
    // Decoding stops after TipViewCount, so appended bytes change nothing.
    QCOMPARE(decodeAppData(bytes + hex("abcd")), r);
    // Leftovers of an older, longer record look like anything at all.
    QCOMPARE(decodeAppData(bytes + QByteArray("xyz old tail of a longer name")), r);
}

void TestAppData::everyTruncationReadsWhatIsThere()
{
    const AppDataRecord full = record(-1, 5, -1, QStringLiteral("MyISP"), -1, 42);
    const QByteArray bytes = encodeAppData(full);
    // 6 bytes of words, 2 of count, 5 name bytes, 2 and 2: 17 in all.
    QCOMPARE(bytes.size(), 17);
    // Every prefix, from empty to full, must decode to the fields that fit in it, with the rest at
    // their defaults.
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        const AppDataRecord got = decodeAppData(bytes.left(length));
        AppDataRecord expected;
        if (length >= 2)
            expected.ShowTipsOnStartup = full.ShowTipsOnStartup;
        if (length >= 4)
            expected.HangUpWhenFinished = full.HangUpWhenFinished;
        if (length >= 6)
            expected.AutoDialNextTime = full.AutoDialNextTime;
        // Name bytes start at offset 8, after the count; a 7-byte prefix holds only half the count
        // and gives no name, and an 11-byte prefix gives the three characters "MyI".
        if (length >= 8)
            expected.DialUpConnectionName =
                full.DialUpConnectionName.left(std::min<qsizetype>(5, length - 8));
        // HasRunBefore takes bytes 13 and 14, so it appears only from 15 bytes on; a 14-byte
        // prefix holds the whole name but only half of that word, which is read as absent.
        if (length >= 15)
            expected.HasRunBefore = full.HasRunBefore;
        if (length >= 17)
            expected.TipViewCount = full.TipViewCount;
        QVERIFY2(got == expected, qPrintable(QStringLiteral("prefix of %1 bytes").arg(length)));
    }
}

// When the count claims more bytes than remain, the name takes only what is there and the later
// fields keep their defaults.
void TestAppData::nameCountPastTheEndTakesTheBytesThere_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");

    // e8 03 is a count of 1000, but only three bytes follow.
    QTest::newRow("count 1000, three bytes") << hex("ffff 0000 ffff e803 414243") << QStringLiteral("ABC");
    QTest::newRow("count 65535, nothing after it") << hex("ffff 0000 ffff ffff") << QString();
    // A single byte where the two-byte count belongs gives no name at all.
    QTest::newRow("half a count") << hex("ffff 0000 ffff 05") << QString();
}

void TestAppData::nameCountPastTheEndTakesTheBytesThere()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    const AppDataRecord got = decodeAppData(bytes);
    QCOMPARE(got.ShowTipsOnStartup, std::int16_t(-1));
    QCOMPARE(got.AutoDialNextTime, std::int16_t(-1));
    QCOMPARE(got.DialUpConnectionName, name);
    // A count running past the end leaves nothing for the last two words, so both stay 0.
    QCOMPARE(got.HasRunBefore, std::int16_t(0));
    QCOMPARE(got.TipViewCount, std::int16_t(0));
}

// Reading a missing file succeeds with a default record and creates the file.
void TestAppData::missingFileIsCreatedEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QVINI.ini"));
    const auto got = readAppDataFile(path);
    QVERIFY(got.has_value());
    QCOMPARE(*got, AppDataRecord{});
    QVERIFY(QFile::exists(path));
    // Size 0 shows that the read creates the file without writing a default record into it.
    QCOMPARE(QFile(path).size(), 0);
}

void TestAppData::fileThatCannotBeOpened()
{
    // A folder where the file should be: nothing is read and nothing is written.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QVINI.ini"));
    // A directory with the file's name makes both open attempts fail.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("QVINI.ini")));
    QVERIFY(!readAppDataFile(path).has_value());
    QVERIFY(!writeAppDataFile(path, record(-1, 0, 0, QString(), -1, 0)));
    // The directory must still be there afterwards, so the write did not replace it.
    QVERIFY(QFileInfo(path).isDir());
}

// A write overlays the start of the file without truncating, so a shorter record leaves the older
// record's last bytes in place. The decoder never reaches them.
void TestAppData::shorterNameOverLongerKeepsOldTail()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QVINI.ini"));
    const AppDataRecord longer = record(-1, -1, -1, QStringLiteral("A much longer name"), -1, 3);
    const AppDataRecord shorter = record(0, 0, -1, QStringLiteral("Short"), -1, 4);
    QVERIFY(writeAppDataFile(path, longer));
    const QByteArray before = readAll(path);
    QVERIFY(writeAppDataFile(path, shorter));
    const QByteArray after = readAll(path);

    const QByteArray shortBytes = encodeAppData(shorter);
    // The longer record takes 12 + 18 = 30 bytes and the shorter one 12 + 5 = 17; the file stays
    // 30 bytes, and bytes 17 to 29 are still the old ones.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.left(shortBytes.size()), shortBytes);
    QCOMPARE(after.mid(shortBytes.size()), before.mid(shortBytes.size()));
    QCOMPARE(readAppDataFile(path), std::optional<AppDataRecord>(shorter));
}

void TestAppData::readOnlyFileStaysAsItIs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QVINI.ini"));
    const AppDataRecord stored = record(0, 0, -1, QStringLiteral("Office"), -1, 9);
    writeAll(path, encodeAppData(stored));
    // Read-only for everyone; the test runs as root too, whose rights would ignore it.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup));

    // Still read (it is not a first run), never written over.
    QCOMPARE(readAppDataFile(path), std::optional<AppDataRecord>(stored));
    // The refused write must report failure and leave the stored bytes as they were.
    QVERIFY(!writeAppDataFile(path, record(-1, -1, -1, QString(), -1, 10)));
    QCOMPARE(readAll(path), encodeAppData(stored));
    // Gives the owner write permission back before QTemporaryDir removes the folder.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestAppData::writeThatFailsIsReported()
{
    // A folder that does not exist takes no file: the write reports failure, creates nothing.
    QTemporaryDir dir;
    // The parent folder is never made, and the write must not create it either.
    const QString path = dir.filePath(QStringLiteral("missing/QVINI.ini"));
    QVERIFY(!writeAppDataFile(path, record(-1, -1, -1, QString(), -1, 10)));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// Writing to a path with no file creates it and holds just the encoded record.
void TestAppData::writeCreatesMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QVINI.ini"));
    const AppDataRecord r = record(-1, 0, -1, QString(), -1, 0);
    QVERIFY(writeAppDataFile(path, r));
    // An empty name writes only its zero count, so this is the 12-byte minimum record.
    QCOMPARE(readAll(path), hex("ffff 0000 ffff 0000 ffff 0000"));
}

void TestAppData::fileOverItsLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("written");
    // A record takes at most 12 + 65535 bytes; the limit is a mebibyte.
    QTest::newRow("at the limit") << qint64(1024 * 1024) << true;
    QTest::newRow("one byte over") << qint64(1024 * 1024 + 1) << false;
    QTest::newRow("64 MiB") << qint64(64) * 1024 * 1024 << false;
}

void TestAppData::fileOverItsLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QVINI.ini"));
    const AppDataRecord stored = record(0, 0, -1, QStringLiteral("Office"), -1, 9);
    {
        // The record, then zero bytes to the size (sparse).
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(encodeAppData(stored)) > 0);
        // After the 18-byte record, resize extends the file with zero bytes up to size.
        QVERIFY(file.resize(size));
    }
    // Read as a damaged file is: the record's bytes as they stand, the rest unread.
    QCOMPARE(readAppDataFile(path), std::optional<AppDataRecord>(stored));

    // A file the program could not have written is left as it is; one within the limit keeps
    // its tail after the new record.
    const AppDataRecord next = record(0, 0, -1, QString(), -1, 10);
    // The write succeeds only at or below the limit.
    QCOMPARE(writeAppDataFile(path, next), written);
    // Either way the size is unchanged: an accepted write overlays the first 12 bytes and keeps
    // the zero tail, and a refused one touches nothing.
    QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(readAppDataFile(path), std::optional<AppDataRecord>(written ? next : stored));
}

// A settings file as the program stores it: -1, 0, -1, the name "Büro" in code page 1252
// with its byte count 4, -1 and 300, each 16 bits little-endian (16 bytes).
void TestAppData::goldenFile()
{
    // HangUpWhenFinished is not set and stays at its default of 0.
    AppDataRecord record;
    record.ShowTipsOnStartup = -1;
    record.AutoDialNextTime = -1;
    record.DialUpConnectionName = QStringLiteral("B\u00FCro");
    record.HasRunBefore = -1;
    record.TipViewCount = 300;
    const QByteArray golden = ShellTest::golden("Varnholt/shell/core/tests/golden/QVINI.ini");
    // 6 + 2 + 4 + 2 + 2 = 16 bytes, since ü takes one byte in code page 1252.
    QCOMPARE(golden.size(), 16);
    QCOMPARE(encodeAppData(record), golden);
    QCOMPARE(decodeAppData(golden), record);
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application; the .moc include supplies the
// meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAppData)
#include "tst_appdata.moc"
