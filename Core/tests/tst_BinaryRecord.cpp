/*
 * Tests RecordWriter and RecordReader, which write and read a little-endian record of 16- and
 * 32-bit integers, doubles, raw bytes and strings prefixed by a 16-bit count, with one code page
 * 1252 byte per character. Each reader test copies its bytes into an ExactBuffer so
 * AddressSanitizer catches any over-read, then reads the fields back in the order they were
 * written. Reads return std::optional: a failed read gives nothing and leaves position()
 * unchanged. readString16Lenient takes whatever bytes remain when the count claims more than that.
 * The later tests cut records short, give oversized counts and feed random bytes to check these
 * rules at every boundary.
 */
#include "Core/BinaryRecord.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

using namespace Core;

namespace {
// Turns a hex literal into its bytes, so expected records read as they sit in the data; "0100"
// gives the two bytes 0x01 and 0x00.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// The bytes in an allocation of exactly their size, so that AddressSanitizer sees a read
// of even one byte past the end (a QByteArray keeps a terminator behind its data).
struct ExactBuffer {
    // The view below points into this copy, so the buffer must outlive any reader built on it.
    explicit ExactBuffer(const QByteArray &bytes) : storage(bytes.begin(), bytes.end()) {}
    QByteArrayView view() const { return QByteArrayView(storage.data(), qsizetype(storage.size())); }
    std::vector<char> storage;
};

// The kinds of field in the record that truncatedRecordFailsCleanly cuts short.
enum class Field { Int16, UInt16, Int32, Double, Bytes3, String };
} // namespace

// Each _data slot fills the rows for the slot of the same name without the suffix, and QTest runs
// that slot once per row.
class TestBinaryRecord : public QObject {
    Q_OBJECT

private slots:
    void writesLittleEndian_data();
    void writesLittleEndian();
    void readsBackWhatWasWritten();
    void readsLinkListArrayBlock();
    void longStringIsCutAtCount();
    void truncatedRecordFailsCleanly_data();
    void truncatedRecordFailsCleanly();
    void countLargerThanData_data();
    void countLargerThanData();
    void emptyData();
    void byteCountsAreChecked_data();
    void byteCountsAreChecked();
    void arbitraryBytesNeverReadPastEnd();
};

void TestBinaryRecord::writesLittleEndian_data()
{
    // One double column carries every kind, since each integer value here fits a double exactly;
    // kind picks which write and read calls it goes through.
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("bytes");

    // kind: 0 int16, 1 uint16, 2 int32, 3 double
    QTest::newRow("int16 1") << 0 << 1.0 << hex("0100");
    // -1 has every bit set, so both bytes are ff; the min and max rows show the high byte coming
    // second.
    QTest::newRow("int16 -1 (True)") << 0 << -1.0 << hex("ffff");
    QTest::newRow("int16 min") << 0 << -32768.0 << hex("0080");
    QTest::newRow("int16 max") << 0 << 32767.0 << hex("ff7f");
    QTest::newRow("uint16 0x1234") << 1 << double(0x1234) << hex("3412");
    QTest::newRow("uint16 max") << 1 << 65535.0 << hex("ffff");
    // 0x01020304 comes out as 04 03 02 01, with the lowest byte first.
    QTest::newRow("int32 0x01020304") << 2 << double(0x01020304) << hex("04030201");
    QTest::newRow("int32 -2") << 2 << -2.0 << hex("feffffff");
    QTest::newRow("int32 min") << 2 << -2147483648.0 << hex("00000080");
    // Doubles are written as their IEEE 754 bit pattern, also lowest byte first.
    QTest::newRow("double 1") << 3 << 1.0 << hex("000000000000f03f");
    QTest::newRow("double -2.5") << 3 << -2.5 << hex("00000000000004c0");
    QTest::newRow("double 0.1") << 3 << 0.1 << hex("9a9999999999b93f");
}

void TestBinaryRecord::writesLittleEndian()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(QByteArray, bytes);

    RecordWriter writer;
    switch (kind) {
    case 0: writer.writeInt16(std::int16_t(value)); break;
    case 1: writer.writeUInt16(std::uint16_t(value)); break;
    case 2: writer.writeInt32(std::int32_t(value)); break;
    default: writer.writeDouble(value); break;
    }
    // The writer's bytes must match the row exactly; the same bytes are then read back from an
    // exact-size buffer.
    QCOMPARE(writer.data(), bytes);

    const ExactBuffer buffer(bytes);
    RecordReader reader(buffer.view());
    switch (kind) {
    case 0: QCOMPARE(reader.readInt16(), std::optional<std::int16_t>(std::int16_t(value))); break;
    case 1: QCOMPARE(reader.readUInt16(), std::optional<std::uint16_t>(std::uint16_t(value))); break;
    case 2: QCOMPARE(reader.readInt32(), std::optional<std::int32_t>(std::int32_t(value))); break;
    default: QCOMPARE(reader.readDouble(), std::optional<double>(value)); break;
    }
    // atEnd proves the read took exactly the field's width, no more and no fewer bytes.
    QVERIFY(reader.atEnd());
}

