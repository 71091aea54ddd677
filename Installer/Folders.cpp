/*
 * Turns the setup script's folder values into absolute paths and makes folder chains for an
 * install. ExpandPathMacro matches a value's first five characters against the Macros table and
 * puts the rest under the install folder, the Windows folder, the layout root or a special folder,
 * refusing any rest that would leave that folder. CreateFolderChain walks an absolute path one
 * level at a time through the context's FileSystem. It enters each new level in the install record
 * before making it, writes DIR lines to the install log for what it made, and hands events to the
 * window as it goes.
 */
#include "Installer/Folders.h"

namespace Installer {

namespace {

QString slashed(const QString &text)
{
    return withSlashes(text);
}

// Joins a folder and a relative rest with one '/' between them.
QString joined(const QString &folder, const QString &rest)
{
    // The result always ends with '/', and leading slashes of the rest are skipped so the rest
    // stays below the folder: joined("/opt/app", "/bin") gives "/opt/app/" + "bin" + "/" =
    // "/opt/app/bin/", and an empty rest gives "/opt/app/".
    QString result = folder;
    if (!result.endsWith(u'/'))
        result += u'/';
    qsizetype start = 0;
    while (start < rest.size() && rest[start] == u'/')
        ++start;
    result += rest.mid(start);
    if (!result.endsWith(u'/'))
        result += u'/';
    return result;
}

// Only a whole ".." part between slashes counts, so "a..b" and "..x" pass while "a/../b" and a
// closing ".." do not; only '/' splits, so callers turn '\' into '/' first.
bool hasParentPart(const QString &path)
{
    for (const QStringView part : QStringView(path).split(u'/')) {
        if (part == u"..")
            return true;
    }
    return false;
}

// A macro as written with '/', always five characters, and the SpecialFolder number that
// GetSpecialFolder resolves it through; -1 marks the four whose folder ExpandPathMacro picks in a
// branch of its own.
struct MacroFolder {
    QStringView macro;
    int special; // -1: not a special folder
};

// pathMacroOf and ExpandPathMacro try these in this order and compare only a value's first five
// characters with them.
const MacroFolder Macros[] = {
    {u"$App/", -1},
    {u"$Ato/", -1},
    {u"$Win/", -1},
    {u"$Rtt/", -1},
    {u"$MyD/", DocumentsFolder},
    {u"$Sup/", StartupFolder},
    {u"$Mnu/", StartMenuFolder},
    {u"$Dsk/", DesktopFolder},
};

// The two exclusions of MacroUse: ProgramFolder never takes "$Ato/" and CustomFile never takes
// "$Mnu/"; every other pairing, MapShortcut's included, is known.
bool knows(MacroUse use, QStringView macro)
{
    if (use == MacroUse::ProgramFolder && macro == u"$Ato/")
        return false;
    if (use == MacroUse::CustomFile && macro == u"$Mnu/")
        return false;
    return true;
}

} // namespace

QString withSlashes(QString text)
{
    text.replace(u'\\', u'/');
    return text;
}

// Closing slashes are stripped, but at least one character is always kept, so "/win//" gives
// "/win" while a bare "/" stays "/".
QString GetWindowsFolder(const SystemLayout &layout)
{
    QString folder = layout.windowsFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// ExpandPathMacro reads the empty result as an unknown folder and skips the entry.
QString GetSpecialFolder(const SystemLayout &layout, int number)
{
    switch (number) {
    case DesktopFolder: return layout.desktop;
    case DocumentsFolder: return layout.documents;
    case StartupFolder: return layout.startup;
    case StartMenuFolder: return layout.startMenu;
    default: return QString();
    }
}

QString InstallFolderFromPath(const QString &pathText)
{
    // The later of the two separators wins: "/home/u/app\setup" gives "/home/u/app/", and the text
    // after it is dropped.
    const qsizetype last = qMax(pathText.lastIndexOf(u'\\'), pathText.lastIndexOf(u'/'));
    if (last < 0)
        return NotFound;
    return slashed(pathText.left(last + 1));
}

bool staysInside(const QString &relative)
{
    // The text is converted first, so a ".." part written with backslashes is caught as well.
    const QString path = slashed(relative);
    return !path.startsWith(u'/') && !hasParentPart(path);
}

FolderChainResult CreateFolderChain(InstallContext &context, const QString &path)
{
    FolderChainResult result;
    const QString text = slashed(path);
    // The whole path is checked before anything is made, so a refused path makes no level at all;
    // leading blanks pass this check and are trimmed from each level below.
    if (!text.trimmed().startsWith(u'/') || hasParentPart(text)) {
        result.ok = false;
        result.failed.append({path, QStringLiteral("not an absolute path without \"..\"")});
        return result;
    }
    // Exit stays usable while folders are made, which may take long on a slow disk.
    const auto handEvents = [&context] { return !context.yield || context.yield(); };
    FileResult status;
    // Each '/' closes one level, shortest first: "/opt/app/" gives "/", "/opt/" and "/opt/app/".
    for (qsizetype at = text.indexOf(u'/'); at >= 0; at = text.indexOf(u'/', at + 1)) {
        QString level = text.left(at + 1).trimmed();
        if (!level.endsWith(u'/'))
            level += u'/';
        const bool existed = context.files->folderExists(level);
        const bool layoutFolder = context.layout->isProtected(level);
        // Levels above the install folder are never logged; those made here are recorded, so
        // that the uninstall removes them again once they are empty.
        const bool loggable =
            !layoutFolder && !(context.installFolder.startsWith(level) && context.installFolder != level);
        // A layout folder made here (~/.config of $Sup\ in an account without one) is recorded
        // too, never logged: the uninstall removes it once it is empty.
        const bool recorded =
            !existed && context.record && context.record->add(InstallRecord::Kind::Folder, level);
        // The status is reset for each level, so ok below depends only on the last level; an
        // existing level that is not asked for again leaves it None.
        status = FileResult();
        // With overwriteExisting an existing level is asked for again; its AlreadyExists is no
        // failure, because failures are reported only for levels that were missing.
        if (context.overwriteExisting || !existed) {
            status = context.files->createFolder(level);
            if (!handEvents()) {
                result.ended = true;
                break;
            }
        }
        if (!existed) {
            if (status != FileError::None) {
                // The record entry goes only when the level is still missing, so a level that
                // exists despite the failed call stays the install's.
                if (recorded && !context.files->folderExists(level))
                    context.record->drop(InstallRecord::Kind::Folder, level);
                if (status != FileError::AlreadyExists)
                    result.failed.append({level, status.text()});
            } else if (context.log && !layoutFolder) {
                // Only what this call made may be removed again with everything in it.
                if (!context.log->writeLine(LogPrefix::Dir, level))
                    status = FileError::PathNotFound;
            }
        } else if (loggable && context.log && context.record &&
                   context.record->takeEarlier(InstallRecord::Kind::Folder, level)) {
            // A folder an earlier run of this install made is still the install's own.
            context.log->writeLine(LogPrefix::Dir, level);
        }
        // This is the second hand-over for a level; the first comes only after a createFolder
        // call.
        if (!handEvents()) {
            result.ended = true;
            break;
        }
    }
    // A permission refusal (70) on the last level still counts as ok; makeInstallFolder tests
    // writability on its own.
    result.ok = status == FileError::None || status == FileError::AlreadyExists ||
                status == FileError::PermissionDenied;
    return result;
}

QString pathMacroOf(const QString &value, MacroUse use)
{
    // The comparison reads '\' as '/', but the macro comes back as written, so "$App\x" gives
    // "$App\"; CreateMapShortcut relies on its five characters to cut the rest off.
    const QString head = slashed(value.left(5));
    for (const MacroFolder &macro : Macros) {
        if (head == macro.macro && knows(use, macro.macro))
            return value.left(5);
    }
    return QString();
}

std::optional<QString> ExpandPathMacro(const InstallContext &context, const QString &value, MacroUse use)
{
    // Every non-empty value gets a closing '/'. A bare "$App" therefore still matches "$App/" and
    // gives the install folder. "$Dsk\Games" becomes "$Dsk/Games/" with rest "Games/", which gives
    // the desktop folder + "/Games/".
    QString text = slashed(value);
    if (!text.isEmpty() && !text.endsWith(u'/'))
        text += u'/';
    const QStringView head = QStringView(text).left(5);
    const QString rest = text.size() >= 5 ? text.mid(5) : QString();

    for (const MacroFolder &macro : Macros) {
        if (text.size() < 5 || head != macro.macro || !knows(use, macro.macro))
            continue;
        QString checked = rest;
        // Only a shortcut map tolerates one '/' right after the macro ("$App\\Tools" gives rest
        // "Tools/"); for the other uses such a rest is absolute and refused.
        if (use == MacroUse::MapShortcut && checked.startsWith(u'/'))
            checked.remove(0, 1);
        if (!staysInside(checked))
            return std::nullopt;
        QString base;
        if (macro.macro == u"$App/") {
            base = context.installFolder;
        } else if (macro.macro == u"$Ato/") {
            // "$Ato/" is the install folder joined with FILEDIR, so FILEDIR must itself stay
            // inside and the install folder must be known.
            if (!staysInside(context.fileDir) || context.installFolder.isEmpty())
                return std::nullopt;
            base = joined(context.installFolder, slashed(context.fileDir));
        } else if (macro.macro == u"$Win/") {
            base = context.windowsFolder;
        } else if (macro.macro == u"$Rtt/") {
            base = context.layout ? context.layout->root : QString();
        } else if (context.layout) {
            base = GetSpecialFolder(*context.layout, macro.special);
        }
        // An unknown folder never stands for the file-system root.
        if (base.isEmpty())
            return std::nullopt;
        return joined(base, checked);
    }

    // Without a known macro, ProgramFolder ignores the value and gives the install folder.
    // MapShortcut puts the value, one leading '/' removed, under the install folder. CustomFile
    // keeps an absolute value as it is, with its closing '/'. An empty value gives nullopt for
    // CustomFile, since it does not start with '/'.
    switch (use) {
    case MacroUse::ProgramFolder:
        if (context.installFolder.isEmpty())
            return std::nullopt;
        return context.installFolder;
    case MacroUse::MapShortcut: {
        QString checked = text;
        if (checked.startsWith(u'/'))
            checked.remove(0, 1);
        if (!staysInside(checked) || context.installFolder.isEmpty())
            return std::nullopt;
        return joined(context.installFolder, checked);
    }
    case MacroUse::CustomFile:
        if (!text.startsWith(u'/') || hasParentPart(text))
            return std::nullopt;
        return text;
    }
    return std::nullopt;
}

} // namespace Installer
