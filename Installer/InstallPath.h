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

// The path the page offers: the script's DEFPATH, where one starting with "~/" lies under the
// layout's home folder (no layout: as written).
QString defaultInstallPath(const QString &defPath, const SystemLayout *layout);

// A typed path that is refused: the message that says why; the user stays on the page.
struct InstallPathRefused {
    QString text;
};

// The typed path as the next page takes it (with a closing '/' or '\'), or why it is refused:
// an empty path, or one that is not a full path ('\' read as '/'). Only a full path says where
// the files go; a relative one would depend on the folder the installer happens to run in.
std::variant<QString, InstallPathRefused> checkInstallPath(const QString &typed);

} // namespace Installer
