#include "Varnholt/shell/core/Affiliate.h"

#include "Core/CodePage1252.h"
#include "Core/FileAccess.h"
#include "Varnholt/shell/core/ProgramFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {

struct TagPair {
    const char *open;
    const char *close;
};

std::optional<TagPair> tagsOf(int fieldNumber)
{
    switch (fieldNumber) {
    case AffiliateCaption: return TagPair{"<eM001>", "</eM001>"};
    case AffiliateDescription: return TagPair{"<eM002>", "</eM002>"};
    case AffiliateAddress: return TagPair{"<eM003>", "</eM003>"};
    case AffiliateLogo: return TagPair{"<eM005>", "</eM005>"};
    case AffiliateSeminarAddress: return TagPair{"<eM004>", "</eM004>"};
    default: return std::nullopt;
    }
}

// The whole file, or nullopt when it cannot be read, is too big to be an affiliate file, or
// is no regular file (a pipe, which would block the start-up, also behind a link).
std::optional<QByteArray> readAffiliateFile(const QString &path)
{
    Core::FileReadResult read = readProgramFile(path, MaxAffiliateFileSize);
    if (!read)
        return std::nullopt;
    return std::move(read.data);
}

void writeLogo(const QString &path, const QByteArray &logo)
{
    // A logo that cannot be written leaves the entry naming the file all the same. The file
    // is replaced whole, so a link in its place is never written through.
    Core::replaceFile(path, logo + "\r\n");
}

} // namespace

bool isAffiliateFileName(const QString &fileName)
{
    return fileName.contains(QStringLiteral("vUrurivu"), Qt::CaseSensitive) &&
           fileName.contains(QStringLiteral(".gif"), Qt::CaseSensitive);
}

std::optional<QByteArray> affiliateFieldBytes(const QByteArray &content, int fieldNumber)
{
    const std::optional<TagPair> tags = tagsOf(fieldNumber);
    if (!tags)
        return std::nullopt;
    const qsizetype open = content.indexOf(tags->open);
    const qsizetype close = content.indexOf(tags->close);
    if (open < 0 || close < 0)
        return std::nullopt;
    const qsizetype start = open + qsizetype(qstrlen(tags->open));
    if (close < start)
        return std::nullopt;
    return content.mid(start, close - start);
}

QString ReadAffiliateField(const QByteArray &content, int fieldNumber)
{
    const QString field = Core::decode1252(affiliateFieldBytes(content, fieldNumber).value_or(QByteArray()));
    // An address with a control character is refused here, so that no later check of it can
    // be outrun by the system cutting the text at a NUL.
    const bool address = fieldNumber == AffiliateAddress || fieldNumber == AffiliateSeminarAddress;
    if (address && Core::hasControlCharacter(field))
        return QString();
    return field;
}

QString FileNameOfPath(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(slash + 1);
}

void MergeAffiliateFiles(LinkListRecord &list, const QString &programFolder)
{
    const QDir folder(programFolder);
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // Name order, so that the outcome does not hang on the directory's own order.
    std::sort(names.begin(), names.end());
    const QString logoPath = folder.filePath(AffiliateLogoFolder + u'/' + AffiliateLogoFileName);
    for (const QString &name : std::as_const(names)) {
        if (!isAffiliateFileName(name))
            continue;
        const std::optional<QByteArray> content = readAffiliateFile(folder.filePath(name));
        if (!content)
            continue; // unreadable: skipped whole
        const QString caption = ReadAffiliateField(*content, AffiliateCaption);
        const QString description = ReadAffiliateField(*content, AffiliateDescription);
        const QString address = ReadAffiliateField(*content, AffiliateAddress);
        if (const std::optional<QByteArray> logo = affiliateFieldBytes(*content, AffiliateLogo))
            writeLogo(logoPath, *logo);
        const QString seminarAddress = ReadAffiliateField(*content, AffiliateSeminarAddress);

        const auto refresh = [&](qsizetype i) {
            list.LinkCaption[i] = caption;
            list.LinkDescription[i] = description;
            list.LinkAddress[i] = address;
            list.LinkLogoFolder[i] = AffiliateLogoFolder;
            list.LinkLogoFile[i] = FileNameOfPath(logoPath);
            list.LinkBackColor[i] = AffiliateBackColor;
        };
        bool found = false;
        for (qsizetype i = 0; i < list.LinkCount; ++i) {
            if (list.LinkCaption.at(i) == SeminarCaption)
                list.LinkAddress[i] = seminarAddress;
            if (list.LinkCaption.at(i) == caption) {
                found = true;
                list.SelectedLink = std::int16_t(i);
                refresh(i);
            }
        }
        if (caption.isEmpty() || found || list.LinkCount >= MaxLinkCount)
            continue;
        list.append(QString(), QString(), QString(), QString());
        refresh(list.LinkCount);
        list.SelectedLink = list.LinkCount;
        ++list.LinkCount;
    }
}

LinkListRecord loadLinkListRecord(const QString &listPath, const QString &programFolder, bool *listOverLimit)
{
    LinkListRecord list = ReadLinkList(listPath, listOverLimit);
    if (list.LinkCount == 0)
        list = builtInLinkList();
    MergeAffiliateFiles(list, programFolder);
    return list;
}

std::optional<QString> webAddressToOpen(const QString &address)
{
    // A host name of dotted labels, an optional port, then optionally a path, query or
    // fragment without blanks.
    static const QRegularExpression bareHost(QStringLiteral(
        "^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+"
        "(?::[0-9]{1,5})?(?:[/?#][^\\s]*)?$"));
    if (Core::hasControlCharacter(address))
        return std::nullopt;
    if (bareHost.match(address).hasMatch())
        return QStringLiteral("http://") + address;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
        !url.host().isEmpty())
        return url.toString(QUrl::FullyEncoded);
    return std::nullopt;
}

std::optional<QString> logoPicturePath(const QString &programFolder, const QString &logoFolder,
                                       const QString &logoFile)
{
    if (Core::hasControlCharacter(logoFolder) || Core::hasControlCharacter(logoFile))
        return std::nullopt;
    QString relative = logoFolder.isEmpty() ? logoFile : logoFolder + u'/' + logoFile;
    relative.replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || drive.match(relative).hasMatch())
        return std::nullopt;
    const QString root = QDir::cleanPath(programFolder);
    const QString path = QDir::cleanPath(root + u'/' + relative);
    if (!path.startsWith(root + u'/'))
        return std::nullopt;
    return path;
}
