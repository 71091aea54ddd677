#include "Core/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Core {
namespace {

// A descriptor closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and tells whether the close reported success (a late write error shows here).
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

FileStatus failure(FileError error, int systemError = 0)
{
    FileStatus status;
    status.error = error;
    status.systemError = systemError;
    return status;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool writeAll(int fd, QByteArrayView data)
{
    const char *next = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// Six letters or digits, as in the temporary names the toolkit's own save file used, so
// the clean-up recognises leftovers of older runs too.
QByteArray randomSuffix()
{
    static constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, Qt::Uninitialized);
    for (char &c : suffix)
        c = Characters[QRandomGenerator::global()->bounded(int(sizeof Characters - 1))];
    return suffix;
}

// The fallback of a folder that takes no new file: the existing file (checked to be the
// one examined, a regular file with no other name) is written from its start and cut to
// the new length.
FileStatus writeInPlace(const QByteArray &name, const struct stat &examined, QByteArrayView data,
                        const ReplaceOptions &options)
{
    Descriptor fd(::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        return failure(errno == ELOOP ? FileError::NotRegularFile : FileError::CannotWrite, errno);
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return failure(FileError::CannotWrite, errno);
    if (!S_ISREG(opened.st_mode) || !sameFile(opened, examined) || opened.st_nlink != 1)
        return failure(FileError::NotRegularFile);
    if (!writeAll(fd.get(), data) || ::ftruncate(fd.get(), off_t(data.size())) != 0 ||
        (options.permissions && ::fchmod(fd.get(), mode_t(*options.permissions & 07777)) != 0) ||
        (options.durability == Durability::Synced && ::fdatasync(fd.get()) != 0) || !fd.close())
        return failure(FileError::CannotWrite, errno);
    return {};
}

} // namespace

QString FileStatus::text() const
{
    QString reason;
    switch (error) {
    case FileError::None: return QStringLiteral("no error");
    case FileError::BadPath: reason = QStringLiteral("the path holds a control character"); break;
    case FileError::Missing: reason = QStringLiteral("no such file"); break;
    case FileError::NotRegularFile: reason = QStringLiteral("not a regular file"); break;
    case FileError::TooBig: reason = QStringLiteral("larger than the limit"); break;
    case FileError::CannotOpen: reason = QStringLiteral("cannot be opened"); break;
    case FileError::CannotRead: reason = QStringLiteral("cannot be read"); break;
    case FileError::ReadOnly: reason = QStringLiteral("read-only"); break;
    case FileError::CannotWrite: reason = QStringLiteral("cannot be written"); break;
    case FileError::CannotReplace: reason = QStringLiteral("cannot be put in place"); break;
    }
    if (systemError != 0)
        reason += QStringLiteral(": ") + qt_error_string(systemError);
    return reason;
}

bool hasControlCharacter(QStringView text)
{
    // The control characters (Unicode's category Cc, which never changes) are these two
    // ranges: compared directly, as every path of an install is checked.
    // Without an early exit the compiler checks several units at once; the usual path has none.
    const char16_t *units = text.utf16();
    unsigned found = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t code = units[at];
        found |= (code < 0x20) | (char16_t(code - 0x7f) <= 0x9f - 0x7f);
    }
    return found != 0;
}

bool isSafePath(const QString &path)
{
    if (path.isEmpty() || hasControlCharacter(path))
        return false;
    // A lone surrogate or the like would reach the system as other text than was checked.
    return QFile::decodeName(QFile::encodeName(path)) == path;
}

FileReadResult readRegularFile(const QString &path, qint64 limit, OverLimit overLimit, Links links)
{
    FileReadResult result;
    const auto fail = [&result](FileError error, int systemError = 0) {
        static_cast<FileStatus &>(result) = failure(error, systemError);
        result.data.clear();
        return result;
    };
    if (!isSafePath(path))
        return fail(FileError::BadPath);
    const QByteArray name = QFile::encodeName(path);

    // Looked at before it is opened, so that a device is never opened at all.
    struct stat examined {};
    if (::lstat(name.constData(), &examined) != 0) {
        const int error = errno;
        return fail(error == ENOENT || error == ENOTDIR ? FileError::Missing : FileError::CannotOpen, error);
    }
    const bool follow = links == Links::FollowToRegular && S_ISLNK(examined.st_mode);
    // The link's final target is looked at the same way, so that a device behind it is never
    // opened either.
    if (follow && ::stat(name.constData(), &examined) != 0) {
        const int error = errno;
        return fail(error == ENOENT || error == ENOTDIR ? FileError::Missing : FileError::CannotOpen, error);
    }
    if (!S_ISREG(examined.st_mode))
        return fail(FileError::NotRegularFile);

    // Non-blocking, and without following a link unless one was followed above, in case the
    // entry changed since.
    Descriptor fd(
        ::open(name.constData(), O_RDONLY | (follow ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        const int error = errno;
        if (error == ELOOP)
            return fail(FileError::NotRegularFile);
        return fail(error == ENOENT ? FileError::Missing : FileError::CannotOpen, error);
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return fail(FileError::CannotRead, errno);
    if (!S_ISREG(opened.st_mode) || !sameFile(opened, examined))
        return fail(FileError::NotRegularFile);

    limit = std::clamp<qint64>(limit, 0, std::numeric_limits<qsizetype>::max() / 2);
    if (overLimit == OverLimit::Refuse && opened.st_size > limit)
        return fail(FileError::TooBig);
    // One byte past the limit tells a file that is larger (or grew since fstat).
    const qint64 wanted = limit + 1;
    result.data.reserve(qsizetype(std::min<qint64>(opened.st_size, limit) + 1));
    while (result.data.size() < wanted) {
        const qsizetype before = result.data.size();
        const qsizetype chunk = qsizetype(std::min<qint64>(wanted - before, qint64(1) << 20));
        result.data.resize(before + chunk);
        const ssize_t got = ::read(fd.get(), result.data.data() + before, size_t(chunk));
        if (got < 0) {
            const int error = errno;
            result.data.resize(before);
            if (error == EINTR)
                continue;
            return fail(FileError::CannotRead, error);
        }
        result.data.resize(before + got);
        if (got == 0)
            break;
    }
    if (result.data.size() > limit) {
        if (overLimit == OverLimit::Refuse)
            return fail(FileError::TooBig);
        result.data.truncate(qsizetype(limit));
        result.cut = true;
    }
    return result;
}

FileStatus createEmptyFile(const QString &path)
{
    if (!isSafePath(path))
        return failure(FileError::BadPath);
    Descriptor fd(::open(QFile::encodeName(path).constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid())
        return failure(FileError::CannotOpen, errno);
    if (!fd.close())
        return failure(FileError::CannotWrite, errno);
    return {};
}

FileStatus replaceFile(const QString &path, QByteArrayView data, const ReplaceOptions &options)
{
    if (!isSafePath(path))
        return failure(FileError::BadPath);
    const QByteArray name = QFile::encodeName(path);

    struct stat existing {};
    bool haveFile = false;
    if (::lstat(name.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return failure(FileError::NotRegularFile);
        if (S_ISREG(existing.st_mode)) {
            haveFile = true;
            // The owner's write bit counts also for a user whom permissions do not stop:
            // the mark is the user's wish, as on the desktop.
            if (!(existing.st_mode & S_IWUSR))
                return failure(FileError::ReadOnly);
            if (::access(name.constData(), W_OK) != 0)
                return failure(FileError::ReadOnly, errno);
        }
    } else if (errno != ENOENT) {
        return failure(FileError::CannotOpen, errno);
    }

    QByteArray temporary;
    int created = -1;
    int error = 0;
    for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
        temporary = name + '.' + randomSuffix();
        created =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                   haveFile ? 0600 : 0666);
        error = created < 0 ? errno : 0;
        if (created < 0 && error != EEXIST)
            break;
    }
    if (created < 0) {
        if ((error == EACCES || error == EPERM) && haveFile && existing.st_nlink == 1 && options.writeInPlace)
            return writeInPlace(name, existing, data, options);
        return failure(FileError::CannotWrite, error);
    }
    Descriptor fd(created);
    bool written = writeAll(fd.get(), data);
    error = written ? 0 : errno;
    // The replacement keeps the file's owner where this user may give it away (root).
    if (written && haveFile && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
        if (::fchown(fd.get(), existing.st_uid, existing.st_gid) != 0) {
            // Not allowed: the file becomes this user's, as a new file would.
        }
    }
    // The permissions asked for, else the old file's; set before the rename, so that no
    // reader ever sees the file with others.
    const std::optional<mode_t> mode = options.permissions
                                           ? std::optional<mode_t>(mode_t(*options.permissions & 07777))
                                       : haveFile ? std::optional<mode_t>(existing.st_mode & 0777)
                                                  : std::nullopt;
    if (written && mode && ::fchmod(fd.get(), *mode) != 0) {
        written = false;
        error = errno;
    }
    if (written && options.durability == Durability::Synced && ::fdatasync(fd.get()) != 0) {
        written = false;
        error = errno;
    }
    if (written && !fd.close()) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
        return failure(FileError::CannotWrite, error);
    }
    if (::rename(temporary.constData(), name.constData()) != 0) {
        error = errno;
        ::unlink(temporary.constData());
        return failure(FileError::CannotReplace, error);
    }
    return {};
}

int removeReplaceLeftovers(const QString &path, std::chrono::seconds minimumAge)
{
    if (!isSafePath(path))
        return 0;
    const QFileInfo target(path);
    const QString base = target.fileName();
    if (base.isEmpty())
        return 0;
    const QRegularExpression leftover(QStringLiteral("^") + QRegularExpression::escape(base) +
                                      QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDir folder(target.path());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    for (const QString &name : names) {
        if (!leftover.match(name).hasMatch())
            continue;
        const QByteArray entry = QFile::encodeName(folder.filePath(name));
        struct stat info {};
        if (::lstat(entry.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        // A change in the future (a clock set back) is no proof of age either.
        if (info.st_mtime > now || now - info.st_mtime < minimumAge.count())
            continue;
        if (::unlink(entry.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace Core
