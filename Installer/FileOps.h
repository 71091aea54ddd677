#pragma once

#include "Core/FileAccess.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Installer {

class InstallRecord;

// Failure kinds of the file operations, numbered as the installer's error numbers.
enum class FileError : int {
    None = 0,
    DiskFull = 61,
    AlreadyExists = 58,
    PermissionDenied = 70,
    AccessError = 75, // any other failure of the path or the file
    PathNotFound = 76,
};

// The kind of an errno value: EEXIST 58, EACCES/EPERM/EROFS 70, ENOENT/ENOTDIR 76,
// ENOSPC/EDQUOT 61, anything else 75.
FileError fileErrorFromErrno(int error);

// The outcome of an operation that makes something on the disk: its kind and, where the
// system gave one, its errno, so that a failure can say what went wrong. A bare kind
// converts to it (doubles in tests fail that way).
struct FileResult {
    FileError error = FileError::None;
    int systemError = 0;

    FileResult() = default;
    FileResult(FileError kind, int errnoValue = 0) : error(kind), systemError(errnoValue) {}
    static FileResult fromErrno(int errnoValue) { return {fileErrorFromErrno(errnoValue), errnoValue}; }

    // Why, where the kind and the system's number do not say it.
    QString reason;

    bool ok() const { return error == FileError::None; }
    friend bool operator==(const FileResult &result, FileError kind) { return result.error == kind; }
    // What went wrong: the system's text for its errno, else the kind's.
    QString text() const;
};

// A path an operation was about and what went wrong with it.
struct FileFailure {
    QString path;
    QString reason;
    bool operator==(const FileFailure &) const = default;
};

// Whether a text holds a NUL or another control character (C0, DEL, C1), as the suite's file
// access judges it. Paths read from a file (the install log, the setup script) are refused
// with one where they are read: a NUL would cut the path the system sees short of the one
// that was checked.
bool hasControlCharacter(QStringView text);

// The path in the file system's encoding; nullopt for an empty path or one holding a NUL,
// which no operation of this layer ever passes on.
std::optional<QByteArray> nativePath(const QString &path);

// What stands on the way from the root to an entry: only real folders (Clear), a symbolic
// link (Link), or a level that could not be looked at (Unknown: nothing is known of what
// lies past it).
enum class Way { Clear, Link, Unknown };

// What a folder holds: its regular files and its real subfolders, and the entries that are
// neither (a link that leads to no regular file, a pipe, a device), each in name order.
struct FolderEntries {
    QStringList files;
    QStringList folders;
    QStringList others;
};

// The file operations of the installer and the uninstaller. Paths use '/'. The real one
// works on the disk; tests derive from it to make chosen operations fail. Every operation
// refuses a path holding a NUL (as a missing path, or PathNotFound).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool folderExists(const QString &path) const;
    // A regular file (a symbolic link counts as what it points to).
    virtual bool fileExists(const QString &path) const;
    // Anything at all at the path, a dangling symbolic link included.
    virtual bool entryExists(const QString &path) const;
    // A regular file at the path itself (a symbolic link is not one, whatever it points to).
    virtual bool isRegularEntry(const QString &path) const;
    // A symbolic link at the path itself, whatever it points to.
    virtual bool isLinkEntry(const QString &path) const;
    // The folders above an absolute path, walked one level at a time from the root (so a
    // long path costs its length once); the entry itself may be anything. A missing level is
    // Clear: nothing lies below it.
    virtual Way wayTo(const QString &path) const;
    // Last-modified time in nanoseconds since 1970, or nullopt when there is no file.
    virtual std::optional<qint64> modifiedTime(const QString &path) const;
    // Whether the process may create files in the folder.
    virtual bool isWritableFolder(const QString &path) const;

    // Names of the regular files directly in the folder, in name order; empty for a folder
    // that is missing or cannot be read.
    virtual QStringList listFiles(const QString &folder) const;
    // Names of the real subfolders (not symbolic links to folders), in name order.
    virtual QStringList listFolders(const QString &folder) const;
    // Both of the above from one reading of the folder.
    virtual FolderEntries listEntries(const QString &folder) const;

    virtual FileResult createFolder(const QString &path);
    // Copies the content, the mode and the access and modification times. The target is
    // written under a temporary name beside it and renamed into place, so a failed copy
    // leaves an existing target as it was. Without `overwrite` an existing target is kept
    // (AlreadyExists).
    virtual FileResult copyFile(const QString &source, const QString &target, bool overwrite);
    // Makes a symbolic link with the text `linkText` at `target`; with `overwrite` what is
    // there (not a folder) is replaced through a rename, else it is kept (AlreadyExists).
    virtual FileResult makeLink(const QByteArray &linkText, const QString &target, bool overwrite);
    // Removes a file or a symbolic link (never what it points to); not a folder.
    virtual FileResult removeFile(const QString &path);
    // Removes a folder with everything in it, going on past what cannot be removed and
    // returning the first failure. Symbolic links are unlinked, never followed; a link or a
    // file at the path itself is unlinked.
    virtual FileResult removeTree(const QString &path);
    // removeTree, except that the entries `keep` (found by device and inode, wherever they
    // lie below the path) and the folders holding them stay; they are no failure.
    virtual FileResult removeTreeKeeping(const QString &path, const QStringList &keep);
    // Removes an empty folder (never a link, never what is in it).
    virtual FileResult removeFolder(const QString &path);
};

