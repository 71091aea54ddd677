#include "Installer/FileOps.h"

#include "Core/FileAccess.h"
#include "Installer/InstallRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Installer {

namespace {

// The native path, or an empty text (which every system call refuses) for a path the
// layer does not pass on.
QByteArray encoded(const QString &path)
{
    return nativePath(path).value_or(QByteArray());
}

// A name with its folder: everything up to the last '/', or "." when there is none.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.left(slash);
}

bool copyContent(int in, int out, off_t size)
{
    // The kernel copies without a round trip through our buffers where it can.
    off_t remaining = size;
    while (remaining > 0) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(remaining), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)
                break; // fall back to reading and writing
            return false;
        }
        if (n == 0)
            break;
        remaining -= n;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
    }
}

// The regular files (a symbolic link counts as what it points to) and the real subfolders
// (a link to a folder is not entered) of a folder, each in name order. The kind the folder
// itself gives its entries is taken where there is one, so most entries need no look of
// their own.
FolderEntries listed(const QString &folder)
{
    FolderEntries entries;
    const QByteArray path = encoded(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return entries;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        mode_t type = DTTOIF(entry->d_type);
        struct stat st {};
        if (entry->d_type == DT_UNKNOWN) {
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                entries.others.append(QFile::decodeName(name));
                continue;
            }
            type = st.st_mode & S_IFMT;
        }
        if (type == S_IFLNK) {
            if (::fstatat(fd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) {
                entries.others.append(QFile::decodeName(name));
                continue;
            }
            type = S_IFREG;
        }
        if (type == S_IFREG)
            entries.files.append(QFile::decodeName(name));
        else if (type == S_IFDIR)
            entries.folders.append(QFile::decodeName(name));
        else
            entries.others.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    std::sort(entries.files.begin(), entries.files.end());
    std::sort(entries.folders.begin(), entries.folders.end());
    std::sort(entries.others.begin(), entries.others.end());
    return entries;
}

struct Kept {
    QList<std::pair<dev_t, ino_t>> entries;
    bool holds(const struct stat &st) const
    {
        return std::find(entries.begin(), entries.end(), std::pair(st.st_dev, st.st_ino)) != entries.end();
    }
};

// Removes the entry `name` in the folder `parent`; 0 or the first errno. Sets `*held` when
// the kept entry was met (it and the folders holding it stay).
int removeAt(int parent, const char *name, const Kept &kept, bool *held)
{
    struct stat st {};
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (kept.holds(st)) {
        *held = true;
        return 0;
    }
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent, name, 0) == 0 ? 0 : errno;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int first = 0;
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *child = entry->d_name;
        if (child[0] == '.' && (child[1] == 0 || (child[1] == '.' && child[2] == 0)))
            continue;
        names.append(QByteArray(child));
    }
    bool holds = false;
    for (const QByteArray &child : names) {
        const int error = removeAt(fd, child.constData(), kept, &holds);
        if (error != 0 && first == 0)
            first = error;
    }
    ::closedir(dir);
    if (holds) {
        *held = true;
        return first;
    }
    if (::unlinkat(parent, name, AT_REMOVEDIR) != 0 && first == 0)
        first = errno;
    return first;
}

} // namespace

bool hasControlCharacter(QStringView text)
{
    return Core::hasControlCharacter(text);
}

std::optional<QByteArray> nativePath(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    // Nearly every path is plain ASCII, whose bytes are the same in any encoding the system
    // may name files in: taken as they are, without a converter for each of the install's
    // thousand looks at the disk.
    if (path.contains(QChar(0)))
        return std::nullopt;
    // Four units at a time: a path is ASCII when no unit has a bit above the lowest seven.
    const auto *units = reinterpret_cast<const char16_t *>(path.constData());
    const qsizetype size = path.size();
    quint64 bits = 0;
    qsizetype at = 0;
    for (; at + 4 <= size; at += 4) {
        quint64 four = 0;
        std::memcpy(&four, units + at, sizeof four);
        bits |= four;
    }
    for (; at < size; ++at)
        bits |= units[at];
    const bool ascii = (bits & 0xff80ff80ff80ff80u) == 0;
    return ascii ? path.toLatin1() : QFile::encodeName(path);
}

