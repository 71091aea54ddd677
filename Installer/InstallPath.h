#pragma once

#include <QString>
#include <variant>

namespace Installer {

struct SystemLayout;

// The install path page's rules, without the window.

inline const QString NoInstallPathText =
    QStringLiteral("You must choose a path to install to before continuing.");
inline const QString NotFullInstallPathText =
    QStringLiteral("Please give the full path of the folder, beginning with \"/\".");

// The text of a refused folder that holds the user's own files (%1: the folder as typed).
inline const QString UsersOwnFolderText =
    QStringLiteral("The folder '%1' holds your own files and cannot be the install folder. Please choose "
                   "a new folder of its own for the program.");

// Whether a folder holds the user's own files, so that it can never be an install folder:
// "/", the home folder or one above it, a folder of the user's files (XDG: Desktop,
// Documents, ...) or one above it, a hidden top-level folder of the home (~/.local,
// ~/.config, ~/.ssh, ...), or a folder of the layout. Links are followed: the folder counts
// as what it leads to. `folder` is absolute, '\' read as '/'.
bool holdsUsersFiles(const QString &folder, const SystemLayout &layout);

// The path the page offers: the script's DEFPATH, where one starting with "~/" lies under the
// layout's home folder (no layout: as written). A DEFPATH naming a folder that holds the
// user's own files is not offered: the box stays empty.
QString defaultInstallPath(const QString &defPath, const SystemLayout *layout);

// A typed path that is refused: the message that says why; the user stays on the page.
struct InstallPathRefused {
    QString text;
};

// The typed path as the next page takes it (with a closing '/' or '\'), or why it is refused:
// an empty path, one that is not a full path ('\' read as '/'), or (with a layout) a folder
// that holds the user's own files. Only a full path says where the files go; a relative one
// would depend on the folder the installer happens to run in.
std::variant<QString, InstallPathRefused> checkInstallPath(const QString &typed,
                                                           const SystemLayout *layout = nullptr);

} // namespace Installer
