#pragma once

#include <QString>

namespace Installer {

// An exclusive lock on a lock file, held while the object lives or until unlock(). The system
// drops it when the process ends, so a crash leaves no stale lock, and taking it never waits
// for the disk: nothing in the lock file needs to survive a crash. The lock file is removed
// on release, so a store that goes away leaves no trace.
class FileLock {
public:
    explicit FileLock(QString path) : m_path(std::move(path)) {}
    ~FileLock() { unlock(); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Tries until the lock is taken or timeoutMs have passed; false when not taken.
    bool tryLock(int timeoutMs);
    void unlock();

private:
    bool tryOnce();

    QString m_path;
    int m_fd = -1;
};

} // namespace Installer