FileError fileErrorFromErrno(int error)
{
    switch (error) {
    case 0: return FileError::None;
    case EEXIST:
    case ENOTEMPTY: return FileError::AlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::PermissionDenied;
    case ENOENT:
    case ENOTDIR: return FileError::PathNotFound;
    case ENOSPC:
    case EDQUOT: return FileError::DiskFull;
    default: return FileError::AccessError;
    }
}

QString FileResult::text() const
{
    if (!reason.isEmpty())
        return reason;
    if (systemError != 0)
        return qt_error_string(systemError);
    // The installer's own words for its error numbers.
    switch (error) {
    case FileError::None: return QStringLiteral("No error");
    case FileError::AlreadyExists: return QStringLiteral("File already exists");
    case FileError::DiskFull: return QStringLiteral("Disk full");
    case FileError::PermissionDenied: return QStringLiteral("Permission denied");
    case FileError::AccessError: return QStringLiteral("Path/File access error");
    case FileError::PathNotFound: return QStringLiteral("Path not found");
    }
    return QString();
}

namespace {

// The type bits of what stands at `path`, the link itself or (`FollowLinks`) what it leads to;
// nothing where there is no entry or the path cannot be named.
enum class Look { Entry, FollowLinks };
std::optional<mode_t> typeAt(const QString &path, Look look)
{
    struct stat st {};
    const auto name = nativePath(path);
    if (!name ||
        (look == Look::FollowLinks ? ::stat(name->constData(), &st) : ::lstat(name->constData(), &st)) != 0)
        return std::nullopt;
    return st.st_mode & S_IFMT;
}

} // namespace

bool FileSystem::folderExists(const QString &path) const
{
    return typeAt(path, Look::FollowLinks) == S_IFDIR;
}

bool FileSystem::fileExists(const QString &path) const
{
    return typeAt(path, Look::FollowLinks) == S_IFREG;
}

bool FileSystem::entryExists(const QString &path) const
{
    return typeAt(path, Look::Entry).has_value();
}

bool FileSystem::isRegularEntry(const QString &path) const
{
    return typeAt(path, Look::Entry) == S_IFREG;
}

bool FileSystem::isLinkEntry(const QString &path) const
{
    return typeAt(path, Look::Entry) == S_IFLNK;
}

Way FileSystem::wayTo(const QString &path) const
{
    const auto native = nativePath(path);
    if (!native || !native->startsWith('/'))
        return Way::Unknown;
    const QList<QByteArray> parts = native->split('/');
    int folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return Way::Unknown;
    Way way = Way::Clear;
    // The last part is the entry itself, which may be a link (it is unlinked, not followed).
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const QByteArray &part = parts[i];
        if (part.isEmpty())
            continue;
        struct stat st {};
        if (::fstatat(folder, part.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Nothing lies below a missing level; any other failure leaves the way unknown.
            if (errno != ENOENT)
                way = Way::Unknown;
            break;
        }
        if (S_ISLNK(st.st_mode)) {
            way = Way::Link;
            break;
        }
        if (!S_ISDIR(st.st_mode))
            break; // a file where a folder should be: nothing lies below it
        // Opened without following: a level changed into a link since the look above fails
        // here, and is not taken for a clear way.
        const int next = ::openat(folder, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            way = Way::Unknown;
            break;
        }
        ::close(folder);
        folder = next;
    }
    ::close(folder);
    return way;
}

