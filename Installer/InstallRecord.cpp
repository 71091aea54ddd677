#include "Installer/InstallRecord.h"

#include "Core/FileAccess.h"
#include "Installer/FileOps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Installer {

namespace {

// Journal lines: "+D <path>", "+F <path>", "+W <pattern>" and the same with "-", each ended
// by LF; the first line names the install folder. A line cut short by a stop has no LF and
// is ignored; so is a kind a later version may add.
const QByteArray Header = "KESTRELLE-RECORD ";
constexpr qint64 MaxRecordSize = qint64(1) << 30;
const char KindLetters[] = {'D', 'F', 'W'};
// The names beside a folder of the records' way under which it is made and removed.
const QString MakingSuffix = QStringLiteral(".kestrelle-new");
const QString RemovingSuffix = QStringLiteral(".kestrelle-gone");

QString normalised(const QString &path)
{
    return cleanAbsolute(path);
}

bool isFolder(const QString &path)
{
    struct stat st {};
    const auto name = nativePath(path);
    return name && ::lstat(name->constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder and those above it, innermost first, up to the root.
QStringList levelsOf(const QString &folder)
{
    QStringList levels;
    for (QString level = folder; level.size() > 1;
         level = level.left(std::max<qsizetype>(level.lastIndexOf(u'/'), 1)))
        levels.append(level);
    return levels;
}

// What a run stopped while making or removing the folders of the records' way (below the
// layout's home) left beside them: only ever folders of ours.
void removeLeftovers(const QString &recordsFolder, const QString &home)
{
    FileSystem &files = diskFileSystem();
    for (const QString &level : levelsOf(recordsFolder)) {
        if (home.isEmpty() || !level.startsWith(home + u'/'))
            break;
        for (const QString &suffix : {MakingSuffix, RemovingSuffix}) {
            if (isFolder(level + suffix))
                files.removeTree(level + suffix);
        }
    }
}

// Whether the folder holds nothing but the way to `file` and the file itself (every entry,
// hidden ones and links included).
bool holdsOnlyTheWayTo(const QString &folder, const QString &file)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.size() != 1)
        return false;
    const QString inner = folder + u'/' + entries.first();
    if (inner == file)
        return QFileInfo(inner).isFile() && !QFileInfo(inner).isSymLink();
    return file.startsWith(inner + u'/') && isFolder(inner) && holdsOnlyTheWayTo(inner, file);
}

// Creates the journal's file where its folder is missing: the missing levels are made under
// a temporary name beside the first of them, the file inside names them as made, and one
// rename puts them in place. A stop before the rename leaves only the temporary folder (the
// next run removes it); after it, the folders are recorded. The file's descriptor, or -1.
int createWithFolders(const QString &file, QStringList *made)
{
    const QString folder = QFileInfo(file).path();
    QStringList missing;
    for (const QString &level : levelsOf(folder)) {
        if (isFolder(level))
            break;
        missing.prepend(level);
    }
    if (missing.isEmpty())
        return -1;
    const QString first = missing.first();
    const QString staged = first + MakingSuffix;
    // What a stopped run left under that name.
    if (isFolder(staged))
        diskFileSystem().removeTree(staged);
    const auto inStage = [&](const QString &path) { return staged + path.mid(first.size()); };
    bool ok = true;
    for (const QString &level : missing)
        ok = ok && ::mkdir(QFile::encodeName(inStage(level)).constData(), 0777) == 0;
    const int fd = ok ? ::open(QFile::encodeName(inStage(file)).constData(),
                               O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                      : -1;
    QByteArray lines = Header + QFileInfo(file).completeBaseName().toUtf8() + '\n';
    for (const QString &level : missing)
        lines += "+D " + level.toUtf8() + '\n';
    if (fd >= 0 && ::write(fd, lines.constData(), size_t(lines.size())) == ssize_t(lines.size()) &&
        ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(first).constData()) == 0) {
        *made = missing;
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    diskFileSystem().removeTree(staged);
    return -1;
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
    m_home = cleanAbsolute(layout.root);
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
        const char *kind = std::find(std::begin(KindLetters), std::end(KindLetters), line[1]);
        if (kind == std::end(KindLetters))
            continue;
        const QString path = normalised(QString::fromUtf8(line.mid(3)));
        if (path.isEmpty() || hasControlCharacter(path))
            continue;
        QSet<QString> &entries = m_sets[kind - KindLetters];
        if (line[0] == '+')
            entries.insert(path);
        else
            entries.remove(path);
    }
    for (int kind = 0; kind < 3; ++kind)
        m_earlier[kind] = m_sets[kind];
}

bool InstallRecord::contains(Kind kind, const QString &path) const
{
    return isValid() && set(kind).contains(normalised(path));
}

bool InstallRecord::takeEarlier(Kind kind, const QString &path)
{
    return contains(kind, path) && m_earlier[int(kind)].remove(normalised(path));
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
    for (QSet<QString> &entries : m_sets)
        entries.clear();
    m_journal.close();
    const auto name = nativePath(m_file);
    return name && (::unlink(name->constData()) == 0 || errno == ENOENT);
}

bool InstallRecord::eraseWithItsFolders()
{
    if (!isValid())
        return true;
    const QString recordsFolder = QFileInfo(m_file).path();
    removeLeftovers(recordsFolder, m_home);
    // The outermost folder the install made on the way that holds nothing but the record.
    QString outermost;
    for (const QString &level : levelsOf(recordsFolder)) {
        if (contains(Kind::Folder, level) && holdsOnlyTheWayTo(level, m_file))
            outermost = level;
    }
    if (outermost.isEmpty())
        return erase();
    m_journal.close();
    for (QSet<QString> &entries : m_sets)
        entries.clear();
    const QString aside = outermost + RemovingSuffix;
    if (::rename(QFile::encodeName(outermost).constData(), QFile::encodeName(aside).constData()) != 0)
        return erase();
    return diskFileSystem().removeTree(aside).ok();
}

int InstallRecord::Journal::open(const QString &file, bool *empty, QStringList *made)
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
        // The records folder is made with the first line of the first install, recorded in
        // it with the folders above it that were made for it.
        if (m_fd < 0 && errno == ENOENT) {
            m_fd = createWithFolders(file, made);
            if (m_fd < 0 && QDir().mkpath(QFileInfo(file).path()))
                m_fd = open();
        }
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
    QStringList made;
    const int fd = m_journal.open(m_file, &empty, &made);
    if (fd < 0)
        return false;
    for (const QString &folder : std::as_const(made))
        m_sets[int(Kind::Folder)].insert(folder);
    QByteArray line;
    if (empty)
        line = Header + QFileInfo(m_file).completeBaseName().toUtf8() + '\n';
    const QByteArray written = path.toUtf8();
    line.reserve(line.size() + 4 + written.size());
    line += op;
    line += KindLetters[int(kind)];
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
