/*
 * Converts the link list between LinkListRecord and its stored bytes, and reads and writes it as a
 * program file. encodeLinkList and decodeLinkList both walk the six arrays through arraysOf, so
 * the block order on disk is set in one place. Each array becomes one block, made by writeBlock
 * and parsed by readBlock, and SelectedLink and LinkCount follow the six blocks. ReadLinkList
 * reads at most MaxLinkListFileSize bytes before decoding, and WriteLinkList encodes the record
 * and replaces the file. builtInLinkList supplies the two default entries, and the last two
 * functions build web addresses from MakerSiteHost.
 */
#include "Varnholt/shell/core/LinkList.h"

#include "Core/BinaryRecord.h"
#include "Core/FileAccess.h"
#include "Varnholt/shell/core/ProgramFiles.h"

#include <array>
#include <optional>

namespace {

// The six arrays in the file's order.
template <typename Record> auto arraysOf(Record &record)
{
    // Taking the record by template lets encoding read a const record and decoding fill a mutable
    // one from the same list, so changing the order here changes the file format for both.
    return std::array{&record.LinkCaption,   &record.LinkDescription, &record.LinkAddress,
                      &record.LinkBackColor, &record.LinkLogoFile,    &record.LinkLogoFolder};
}

// An empty array is written as the bare dimension count 0; any other array gets dimension count 1,
// its element count, lower bound 0 and its strings. An empty record thus encodes to 6 × 2 + 2 + 2
// = 16 bytes.
void writeBlock(Core::RecordWriter &writer, const QStringList &array)
{
    if (array.isEmpty()) {
        writer.writeInt16(0);
        return;
    }
    writer.writeInt16(1);
    writer.writeInt32(std::int32_t(array.size()));
    writer.writeInt32(0);
    for (const QString &text : array)
        writer.writeString16(text);
}

std::optional<QStringList> readBlock(Core::RecordReader &reader)
{
    // Dimension count 0 ends the block at once as an empty list. Only 1 goes on to the count and
    // lower bound, and any other value, or a read past the end, fails the whole record.
    const std::optional<std::int16_t> dimensions = reader.readInt16();
    if (!dimensions || (*dimensions != 0 && *dimensions != 1))
        return std::nullopt;
    if (*dimensions == 0)
        return QStringList();
    const std::optional<std::int32_t> count = reader.readInt32();
    const std::optional<std::int32_t> lowerBound = reader.readInt32();
    // Each element needs at least its two count bytes, so a count is checked against what
    // remains before anything is allocated.
    if (!count || !lowerBound || *lowerBound != 0 || *count < 0 || *count > MaxLinkCount ||
        qsizetype(*count) * 2 > reader.remaining())
        return std::nullopt;
    // This is reached only when the count fits. A count of 1000 with 1500 bytes left would need at
    // least 2000 and is refused above, so reserve never asks for more than the input could fill.
    QStringList array;
    array.reserve(*count);
    for (std::int32_t i = 0; i < *count; ++i) {
        // A string that runs past the end fails the block, and with it the whole record.
        const std::optional<QString> text = reader.readString16();
        if (!text)
            return std::nullopt;
        array.append(*text);
    }
    return array;
}

} // namespace

// Keeping all six arrays in step is what lets decodeLinkList's equal-length check accept the
// result once LinkCount is set to match.
void LinkListRecord::append(const QString &caption, const QString &description, const QString &address,
                            const QString &backColor, const QString &logoFile, const QString &logoFolder)
{
    LinkCaption.append(caption);
    LinkDescription.append(description);
    LinkAddress.append(address);
    LinkBackColor.append(backColor);
    LinkLogoFile.append(logoFile);
    LinkLogoFolder.append(logoFolder);
}

QByteArray encodeLinkList(const LinkListRecord &record)
{
    Core::RecordWriter writer;
    // The six blocks go first, in arraysOf order, and then SelectedLink and LinkCount as 16-bit
    // values.
    for (const QStringList *array : arraysOf(record))
        writeBlock(writer, *array);
    writer.writeInt16(record.SelectedLink);
    writer.writeInt16(record.LinkCount);
    return writer.data();
}

