#include "Installer/Uninstaller.h"

#include "Installer/AddRem.h"
#include "Installer/DesktopEntry.h"
#include "Installer/Folders.h"
#include "Installer/InstallPath.h"
#include "Installer/LeftOvers.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace Installer {

namespace {

// An absolute path as written: no empty, "." or ".." parts.
bool isNormalised(const QString &path)
{
    if (!path.startsWith(u'/'))
        return false;
    QString body = path;
    if (body.size() > 1 && body.endsWith(u'/'))
        body.chop(1);
    return cleanAbsolute(body) == body;
}

QString withoutClosingSlash(QString path)
{
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

Uninstaller::Uninstaller(UninstallLogContents log, QString ownFolder, UninstallServices services)
    : m_log(std::move(log)), m_ownFolder(withoutClosingSlash(std::move(ownFolder))), m_services(services)
{
    m_ownExecutable = m_ownFolder + u'/' + UninstallerFileName;
    m_record = InstallRecord(*m_services.layout, m_ownFolder);
    m_logTrustedInside = !holdsUsersFiles(m_ownFolder, *m_services.layout);
    m_refusedOwnFolder = !m_record.wasFound() && !m_logTrustedInside;
    m_protected = m_services.layout->protectedFolders();
    m_home = cleanAbsolute(QDir::homePath());
    m_skipped = m_log.refused;
}

bool Uninstaller::isInside(const QString &path) const
{
    const QString clean = withoutClosingSlash(path);
    return clean == m_ownFolder || clean.startsWith(m_ownFolder + u'/');
}

bool Uninstaller::isProtected(const QString &path) const
{
    const QString clean = cleanAbsolute(path);
    if (clean.isEmpty() || clean == u'/')
        return true;
    for (const QString &folder : m_protected) {
        if (folder == clean || folder.startsWith(clean + u'/'))
            return true;
    }
    return clean == m_home || m_home.startsWith(clean + u'/');
}

bool Uninstaller::backed(InstallRecord::Kind kind, const QString &path) const
{
    // What is gone already is nothing to refuse (a run again after a stopped one).
    if (m_record.contains(kind, path) || !m_services.files->entryExists(path))
        return true;
    // Without a record (an older install) the log decides inside the own folder, unless the
    // folder holds the user's own files.
    return isInside(path) && !m_record.wasFound() && m_logTrustedInside;
}

void Uninstaller::removedOutside(InstallRecord::Kind kind, const QString &path)
{
    // Once removed, the entry backs nothing more: a later run never takes a file someone
    // puts at that path for the install's.
    if (!isInside(path))
        m_record.drop(kind, path);
}

QString Uninstaller::prompt() const
{
    return QStringLiteral("You are about to uninstall '") + m_log.programName +
           QStringLiteral("' and all its components.");
}

QString Uninstaller::windowCaption() const
{
    return QStringLiteral("Uninstall - ") + m_log.programName;
}

QString Uninstaller::closingText() const
{
    const int n = left();
    if (n == 0 && m_usersFolders.isEmpty() && !m_refusedOwnFolder)
        return m_log.programName + QStringLiteral(" was successfully uninstalled!");
    const QString items =
        n == 1 ? QStringLiteral("1 item was") : QString::number(n) + QStringLiteral(" items were");
    QStringList text;
    if (m_refusedOwnFolder) {
        // Nothing of the install was taken from there: it is not uninstalled.
        text.append(
            QStringLiteral("Nothing in '%1' was removed: it holds your own files, and no record of the "
                           "install shows what it put there.")
                .arg(m_ownFolder));
        if (n > 0)
            text.append(items + QStringLiteral(" left in place."));
        return text.join(u' ');
    }
    if (n == 0)
        text.append(m_log.programName + QStringLiteral(" was uninstalled."));
    else
        text.append(m_log.programName + QStringLiteral(" was uninstalled, but ") + items +
                    QStringLiteral(" left in place."));
    for (const auto &[folder, count] : m_usersFolders)
        text.append(count == 1 ? QStringLiteral("Your file in '%1' was kept.").arg(folder)
                               : QStringLiteral("Your %1 files in '%2' were kept.").arg(count).arg(folder));
    return text.join(u' ');
}

QString Uninstaller::percentText(int value, int maximum)
{
    const float percent = float(value) / float(maximum) * 100.0f;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(percent), 'g', 7) + u'%';
}

QString Uninstaller::SplitShortcutItem(const QString &entry, int part)
{
    const qsizetype dash = entry.indexOf(u'-');
    if (dash < 0)
        return QString();
    if (part == 1)
        return entry.left(dash).trimmed();
    if (part == 2)
        return entry.mid(dash + 1).trimmed();
    return QString();
}

bool Uninstaller::passesThroughLink(const QString &path) const
{
    // Every folder above the entry must be a real folder: a link on the way would lead the
    // removal somewhere else, and a way that could not be looked at is not taken as clear.
    return m_services.files->wayTo(withoutClosingSlash(path)) != Way::Clear;
}

std::optional<QString> Uninstaller::folderToRemove(const QString &entry) const
{
    if (entry.isEmpty() || !isNormalised(entry))
        return std::nullopt;
    const QString folder = withoutClosingSlash(entry);
    if (isProtected(folder) || passesThroughLink(folder))
        return std::nullopt;
    if (!backed(InstallRecord::Kind::Folder, folder))
        return std::nullopt;
    return folder;
}

std::optional<QString> Uninstaller::fileToRemove(const QString &entry) const
{
    if (!isNormalised(entry) || entry.endsWith(u'/') || passesThroughLink(entry))
        return std::nullopt;
    if (!backed(InstallRecord::Kind::File, entry))
        return std::nullopt;
    return entry;
}

std::optional<QString> Uninstaller::dataFileToRemove(const QString &entry) const
{
    const std::optional<QString> file = fileToRemove(entry);
    if (!file || !file->startsWith(m_ownFolder + u'/'))
        return std::nullopt;
    return file;
}

std::optional<QString> Uninstaller::sharedFileToRemove(const QString &entry) const
{
    const std::optional<QString> file = fileToRemove(entry);
    const QString system = m_services.layout->systemFolder();
    if (!file || system.isEmpty() || !file->startsWith(system + u'/') ||
        file->mid(system.size() + 1).contains(u'/'))
        return std::nullopt;
    return file;
}

std::optional<QString> Uninstaller::writtenToRemove(const QString &entry) const
{
    if (!isNormalised(entry) || entry.endsWith(u'/'))
        return std::nullopt;
    const QString folder = entry.left(entry.lastIndexOf(u'/'));
    if (!isInside(folder) || passesThroughLink(entry))
        return std::nullopt;
    // A pattern names no one file: only the record backs it (or, for an older install, the
    // log where it may decide).
    if (!m_record.contains(InstallRecord::Kind::Written, entry) &&
        (m_record.wasFound() || !m_logTrustedInside))
        return std::nullopt;
    return entry;
}

bool Uninstaller::matchesPattern(QStringView name, QStringView pattern)
{
    // Backtracking to the last '*' only: linear for the patterns a package names.
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

std::optional<QString> Uninstaller::shortcutFolder(const QString &linkFolder) const
{
    if (const auto folder = resolveLinkFolder(*m_services.layout, linkFolder))
        return folder;
    // Map shortcuts made under the other macros or under the install folder.
    const SystemLayout &layout = *m_services.layout;
    QString text = withSlashes(linkFolder);
    QString base = m_ownFolder;
    const struct {
        QString macro;
        QString folder;
    } bases[] = {{QStringLiteral("$App/"), m_ownFolder},
                 {QStringLiteral("$Win/"), layout.windowsFolder},
                 {QStringLiteral("$Rtt/"), layout.root},
                 {QStringLiteral("$MyD/"), layout.documents},
                 {QStringLiteral("$Sup/"), layout.startup}};
    for (const auto &candidate : bases) {
        if (text.startsWith(candidate.macro)) {
            base = candidate.folder;
            text = text.mid(5);
            break;
        }
    }
    if (text.startsWith(u'$'))
        return std::nullopt; // "$Ato\": the program folder's own removal takes it
    while (text.startsWith(u'/'))
        text.remove(0, 1);
    while (text.endsWith(u'/'))
        text.chop(1);
    if (base.isEmpty() || !staysInside(text))
        return std::nullopt;
    return text.isEmpty() ? base : base + u'/' + text;
}

bool Uninstaller::failedAt(const FileResult &result, const QString &path)
{
    // An entry that is already gone is no failure.
    if (result == FileError::None || result == FileError::PathNotFound)
        return false;
    ++m_failed;
    m_failures.append({path, result.text()});
    return true;
}

void Uninstaller::tally(const FileResult &result, const QString &path)
{
    if (!failedAt(result, path))
        ++m_removed;
}

void Uninstaller::skip(const QString &entry, const QString &reason)
{
    ++m_skipped;
    m_failures.append({entry, reason});
}

namespace {
const QString NotTheInstalls = QStringLiteral("left in place: not known to be of this install");
} // namespace

bool Uninstaller::RemoveShortcuts()
{
    for (const QString &entry : m_log.shortcuts) {
        const QString name = SplitShortcutItem(entry, 2);
        const std::optional<QString> folder = shortcutFolder(SplitShortcutItem(entry, 1));
        const QString file = folder ? desktopEntryPath(*folder, name) : QString();
        if (!folder || name.isEmpty() || !backed(InstallRecord::Kind::File, file)) {
            skip(entry, NotTheInstalls);
            continue;
        }
        // A log cut short by a stopped install names no program: an entry the record shows
        // this install made is then taken when it is one of ours.
        const bool made = m_log.programName.isEmpty() && m_record.contains(InstallRecord::Kind::File, file);
        if (removeDesktopEntry(*folder, name, made ? std::nullopt : std::optional(m_log.programName))) {
            ++m_removed;
            removedOutside(InstallRecord::Kind::File, file);
        } else {
            skip(file, QStringLiteral("left in place: no entry of this program, or it could not be removed"));
        }
    }
    // The temporary entries of an install stopped before they took their names: the record
    // lists each before it is made, the log none.
    for (const QString &file : m_record.entries(InstallRecord::Kind::File)) {
        if (isDesktopEntryTemporaryPath(file) && m_services.files->isRegularEntry(file) &&
            !passesThroughLink(file) && m_services.files->removeFile(file) == FileError::None)
            m_record.drop(InstallRecord::Kind::File, file);
    }
    return true;
}

bool Uninstaller::UnregisterDataFiles()
{
    // Only what the deleting step may remove is unregistered: a log cannot unregister
    // another program's component (the deleting step counts what it refuses).
    for (const QString &entry : m_log.dats) {
        if (dataFileToRemove(entry))
            m_services.registrar->unregisterComponent(entry);
        if (!m_services.ui->yield())
            return false;
    }
    return true;
}

bool Uninstaller::UnregisterSharedFiles()
{
    for (const QString &entry : m_log.sharedDlls) {
        if (sharedFileToRemove(entry))
            m_services.registrar->unregisterComponent(entry);
        if (!m_services.ui->yield())
            return false;
    }
    return true;
}

bool Uninstaller::deleteFiles(const QStringList &entries,
                              std::optional<QString> (Uninstaller::*check)(const QString &) const)
{
    FileSystem &files = *m_services.files;
    for (const QString &entry : entries) {
        const std::optional<QString> path = (this->*check)(entry);
        if (!path) {
            skip(entry, NotTheInstalls);
        } else if (*path == m_ownExecutable) {
            ++m_removed; // the self-delete script takes it once the program has ended
        } else if (!files.entryExists(*path)) {
            ++m_removed;
            removedOutside(InstallRecord::Kind::File, *path);
        } else if (!files.isRegularEntry(*path) && !files.isLinkEntry(*path)) {
            skip(*path, QStringLiteral("left in place: not a file"));
        } else {
            const FileResult removed = files.removeFile(*path);
            tally(removed, *path);
            if (removed.ok())
                removedOutside(InstallRecord::Kind::File, *path);
        }
        if (!m_services.ui->yield())
            return false;
    }
    return true;
}

bool Uninstaller::DeleteInstalledFiles()
{
    return deleteFiles(m_log.files, &Uninstaller::fileToRemove) && DeleteWrittenFiles();
}

bool Uninstaller::DeleteWrittenFiles()
{
    FileSystem &files = *m_services.files;
    for (const QString &entry : m_log.written) {
        const std::optional<QString> pattern = writtenToRemove(entry);
        if (!pattern) {
            skip(entry, NotTheInstalls);
        } else {
            const qsizetype slash = pattern->lastIndexOf(u'/');
            const QString folder = pattern->left(slash);
            const QStringView names = QStringView(*pattern).mid(slash + 1);
            for (const QString &name : files.listEntries(folder).files) {
                const QString path = folder + u'/' + name;
                if (path != m_ownExecutable && path != logFile() && matchesPattern(name, names))
                    tally(files.removeFile(path), path);
            }
        }
        if (!m_services.ui->yield())
            return false;
    }
    return true;
}

bool Uninstaller::DeleteDataFiles()
{
    return deleteFiles(m_log.dats, &Uninstaller::dataFileToRemove);
}

bool Uninstaller::DeleteSharedFiles()
{
    return deleteFiles(m_log.sharedDlls, &Uninstaller::sharedFileToRemove);
}

void Uninstaller::deferFoldersOf(const QString &folder)
{
    // The folders between the own file and the removed folder, innermost first.
    for (QString level = m_ownFolder; level.size() >= folder.size();
         level = level.left(level.lastIndexOf(u'/'))) {
        if (!m_deferredFolders.contains(level))
            m_deferredFolders.append(level);
        if (level == folder)
            break;
    }
}

FileResult Uninstaller::removeOwnedFolder(const QString &folder)
{
    FileSystem &files = *m_services.files;
    if (!files.entryExists(folder))
        return FileResult();
    // Only real folders are entered; a link or a file in it keeps the folder.
    for (const QString &name : files.listFolders(folder)) {
        const QString inner = folder + u'/' + name;
        if (m_record.contains(InstallRecord::Kind::Folder, inner) && removeOwnedFolder(inner).ok())
            m_record.drop(InstallRecord::Kind::Folder, inner);
    }
    return files.removeFolder(folder);
}

int Uninstaller::usersEntries(const QString &folder) const
{
    const FolderEntries entries = m_services.files->listEntries(folder);
    int count = int(entries.files.size() + entries.others.size());
    for (const QString &name : entries.folders)
        count += usersEntries(folder + u'/' + name);
    return std::max(count, 1); // an empty folder of the user's is one of the user's things
}

int Uninstaller::clearFolder(const QString &folder)
{
    FileSystem &files = *m_services.files;
    const FolderEntries entries = files.listEntries(folder);
    int kept = 0;
    // A link the install made counts by its name, whatever it leads to now.
    for (const QString &name : entries.files + entries.others) {
        const QString path = folder + u'/' + name;
        if (path == m_ownExecutable || path == logFile())
            continue; // the self-delete script's
        if (!m_record.contains(InstallRecord::Kind::File, path)) {
            ++kept;
            continue;
        }
        failedAt(files.removeFile(path), path);
    }
    for (const QString &name : entries.folders) {
        const QString inner = folder + u'/' + name;
        kept +=
            m_record.contains(InstallRecord::Kind::Folder, inner) ? clearFolder(inner) : usersEntries(inner);
    }
    if (kept == 0 && !m_ownExecutable.startsWith(folder + u'/'))
        failedAt(files.removeFolder(folder), folder);
    return kept;
}

bool Uninstaller::DeleteFolders()
{
    FileSystem &files = *m_services.files;
    for (const QString &entry : m_log.dirs) {
        const std::optional<QString> folder = folderToRemove(entry);
        if (!folder) {
            skip(entry, NotTheInstalls);
        } else if (!isInside(*folder)) {
            const FileResult removed = removeOwnedFolder(*folder);
            if (removed == FileError::None || removed == FileError::PathNotFound) {
                ++m_removed;
                removedOutside(InstallRecord::Kind::Folder, *folder);
            } else {
                // It holds what the install did not put there.
                skip(*folder, QStringLiteral("left in place: it holds what the install did not put there"));
            }
        } else if (m_record.wasFound()) {
            // Only what the install made goes; the user's files keep their folders.
            const int failedBefore = m_failed;
            if (files.entryExists(*folder)) {
                const int kept = clearFolder(*folder);
                const bool within =
                    std::any_of(m_usersFolders.begin(), m_usersFolders.end(),
                                [&](const auto &outer) { return folder->startsWith(outer.first + u'/'); });
                if (kept > 0 && !within)
                    m_usersFolders.append({*folder, kept});
            }
            if (m_failed == failedBefore)
                ++m_removed;
            if (m_ownExecutable.startsWith(*folder + u'/') && files.entryExists(*folder))
                deferFoldersOf(*folder);
        } else if (m_ownExecutable.startsWith(*folder + u'/')) {
            // The uninstaller and its log stay until the end: a stopped run can be run again.
            tally(files.removeTreeKeeping(*folder, {m_ownExecutable, logFile()}), *folder);
            if (files.entryExists(*folder))
                deferFoldersOf(*folder);
        } else {
            tally(files.removeTree(*folder), *folder);
        }
        if (!m_services.ui->yield())
            return false;
    }
    return true;
}

bool Uninstaller::RemoveApplicationData()
{
    // The folders above the own folder that the install made (the record shows them, the
    // log never names them) go after it, each once it is empty.
    for (QString level = m_ownFolder.left(m_ownFolder.lastIndexOf(u'/'));
         level.size() > 1 && m_record.contains(InstallRecord::Kind::Folder, level);
         level = level.left(level.lastIndexOf(u'/'))) {
        if (!m_deferredFolders.contains(level))
            m_deferredFolders.append(level);
    }
    // The log goes last: as long as it is there, a run that was stopped can be run again to
    // its end, and each step below finds what an earlier run left of its work.
    RemoveUninstallEntry(*m_services.registry, m_log.programName);
    if (!m_services.ui->yield())
        return false;
    // The menu, desktop and icon folders the install made are known from the record only:
    // they go while it is still there, the record's own folders once it is erased.
    removeEmptyInstallerFolders(*m_services.layout, m_record);
    m_record.eraseWithItsFolders();
    removeEmptyInstallerFolders(*m_services.layout, InstallRecord());
    // Beside the uninstaller's own file the log stays for the self-delete script, which
    // removes both once the program has ended: until then the uninstall can be run again.
    // Started from elsewhere, the run removes the log and then the folders kept for it.
    if (m_services.files->entryExists(m_ownExecutable))
        return true;
    tally(m_services.files->removeFile(logFile()), logFile());
    for (const QString &folder : std::as_const(m_deferredFolders))
        m_services.files->removeFolder(folder);
    m_deferredFolders.clear();
    return true;
}

bool Uninstaller::RunUninstall(bool removeShared)
{
    UninstallUi &ui = *m_services.ui;
    int bar = 0;
    const auto advance = [&] { ui.setBarValue(++bar); };
    const auto percent = [&] { ui.setPercentText(percentText(bar)); };

    if (!RemoveShortcuts())
        return false;
    ui.setCaption(QStringLiteral("Removing Shortcuts.."));
    percent();
    if (!UnregisterDataFiles())
        return false;
    ui.setCaption(QStringLiteral("De-registering nonshared files.."));
    advance();
    if (removeShared && !UnregisterSharedFiles())
        return false;
    ui.setCaption(QStringLiteral("De-registering shared files.."));
    advance();
    percent();
    if (!DeleteInstalledFiles())
        return false;
    ui.setCaption(QStringLiteral("Removing files.."));
    advance();
    if (!DeleteDataFiles())
        return false;
    advance();
    if (removeShared && !DeleteSharedFiles())
        return false;
    advance();
    percent();
    if (!DeleteFolders())
        return false;
    ui.setCaption(QStringLiteral("Removing folders.."));
    advance();
    percent();
    if (!RemoveApplicationData())
        return false;
    ui.setCaption(QStringLiteral("Removing application data.."));
    advance();
    percent();

    ui.setCaption(closingText());
    ui.setPercentText(QStringLiteral("100%"));
    m_done = true;
    return true;
}

QStringList Uninstaller::filesLeftForScript() const
{
    QStringList files{m_ownExecutable};
    if (m_services.files->entryExists(logFile()))
        files.append(logFile());
    return files;
}

QString writeSelfDeleteScript(const QString &folder)
{
    const QString path = withoutClosingSlash(folder) + QStringLiteral("/Del.sh");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The names arrive as arguments and are only ever used quoted; the wait is bounded.
    file.write("#!/bin/sh\n"
               "# Removes the uninstaller and its log once its process has ended, then this script.\n"
               "pid=$1\n"
               "shift\n"
               "tries=0\n"
               "while kill -0 \"$pid\" 2>/dev/null && [ \"$tries\" -lt 600 ]; do\n"
               "    tries=$((tries + 1))\n"
               "    sleep 0.1 2>/dev/null || sleep 1\n"
               "done\n"
               "for file in \"$@\"; do\n"
               "    shift\n"
               "    [ \"$file\" = \"--\" ] && break\n"
               "    rm -f -- \"$file\"\n"
               "done\n"
               "rm -f -- \"$0\"\n"
               "for folder in \"$@\"; do\n"
               "    rmdir -- \"$folder\" 2>/dev/null\n"
               "done\n"
               "exit 0\n");
    return file.commit() ? path : QString();
}

QStringList selfDeleteArguments(const QString &script, qint64 processId, const QStringList &files,
                                const QStringList &emptyFolders)
{
    // Files and folders are absolute paths: none is "--".
    return QStringList{script, QString::number(processId)} + files + QStringList{QStringLiteral("--")} +
           emptyFolders;
}

} // namespace Installer
