#pragma once

#include <QString>
#include <QStringList>

namespace Installer {

// Where the folders the installer knows by role live on this machine: the stand-ins for the
// Windows folder, its system folder, the drive root of "$Rtt\", the shell's special folders,
// the registry file and the registration ledger. Paths use '/' and carry no closing '/'.
//
// Per user by default (the XDG desktop and documents folders, ~/.config/autostart,
// ~/.local/share/applications, the Windows folder, registry and ledger under
// ~/.local/share/Kestrelle). When KESTRELLE_SYSROOT names a folder, the same layout lives
// under that folder instead of the home folder (tests and staging).
struct SystemLayout {
    QString root;          // the drive root of "$Rtt\": the home folder, or the sysroot
    QString windowsFolder; // the "Windows folder"
    QString desktop;       // special folder 0
    QString documents;     // special folder 5
    QString startup;       // special folder 7
    QString startMenu;     // special folder 11
    QString programs;      // the Start menu's Programs folder
    QString registryFile;  // the Add/Remove Programs store
    QString ledgerFile;    // paths of registered components
    QString iconTheme;     // the user's hicolor icon theme, where the entries' icons go
    QString recordsFolder; // what each install made, one record per install folder
    // The folders of the user's own files (Desktop, Documents, Downloads, Music, Pictures,
    // Videos, Public, Templates): their plain names under the home folder and where the
    // user's XDG settings put them.
    QStringList userFolders;

    // The layout under one folder standing for the home folder, with the default names.
    static SystemLayout underRoot(const QString &root);
    // The layout of this process: under KESTRELLE_SYSROOT when set, else the user's own.
    static SystemLayout current();

    QString systemFolder() const; // windowsFolder + "/system32", empty without a Windows folder

    // The folders that must never be removed or logged as made by an install: the root, the
    // special folders, the user's folders and the Windows and system folders (empty ones
    // left out).
    QStringList protectedFolders() const;
    // Whether `path` (absolute) is one of those folders or an ancestor of one of them.
    bool isProtected(const QString &path) const;
};

// The folders a user-dirs.dirs text names (XDG_..._DIR="$HOME/..." or an absolute path),
// "$HOME" standing for `home`; the home folder itself (a disabled entry) is left out.
QStringList xdgUserFolders(const QString &userDirsText, const QString &home);

// An absolute path with "." and ".." resolved textually and no closing '/' (except "/");
// empty for an empty or relative path.
QString cleanAbsolute(const QString &path);

} // namespace Installer