void TestBinaryRecord::readsBackWhatWasWritten()
{
    RecordWriter writer;
    writer.writeInt16(-1);
    // The curly quotes become the single bytes 0x93 and 0x94, so this 12-character string has the
    // count 0c00 and takes 12 bytes.
    writer.writeString16(QStringLiteral("My \u201Cdial-up\u201D"));
    // A null QString writes only a zero count and reads back equal to QString().
    writer.writeString16(QString());
    writer.writeInt32(-123456789);
    // Negative zero keeps its sign bit in the last byte, 0x80, and the signbit check below needs
    // that because -0.0 == 0.0.
    writer.writeDouble(-0.0);
    writer.writeBytes("\x01\x02");
    // Six characters, six bytes: e acute is 0xE9 and the euro sign is 0x80.
    writer.writeString16(QStringLiteral("caf\u00E9 \u20AC"));
    writer.writeInt16(7);

    // -123456789 is 0xF8A432EB in two's complement, hence eb32a4f8 lowest byte first.
    QCOMPARE(writer.data(), hex("ffff") + hex("0c00") +
                                QByteArray("My \x93"
                                           "dial-up\x94") +
                                hex("0000") + hex("eb32a4f8") + hex("0000000000000080") + hex("0102") +
                                hex("0600") + QByteArray("caf\xE9 \x80") + hex("0700"));

    const ExactBuffer buffer(writer.data());
    RecordReader reader(buffer.view());
    QCOMPARE(reader.readInt16(), std::optional<std::int16_t>(-1));
    QCOMPARE(reader.readString16(), std::optional<QString>(QStringLiteral("My \u201Cdial-up\u201D")));
    QCOMPARE(reader.readString16(), std::optional<QString>(QString()));
    QCOMPARE(reader.readInt32(), std::optional<std::int32_t>(-123456789));
    const auto zero = reader.readDouble();
    QVERIFY(zero && *zero == 0.0 && std::signbit(*zero));
    QCOMPARE(reader.readBytes(2), std::optional<QByteArray>(hex("0102")));
    // A lenient read of a complete string returns the same text as the strict one.
    QCOMPARE(reader.readString16Lenient(), std::optional<QString>(QStringLiteral("caf\u00E9 \u20AC")));
    QCOMPARE(reader.readInt16(), std::optional<std::int16_t>(7));
    QVERIFY(reader.atEnd());
    // position() counts the bytes consumed, so after the last field it equals the record size, and
    // any further read fails.
    QCOMPARE(reader.position(), writer.data().size());
    QVERIFY(!reader.readInt16());
}

void TestBinaryRecord::readsLinkListArrayBlock()
{
    // One dimension, one element, lower bound 0, the string "abc".
    const ExactBuffer buffer(hex("0100"
                                 "01000000"
                                 "00000000"
                                 "0300"
                                 "616263"));
    // The block needs no reader of its own: it is read as an int16, two int32 values and a counted
    // string in turn.
    RecordReader reader(buffer.view());
    QCOMPARE(reader.readInt16(), std::optional<std::int16_t>(1));
    QCOMPARE(reader.readInt32(), std::optional<std::int32_t>(1));
    QCOMPARE(reader.readInt32(), std::optional<std::int32_t>(0));
    QCOMPARE(reader.readString16(), std::optional<QString>(QStringLiteral("abc")));
    QVERIFY(reader.atEnd());
}

void TestBinaryRecord::longStringIsCutAtCount()
{
    RecordWriter writer;
    // 70000 characters exceed what a 16-bit count can hold, so the writer writes 65535 as the
    // count and only the first 65535 bytes. Count and data still agree, and the int16 after them
    // sits at the right offset: 2 + 65535 + 2 bytes in all.
    writer.writeString16(QString(70000, u'x'));
    writer.writeInt16(5);
    QCOMPARE(writer.data().size(), 2 + 65535 + 2);

    const ExactBuffer buffer(writer.data());
    RecordReader reader(buffer.view());
    const auto text = reader.readString16();
    QVERIFY(text);
    QCOMPARE(text->size(), 65535);
    QCOMPARE(reader.readInt16(), std::optional<std::int16_t>(5));
}

