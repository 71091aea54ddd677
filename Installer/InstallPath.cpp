/*
 * Holds the install path page's folder rules. holdsUsersFiles cleans the folder and tests it
 * against the home folders (the layout's root and the process home) and the layout's protected
 * folders. It tests first as written, then again with every path resolved through
 * InstallRecord::keyOf. defaultInstallPath blanks a default that fails this test, and
 * checkInstallPath refuses a typed path that fails it.
 */
#include "Installer/InstallPath.h"

#include "Installer/Folders.h"
#include "Installer/InstallRecord.h"
#include "Installer/SystemLayout.h"

#include <QDir>

namespace Installer {

namespace {

// Whether `folder` is `other` or lies above it.
bool isOrAbove(const QString &folder, const QString &other)
{
    // The '/' is required: "/home/u" is above "/home/u/Docs" but not above "/home/uv".
    return !other.isEmpty() && (other == folder || other.startsWith(folder + u'/'));
}

bool holdsUsersFilesAmong(const QString &folder, const QStringList &homes, const QStringList &own)
{
    // An empty or root folder lies above everything.
    if (folder.isEmpty() || folder == u'/')
        return true;
    for (const QString &home : homes) {
        if (isOrAbove(folder, home))
            return true;
        // ~/.local, ~/.config, ~/.ssh: settings and keys of every program.
        if (!home.isEmpty() && folder.startsWith(home + QStringLiteral("/.")) &&
            !folder.mid(home.size() + 1).contains(u'/'))
            return true;
    }
    for (const QString &other : own) {
        if (isOrAbove(folder, other))
            return true;
    }
    return false;
}

} // namespace

bool holdsUsersFiles(const QString &folder, const SystemLayout &layout)
{
    const QString clean = cleanAbsolute(withSlashes(folder));
    const QStringList homes{cleanAbsolute(layout.root), cleanAbsolute(QDir::homePath())};
    const QStringList own = layout.protectedFolders();
    if (holdsUsersFilesAmong(clean, homes, own))
        return true;
    // Reached through a link, the folder is the one it leads to, and the user's folders the
    // ones their own links lead to.
    QStringList realHomes;
    QStringList realOwn;
    for (const QString &home : homes)
        realHomes.append(InstallRecord::keyOf(home));
    for (const QString &other : own)
        realOwn.append(InstallRecord::keyOf(other));
    // The resolved folder is checked against both the resolved and the written lists, so a link on
    // either side is caught.
    return holdsUsersFilesAmong(InstallRecord::keyOf(clean), realHomes + homes, realOwn + own);
}

QString defaultInstallPath(const QString &defPath, const SystemLayout *layout)
{
    // With root "/home/u", "~/apps" becomes "/home/u/apps".
    const QString path =
        defPath.startsWith(QLatin1String("~/")) && layout ? layout->root + defPath.mid(1) : defPath;
    // Only a full path is tested; a relative one is offered as it stands.
    if (layout && withSlashes(path).startsWith(u'/') && holdsUsersFiles(path, *layout))
        return QString();
    return path;
}

std::variant<QString, InstallPathRefused> checkInstallPath(const QString &typed, const SystemLayout *layout)
{
    if (typed.isEmpty())
        return InstallPathRefused{NoInstallPathText};
    if (!withSlashes(typed).startsWith(u'/'))
        return InstallPathRefused{NotFullInstallPathText};
    if (layout && holdsUsersFiles(typed, *layout))
        return InstallPathRefused{UsersOwnFolderText.arg(typed)};
    // "/opt/app" becomes "/opt/app/". A path already ending in '/' or '\' is kept as typed.
    if (!typed.endsWith(u'/') && !typed.endsWith(u'\\'))
        return typed + u'/';
    return typed;
}

} // namespace Installer
