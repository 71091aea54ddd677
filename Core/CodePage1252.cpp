#include "Core/CodePage1252.h"

#include <QStringView>
#include <array>

namespace Core {

namespace {
// Bytes 0x80-0x9F. The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the C1 controls of the same number, so every byte decodes to
// something and encodes back to itself.
constexpr std::array<char16_t, 32> HighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The byte for one code point, or -1 when the code page has none.
int byteFor(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return int(code);
    for (std::size_t i = 0; i < HighTable.size(); ++i) {
        if (HighTable[i] == code)
            return 0x80 + int(i);
    }
    return -1;
}
} // namespace

QString decode1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[i] = (byte >= 0x80 && byte <= 0x9F) ? QChar(HighTable[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QByteArray encode1252(const QString &text, bool *lossless)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool exact = true;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        char32_t code = view[i].unicode();
        // A character outside the basic plane is one character, so it becomes one '?'.
        if (view[i].isHighSurrogate() && i + 1 < view.size() && view[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(view[i], view[i + 1]);
            ++i;
        }
        const int byte = byteFor(code);
        if (byte < 0) {
            exact = false;
            bytes.append('?');
        } else {
            bytes.append(char(byte));
        }
    }
    if (lossless)
        *lossless = exact;
    return bytes;
}

} // namespace Core