void TestBinaryRecord::truncatedRecordFailsCleanly_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("lenient");

    // The record of truncatedRecordFailsCleanly is 31 bytes long.
    for (int length = 0; length <= 31; ++length) {
        QTest::addRow("strict, %d bytes", length) << length << false;
        QTest::addRow("lenient, %d bytes", length) << length << true;
    }
}

void TestBinaryRecord::truncatedRecordFailsCleanly()
{
    QFETCH(int, length);
    QFETCH(bool, lenient);

    // The order must match the writes below, because the reading loop walks this list.
    const QList<Field> fields = {Field::Int16,  Field::String, Field::Int32,  Field::UInt16,
                                 Field::Double, Field::Bytes3, Field::String, Field::Int16};
    RecordWriter writer;
    writer.writeInt16(-1);
    writer.writeString16(QStringLiteral("abcd"));
    writer.writeInt32(0x11223344);
    writer.writeUInt16(0xBEEF);
    writer.writeDouble(1234.5);
    writer.writeBytes("xyz");
    writer.writeString16(QStringLiteral("\u20ACe"));
    writer.writeInt16(42);
    // 2 + (2 + 4) + 4 + 2 + 8 + 3 + (2 + 2) + 2 = 31, since both strings take one byte per
    // character.
    QCOMPARE(writer.data().size(), 31);

    // The exact buffer makes the cut record end at its last kept byte, so any read past it is
    // caught.
    const ExactBuffer buffer(writer.data().left(length));
    RecordReader reader(buffer.view());
    for (Field field : fields) {
        const qsizetype before = reader.position();
        bool ok = false;
        bool partial = false; // a lenient string that took fewer bytes than announced
        switch (field) {
        case Field::Int16: {
            const auto v = reader.readInt16();
            ok = v.has_value();
            if (ok)
                QVERIFY(*v == -1 || *v == 42);
            break;
        }
        case Field::UInt16: {
            const auto v = reader.readUInt16();
            ok = v.has_value();
            if (ok)
                QCOMPARE(*v, std::uint16_t(0xBEEF));
            break;
        }
        case Field::Int32: {
            const auto v = reader.readInt32();
            ok = v.has_value();
            if (ok)
                QCOMPARE(*v, std::int32_t(0x11223344));
            break;
        }
        case Field::Double: {
            const auto v = reader.readDouble();
            ok = v.has_value();
            if (ok)
                QCOMPARE(*v, 1234.5);
            break;
        }
        case Field::Bytes3: {
            const auto v = reader.readBytes(3);
            ok = v.has_value();
            if (ok)
                QCOMPARE(*v, QByteArray("xyz"));
            break;
        }
        case Field::String: {
            const auto v = lenient ? reader.readString16Lenient() : reader.readString16();
            ok = v.has_value();
            if (ok) {
                // The first string starts at offset 2, after the int16, and the second starts at
                // offset 25, so before tells them apart.
                const QString whole = before == 2 ? QStringLiteral("abcd") : QStringLiteral("\u20ACe");
                // A lenient read may return a prefix; at length 5 the count says 4, but only "a"
                // follows.
                partial = v->size() < whole.size();
                QVERIFY(whole.startsWith(*v));
                QVERIFY(!partial || lenient);
            }
            break;
        }
        }
        if (!ok) {
            // A failed read moves nothing, and a later read fails only for want of bytes.
            QCOMPARE(reader.position(), before);
            // No field here needs more than 8 bytes (a double, or at most 2 + 4 for a string), so
            // a failure with 8 or more bytes left would mean a read failed for some reason other
            // than running out.
            QVERIFY(reader.remaining() < 8);
            return;
        }
        QVERIFY(reader.position() <= length);
        // A partial lenient string has used every remaining byte, so no later field can be read.
        if (partial) {
            QVERIFY(reader.atEnd());
            return;
        }
    }
    // Only the whole record lets all eight fields succeed.
    QCOMPARE(length, 31);
    QVERIFY(reader.atEnd());
}

void TestBinaryRecord::countLargerThanData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("lenientText");

    // 0xFFFF announces 65535 bytes where three follow: the strict read fails, and the lenient read
    // returns those three.
    QTest::newRow("0xFFFF, three bytes follow") << hex("ffff616263") << QStringLiteral("abc");
    QTest::newRow("0xFFFF, nothing follows") << hex("ffff") << QString();
    QTest::newRow("one byte short") << hex("0400616263") << QStringLiteral("abc");
    // The count 0x8000 (32768) would be negative as a signed 16-bit number; one byte follows it,
    // and the lenient read still returns that byte.
    QTest::newRow("0x8000, high byte only") << hex("008041") << QStringLiteral("A");
}

