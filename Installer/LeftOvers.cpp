#include "Installer/LeftOvers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace Installer {

namespace {

// rmdir removes only an empty folder and never follows a symbolic link.
void removeIfEmpty(const QString &folder)
{
    if (!folder.isEmpty())
        ::rmdir(QFile::encodeName(folder).constData());
}

} // namespace

void removeEmptyInstallerFolders(const SystemLayout &layout)
{
    removeIfEmpty(layout.systemFolder());
    removeIfEmpty(layout.windowsFolder);
    removeIfEmpty(layout.recordsFolder);
    removeIfEmpty(QFileInfo(layout.registryFile).path());
    removeIfEmpty(QFileInfo(layout.ledgerFile).path());
    if (layout.iconTheme.isEmpty())
        return;
    const QDir theme(layout.iconTheme);
    for (const QString &size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        removeIfEmpty(theme.filePath(size) + QStringLiteral("/apps"));
        removeIfEmpty(theme.filePath(size));
    }
    removeIfEmpty(layout.iconTheme);
    removeIfEmpty(QFileInfo(layout.iconTheme).path());
}

} // namespace Installer
