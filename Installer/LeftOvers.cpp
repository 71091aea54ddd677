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

void removeEmptyInstallerFolders(const SystemLayout &layout, const InstallRecord &made)
{
    removeIfEmpty(layout.systemFolder());
    removeIfEmpty(layout.windowsFolder);
    removeIfEmpty(layout.recordsFolder);
    removeIfEmpty(QFileInfo(layout.registryFile).path());
    removeIfEmpty(QFileInfo(layout.ledgerFile).path());
    // The menu, desktop and icon theme's folders may have been there before: only those the
    // install made go.
    const auto removeIfMade = [&](const QString &folder) {
        if (!folder.isEmpty() && made.contains(InstallRecord::Kind::Folder, folder))
            removeIfEmpty(folder);
    };
    for (const QString &shortcuts : {layout.programs, layout.startMenu, layout.desktop})
        removeIfMade(shortcuts);
    if (layout.iconTheme.isEmpty())
        return;
    const QDir theme(layout.iconTheme);
    for (const QString &size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        removeIfMade(theme.filePath(size) + QStringLiteral("/apps"));
        removeIfMade(theme.filePath(size));
    }
    removeIfMade(layout.iconTheme);
    removeIfMade(QFileInfo(layout.iconTheme).path());
}

} // namespace Installer