void TestBinaryRecord::countLargerThanData()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, lenientText);

    const ExactBuffer buffer(data);
    RecordReader strict(buffer.view());
    QVERIFY(!strict.readString16());
    // A failed strict read leaves the count unconsumed, as the readUInt16 after it shows.
    QCOMPARE(strict.position(), 0);
    // The count is still there to be read as a number.
    QVERIFY(strict.readUInt16());

    RecordReader lenient(buffer.view());
    // The lenient read takes every byte left, count included, so position() ends at the data size.
    QCOMPARE(lenient.readString16Lenient(), std::optional<QString>(lenientText));
    QVERIFY(lenient.atEnd());
    QCOMPARE(lenient.position(), data.size());
}

void TestBinaryRecord::emptyData()
{
    // A null view and an empty non-null view must behave the same.
    for (const QByteArrayView view : {QByteArrayView(), QByteArrayView("", 0)}) {
        RecordReader reader(view);
        QVERIFY(reader.atEnd());
        QCOMPARE(reader.remaining(), 0);
        QVERIFY(!reader.readInt16());
        QVERIFY(!reader.readUInt16());
        QVERIFY(!reader.readInt32());
        QVERIFY(!reader.readDouble());
        QVERIFY(!reader.readString16());
        QVERIFY(!reader.readString16Lenient());
        QVERIFY(!reader.readBytes(1));
        // Reading zero bytes succeeds even with nothing left, and the position stays at 0.
        QCOMPARE(reader.readBytes(0), std::optional<QByteArray>(QByteArray()));
        QCOMPARE(reader.position(), 0);
    }
}

void TestBinaryRecord::byteCountsAreChecked_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<bool>("succeeds");

    // After one byte is read, four remain: counts 0 to 4 succeed, and any count above that, below
    // zero or at either extreme of qsizetype fails without moving.
    QTest::newRow("zero") << qsizetype(0) << true;
    QTest::newRow("all") << qsizetype(4) << true;
    QTest::newRow("one more than there is") << qsizetype(5) << false;
    QTest::newRow("negative") << qsizetype(-1) << false;
    QTest::newRow("most negative") << std::numeric_limits<qsizetype>::min() << false;
    QTest::newRow("largest") << std::numeric_limits<qsizetype>::max() << false;
}

void TestBinaryRecord::byteCountsAreChecked()
{
    QFETCH(qsizetype, count);
    QFETCH(bool, succeeds);

    const ExactBuffer buffer(hex("0102030405"));
    RecordReader reader(buffer.view());
    QVERIFY(reader.readBytes(1));
    const auto bytes = reader.readBytes(count);
    QCOMPARE(bytes.has_value(), succeeds);
    // On success the position moves from 1 by exactly count; count 4 ends at 5, the buffer size.
    QCOMPARE(reader.position(), succeeds ? 1 + count : 1);
    if (succeeds)
        QCOMPARE(*bytes, hex("02030405").left(count));
}

void TestBinaryRecord::arbitraryBytesNeverReadPastEnd()
{
    // Random buffers read with random field kinds: every read either succeeds within the
    // data or fails without moving; the sanitizers watch for anything else.
    QRandomGenerator random(20040101);
    for (int round = 0; round < 2000; ++round) {
        // bounded(12) gives lengths 0 to 11, so empty and short buffers both come up.
        QByteArray bytes(random.bounded(12), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        const ExactBuffer buffer(bytes);
        RecordReader reader(buffer.view());
        for (int step = 0; step < 8; ++step) {
            const qsizetype before = reader.position();
            bool ok = false;
            switch (random.bounded(7)) {
            case 0: ok = reader.readInt16().has_value(); break;
            case 1: ok = reader.readUInt16().has_value(); break;
            case 2: ok = reader.readInt32().has_value(); break;
            case 3: ok = reader.readDouble().has_value(); break;
            // Counts from -2 to 5 include negative requests and requests longer than the data.
            case 4: ok = reader.readBytes(random.bounded(-2, 6)).has_value(); break;
            case 5: ok = reader.readString16().has_value(); break;
            default: ok = reader.readString16Lenient().has_value(); break;
            }
            QVERIFY(reader.position() <= bytes.size());
            QVERIFY(reader.remaining() >= 0);
            if (!ok)
                QCOMPARE(reader.position(), before);
        }
    }
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestBinaryRecord)
#include "tst_BinaryRecord.moc"
