#pragma once

// File-system helpers for tests of code that reads and replaces files: what stands at a
// path, named pipes, file ages, a guard against waiting on a pipe, and writes that fail.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

// A file's bytes, or "<missing>" when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What stands at a path, without following a link: "file", "link", "fifo", "folder",
// "other" or "nothing".
inline QString kindAt(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    if (S_ISREG(info.st_mode))
        return QStringLiteral("file");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("other");
}

inline bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Sets a regular file's last change `seconds` into the past.
inline bool setAge(const QString &path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                                               QFileDevice::FileModificationTime);
}

// Guards a test of code that must never wait on a named pipe: if the guarded code is still
// running after the timeout, the guard opens every pipe from both ends and closes them
// again, which wakes an open() or read() that waits there, and remembers that it had to.
// The test then fails on unblocked() instead of hanging until the test runner kills it.
class FifoGuard {
public:
    explicit FifoGuard(const QStringList &fifos, std::chrono::milliseconds timeout = std::chrono::seconds(5))
        : m_previousPipeHandler(std::signal(SIGPIPE, SIG_IGN)) // a woken writer gets EPIPE, not killed
    {
        for (const QString &fifo : fifos)
            m_fifos.append(QFile::encodeName(fifo));
        m_thread = std::thread([this, timeout] { watch(timeout); });
    }
    ~FifoGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
        std::signal(SIGPIPE, m_previousPipeHandler);
    }
    FifoGuard(const FifoGuard &) = delete;
    FifoGuard &operator=(const FifoGuard &) = delete;

    // Whether the guarded code was still waiting at the timeout.
    bool unblocked() const { return m_unblocked; }

private:
    void watch(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, timeout, [this] { return m_stop; }))
            return;
        m_unblocked = true;
        // Keep waking until the test is done: the code may open a pipe again.
        do {
            for (const QByteArray &fifo : std::as_const(m_fifos)) {
                const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    ::close(writer);
                if (reader >= 0)
                    ::close(reader);
            }
        } while (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; }));
    }

    QList<QByteArray> m_fifos;
    void (*m_previousPipeHandler)(int);
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_unblocked = false;
    std::thread m_thread;
};

// While it lives, every write that would make a regular file larger than `bytes` fails
// (EFBIG, the signal it raises ignored), also for root: a disk-full fault in any folder,
// after the file was created. Pipes and terminals are not affected, so test output is not.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool set() const { return m_set; }

private:
    void (*m_previousHandler)(int);
    rlimit m_previous{};
    bool m_set = false;
};

} // namespace TestSupport
