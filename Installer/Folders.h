#pragma once

#include "Installer/FileOps.h"
#include "Installer/InstallLog.h"
#include "Installer/InstallRecord.h"
#include "Installer/SystemLayout.h"

#include <QString>
#include <functional>
#include <optional>

namespace Installer {

// What the folder procedures of one install share. Paths use '/'.
struct InstallContext {
    const SystemLayout *layout = nullptr;
    FileSystem *files = nullptr;
    InstallLog *log = nullptr;
    InstallRecord *record = nullptr; // what installs into this folder made; none: nothing kept
    QString installFolder;           // ends with '/'
    QString windowsFolder;           // no closing '/'
    QString fileDir;                 // the script's FILEDIR: value
    bool overwriteExisting = false;
    // Lets the window handle pending events while folders are made; false once the user
    // chose to end. Empty: nothing to hand over to.
    std::function<bool()> yield;
};

// The Windows folder of the layout, without a closing '/'; empty when there is none.
QString GetWindowsFolder(const SystemLayout &layout);

// Special folder numbers: 0 desktop, 5 documents, 7 Startup, 11 Start menu.
enum SpecialFolder { DesktopFolder = 0, DocumentsFolder = 5, StartupFolder = 7, StartMenuFolder = 11 };
// The folder's path without a closing '/'; empty for another number or an empty folder.
QString GetSpecialFolder(const SystemLayout &layout, int number);

// The path box's text up to and including its last separator ('\' or '/'), with '/' for
// '\'; the literal "not found" when it holds none.
QString InstallFolderFromPath(const QString &pathText);
inline const QString NotFound = QStringLiteral("not found");

struct FolderChainResult {
    bool ok = true;            // the last level was made, existed (58) or was refused (70)
    QList<FileFailure> failed; // levels that did not exist and could not be made, with why
    bool ended = false;        // the user ended the program while the chain ran: it stopped there

    int failures() const { return int(failed.size()); }
};

// Creates every level of an absolute folder path ('\' or '/'), shortest first; the text
// after the last separator is no level. A level is logged as "DIR=" + level (closing '/')
// only when this call created it and it is neither a layout folder nor an ancestor of one,
// and only when the install log can take the line. A level is entered in the install record
// before it is made (levels above the install folder excepted, which are never logged); a
// level that exists because an earlier run of this install made it is logged again, so a
// rerun keeps a whole log. A path that is relative or holds ".." is refused: nothing is made
// and the result is not ok. The window may handle events after each folder asked for and
// after each level; the chain stops when the user has ended.
FolderChainResult CreateFolderChain(InstallContext &context, const QString &path);

// The users of the path macros, which differ in the macros they know and in what a value
// without a known macro gives.
enum class MacroUse {
    ProgramFolder, // EXEPATH: all but "$Ato\"; no macro: the install folder
    MapShortcut,   // a shortcut map's link folder: all eight; no macro: install folder + value
    CustomFile,    // a custom file's destination: all but "$Mnu\"; no macro: the value itself
};

// The macro ("$App\" style, written with '\' or '/') that a value begins with for the
// given use, or empty.
QString pathMacroOf(const QString &value, MacroUse use);

// The folder that a value names, with a closing '/'. nullopt when the entry is to be
// skipped: the macro's folder is unknown (no Windows folder, an empty special folder), the
// value would leave its folder (a ".." part, an absolute rest after a macro), or a value
// without a macro that is not an absolute path where one is needed.
std::optional<QString> ExpandPathMacro(const InstallContext &context, const QString &value, MacroUse use);

// The text with '/' for every '\\'.
QString withSlashes(QString text);

// A relative path inside its folder ('\' read as '/'): no ".." part and not absolute.
// Empty text is inside.
bool staysInside(const QString &relative);

} // namespace Installer
