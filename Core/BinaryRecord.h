#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace Core {

// Reads little-endian fields from a byte buffer. A read that needs more bytes than remain
// fails (nullopt) and leaves the position where it was; nothing ever reads past the end.
class RecordReader {
public:
    explicit RecordReader(QByteArrayView data);

    std::optional<std::int16_t> readInt16();
    std::optional<std::uint16_t> readUInt16();
    std::optional<std::int32_t> readInt32();
    std::optional<double> readDouble();
    std::optional<QByteArray> readBytes(qsizetype count);
    // A string preceded by its 16-bit byte count, in code page 1252. Fails (position
    // unchanged) when the count or the bytes it announces are not all there.
    std::optional<QString> readString16();
    // As readString16, but a count that runs past the end takes the bytes that are there.
    // Fails only when the count itself is missing.
    std::optional<QString> readString16Lenient();

    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_data.size() - m_position; }
    bool atEnd() const { return remaining() <= 0; }

private:
    QByteArrayView m_data;
    qsizetype m_position = 0;
};

// Builds little-endian records.
class RecordWriter {
public:
    void writeInt16(std::int16_t value);
    void writeUInt16(std::uint16_t value);
    void writeInt32(std::int32_t value);
    void writeDouble(double value);
    void writeBytes(QByteArrayView bytes);
    // 16-bit byte count, then the text in code page 1252. Text longer than 65535 bytes is
    // cut there, so the count always matches what follows.
    void writeString16(const QString &text);

    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
};

} // namespace Core
