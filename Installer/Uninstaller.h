#pragma once

#include "Installer/FileOps.h"
#include "Installer/InstallLog.h"
#include "Installer/InstallRecord.h"
#include "Installer/Registration.h"
#include "Installer/RegistryStore.h"
#include "Installer/SystemLayout.h"

#include <QString>
#include <QStringList>

namespace Installer {

// What the removal run asks of the uninstaller's window.
class UninstallUi {
public:
    virtual ~UninstallUi() = default;
    virtual void setCaption(const QString &text) = 0;     // Label1
    virtual void setBarValue(int value) = 0;              // pbar1, maximum 7
    virtual void setPercentText(const QString &text) = 0; // Label4
    // Lets the window process pending events; false when the user chose to end meanwhile.
    virtual bool yield() = 0;
};

struct UninstallServices {
    const SystemLayout *layout = nullptr;
    FileSystem *files = nullptr;
    RegistryStore *registry = nullptr;
    ComponentRegistrar *registrar = nullptr;
    UninstallUi *ui = nullptr;
};

inline const QString UninstallLogMissingTitle = QStringLiteral("File not found");
inline const QString UninstallLogMissingText =
    QStringLiteral("Unable to find or read the uninstall log, uninstall cannot be completed.");
inline const QString SharedWarningTitle = QStringLiteral("Are you sure?");
inline const QString SharedWarningText = QStringLiteral(
    "Removing shared components may result in other applications not working, we strongly "
    "recommend you do not uninstall shared components.\r\n\r\n Are you sure you want to remove "
    "shared components?");

// The removal logic of the uninstaller, without widgets. The install log is not trusted:
// every entry is checked before anything is removed, and what is refused is counted.
// An entry is removed only when the installer's record of this install folder backs it: a
// file the install made, a file its programs write beside themselves (WRITTEN=, named by
// the package), a folder the install made once nothing else is in it. Whatever else lies in
// the install's folders is the user's and stays, with the folders that hold it. Without a
// record (an older install) the log decides inside the own folder, unless that folder holds
// the user's own files (the home, Documents, ...): then nothing in it or under it is removed.
// The uninstaller's own file and its log are never removed during the run (the self-delete
// script takes them at Exit), so a run that was stopped anywhere can be run again to its end.
class Uninstaller {
public:
    Uninstaller(UninstallLogContents log, QString ownFolder, UninstallServices services);

    // The eight removal steps; false when the user ended the program during the run.
    bool RunUninstall(bool removeShared);

    const UninstallLogContents &log() const { return m_log; }
    // The uninstaller's own file and its log (while there), and the folders that only they
    // keep from going, innermost first: what the self-delete script removes after the
    // program has ended.
    QString ownExecutable() const { return m_ownExecutable; }
    QString logFile() const { return m_ownFolder + u'/' + UninstallLogName; }
    QStringList filesLeftForScript() const;
    QStringList foldersLeftForScript() const { return m_deferredFolders; }
    QString prompt() const;        // "You are about to uninstall '...' and all its components."
    QString windowCaption() const; // "Uninstall - " + name
    // After the run: the success text, or how many items were left in place when any were.
    QString closingText() const;
    int removed() const { return m_removed; }
    // Each entry that was refused or could not be removed, with why.
    const QList<FileFailure> &failures() const { return m_failures; }
    // The install's folders that stay because they hold the user's files, outermost, each
    // with the number of the user's files (and empty folders) in it.
    const QList<std::pair<QString, int>> &usersFolders() const { return m_usersFolders; }
    // Without a record, the own folder holds the user's files: nothing in it was removed.
    bool refusedOwnFolder() const { return m_refusedOwnFolder; }
    int left() const { return m_failed + m_skipped; }
    int skipped() const { return m_skipped; }
    int failed() const { return m_failed; }
    bool done() const { return m_done; }

    // The bar's value over its maximum as a percent in single precision, at most seven
    // significant digits and the locale's decimal sign, followed by "%".
    static QString percentText(int value, int maximum = 7);
    static QString SplitShortcutItem(const QString &entry, int part);

    // The checks of the log's entries; each gives the path to remove or nullopt.
    std::optional<QString> folderToRemove(const QString &entry) const;
    std::optional<QString> fileToRemove(const QString &entry) const;
    std::optional<QString> dataFileToRemove(const QString &entry) const;
    std::optional<QString> sharedFileToRemove(const QString &entry) const;
    // A WRITTEN= entry: the pattern's path, inside the own folder.
    std::optional<QString> writtenToRemove(const QString &entry) const;
    // Whether a file name matches a pattern of '*' (any run of characters) and '?' (one).
    static bool matchesPattern(QStringView name, QStringView pattern);
    // The folder of a SHORTCUT: entry's link folder text.
    std::optional<QString> shortcutFolder(const QString &linkFolder) const;

private:
    bool RemoveShortcuts();
    bool UnregisterDataFiles();
    bool UnregisterSharedFiles();
    bool DeleteInstalledFiles();
    bool DeleteDataFiles();
    bool DeleteSharedFiles();
    bool DeleteFolders();
    bool RemoveApplicationData();
    bool deleteFiles(const QStringList &entries,
                     std::optional<QString> (Uninstaller::*check)(const QString &) const);
    // Counts the outcome of a removal; a failure is listed with its reason.
    void tally(const FileResult &result, const QString &path);
    bool failedAt(const FileResult &result, const QString &path);
    void skip(const QString &entry, const QString &reason);
    bool DeleteWrittenFiles();
    // Inside the own folder with a record: removes what the install made in the folder made
    // by the install, and the folder once nothing else is in it; returns how many of the
    // user's entries it keeps.
    int clearFolder(const QString &folder);
    int usersEntries(const QString &folder) const;
    bool passesThroughLink(const QString &path) const;
    bool isInside(const QString &path) const;
    bool isProtected(const QString &path) const;
    // Outside the own folder: whether the record backs the entry.
    bool backed(InstallRecord::Kind kind, const QString &path) const;
    void removedOutside(InstallRecord::Kind kind, const QString &path);
    // Removes a backed folder outside the own folder with the backed folders in it, each
    // only once it is empty.
    FileResult removeOwnedFolder(const QString &folder);
    void deferFoldersOf(const QString &folder);

    UninstallLogContents m_log;
    QString m_ownFolder;
    QString m_ownExecutable;
    UninstallServices m_services;
    InstallRecord m_record;
    bool m_logTrustedInside = false; // without a record: the own folder holds no user's files
    QStringList m_protected;
    QString m_home;
    QStringList m_deferredFolders;
    QList<FileFailure> m_failures;
    QList<std::pair<QString, int>> m_usersFolders;
    bool m_refusedOwnFolder = false;
    int m_removed = 0;
    int m_failed = 0;
    int m_skipped = 0;
    bool m_done = false;
};

// The self-delete script for an uninstaller file that is still there after the run: it gets
// the process id, the files (the uninstaller first, then its log) and the folders to remove
// once empty as arguments (never in its text), waits a bounded time for the process to end,
// removes each file once, then itself, then each folder if it is empty. Returns the
// script's path, or empty when it cannot be written.
QString writeSelfDeleteScript(const QString &folder);
// The argument vector for /bin/sh.
QStringList selfDeleteArguments(const QString &script, qint64 processId, const QStringList &files,
                                const QStringList &emptyFolders = {});

} // namespace Installer
