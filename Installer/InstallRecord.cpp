#include "Installer/InstallRecord.h"

#include "Core/FileAccess.h"
#include "Installer/FileOps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Installer {

namespace {

// Journal lines: "+D <path>", "+F <path>", "-D <path>", "-F <path>", each ended by LF;
// the first line names the install folder. A line cut short by a stop has no LF and is
// ignored.
const QByteArray Header = "KESTRELLE-RECORD ";
constexpr qint64 MaxRecordSize = qint64(1) << 30;

QString normalised(const QString &path)
{
    return cleanAbsolute(path);
}

} // namespace

QString InstallRecord::keyOf(const QString &folder)
{
    const QString clean = cleanAbsolute(folder);
    if (clean.isEmpty())
        return QString();
    QString existing = clean;
    QString rest;
    while (existing != u'/' && !QFileInfo(existing).isDir()) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        rest.prepend(existing.mid(slash));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        real = existing;
    if (real == u'/')
        return rest.isEmpty() ? real : rest;
    return real + rest;
}

InstallRecord::InstallRecord(const SystemLayout &layout, const QString &installFolder)
{
    const QString key = keyOf(installFolder);
    if (key.isEmpty() || layout.recordsFolder.isEmpty())
        return;
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    m_file = layout.recordsFolder + u'/' + QString::fromLatin1(hash.left(32)) + QStringLiteral(".record");

    // Only a regular file of the store is read, never through a link.
    const Core::FileReadResult read = Core::readRegularFile(m_file, MaxRecordSize);
    m_found = read.ok();
    const QByteArray &bytes = read.data;
    const QList<QByteArray> lines = bytes.split('\n');
    // The last piece has no LF: empty, or a line cut short.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.size() < 4 || line[2] != ' ' || (line[0] != '+' && line[0] != '-'))
            continue;
        if (line[1] != 'D' && line[1] != 'F')
            continue;
        const QString path = normalised(QString::fromUtf8(line.mid(3)));
        if (path.isEmpty() || hasControlCharacter(path))
            continue;
        QSet<QString> &entries = line[1] == 'D' ? m_folders : m_files;
        if (line[0] == '+')
            entries.insert(path);
        else
            entries.remove(path);
    }
    m_earlierFolders = m_folders;
    m_earlierFiles = m_files;
}

bool InstallRecord::contains(Kind kind, const QString &path) const
{
    return isValid() && set(kind).contains(normalised(path));
}

bool InstallRecord::takeEarlier(Kind kind, const QString &path)
{
    QSet<QString> &earlier = kind == Kind::Folder ? m_earlierFolders : m_earlierFiles;
    return contains(kind, path) && earlier.remove(normalised(path));
}

bool InstallRecord::add(Kind kind, const QString &path)
{
    const QString clean = normalised(path);
    if (!isValid() || clean.isEmpty() || hasControlCharacter(clean))
        return false;
    if (set(kind).contains(clean))
        return true;
    if (!append('+', kind, clean))
        return false;
    set(kind).insert(clean);
    return true;
}

bool InstallRecord::drop(Kind kind, const QString &path)
{
    const QString clean = normalised(path);
    if (!isValid() || !set(kind).contains(clean))
        return true;
    set(kind).remove(clean);
    return append('-', kind, clean);
}

bool InstallRecord::erase()
{
    if (!isValid())
        return true;
    m_folders.clear();
    m_files.clear();
    m_journal.close();
    const auto name = nativePath(m_file);
    return name && (::unlink(name->constData()) == 0 || errno == ENOENT);
}

int InstallRecord::Journal::open(const QString &file, bool *empty)
{
    struct stat st {};
    // Another record of the same folder (an uninstall) may have removed the file: entries
    // then go into a new one, as they would with the file opened for each.
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || st.st_nlink == 0))
        close();
    if (m_fd < 0) {
        const auto path = nativePath(file);
        if (!path)
            return -1;
        const auto open = [&path] {
            return ::open(path->constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        };
        m_fd = open();
        // The records folder is made with the first line of the first install.
        if (m_fd < 0 && errno == ENOENT && QDir().mkpath(QFileInfo(file).path()))
            m_fd = open();
        if (m_fd < 0)
            return -1;
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close();
            return -1;
        }
    }
    *empty = st.st_size == 0;
    return m_fd;
}

void InstallRecord::Journal::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool InstallRecord::append(char op, Kind kind, const QString &path)
{
    bool empty = false;
    const int fd = m_journal.open(m_file, &empty);
    if (fd < 0)
        return false;
    QByteArray line;
    if (empty)
        line = Header + QFileInfo(m_file).completeBaseName().toUtf8() + '\n';
    const QByteArray written = path.toUtf8();
    line.reserve(line.size() + 4 + written.size());
    line += op;
    line += kind == Kind::Folder ? 'D' : 'F';
    line += ' ';
    line += written;
    line += '\n';
    // One write: a line reaches the file whole or (when the process is stopped) cut short,
    // and a cut line has no LF.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done == line.size();
}

} // namespace Installer
