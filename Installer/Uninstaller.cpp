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
    if (!isInside(path))
        return false;
    // Inside its own folder, with a record: what lies in a folder this install made (the
    // program's own files made at run time go with their folder). Without one (an older
    // install): the log, unless the folder holds the user's own files.
    if (!m_record.wasFound())
        return m_logTrustedInside;
    for (QString level = cleanAbsolute(path); level.size() >= m_ownFolder.size();
         level = level.left(level.lastIndexOf(u'/'))) {
        if (m_record.contains(InstallRecord::Kind::Folder, level))
            return true;
        if (level == m_ownFolder)
            break;
    }
    return false;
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
    if (n == 0)
        return m_log.programName + QStringLiteral(" was successfully uninstalled!");
    return m_log.programName + QStringLiteral(" was uninstalled, but ") + QString::number(n) +
           (n == 1 ? QStringLiteral(" item was") : QStringLiteral(" items were")) +
           QStringLiteral(" left in place.");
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

void Uninstaller::tally(FileError error)
{
    // An entry that is already gone counts as removed.
    if (error == FileError::None || error == FileError::PathNotFound)
        ++m_removed;
    else
        ++m_failed;
}

bool Uninstaller::RemoveShortcuts()
{
    for (const QString &entry : m_log.shortcuts) {
        const QString name = SplitShortcutItem(entry, 2);
        const std::optional<QString> folder = shortcutFolder(SplitShortcutItem(entry, 1));
        const QString file = folder ? desktopEntryPath(*folder, name) : QString();
        if (!folder || name.isEmpty() || !backed(InstallRecord::Kind::File, file)) {
            ++m_skipped;
            continue;
        }
        // A log cut short by a stopped install names no program: an entry the record shows
        // this install made is then taken when it is one of ours.
        const bool made = m_log.programName.isEmpty() && m_record.contains(InstallRecord::Kind::File, file);
        if (removeDesktopEntry(*folder, name, made ? std::nullopt : std::optional(m_log.programName))) {
            ++m_removed;
            removedOutside(InstallRecord::Kind::File, file);
        } else {
            ++m_skipped;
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
            ++m_skipped;
        } else if (*path == m_ownExecutable) {
            ++m_removed; // the self-delete script takes it once the program has ended
        } else if (!files.entryExists(*path)) {
            ++m_removed;
            removedOutside(InstallRecord::Kind::File, *path);
        } else if (!files.isRegularEntry(*path) && !files.isLinkEntry(*path)) {
            ++m_skipped;
        } else {
            const FileError error = files.removeFile(*path);
            tally(error);
            if (error == FileError::None)
                removedOutside(InstallRecord::Kind::File, *path);
        }
        if (!m_services.ui->yield())
            return false;
    }
    return true;
}

bool Uninstaller::DeleteInstalledFiles()
{
    return deleteFiles(m_log.files, &Uninstaller::fileToRemove);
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

FileError Uninstaller::removeOwnedFolder(const QString &folder)
{
    FileSystem &files = *m_services.files;
    if (!files.entryExists(folder))
        return FileError::None;
    // Only real folders are entered; a link or a file in it keeps the folder.
    for (const QString &name : files.listFolders(folder)) {
        const QString inner = folder + u'/' + name;
        if (m_record.contains(InstallRecord::Kind::Folder, inner) &&
            removeOwnedFolder(inner) == FileError::None)
            m_record.drop(InstallRecord::Kind::Folder, inner);
    }
    return files.removeFolder(folder);
}

bool Uninstaller::DeleteFolders()
{
    FileSystem &files = *m_services.files;
    for (const QString &entry : m_log.dirs) {
        const std::optional<QString> folder = folderToRemove(entry);
        if (!folder) {
            ++m_skipped;
        } else if (!isInside(*folder)) {
            const FileError error = removeOwnedFolder(*folder);
            if (error == FileError::None || error == FileError::PathNotFound) {
                ++m_removed;
                removedOutside(InstallRecord::Kind::Folder, *folder);
            } else {
                ++m_skipped; // it holds what the install did not put there
            }
        } else if (m_ownExecutable.startsWith(*folder + u'/')) {
            // The uninstaller and its log stay until the end: a stopped run can be run again.
            tally(files.removeTreeKeeping(*folder, {m_ownExecutable, logFile()}));
            if (files.entryExists(*folder))
                deferFoldersOf(*folder);
        } else {
            tally(files.removeTree(*folder));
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
    m_record.erase();
    removeEmptyInstallerFolders(*m_services.layout, InstallRecord());
    // Beside the uninstaller's own file the log stays for the self-delete script, which
    // removes both once the program has ended: until then the uninstall can be run again.
    // Started from elsewhere, the run removes the log and then the folders kept for it.
    if (m_services.files->entryExists(m_ownExecutable))
        return true;
    tally(m_services.files->removeFile(logFile()));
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
