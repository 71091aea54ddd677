#pragma once

#include "Installer/SystemLayout.h"

#include <QString>
#include <optional>

namespace Installer {

// Shortcuts are freedesktop desktop entries: "<link folder>/<link name>.desktop". Every
// entry we write carries the key below with the display name of the program it belongs to,
// and only an entry of the same program is ever replaced or removed, so a user's own entries
// and another program's are safe.
inline const QString DesktopEntryMarker = QStringLiteral("X-Kestrelle-Shortcut");

// The folder that a shortcut's link folder names, taken as the setup toolkit takes it:
// relative to the Start menu's Programs folder. "..\Programs" is the Programs folder, ".."
// the Start menu, "..\..\Desktop" the desktop, each optionally followed by subfolders
// ('\' or '/'). nullopt for any other link folder or one that would leave its folder.
std::optional<QString> resolveLinkFolder(const SystemLayout &layout, const QString &linkFolder);

// One argument of an Exec line, quoted by the Desktop Entry rules where it needs it.
QString quoteExecArgument(const QString &argument);

// What menus show beside an entry's name; empty values are left out.
struct DesktopEntryLook {
    QString icon;       // an icon name of the icon theme, or an absolute path
    QString comment;    // the tooltip
    QString categories; // menu categories, each followed by ';'
};

// The entry's text: an executable target is started directly, any other target is opened
// with xdg-open. `workingFolder` becomes Path.
QByteArray desktopEntryText(const QString &name, const QString &target, bool executable,
                            const QString &workingFolder, const QString &program,
                            const DesktopEntryLook &look = {});

// The entry's file: folder + "/" + name + ".desktop".
QString desktopEntryPath(const QString &folder, const QString &name);

// The temporary file an entry is written to before it takes its name:
// folder + "/." + name + ".desktop.new". Its name is known before it is made, so the
// installer records it first and a stopped install leaves nothing that is not recorded.
QString desktopEntryTemporaryPath(const QString &folder, const QString &name);
bool isDesktopEntryTemporaryPath(const QString &path);

enum class ShortcutResult { Made, Refused, Failed };

// Writes the entry of `program` atomically (its temporary file, with its execute bits
// already set, renamed over the path; not synced to disk). Refused: an empty name or one
// holding '/' or a control character, a path the file system cannot name, or an entry
// already there that is not this program's (or not a regular file). The folder must exist,
// and nothing may be at the temporary path; Failed leaves no temporary file.
ShortcutResult createDesktopEntry(const QString &folder, const QString &name, const QString &target,
                                  const QString &program, const DesktopEntryLook &look = {});

// Removes the entry when it is this program's (no program: one of ours for any program).
// True when it is gone afterwards (also when it was never there); false when it is someone
// else's or cannot be removed.
bool removeDesktopEntry(const QString &folder, const QString &name, const std::optional<QString> &program);

// Whether the file is a regular file holding our marker for this program (no program: for
// any program).
bool isOurDesktopEntry(const QString &path, const std::optional<QString> &program);

} // namespace Installer