LinkListRecord decodeLinkList(QByteArrayView bytes)
{
    // Empty input gives the same empty record as a damaged one, so a freshly created empty file
    // reads as an empty list.
    if (bytes.isEmpty())
        return {};
    Core::RecordReader reader(bytes);
    LinkListRecord record;
    // Each block is moved into place as it is read, and the first bad block abandons the partly
    // filled record.
    for (QStringList *array : arraysOf(record)) {
        std::optional<QStringList> read = readBlock(reader);
        if (!read)
            return {};
        *array = std::move(*read);
    }
    const std::optional<std::int16_t> selected = reader.readInt16();
    const std::optional<std::int16_t> count = reader.readInt16();
    if (!selected || !count || *count < 0)
        return {};
    record.SelectedLink = *selected;
    record.LinkCount = *count;
    // Every array must hold exactly LinkCount entries, so entry i exists in all six arrays of any
    // non-empty record returned.
    for (const QStringList *array : arraysOf(record))
        if (array->size() != record.LinkCount)
            return {};
    // An address or logo path with a control character is refused here, before any check
    // of it could be outrun by the system cutting the text at a NUL.
    for (QStringList *paths : {&record.LinkAddress, &record.LinkLogoFile, &record.LinkLogoFolder})
        for (QString &text : *paths)
            if (Core::hasControlCharacter(text))
                text.clear();
    // Only the three path fields are scanned. Captions, descriptions and colours keep their
    // control characters, such as the CR LF pairs of the built-in descriptions.
    return record;
}

LinkListRecord ReadLinkList(const QString &path, bool *overLimit)
{
    // With ReadPrefix, a longer file gives its first MaxLinkListFileSize bytes instead of failing.
    // The record decodes only if it ends within that prefix, and read.cut still reports the
    // overlength.
    const Core::FileReadResult read = readProgramFile(path, MaxLinkListFileSize, Core::OverLimit::ReadPrefix);
    if (overLimit)
        *overLimit = read.cut;
    // A missing file is created empty, as the next start expects to find one.
    if (read.error == Core::FileError::Missing)
        Core::createEmptyFile(path);
    // A missing file, even once created, and any other failed read give the empty record without
    // decoding.
    return read ? decodeLinkList(read.data) : LinkListRecord{};
}

bool WriteLinkList(const QString &path, const LinkListRecord &record)
{
    // Replaced whole: a link in the file's place is replaced, never written through, and a
    // read-only list keeps its contents.
    return Core::replaceFile(path, encodeLinkList(record)).ok();
}

LinkListRecord builtInLinkList()
{
    // Two CR LF pairs leave a blank line between the paragraphs of each description.
    const QString paragraphBreak = QStringLiteral("\r\n\r\n");
    const QString brandText =
        QStringLiteral(
            "Come and learn how Orlevant has bought 48 properties in 94 days without using his own capital "
            "and how he has increased his passive property portfolio with more than R119 000 per month by "
            "using the Glimmerpath\u2122 and his Stallwick\u2122") +
        paragraphBreak + QStringLiteral("Order your Hollenmere\u2122 DVD or CD Rom on the website.") +
        paragraphBreak +
        QStringLiteral(
            "Reserve your seat for a free Brackenlow seminar in Pretoria, Johannesburg and Cape Town");
    const QString seminarText =
        QStringLiteral(
            "Is it possible to invest less than R1000 and convert that in to R10 million in less than 5 "
            "years?") +
        paragraphBreak +
        QStringLiteral(
            "Come and be part of a world first where you can learn in a real life situation how Orlevant "
            "started this challenge with only 79 cents and converted it to more than R503 582  in the "
            "first 23 weeks. ") +
        paragraphBreak +
        QStringLiteral("In the mentoring program he teaches people how to turn an ordinary life into an "
                       "extraordinary one by using his Pennacourt. ");
    // The button-face colour, as a system colour reference.
    const QString buttonFace = QStringLiteral("-2147483633");
    LinkListRecord record;
    // The logo file and folder default to empty strings, so all six arrays reach two entries. That
    // matches the LinkCount set below, which append does not set itself.
    record.append(QStringLiteral("Marrowby"), brandText, MakerSiteHost, buttonFace);
    record.append(QStringLiteral("Brackenlow"), seminarText, PresenterSiteHost, buttonFace);
    // SelectedLink counts from zero, so 1 starts on the second entry.
    record.SelectedLink = 1;
    record.LinkCount = 2;
    return record;
}

QString makerSiteAddress()
{
    // Only the scheme is added; the host is used as it stands.
    return QStringLiteral("http://") + MakerSiteHost;
}

QString tellAFriendAddress()
{
    return makerSiteAddress() + QStringLiteral("/TellAFriend.asp?SendWhat=QK");
}
