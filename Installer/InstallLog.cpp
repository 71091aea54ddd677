/*
 * Writes and reads the uninstall log. InstallLog keeps the log's path, set by setInstallFolder,
 * and an optional open descriptor. writeLine appends through that descriptor after open();
 * otherwise it opens, appends and closes the file for each line. Every open in this file goes
 * through openLog, which refuses a symbolic link as the last part of the path. parseUninstallLog
 * splits raw bytes into lines and sorts them by prefix. ReadUninstallLog reads the file through
 * the shared regular-file reader and parses it only when that read succeeds.
 */
#include "Installer/InstallLog.h"

#include "Core/FileAccess.h"
#include "Installer/FileOps.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Installer {

namespace {
int openLog(const QString &path, int flags)
{
    const auto name = nativePath(path);
    if (!name)
        return -1;
    // O_WRONLY is always added to the caller's flags. O_NOFOLLOW makes the open fail when the
    // final name is a link. An unusable path gives -1, as a failed open does.
    return ::open(name->constData(), flags | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
}
} // namespace

InstallLog::~InstallLog()
{
    close();
}

void InstallLog::setInstallFolder(const QString &installFolder)
{
    // The descriptor is closed first, so no later line can go to the previous folder's log.
    close();
    QString folder = installFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    // For example, "/opt/app" becomes "/opt/app/uninstall.log". An empty folder leaves an empty
    // path, and every open of it then fails.
    m_path = folder.isEmpty() ? QString() : folder + UninstallLogName;
}

void InstallLog::empty()
{
    // There is no O_CREAT, so a missing log or folder stays missing; only an existing file is cut
    // to zero length.
    const int fd = openLog(m_path, O_TRUNC);
    if (fd >= 0)
        ::close(fd);
}

bool InstallLog::open()
{
    // A second call keeps the descriptor already open instead of opening another.
    if (m_fd < 0)
        m_fd = openLog(m_path, O_APPEND | O_CREAT);
    return m_fd >= 0;
}

void InstallLog::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool InstallLog::writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        // write may take fewer bytes than asked, so the loop resumes at `done`. EINTR retries the
        // call; any other error returns false, leaving the bytes written so far in the file.
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool InstallLog::writeLine(QStringView prefix, const QString &payload)
{
    // The check comes before any open, so a refused payload leaves the file untouched.
    if (hasControlCharacter(payload))
        return false;
    const QByteArray line = (prefix.toString() + payload).toUtf8() + "\r\n";
    if (m_fd >= 0)
        return writeAll(m_fd, line);
    const int fd = openLog(m_path, O_APPEND | O_CREAT);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, line);
    // A failure reported by close also counts as the line not reaching the file.
    return ::close(fd) == 0 && written;
}

UninstallLogContents parseUninstallLog(const QByteArray &bytes)
{
    UninstallLogContents log;
    const QString text = QString::fromUtf8(bytes);
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        const QStringView line = all.mid(start, end - start);
        start = end;
        if (start < all.size()) {
            // CR LF, CR or LF ends the line.
            if (all[start++] == u'\r' && start < all.size() && all[start] == u'\n')
                ++start;
        }

        const auto take = [&](QStringView prefix, QStringList &list) {
            if (!line.startsWith(prefix))
                return false;
            const QStringView payload = line.mid(prefix.size());
            if (hasControlCharacter(payload))
                ++log.refused;
            else
                list.append(payload.toString());
            return true;
        };
        // A later PROGRAMNAME= line replaces an earlier one; a refused one keeps the previous
        // name.
        if (line.startsWith(QStringView(LogPrefix::ProgramName))) {
            const QStringView name = line.mid(QStringView(LogPrefix::ProgramName).size());
            if (hasControlCharacter(name))
                ++log.refused;
            else
                log.programName = name.toString();
            continue;
        }
        // The || chain stops at the first prefix that matches, so each line lands in at most one
        // list. A line with no known prefix is dropped without being counted.
        take(LogPrefix::SharedDll, log.sharedDlls) || take(LogPrefix::Dat, log.dats) ||
            take(LogPrefix::Dir, log.dirs) || take(LogPrefix::Shortcut, log.shortcuts) ||
            take(LogPrefix::File, log.files) || take(LogPrefix::Written, log.written);
    }
    return log;
}

UninstallLogRead ReadUninstallLog(const QString &path)
{
    // The log is only ever written as a regular file (never through a link): anything else
    // at its name is not a log of ours, and a pipe there must not hold the window back.
    const Core::FileReadResult read = Core::readRegularFile(path, MaxUninstallLogSize);
    UninstallLogRead log;
    // Only the status part is copied, so the caller learns why a read failed; contents stay empty
    // unless ok().
    static_cast<Core::FileStatus &>(log) = read;
    if (read.ok())
        log.contents = parseUninstallLog(read.data);
    return log;
}

} // namespace Installer
