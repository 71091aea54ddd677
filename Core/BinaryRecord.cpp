/*
 * RecordReader walks a borrowed byte view with a cursor. Each read first checks how many bytes
 * remain and moves the cursor only when it succeeds. RecordWriter appends little-endian fields to
 * a byte array it owns. Both encode strings as a 16-bit byte count followed by code page 1252
 * bytes, so anything one writes, the other can read back.
 */
#include "Core/BinaryRecord.h"

#include "Core/CodePage1252.h"

#include <QtEndian>

#include <bit>
#include <limits>

namespace Core {

namespace {
template <typename T> T littleEndian(QByteArrayView bytes)
{
    // Reads sizeof(T) bytes from the start of the view, so callers slice exactly that many after
    // checking remaining().
    return qFromLittleEndian<T>(bytes.data());
}

template <typename T> void appendLittleEndian(QByteArray &data, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    data.append(bytes, qsizetype(sizeof(T)));
}
} // namespace

RecordReader::RecordReader(QByteArrayView data) : m_data(data)
{
}

std::optional<QByteArray> RecordReader::readBytes(qsizetype count)
{
    // A count equal to remaining() is allowed and reads to the end; a negative count fails.
    if (count < 0 || count > remaining())
        return std::nullopt;
    QByteArray bytes = m_data.sliced(m_position, count).toByteArray();
    m_position += count;
    return bytes;
}

std::optional<std::uint16_t> RecordReader::readUInt16()
{
    if (remaining() < 2)
        return std::nullopt;
    const auto value = littleEndian<std::uint16_t>(m_data.sliced(m_position, 2));
    m_position += 2;
    return value;
}

std::optional<std::int16_t> RecordReader::readInt16()
{
    const auto value = readUInt16();
    if (!value)
        return std::nullopt;
    // Reinterprets the bits without range checks, so 0xFFFF reads as -1.
    return std::bit_cast<std::int16_t>(*value);
}

std::optional<std::int32_t> RecordReader::readInt32()
{
    if (remaining() < 4)
        return std::nullopt;
    const auto value = littleEndian<std::uint32_t>(m_data.sliced(m_position, 4));
    m_position += 4;
    return std::bit_cast<std::int32_t>(value);
}

std::optional<double> RecordReader::readDouble()
{
    if (remaining() < 8)
        return std::nullopt;
    const auto bits = littleEndian<std::uint64_t>(m_data.sliced(m_position, 8));
    m_position += 8;
    return std::bit_cast<double>(bits);
}

std::optional<QString> RecordReader::readString16()
{
    const qsizetype start = m_position;
    const auto count = readUInt16();
    if (!count)
        return std::nullopt;
    // readUInt16 has already moved past the count, so the cursor goes back to keep a failed read
    // side-effect free. For example, a count of 10 with 3 bytes left fails at the start.
    if (*count > remaining()) {
        m_position = start;
        return std::nullopt;
    }
    const QString text = decode1252(m_data.sliced(m_position, *count));
    m_position += *count;
    return text;
}

std::optional<QString> RecordReader::readString16Lenient()
{
    const auto count = readUInt16();
    if (!count)
        return std::nullopt;
    // With a count of 10 and 3 bytes left, this takes the 3 bytes and leaves the reader at its
    // end.
    const qsizetype take = std::min<qsizetype>(*count, remaining());
    const QString text = decode1252(m_data.sliced(m_position, take));
    m_position += take;
    return text;
}

void RecordWriter::writeInt16(std::int16_t value)
{
    writeUInt16(std::bit_cast<std::uint16_t>(value));
}

void RecordWriter::writeUInt16(std::uint16_t value)
{
    appendLittleEndian<std::uint16_t>(m_data, value);
}

void RecordWriter::writeInt32(std::int32_t value)
{
    appendLittleEndian(m_data, std::bit_cast<std::uint32_t>(value));
}

void RecordWriter::writeDouble(double value)
{
    appendLittleEndian(m_data, std::bit_cast<std::uint64_t>(value));
}

void RecordWriter::writeBytes(QByteArrayView bytes)
{
    m_data.append(bytes);
}

void RecordWriter::writeString16(const QString &text)
{
    QByteArray bytes = encode1252(text);
    constexpr qsizetype MaxCount = std::numeric_limits<std::uint16_t>::max();
    // Without this cut, the 16-bit cast would wrap: 70000 bytes would announce a count of 4464.
    if (bytes.size() > MaxCount)
        bytes.truncate(MaxCount);
    writeUInt16(std::uint16_t(bytes.size()));
    m_data.append(bytes);
}

} // namespace Core
