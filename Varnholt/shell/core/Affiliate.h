#pragma once

#include "Varnholt/shell/core/LinkList.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Affiliate files: files in the program folder that add or refresh one entry of the link
// list with the affiliate's caption, text, address and logo, and set the seminar entry's
// address. Their fields stand between tag pairs.

// The fields, by the number the reader knows them by: 4 is the logo, held between the
// "<eM005>" tags, and 5 the seminar address between the "<eM004>" tags.
enum AffiliateField {
    AffiliateCaption = 1,
    AffiliateDescription = 2,
    AffiliateAddress = 3,
    AffiliateLogo = 4,
    AffiliateSeminarAddress = 5,
};

// Files over this size are not affiliate files the suite ships (a few texts and one logo
// picture); they are skipped unread.
constexpr qint64 MaxAffiliateFileSize = 4 * 1024 * 1024;
// A logo is an affiliate file's field plus CR LF; a bigger picture file is not one the
// program wrote and is not shown.
constexpr qint64 MaxLogoFileSize = MaxAffiliateFileSize + 2;
// The one logo file all affiliate entries name, in this folder under the program folder.
inline const QString AffiliateLogoFolder = QStringLiteral("help");
inline const QString AffiliateLogoFileName = QStringLiteral("Mivo1Logo.jpg");
// The caption of the seminar entry, whose address every affiliate file sets.
inline const QString SeminarCaption = QStringLiteral("Brackenlow");
// Text box colour of an affiliate entry: white.
inline const QString AffiliateBackColor = QStringLiteral("16777215");

// Whether a file name marks an affiliate file: it holds "vUrurivu" and ".gif", exact case.
bool isAffiliateFileName(const QString &fileName);

// The raw bytes of a field: from after the first open tag to the first close tag. Empty when
// either tag is missing or the close tag comes first (nullopt then, so a caller that writes a
// file can tell "no field" from an empty one).
std::optional<QByteArray> affiliateFieldBytes(const QByteArray &content, int fieldNumber);
// A text field, decoded from code page 1252; "" when it is missing, and for an address
// (fields 3 and 5) that holds a control character.
QString ReadAffiliateField(const QByteArray &content, int fieldNumber);

// The part of a path after its last backslash (or slash).
QString FileNameOfPath(const QString &path);

// Merges every affiliate file of the folder into the list, in name order. Each file with a
// logo field replaces the logo file. A link to a regular file is read through; files that
// cannot be read, are too big or are no regular file (a pipe, also behind a link) are
// skipped.
void MergeAffiliateFiles(LinkListRecord &list, const QString &programFolder);

// The list as start-up builds it: the file's, or the built-in entries when it is empty,
// merged with the affiliate files. `listOverLimit` as ReadLinkList's `overLimit`.
LinkListRecord loadLinkListRecord(const QString &listPath, const QString &programFolder,
                                  bool *listOverLimit = nullptr);

// The address to hand to the desktop for a link from the list or an affiliate file: an http
// or https address as it is, a bare host name (with an optional port and path) as an http
// address; nullopt for anything else (a local path, file:, another scheme, a control
// character).
std::optional<QString> webAddressToOpen(const QString &address);

// The logo picture's path: the folder (relative, inside the program folder) and the file.
// nullopt when it would lie outside the program folder or a part holds a control character.
std::optional<QString> logoPicturePath(const QString &programFolder, const QString &logoFolder,
                                       const QString &logoFile);