// A regular file (through symbolic links) that the process may execute.
bool isExecutableFile(const QString &path);

// The disk, for callers that have no file system of their own.
FileSystem &diskFileSystem();

struct FolderCopyResult {
    int copied = 0;
    int kept = 0;              // existing files not overwritten
    QList<FileFailure> failed; // targets that could not be made, with why
};

// Writes each failure to standard error as "<program>: <path>: <reason>", one line each, for
// whoever runs or supports the program (its windows show at most a count). Control
// characters are written as '?', so nothing reaches the terminal as a command of its own.
void writeFailures(QStringView program, const QList<FileFailure> &failed);

// Creates the folder and the levels above it that are missing, through `files`; true when
// the folder exists afterwards. Logs nothing: for layout folders only.
bool makeFolderPath(FileSystem &files, const QString &folder);

// What a package holds at a path. A symbolic link counts as a file of the package only when
// its text is relative, stays inside `root` (the package folder being copied, so the copy
// made of the link leads to the copy of its file) and leads, through every link on the
// way, to a regular file inside `root`; any other link is refused. Anything else than a
// regular file or a link (a pipe, a device, a folder) is missing.
struct PackageEntry {
    enum Kind { Missing, File, Link, RefusedLink } kind = Missing;
    QByteArray linkText; // Link: the text the copy is made with
};
PackageEntry packageEntry(const QString &path, const QString &root);
inline const QString RefusedLinkText =
    QStringLiteral("a link that does not lead to a file inside the package folder");

// Reads a file of the package whole (see packageEntry): the shared reader's result, so a
// caller can say why a file could not be read (a refused link or anything but a file is
// NotRegularFile, nothing there Missing). Never waits: what is opened is opened without
// blocking and taken only as a regular file.
Core::FileReadResult readPackageFile(const QString &path, const QString &root);
// Far above any script or document a package holds (a script of a million map entries).
inline constexpr qint64 MaxPackageFileSize = qint64(1) << 30;

// Copies one entry of the package folder `root`: a file through copyFile, a link it takes as
// a link (makeLink); a refused link fails (RefusedLinkText), a missing entry is PathNotFound.
FileResult copyPackageEntry(FileSystem &files, const QString &source, const QString &target, bool overwrite,
                            const QString &root);

// Copies a file (`root` empty) or an entry of the package folder `root` (copyPackageEntry),
// entered in the install record, when given, before it is made: a new target is dropped
// again when it was not made, and one that was there is the install's once replaced.
FileResult copyRecorded(FileSystem &files, InstallRecord *record, const QString &source,
                        const QString &target, bool overwrite, const QString &root);

// Copies the package folder `source` with all it holds into `target` (created when
// missing), entry by entry as copyPackageEntry does, within `source`; goes on past an entry
// that cannot be copied and records it. With an install record, every file and folder made
// inside `target` is entered in it first, so the uninstaller knows them from what the user
// put there later.
FolderCopyResult copyFolder(FileSystem &files, const QString &source, const QString &target, bool overwrite,
                            InstallRecord *record = nullptr);

} // namespace Installer
