#include "Installer/LeftOvers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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

void removeEmptyInstallerFolders(const SystemLayout &layout, const InstallRecord &made)
{
    removeIfEmpty(layout.systemFolder());
    removeIfEmpty(layout.windowsFolder);
    removeIfEmpty(layout.recordsFolder);
    removeIfEmpty(QFileInfo(layout.registryFile).path());
    removeIfEmpty(QFileInfo(layout.ledgerFile).path());
    // The menu, desktop and icon folders, ~/.config or ~/.local may have been there before:
    // only those the install made go, deepest first (a folder's path is longer than those
    // above it).
    QStringList folders = made.entries(InstallRecord::Kind::Folder);
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    for (const QString &folder : std::as_const(folders))
        removeIfEmpty(folder);
}

} // namespace Installer
