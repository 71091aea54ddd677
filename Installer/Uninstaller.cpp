#include "Installer/Uninstaller.h"

#include "Installer/AddRem.h"
#include "Installer/DesktopEntry.h"
#include "Installer/Folders.h"
#include "Installer/LeftOvers.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <sys/stat.h>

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

bool isRegularFile(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

Uninstaller::Uninstaller(UninstallLogContents log, QString ownFolder, UninstallServices services)
    : m_log(std::move(log)), m_ownFolder(withoutClosingSlash(std::move(ownFolder))), m_services(services)
{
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
    // removal somewhere else.
    const QString body = withoutClosingSlash(path);
    for (qsizetype at = body.indexOf(u'/', 1); at > 0; at = body.indexOf(u'/', at + 1)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(body.left(at)).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return true;
    }
    return false;
}

std::optional<QString> Uninstaller::folderToRemove(const QString &entry) const
{
    if (entry.isEmpty() || !isNormalised(entry))
        return std::nullopt;
    const QString folder = withoutClosingSlash(entry);
    const SystemLayout &layout = *m_services.layout;
    if (folder == u'/' || layout.isProtected(folder) || passesThroughLink(folder))
        return std::nullopt;
    const QString home = cleanAbsolute(QDir::homePath());
    if (folder == home || home.startsWith(folder + u'/'))
        return std::nullopt;
    return folder;
}

std::optional<QString> Uninstaller::fileToRemove(const QString &entry) const
{
    if (!isNormalised(entry) || entry.endsWith(u'/') || passesThroughLink(entry))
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
        if (!folder || name.isEmpty()) {
            ++m_skipped;
            continue;
        }
        if (removeDesktopEntry(*folder, name))
            ++m_removed;
        else
            ++m_skipped;
    }
    return true;
}

bool Uninstaller::UnregisterDataFiles()
{
    for (const QString &entry : m_log.dats) {
        m_services.registrar->unregisterComponent(entry);
        if (!m_services.ui->yield())
            return false;
    }
    return true;
}

bool Uninstaller::UnregisterSharedFiles()
{
    for (const QString &entry : m_log.sharedDlls) {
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
        } else if (!files.entryExists(*path)) {
            ++m_removed;
        } else if (!isRegularFile(*path)) {
            ++m_skipped;
        } else {
            tally(files.removeFile(*path));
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

bool Uninstaller::DeleteFolders()
{
    FileSystem &files = *m_services.files;
    for (const QString &entry : m_log.dirs) {
        const std::optional<QString> folder = folderToRemove(entry);
        if (!folder)
            ++m_skipped;
        else
            tally(files.removeTree(*folder));
        if (!m_services.ui->yield())
            return false;
    }
    return true;
}

bool Uninstaller::RemoveApplicationData()
{
    const FileError error = m_services.files->removeFile(m_ownFolder + u'/' + UninstallLogName);
    tally(error);
    if (!m_services.ui->yield())
        return false;
    RemoveUninstallEntry(*m_services.registry, m_log.programName);
    removeEmptyInstallerFolders(*m_services.layout);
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

QString writeSelfDeleteScript(const QString &folder)
{
    const QString path = withoutClosingSlash(folder) + QStringLiteral("/Del.sh");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The names arrive as arguments and are only ever used quoted; the wait is bounded.
    file.write("#!/bin/sh\n"
               "# Removes the uninstaller once its process has ended, then this script.\n"
               "pid=$1\n"
               "file=$2\n"
               "tries=0\n"
               "while kill -0 \"$pid\" 2>/dev/null && [ \"$tries\" -lt 600 ]; do\n"
               "    tries=$((tries + 1))\n"
               "    sleep 0.1 2>/dev/null || sleep 1\n"
               "done\n"
               "rm -f -- \"$file\"\n"
               "rm -f -- \"$0\"\n");
    return file.commit() ? path : QString();
}

QStringList selfDeleteArguments(const QString &script, qint64 processId, const QString &file)
{
    return {script, QString::number(processId), file};
}

} // namespace Installer
