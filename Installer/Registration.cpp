#include "Installer/Registration.h"

#include "Core/FileAccess.h"
#include "Installer/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Installer {

namespace {
bool acceptable(const QString &path)
{
    return path.startsWith(u'/') && !path.contains(u'\n') && !path.contains(u'\r');
}

// Far above what the components of every install on a machine take.
constexpr qint64 MaxLedgerSize = qint64(64) << 20;

QStringList readLedger(const QString &file, bool *ok)
{
    const Core::FileReadResult read =
        Core::readRegularFile(file, MaxLedgerSize, Core::OverLimit::Refuse, Core::Links::FollowToRegular);
    *ok = read.ok() || read.error == Core::FileError::Missing;
    return QString::fromUtf8(read.data).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

bool LedgerRegistrar::registerComponent(const QString &path)
{
    return change(path, true);
}

bool LedgerRegistrar::unregisterComponent(const QString &path)
{
    return change(path, false);
}

QStringList LedgerRegistrar::registered() const
{
    bool ok = false;
    return readLedger(m_file, &ok);
}

bool LedgerRegistrar::change(const QString &path, bool add)
{
    if (!acceptable(path) || m_file.isEmpty())
        return false;
    // Unregistering where there is no ledger's folder leaves nothing to change, and makes none.
    if (!add && !QFileInfo(QFileInfo(m_file).absolutePath()).isDir())
        return true;
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    FileLock lock(m_file + ".lock");
    if (!lock.tryLock(10000))
        return false;
    bool ok = false;
    QStringList paths = readLedger(m_file, &ok);
    if (!ok)
        return false;
    if (add) {
        if (paths.contains(path))
            return true;
        paths.append(path);
    } else {
        // Unregistering what is not registered leaves the ledger as it is.
        if (paths.removeAll(path) == 0)
            return true;
    }
    // A ledger that lists nothing more is no file at all: uninstalling leaves no trace.
    if (paths.isEmpty())
        return QFile::remove(m_file);
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : paths)
        out.write(line.toUtf8() + '\n');
    return out.commit();
}

} // namespace Installer
