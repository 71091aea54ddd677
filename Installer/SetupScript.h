#pragma once

#include "Installer/FileOps.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Installer {

// The setup script's file name in the package folder.
inline const QString SetupScriptName = QStringLiteral("InstallLog.dat");
// What the installer says when the script is missing or cannot be read to its end.
inline const QString ScriptMissingText =
    QStringLiteral("The install log file was not found, unable to proceed.");
inline const QString ScriptMissingTitle = QStringLiteral("Error");

// The setup values and lists of one package. A key that does not occur leaves its value
// empty. Each list holds its entries in script order followed by one empty slot; an empty
// list holds two empty slots.
struct SetupScript {
    QString dllDir;       // "DLLDIR:"
    QString ocxDir;       // "OCXDIR:"
    QString defOverwrite; // "DEFOVERWRITE:"
    QString fileDir;      // "FILEDIR:"
    QString dataDir;      // "DATADIR:"
    QString menuGroup;    // "MENUGROUP:" (kept, never used)
    QString rootDir;      // "ROOTDIR:"
    QString programName;  // "PROGRAMNAME:"
    QString appName;      // "APPNAME:"
    QString exePath;      // "EXEPATH:"
    QString defPath;      // "DEFPATH:"
    QString cusPath;      // "CUSPATH:"
    QString terms;        // "TERMS:"
    QString readme;       // "README:"
    QString shortcuts;    // "SHORTCUTS:"

    QStringList shortcutMap{QString(), QString()};
    QStringList launchMap{QString(), QString()};
    QStringList imageMap{QString(), QString()};

    // The value of a key written with its colon ("FILEDIR:"); empty for an unknown key.
    QString value(QStringView key) const;
};

// The script's text: the system's code page (UTF-8 here) with invalid bytes replaced.
QString decodeScriptText(const QByteArray &bytes);

// Reads a script's text into its values and lists. An item holding a NUL or another control
// character is refused: it sets no value, opens or closes no section and is no entry.
SetupScript parseSetupScript(const QString &text);

// Reads packageFolder + "/InstallLog.dat". nullopt when the script is missing or cannot be
// read to its end (`reason`, when given, then says why); the caller then shows
// ScriptMissingText and ends.
std::optional<SetupScript> LoadSetupScript(const QString &packageFolder, FileFailure *reason = nullptr);

// One entry of the custom file map: the file name and the destination, cut by position
// around the first "*:*" (one character on each side dropped, nothing trimmed).
struct CustomFileEntry {
    QString item; // the whole item as read
    bool hasSeparator = false;
    bool refused = false; // the item holds a control character: no file name, no destination
    QString fileName;
    QString destination; // with a closing '\' added when not empty and lacking one
};

// The entries between the items "<CUSTOM FILE MAP>" and "</CUSTOM FILE MAP>" (whole items,
// spelled exactly), in script order.
QList<CustomFileEntry> customFileMap(const QString &scriptText);
CustomFileEntry splitCustomFileEntry(const QString &item);

// The files the installed programs write beside themselves, which the uninstaller removes
// with the install: the items between "<WRITTEN FILES>" and "</WRITTEN FILES>", each a file
// name or a path below the install folder ('\\' read as '/'), whose last part may hold the
// wildcards '*' and '?' (the program's temporary files "QVINI.ini.??????"). An item that
// would leave the install folder, names no file or holds a control character is dropped.
// The loader ignores the section, as it ignores the custom file map.
QStringList writtenFiles(const QString &scriptText);

} // namespace Installer
