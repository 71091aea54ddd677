/*
 * Works out where the installer keeps its Windows folder, its registry, ledger and install
 * records, the menu, startup and icon folders, and which paths it must never remove or replace.
 * underRoot places everything below one folder. current() does the same below a sysroot from
 * KESTRELLE_SYSROOT or, by default, below the home, with the desktop's own locations laid over it.
 * Both gather the user folders from fixed names and from the XDG user-dirs file. Every path goes
 * through cleanAbsolute, whose quick isClean check returns an already clean path as it is, so
 * isProtected compares cleaned text part by part.
 */
#include "Installer/SystemLayout.h"

#include "Core/FileAccess.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace Installer {

namespace {

// The usual English names below the home, listed whether or not the user-dirs file names other
// folders or is missing.
const char *const PlainUserFolders[] = {"Desktop",  "Documents", "Downloads", "Music",
                                        "Pictures", "Videos",    "Public",    "Templates"};

// The user's XDG settings of the folders; a few hundred bytes, so anything big is no such file.
QStringList userDirsOf(const QString &configHome, const QString &home)
{
    // Reads at most 65536 bytes; a file that cannot be read gives no folders rather than an error.
    const Core::FileReadResult read = Core::readRegularFile(configHome + "/user-dirs.dirs", 1 << 16);
    return read.ok() ? xdgUserFolders(QString::fromUtf8(read.data), home) : QStringList();
}

void addFolders(QStringList &to, const QStringList &folders)
{
    for (const QString &folder : folders) {
        // Each folder is cleaned; one that is not absolute or is already listed is dropped, and
        // the order of first sight is kept.
        const QString clean = cleanAbsolute(folder);
        if (!clean.isEmpty() && !to.contains(clean))
            to.append(clean);
    }
}

} // namespace

QStringList xdgUserFolders(const QString &userDirsText, const QString &home)
{
    // Takes only the quoted values of XDG_*_DIR lines. A leading $HOME becomes the home, so
    // "$HOME/Music" with home /home/a gives /home/a/Music. A value that stays relative cleans to
    // empty and is dropped, as is a value naming the home itself.
    static const QRegularExpression line(QStringLiteral("^\\s*XDG_[A-Z]+_DIR\\s*=\\s*\"([^\"]*)\"\\s*$"),
                                         QRegularExpression::MultilineOption);
    QStringList folders;
    for (auto it = line.globalMatch(userDirsText); it.hasNext();) {
        QString value = it.next().captured(1);
        if (value.startsWith(QLatin1String("$HOME")))
            value = home + value.mid(5);
        const QString clean = cleanAbsolute(value);
        if (!clean.isEmpty() && clean != cleanAbsolute(home) && !folders.contains(clean))
            folders.append(clean);
    }
    return folders;
}

SystemLayout SystemLayout::underRoot(const QString &root)
{
    SystemLayout layout;
    layout.root = cleanAbsolute(root);
    const QString home = layout.root;
    const QString share = home + "/.local/share";
    layout.windowsFolder = share + "/Kestrelle/Windows";
    // With root /r, the stores lie in /r/.local/share/Kestrelle, and the start menu and programs
    // are both /r/.local/share/applications.
    layout.desktop = home + "/Desktop";
    layout.documents = home + "/Documents";
    layout.startup = home + "/.config/autostart";
    layout.startMenu = share + "/applications";
    layout.programs = layout.startMenu;
    layout.registryFile = share + "/Kestrelle/registry.json";
    layout.ledgerFile = share + "/Kestrelle/registered-components";
    layout.iconTheme = share + "/icons/hicolor";
    layout.recordsFolder = share + "/Kestrelle/installs";
    for (const char *name : PlainUserFolders)
        layout.userFolders.append(home + u'/' + QLatin1String(name));
    addFolders(layout.userFolders, userDirsOf(home + "/.config", home));
    return layout;
}

