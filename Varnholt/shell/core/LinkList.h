#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>

// The link list behind the footer links and the information panel: six arrays of equal
// length (entry i is index i of each), the entry shown at start-up and the count.
struct LinkListRecord {
    QStringList LinkCaption;
    QStringList LinkDescription;
    QStringList LinkAddress;
    QStringList LinkBackColor; // decimal text of a 32-bit colour (RGB or system colour)
    QStringList LinkLogoFile;  // empty: no logo
    QStringList LinkLogoFolder;
    std::int16_t SelectedLink = 0;
    std::int16_t LinkCount = 0;

    bool operator==(const LinkListRecord &) const = default;

    // Appends one entry to all six arrays; LinkCount is the caller's.
    void append(const QString &caption, const QString &description, const QString &address,
                const QString &backColor, const QString &logoFile = QString(),
                const QString &logoFolder = QString());
};

// The link list file's name, in the program folder.
inline const QString LinkListFileName = QStringLiteral("Af.dat");
// The largest list the 16-bit count can hold.
constexpr int MaxLinkCount = 32767;
// Far more than any list the program writes; only this much of a file is read, so a bigger
// record is cut and reads as damaged. A bigger file is not the program's to replace.
constexpr qsizetype MaxLinkListFileSize = 1024 * 1024;

// The record as stored: six array blocks (dimension count, then for a non-empty array the
// element count, the lower bound 0 and the strings with their 16-bit byte counts in code
// page 1252), then SelectedLink and LinkCount, little-endian.
QByteArray encodeLinkList(const LinkListRecord &record);

// Reads a record from the first byte; bytes after LinkCount are ignored. A record that breaks
// any rule (a dimension count other than 0 or 1, a lower bound other than 0, counts that
// differ from each other or from LinkCount or lie outside 0..32767, a string or field that
// runs past the end) reads as the empty list. An address, logo file or logo folder holding a
// control character reads as empty.
LinkListRecord decodeLinkList(QByteArrayView bytes);

// Reads the file (also through a link to a regular file), creating a missing one empty; a
// file that cannot be opened, and a pipe or folder in its place (or behind a link), reads as
// the empty list. `overLimit` (when given) tells whether the file was longer than
// MaxLinkListFileSize: such a file is never to be written over.
LinkListRecord ReadLinkList(const QString &path, bool *overLimit = nullptr);

// Replaces the file with the record (atomically where the folder allows; a link in its place
// is replaced, its target left alone). A read-only file keeps its contents. Returns whether
// the record was stored.
bool WriteLinkList(const QString &path, const LinkListRecord &record);

// The two entries made when the list is empty: the maker's brand and its seminar brand.
LinkListRecord builtInLinkList();

// Host names of the maker's web site and of the seminar presenter's site.
inline const QString MakerSiteHost = QStringLiteral("www.marrowby.example");
inline const QString PresenterSiteHost = QStringLiteral("www.orlevant.example");
// The maker's site and its tell-a-friend page, as opened by the banner and "Send to a Friend".
QString makerSiteAddress();
QString tellAFriendAddress();