std::optional<qint64> FileSystem::modifiedTime(const QString &path) const
{
    struct stat st {};
    const auto name = nativePath(path);
    if (!name || ::stat(name->constData(), &st) != 0)
        return std::nullopt;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool FileSystem::isWritableFolder(const QString &path) const
{
    return folderExists(path) && ::access(encoded(path).constData(), W_OK | X_OK) == 0;
}

QStringList FileSystem::listFiles(const QString &folder) const
{
    return listed(folder).files;
}

QStringList FileSystem::listFolders(const QString &folder) const
{
    return listed(folder).folders;
}

FolderEntries FileSystem::listEntries(const QString &folder) const
{
    return listed(folder);
}

FileResult FileSystem::createFolder(const QString &path)
{
    if (!nativePath(path))
        return FileError::PathNotFound;
    return ::mkdir(encoded(path).constData(), 0777) == 0 ? FileResult() : FileResult::fromErrno(errno);
}

FileResult FileSystem::copyFile(const QString &source, const QString &target, bool overwrite)
{
    const auto from = nativePath(source);
    const auto targetName = nativePath(target);
    if (!from || !targetName)
        return FileError::PathNotFound;
    const QByteArray &to = *targetName;
    struct stat existing {};
    if (!overwrite && ::lstat(to.constData(), &existing) == 0)
        return {FileError::AlreadyExists, EEXIST};

    // A pipe or a device is never waited on: opened without blocking, then refused.
    const int in = ::open(from->constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return FileResult::fromErrno(errno);
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int error = errno;
        ::close(in);
        return FileResult::fromErrno(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return {FileError::AccessError, S_ISDIR(st.st_mode) ? EISDIR : 0};
    }

    // A new file is written in place: there is no old one to keep, and O_EXCL never
    // replaces one that appears meanwhile. Only an overwrite of something already there (a
    // file, a link) goes through a temporary file, so the old one stays whole until the
    // new one is.
    QByteArray temporary = to;
    int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool replacing = out < 0 && errno == EEXIST && overwrite;
    if (replacing) {
        temporary = folderOf(to) + "/.kestrelle-copy-XXXXXX";
        out = ::mkostemp(temporary.data(), O_CLOEXEC);
    }
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return FileResult::fromErrno(error);
    }
    int error = 0;
    if (!copyContent(in, out, st.st_size))
        error = errno ? errno : EIO;
    if (error == 0 && ::fchmod(out, st.st_mode & 07777) != 0)
        error = errno;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (error == 0 && ::futimens(out, times) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);

    if (error == 0 && replacing && ::rename(temporary.constData(), to.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.constData()); // the partial copy; an old target is untouched
    return FileResult::fromErrno(error);
}

FileResult FileSystem::makeLink(const QByteArray &linkText, const QString &target, bool overwrite)
{
    const auto to = nativePath(target);
    if (!to || linkText.isEmpty() || linkText.contains('\0'))
        return FileError::PathNotFound;
    if (::symlink(linkText.constData(), to->constData()) == 0)
        return FileResult();
    if (errno != EEXIST || !overwrite)
        return FileResult::fromErrno(errno);
    // Replaced through a rename, so the old entry stays until the new link is there.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = folderOf(*to) + "/.kestrelle-link-" +
                                     QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (::symlink(linkText.constData(), temporary.constData()) != 0) {
            if (errno == EEXIST)
                continue;
            return FileResult::fromErrno(errno);
        }
        if (::rename(temporary.constData(), to->constData()) == 0)
            return FileResult();
        const int error = errno;
        ::unlink(temporary.constData());
        return FileResult::fromErrno(error);
    }
    return FileResult::fromErrno(EEXIST);
}

FileResult FileSystem::removeFile(const QString &path)
{
    if (!nativePath(path))
        return {FileError::PathNotFound, ENOENT};
    const QByteArray name = encoded(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return FileResult::fromErrno(errno);
    if (S_ISDIR(st.st_mode))
        return {FileError::AccessError, EISDIR};
    return ::unlink(name.constData()) == 0 ? FileResult() : FileResult::fromErrno(errno);
}

FileResult FileSystem::removeTree(const QString &path)
{
    return removeTreeKeeping(path, {});
}

FileResult FileSystem::removeTreeKeeping(const QString &path, const QStringList &keep)
{
    if (!nativePath(path))
        return {FileError::PathNotFound, ENOENT};
    Kept kept;
    for (const QString &entry : keep) {
        struct stat st {};
        if (const auto name = nativePath(entry); name && ::lstat(name->constData(), &st) == 0)
            kept.entries.append({st.st_dev, st.st_ino});
    }
    bool held = false;
    const int error = removeAt(AT_FDCWD, encoded(path).constData(), kept, &held);
    return error == 0 ? FileResult() : FileResult::fromErrno(error);
}

FileResult FileSystem::removeFolder(const QString &path)
{
    const auto name = nativePath(path);
    if (!name)
        return {FileError::PathNotFound, ENOENT};
    struct stat st {};
    if (::lstat(name->constData(), &st) != 0)
        return FileResult::fromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return {FileError::AccessError, ENOTDIR};
    return ::rmdir(name->constData()) == 0 ? FileResult() : FileResult::fromErrno(errno);
}

bool isExecutableFile(const QString &path)
{
    struct stat st {};
    const auto name = nativePath(path);
    return name && ::stat(name->constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(name->constData(), X_OK) == 0;
}

FileSystem &diskFileSystem()
{
    static FileSystem disk;
    return disk;
}

void writeFailures(QStringView program, const QList<FileFailure> &failed)
{
    const auto printable = [](QString text) {
        for (QChar &c : text) {
            if (c.category() == QChar::Other_Control)
                c = u'?';
        }
        return text.toLocal8Bit();
    };
    QByteArray text;
    for (const FileFailure &failure : failed)
        text += printable(program.toString()) + ": " + printable(failure.path) + ": " +
                printable(failure.reason) + '\n';
    if (text.isEmpty())
        return;
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

bool makeFolderPath(FileSystem &files, const QString &folder)
{
    if (folder.isEmpty() || !folder.startsWith(u'/'))
        return false;
    QStringList levels;
    for (qsizetype at = folder.indexOf(u'/', 1); at >= 0; at = folder.indexOf(u'/', at + 1))
        levels.append(folder.left(at));
    if (!folder.endsWith(u'/'))
        levels.append(folder);
    // Looked at from the folder up to the nearest level that is there, then made downwards:
    // a path that is mostly there costs a look or two rather than one for every level.
    qsizetype missing = levels.size();
    while (missing > 0 && !files.folderExists(levels[missing - 1]))
        --missing;
    if (missing == levels.size())
        return true;
    bool made = false;
    for (qsizetype i = missing; i < levels.size(); ++i)
        made = files.createFolder(levels[i]).ok();
    return made || files.folderExists(folder);
}

PackageEntry packageEntry(const QString &path, const QString &root)
{
    const auto name = nativePath(path);
    struct stat st {};
    if (!name || ::lstat(name->constData(), &st) != 0)
        return {};
    if (S_ISREG(st.st_mode))
        return {PackageEntry::File, {}};
    if (!S_ISLNK(st.st_mode))
        return {};
    QByteArray text(4096, '\0');
    const ssize_t length = ::readlink(name->constData(), text.data(), size_t(text.size()));
    if (length <= 0 || length >= text.size())
        return {PackageEntry::RefusedLink, {}};
    text.truncate(length);
    // As written: relative, and inside the folder being copied.
    const QString base = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString written = QDir::cleanPath(QFileInfo(path).absolutePath() + u'/' + QFile::decodeName(text));
    // Where it leads, after every link on the way.
    const QString realBase = QFileInfo(base).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    struct stat target {};
    const bool inside = !text.startsWith('/') && written.startsWith(base + u'/') && !realBase.isEmpty() &&
                        real.startsWith(realBase + u'/') &&
                        ::lstat(QFile::encodeName(real).constData(), &target) == 0 && S_ISREG(target.st_mode);
    return inside ? PackageEntry{PackageEntry::Link, text} : PackageEntry{PackageEntry::RefusedLink, {}};
}

Core::FileReadResult readPackageFile(const QString &path, const QString &root)
{
    const PackageEntry entry = packageEntry(path, root);
    if (entry.kind != PackageEntry::File && entry.kind != PackageEntry::Link) {
        // A refused link, a pipe, a device or a folder is there but no file of the package.
        Core::FileReadResult refused;
        const auto name = nativePath(path);
        struct stat st {};
        if (!name)
            refused.error = Core::FileError::BadPath;
        else if (entry.kind == PackageEntry::RefusedLink || ::lstat(name->constData(), &st) == 0)
            refused.error = Core::FileError::NotRegularFile;
        else
            refused = {{Core::FileError::Missing, errno}, {}, false};
        return refused;
    }
    // The shared reader opens without blocking and reads only a regular file; a link the
    // package may hold (one leading to a file inside it, as packageEntry judged) is followed.
    return Core::readRegularFile(path, MaxPackageFileSize, Core::OverLimit::Refuse,
                                 Core::Links::FollowToRegular);
}

FileResult copyPackageEntry(FileSystem &files, const QString &source, const QString &target, bool overwrite,
                            const QString &root)
{
    const PackageEntry entry = packageEntry(source, root);
    switch (entry.kind) {
    case PackageEntry::File: return files.copyFile(source, target, overwrite);
    case PackageEntry::Link: return files.makeLink(entry.linkText, target, overwrite);
    case PackageEntry::RefusedLink: {
        FileResult refused(FileError::AccessError);
        refused.reason = RefusedLinkText;
        return refused;
    }
    case PackageEntry::Missing: break;
    }
    return {FileError::PathNotFound, ENOENT};
}

FileResult copyRecorded(FileSystem &files, InstallRecord *record, const QString &source,
                        const QString &target, bool overwrite, const QString &root)
{
    const bool existed = files.entryExists(target);
    const bool ahead = !existed && record && record->add(InstallRecord::Kind::File, target);
    const FileResult result = root.isEmpty() ? files.copyFile(source, target, overwrite)
                                             : copyPackageEntry(files, source, target, overwrite, root);
    if (result.ok()) {
        // What it replaced is the install's own now.
        if (existed && record)
            record->add(InstallRecord::Kind::File, target);
    } else if (ahead && !files.entryExists(target)) {
        record->drop(InstallRecord::Kind::File, target);
    }
    return result;
}

namespace {

FolderCopyResult copyFolderWithin(FileSystem &files, const QString &source, const QString &target,
                                  bool overwrite, const QString &root, InstallRecord *record)
{
    FolderCopyResult result;
    // The folder copied into is the caller's to record; the folders inside are made here.
    const bool inner = source != root;
    const bool ahead =
        inner && record && !files.folderExists(target) && record->add(InstallRecord::Kind::Folder, target);
    const FileResult made = files.createFolder(target);
    if (!made.ok() && !files.folderExists(target)) {
        if (ahead)
            record->drop(InstallRecord::Kind::Folder, target);
        result.failed.append({target, made.text()});
        return result;
    }
    const FolderEntries entries = files.listEntries(source);
    for (const QString &name : entries.files) {
        const QString to = target + u'/' + name;
        const FileResult copied = copyRecorded(files, record, source + u'/' + name, to, overwrite, root);
        if (copied.ok())
            ++result.copied;
        else if (copied == FileError::AlreadyExists && !overwrite)
            ++result.kept;
        else
            result.failed.append({to, copied.text()});
    }
    for (const QString &name : entries.folders) {
        const FolderCopyResult inner =
            copyFolderWithin(files, source + u'/' + name, target + u'/' + name, overwrite, root, record);
        result.copied += inner.copied;
        result.kept += inner.kept;
        result.failed += inner.failed;
    }
    return result;
}

} // namespace

FolderCopyResult copyFolder(FileSystem &files, const QString &source, const QString &target, bool overwrite,
                            InstallRecord *record)
{
    return copyFolderWithin(files, source, target, overwrite, source, record);
}

} // namespace Installer