SystemLayout SystemLayout::current()
{
    // A sysroot is used only when it is absolute; an empty or relative one falls back to the home.
    const QString sysroot = qEnvironmentVariable("KESTRELLE_SYSROOT");
    if (!sysroot.isEmpty() && QDir::isAbsolutePath(sysroot))
        return underRoot(sysroot);

    SystemLayout layout = underRoot(QDir::homePath());
    // The user's own desktop and documents folders (xdg-user-dirs), config and data homes.
    const auto located = [](QStandardPaths::StandardLocation location, const QString &fallback) {
        // A location Qt cannot give, or gives as a relative path, cleans to empty and keeps the
        // path underRoot built.
        const QString path = cleanAbsolute(QStandardPaths::writableLocation(location));
        return path.isEmpty() ? fallback : path;
    };
    layout.desktop = located(QStandardPaths::DesktopLocation, layout.desktop);
    layout.documents = located(QStandardPaths::DocumentsLocation, layout.documents);
    // The startup folder and share follow the config and data homes in use, so the Windows folder,
    // registry, ledger, records and icon theme move with a moved data home.
    layout.startup = located(QStandardPaths::GenericConfigLocation, layout.root + "/.config") + "/autostart";
    const QString share = located(QStandardPaths::GenericDataLocation, layout.root + "/.local/share");
    layout.startMenu = share + "/applications";
    layout.programs = layout.startMenu;
    layout.windowsFolder = share + "/Kestrelle/Windows";
    layout.registryFile = share + "/Kestrelle/registry.json";
    layout.ledgerFile = share + "/Kestrelle/registered-components";
    layout.iconTheme = share + "/icons/hicolor";
    layout.recordsFolder = share + "/Kestrelle/installs";
    // Where the user's XDG settings put the folders of their own files.
    QStringList own;
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                                QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,
                                QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation,
                                QStandardPaths::PublicShareLocation, QStandardPaths::TemplatesLocation})
        own.append(QStandardPaths::writableLocation(location));
    // Drops a location that is the home itself: the home is already the root, so it is not listed
    // again as a user folder.
    own.removeAll(layout.root);
    addFolders(layout.userFolders, own);
    // The user-dirs file is read from the config home in use, with $HOME read as the root.
    addFolders(
        layout.userFolders,
        userDirsOf(located(QStandardPaths::GenericConfigLocation, layout.root + "/.config"), layout.root));
    return layout;
}

QString SystemLayout::systemFolder() const
{
    // Empty when there is no Windows folder, so "/system32" never stands alone.
    return windowsFolder.isEmpty() ? QString() : windowsFolder + "/system32";
}

QStringList SystemLayout::protectedFolders() const
{
    QStringList folders;
    // The fixed folders come first, then the user folders, each cleaned; empty ones are dropped
    // and duplicates are kept once.
    for (const QString &folder : QStringList{root, windowsFolder, systemFolder(), desktop, documents, startup,
                                             startMenu, programs, iconTheme} +
                                     userFolders) {
        const QString clean = cleanAbsolute(folder);
        if (!clean.isEmpty() && !folders.contains(clean))
            folders.append(clean);
    }
    return folders;
}

bool SystemLayout::isProtected(const QString &path) const
{
    const QString clean = cleanAbsolute(path);
    // A path that is not absolute cleans to empty and counts as protected, as does the root "/".
    if (clean.isEmpty())
        return true;
    if (clean == u'/')
        return true;
    // The install asks this of every folder it makes: the folders are looked at where they
    // are, without the list protectedFolders() builds.
    const auto protects = [&clean](const QString &folder) {
        // Cleaning never makes a path longer: a shorter folder is neither the path nor in it.
        if (folder.size() < clean.size())
            return false;
        // The path is protected when it is a protected folder or holds one: with path /home/a,
        // /home/a/Desktop protects it but /home/ab does not, because the unit right after the
        // prefix must be '/'.
        const QString protectedOne = cleanAbsolute(folder);
        return protectedOne.startsWith(clean) &&
               (protectedOne.size() == clean.size() || protectedOne[clean.size()] == u'/');
    };
    // A local copy, so it can be listed by address beside the members.
    const QString systemFolder = this->systemFolder();
    for (const QString *folder : {&root, &windowsFolder, &systemFolder, &desktop, &documents, &startup,
                                  &startMenu, &programs, &iconTheme}) {
        if (protects(*folder))
            return true;
    }
    return std::any_of(userFolders.begin(), userFolders.end(), protects);
}

namespace {

// Whether an absolute path is already clean: no empty, "." or ".." part, no closing '/'.
// Most paths are, and are then taken as they are without being split.
bool isClean(QStringView path)
{
    // One pass over the units, looking only behind each '/': every path of an install
    // is judged here.
    const qsizetype size = path.size();
    // A lone "/" is clean; an empty path never reaches this check, because cleanAbsolute first
    // requires a leading '/'.
    if (size == 1)
        return true; // "/"
    const char16_t *units = path.utf16();
    for (qsizetype at = 0; at < size; ++at) {
        if (units[at] != u'/')
            continue;
        // Past the end reads as '/', so a closing "/", "/." or "/.." is caught by the same tests:
        // "/a/" fails here, "/a/." and "/a/.." fail below, while "/a/.b" and "/a/..b" stay clean.
        const char16_t next = at + 1 < size ? units[at + 1] : u'/';
        if (next == u'/')
            return false; // an empty part, or a closing '/'
        if (next != u'.')
            continue;
        const char16_t second = at + 2 < size ? units[at + 2] : u'/';
        if (second == u'/')
            return false; // "."
        if (second == u'.' && (at + 3 == size || units[at + 3] == u'/'))
            return false; // ".."
    }
    return true;
}
} // namespace

QString cleanAbsolute(const QString &path)
{
    if (!path.startsWith(u'/'))
        return QString();
    if (isClean(path))
        return path;
    QStringList parts;
    // Purely textual, with no link resolved: empty and "." parts vanish, and ".." drops the part
    // before it but stops at the root, so "/a//b/../c/" gives "/a/c", "/../a" gives "/a", and "//"
    // gives "/".
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u'.')
            continue;
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return u'/' + parts.join(u'/');
}

} // namespace Installer
