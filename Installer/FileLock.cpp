#include "Installer/FileLock.h"

#include "Installer/FileOps.h"

#include <QDeadlineTimer>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Installer {

bool FileLock::tryLock(int timeoutMs)
{
    if (m_fd >= 0)
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    while (!tryOnce()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

bool FileLock::tryOnce()
{
    const std::optional<QByteArray> path = nativePath(m_path);
    if (!path)
        return false;
    const int fd = ::open(path->constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The holder before us removes the file as it lets go: a lock on a file no longer at the
    // path locks nothing, so take the one that is there now.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::lstat(path->constData(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so nobody takes a lock on it after us.
    if (const std::optional<QByteArray> path = nativePath(m_path))
        ::unlink(path->constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace Installer
