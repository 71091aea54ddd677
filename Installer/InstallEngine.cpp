/*
 * Runs one install from a parsed setup script and a package folder. RunInstall keeps a fixed
 * order: the "Before Install" launch entries, the install folder chain, the custom folders and
 * files, the FILEDIR program folder, the DLL, OCX, data and extra folder steps with their
 * registering, the shortcuts, and finally the written-file lines and the "After Install" launch
 * entries. Each step adds its share of 100 / m_stepCount to the progress and hands events to the
 * window, and a false answer ends the run as cancelled. Every file, folder and shortcut the run
 * makes is entered in the install record before it is made and dropped again when it was not made;
 * log lines name what the install owns. Failures go through fail into m_failed, which the outcome
 * returns, instead of stopping the run.
 */
#include "Installer/InstallEngine.h"

#include "Installer/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace Installer {

namespace {

// The field separator of the shortcut, launch and image map entries; the Split functions cut at
// its first, and for launch entries its second, occurrence.
const QString Separator = QStringLiteral(" *:* ");

// What the menus show beside the suite's entries.
const QString EntryComment = QStringLiteral("Calculators for buying and holding a home with a bond");
const QString EntryCategories = QStringLiteral("Office;Finance;");

// A package or install relative value without separators at its ends.
QString relativePart(const QString &value)
{
    // There is no ".." check here; callers that need the value to stay inside test staysInside
    // themselves. For example, "\bin\\" gives "bin".
    QString text = withSlashes(value);
    while (text.startsWith(u'/'))
        text.remove(0, 1);
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// A whole number from a text, a half to the even neighbour; nullopt outside 16 bits.
std::optional<int> toInt16(const QString &text)
{
    // Blanks around the number are allowed; "40000" and "inf" give nullopt, and "13.5" gives 14.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return int(rounded);
}

// Reasons of failures that are no file operation's.
const QString LeavesPackage = QStringLiteral("leaves the package folder");
const QString NotInPackage = QStringLiteral("not in the package");
const QString UnknownFolder = QStringLiteral("names no folder the install knows, or leaves its folder");
const QString ControlCharacter = QStringLiteral("holds a control character");

// A launch entry runs only when its third field is exactly one of these words, in capitals with
// single spaces; the word decides nothing else.
bool knownShowWord(const QString &word)
{
    static const QStringList words{"HIDE",         "MAXIMIZE",         "MINIMIZE",       "RESTORE",
                                   "SHOW DEFAULT", "SHOW MAXIMIZED",   "SHOW MINIMIZED", "SHOW MIN-NO-ACTIVE",
                                   "SHOW NA",      "SHOW NO-ACTIVATE", "SHOW NORMAL"};
    return words.contains(word);
}

} // namespace

// The package folder is kept with '/' and no closing '/', because packageSub, indexShortcutMap and
// the script readers append '/' + part to it. The layout must be given, since the Windows folder
// is read from it here.
InstallEngine::InstallEngine(SetupScript script, QString packageFolder, InstallServices services)
    : m_script(std::move(script)), m_packageFolder(withSlashes(std::move(packageFolder))),
      m_services(services)
{
    if (m_packageFolder.endsWith(u'/'))
        m_packageFolder.chop(1);
    m_context.layout = m_services.layout;
    m_context.files = m_services.files;
    m_context.log = &m_log;
    m_context.record = &m_record;
    m_context.windowsFolder = GetWindowsFolder(*m_services.layout);
    m_context.fileDir = m_script.fileDir;
    if (m_services.ui)
        m_context.yield = [ui = m_services.ui] { return ui->yield(); };
    // Both maps are indexed once, here; every later RunInstall reuses them.
    indexShortcutMap();
    indexImageMap();
}

void InstallEngine::indexShortcutMap()
{
    // The condition i + 1 < size leaves the last element of the list out. An entry without a
    // separator splits to an empty source and is skipped.
    for (qsizetype i = 0; i + 1 < m_script.shortcutMap.size(); ++i) {
        const QString &entry = m_script.shortcutMap[i];
        if (entry.isEmpty())
            continue;
        MapEntry split;
        split.source = withSlashes(SplitShortcutEntry(entry, 1));
        if (split.source.isEmpty())
            continue;
        split.linkFolder = SplitShortcutEntry(entry, 2);
        split.linkName = SplitShortcutEntry(entry, 3);
        // full is the package path that ApplyShortcutMap compares copied sources with.
        // m_mapBySource keeps every index per path in map order, so a source named twice gets both
        // shortcuts.
        split.full = m_packageFolder + (split.source.startsWith(u'/') ? QString() : QStringLiteral("/")) +
                     split.source;
        m_mapBySource[split.full].append(m_map.size());
        m_map.append(split);
    }
}

bool InstallEngine::yieldNow()
{
    // This restarts the 100 ms window of yieldSometimes. Once the user has ended, the window is
    // not asked again until startRun clears the flag.
    m_sinceYield.start();
    if (!m_userEnded && !m_services.ui->yield())
        m_userEnded = true;
    return !m_userEnded;
}

bool InstallEngine::yieldSometimes()
{
    // Between real hand-overs the last answer is returned, so a long custom map asks the window at
    // most about once every 100 ms.
    if (m_sinceYield.isValid() && m_sinceYield.elapsed() < 100)
        return !m_userEnded;
    return yieldNow();
}

bool InstallEngine::copied(const QString &source, const QString &target, bool overwrite,
                           const QString &packageRoot)
{
    // copyRecorded enters the target in the record before the copy and drops a new target again
    // when it was not made; a failure is collected with the result's text.
    const FileResult result =
        copyRecorded(*m_services.files, &m_record, source, target, overwrite, packageRoot);
    if (!result.ok())
        fail(target, result.text());
    return result.ok();
}

void InstallEngine::keptFile(const QString &prefix, const QString &target)
{
    // An existing target that was kept is logged again only when an earlier run of this install
    // made it. A rerun thus keeps a whole log, while a file someone else put there is never logged
    // as ours.
    if (m_record.takeEarlier(InstallRecord::Kind::File, target))
        writeLine(prefix, target);
}

int InstallEngine::ProgressShare(int stepCount, int files)
{
    // A zero step count gives 0 instead of a division by zero, and no files counts as one.
    // Example: 12 steps and 5 files give round(100 / 12 / 5) = round(1.67) = 2 per file.
    if (stepCount == 0)
        return 0;
    return int(std::nearbyint(100.0 / stepCount / (files == 0 ? 1 : files)));
}

std::optional<QString> InstallEngine::packageSub(const QString &key) const
{
    // An empty key gives the package folder itself, and "\dll\" gives the folder + "/dll"; a key
    // that is absolute or has a ".." part gives nullopt.
    if (!staysInside(key))
        return std::nullopt;
    const QString part = relativePart(key);
    return part.isEmpty() ? m_packageFolder : m_packageFolder + u'/' + part;
}

bool InstallEngine::writeLine(const QString &prefix, const QString &payload)
{
    // A line the log cannot take becomes a failure against the log's own path, naming the line.
    if (m_log.writeLine(prefix, payload))
        return true;
    fail(m_log.path(),
         QStringLiteral("the line ") + prefix + payload + QStringLiteral(" could not be written"));
    return false;
}

void InstallEngine::writeDirLine(const QString &folder)
{
    // Layout folders never get a DIR line, as in CreateFolderChain.
    if (!m_services.layout->isProtected(folder))
        writeLine(LogPrefix::Dir, folder);
}

void InstallEngine::showProgress()
{
    // The bar only takes values from 0 to 100. A rounded total above 100 leaves the bar and the
    // percent text at the last value that fitted, while the banner is still chosen from the raw
    // progress.
    if (m_progress >= 0 && m_progress <= 100) {
        m_bar = m_progress;
        m_services.ui->setBar(m_bar);
    }
    ShowBannerImage(m_progress);
    m_services.ui->setPercentText(QString::number(m_bar) + u'%');
}

void InstallEngine::singleStep()
{
    // One whole step, with the share of a single file: 100 / m_stepCount, rounded.
    m_stepShare = ProgressShare(m_stepCount, 1);
    m_progress += m_stepShare;
    showProgress();
}

// Runs one step over the regular files directly in a package subfolder and calls the step's action
// for each name; the action's return value is not looked at.
InstallEngine::Step InstallEngine::folderStep(const FolderStep &step)
{
    InstallUi &ui = *m_services.ui;
    ui.setTask(step.caption);
    QStringList names;
    // An empty key means no such step, never the package folder itself.
    if (!step.key.isEmpty()) {
        const std::optional<QString> folder = packageSub(step.key);
        if (folder)
            names = m_services.files->listFiles(*folder);
        else
            fail(step.key, LeavesPackage);
    }
    // A missing folder, an empty key or no files adds the whole step's share, 100 / m_stepCount,
    // at once, rounded together with the total.
    if (names.isEmpty()) {
        m_progress = int(std::nearbyint(m_progress + 100.0 / m_stepCount));
        showProgress();
        return Step::Continue;
    }
    // Per-file shares are rounded one by one, so a step can move the bar more or less than its
    // exact share: 12 steps and 3 files give 3 per file, 9 in all instead of 8.33.
    m_stepShare = ProgressShare(m_stepCount, int(names.size()));
    // beforeFirst runs only when the folder has files, so the data folder is made only when there
    // is data.
    if (step.beforeFirst)
        step.beforeFirst();
    for (const QString &name : names) {
        step.action(name);
        // Copy steps show progress before handing over and register steps after it; a false
        // hand-over ends the step between two files and cancels the run.
        if (step.copyStep) {
            m_progress += m_stepShare;
            showProgress();
            if (!ui.yield())
                return Step::Cancelled;
        } else {
            if (!ui.yield())
                return Step::Cancelled;
            m_progress += m_stepShare;
            showProgress();
        }
    }
    return Step::Continue;
}

void InstallEngine::systemFile(const QString &sourceFolder, const QString &targetFolder, const QString &name,
                               const QString &prefix)
{
    FileSystem &files = *m_services.files;
    const QString source = sourceFolder + u'/' + name;
    const QString target = targetFolder + name;
    const bool exists = files.entryExists(target);
    // With overwrite option 1, an existing target newer than the source makes the installer ask
    // the user, and a yes keeps the file.
    if (m_overwriteBox == 1 && exists) {
        const auto targetTime = files.modifiedTime(target);
        const auto sourceTime = files.modifiedTime(source);
        if (targetTime && sourceTime && *targetTime > *sourceTime) {
            const QString text =
                QStringLiteral("The file '") + name +
                QStringLiteral("' already exists and was modified more recently than file you are trying "
                               "to install. We recommend you keep this file. \r\n\r\n Would you like to keep "
                               "the existing file?");
            if (m_services.ui->askYesNo(QStringLiteral("File allready exists"), text)) {
                keptFile(prefix, target);
                return;
            }
        }
    }
    // Otherwise, without overwriting of system files, any existing target is kept whatever its
    // age, also after a no above.
    if (!m_overwriteSystem && exists) {
        keptFile(prefix, target);
        return;
    }
    // sourceFolder is passed as the package root, so a link among the files is copied as a link
    // only when it leads to a file inside that folder.
    if (copied(source, target, m_overwriteSystem, sourceFolder))
        writeLine(prefix, target);
}

void InstallEngine::extraFile(const QString &sourceFolder, const QString &name)
{
    FileSystem &files = *m_services.files;
    const QString source = sourceFolder + u'/' + name;
    const QString target = m_context.installFolder + name;
    // Extra files always go directly into the install folder.
    if (m_context.overwriteExisting || !files.entryExists(target)) {
        if (copied(source, target, m_context.overwriteExisting, sourceFolder))
            writeLine(LogPrefix::File, target);
    } else {
        keptFile(LogPrefix::File, target);
    }
    // The shortcut map entries of the source are applied whether the file was copied, kept or
    // failed.
    ApplyShortcutMap(source, target, 1);
}

bool InstallEngine::registerAt(const QString &path)
{
    // fileExists follows symbolic links, so a link to a regular file is registered through its own
    // path.
    if (!m_services.files->fileExists(path)) {
        fail(path, QStringLiteral("no such file to register"));
        return false;
    }
    if (!m_services.registrar->registerComponent(path)) {
        fail(path, QStringLiteral("could not be registered"));
        return false;
    }
    return true;
}

InstallOutcome InstallEngine::RunInstall(const InstallOptions &options)
{
    InstallOutcome outcome;
    m_failed.clear();
    // Every way out closes the log and the record and returns the failures collected so far, so a
    // cancelled run still reports what went wrong before the cancel.
    const auto finish = [&](bool completed) {
        m_log.close();
        m_record.close();
        outcome.completed = completed;
        outcome.failed = m_failed;
        outcome.installFolder = m_context.installFolder;
        return outcome;
    };
    const auto cancelled = [&] {
        outcome.cancelled = true;
        return finish(false);
    };

    // The "Before Install" entries run before startRun has chosen the install folder.
    if (!RunLaunchEntries(QStringLiteral("Before Install")))
        return cancelled();
    startRun(options);

    switch (makeInstallFolder(options.pathText)) {
    case Step::Continue: break;
    case Step::Cancelled: return cancelled();
    case Step::FolderRefused: outcome.folderFailure = true; return finish(false);
    }
    if (copyCustomParts() == Step::Cancelled)
        return cancelled();

    // A log that cannot be opened is a failure but not an end: the run goes on.
    if (!m_log.open())
        fail(m_log.path(), QStringLiteral("the install log cannot be opened"));

    // An empty FILEDIR gives no program folder, so the copy step copies nothing and no shortcut
    // map is applied to a program folder tree; otherwise the folder is the install folder + e.g.
    // "bin", without a closing '/'.
    const QString fileDir = relativePart(m_script.fileDir);
    const QString programFolder = fileDir.isEmpty() ? QString() : m_context.installFolder + fileDir;
    if (copyProgramFiles(programFolder) == Step::Cancelled)
        return cancelled();
    if (runFolderSteps() == Step::Cancelled)
        return cancelled();
    if (createShortcuts(programFolder) == Step::Cancelled)
        return cancelled();

    if (!closeRun())
        return cancelled();
    return finish(true);
}

void InstallEngine::startRun(const InstallOptions &options)
{
    InstallUi &ui = *m_services.ui;
    ui.setNextEnabled(false);
    ui.setPreviousEnabled(false);
    // Option values 1 and 2 both overwrite existing files; only 1 also asks before replacing a
    // newer system or data file (see systemFile).
    m_overwriteBox = options.overwriteExisting;
    m_context.overwriteExisting = options.overwriteExisting == 1 || options.overwriteExisting == 2;
    m_overwriteSystem = options.overwriteSystem;
    m_menus = options.menus;
    m_desktop = options.desktop;
    m_log.close();

    m_context.installFolder = InstallFolderFromPath(options.pathText);
    if (m_context.installFolder == NotFound)
        m_context.installFolder.clear();
    m_log.setInstallFolder(m_context.installFolder);
    m_log.empty();
    // Without an install folder the record is a default one, bound to no folder.
    m_record = m_context.installFolder.isEmpty() ? InstallRecord()
                                                 : InstallRecord(*m_services.layout, m_context.installFolder);
    m_userEnded = false;
    m_sinceYield.start();

    // The system folder ends with '/' because systemFile appends names straight to it; it is empty
    // when there is no Windows folder.
    m_systemFolder = m_context.windowsFolder.isEmpty()
                         ? QString()
                         : m_context.windowsFolder + QStringLiteral("/system32/");
    // With both shortcut kinds chosen there are 12 steps, so one step is round(100 / 12) = 8.
    m_stepCount = 10 + (m_menus ? 1 : 0) + (m_desktop ? 1 : 0);
    m_progress = 0;
}

InstallEngine::Step InstallEngine::makeInstallFolder(const QString &pathText)
{
    InstallUi &ui = *m_services.ui;
    ui.setTask(QStringLiteral("Creating parent directory.."));
    FolderChainResult chain;
    // A missing install folder is treated like a failed chain: the error is shown and the first
    // page comes back.
    if (m_context.installFolder.isEmpty())
        chain.ok = false;
    else
        chain = CreateFolderChain(m_context, m_context.installFolder);
    failAll(chain.failed);
    if (chain.ended)
        return Step::Cancelled;
    // A chain that is ok can still end here when the folder cannot be written, as after a refusal
    // with 70.
    if (!chain.ok || !m_services.files->isWritableFolder(m_context.installFolder)) {
        // A general failure is added only when the chain named none, so each problem is reported
        // once.
        if (chain.failed.isEmpty())
            fail(m_context.installFolder.isEmpty() ? pathText : m_context.installFolder,
                 QStringLiteral("the install folder cannot be made or written"));
        ui.showError(QStringLiteral("Unable to create directory"),
                     QStringLiteral("Kestrelle was unable to create the directory '") + pathText +
                         QStringLiteral("'"));
        ui.showPage(0);
        return Step::FolderRefused;
    }
    singleStep();
    return Step::Continue;
}

InstallEngine::Step InstallEngine::copyCustomParts()
{
    InstallUi &ui = *m_services.ui;
    ui.setTask(QStringLiteral("Creating custom directorys.."));
    // These two passes report an end only through m_userEnded, which yieldSometimes sets, so it is
    // checked after each pass.
    CreateCustomFolders();
    if (m_userEnded)
        return Step::Cancelled;
    singleStep();

    ui.setTask(QStringLiteral("Copying files.."));
    // A CUSPATH that leaves the package gives an empty source folder, and CopyCustomFiles then
    // fails each entry that has a destination; an empty CUSPATH names the package folder itself.
    const std::optional<QString> customFolder = packageSub(m_script.cusPath);
    CopyCustomFiles(customFolder ? *customFolder + u'/' : QString(), m_context.overwriteExisting);
    if (m_userEnded)
        return Step::Cancelled;
    singleStep();
    return Step::Continue;
}

InstallEngine::Step InstallEngine::copyProgramFiles(const QString &programFolder)
{
    FileSystem &files = *m_services.files;
    m_services.ui->setTask(QStringLiteral("Copying files.."));
    bool programFolderMade = false;
    if (!programFolder.isEmpty()) {
        const std::optional<QString> source = packageSub(m_script.fileDir);
        const bool existed = files.folderExists(programFolder);
        // The folder is entered before copyFolder makes it, except a layout folder, so a stopped
        // copy leaves it known. It is dropped below when it was never made.
        const bool ahead = !existed && !m_services.layout->isProtected(programFolder) &&
                           m_record.add(InstallRecord::Kind::Folder, programFolder);
        // A FILEDIR missing from the package is reported by its path, and one that leaves the
        // package by its script value.
        if (!source || !files.folderExists(*source)) {
            fail(source.value_or(m_script.fileDir), source ? NotInPackage : LeavesPackage);
        } else {
            const FolderCopyResult copy =
                copyFolder(files, *source, programFolder, m_context.overwriteExisting, &m_record);
            failAll(copy.failed);
            // Only a folder that was missing and exists now counts as made here.
            programFolderMade = !existed && files.folderExists(programFolder);
        }
        if (ahead && !programFolderMade && !files.folderExists(programFolder))
            m_record.drop(InstallRecord::Kind::Folder, programFolder);
        // An earlier run of this install made it: it is still the install's own.
        if (existed && m_record.takeEarlier(InstallRecord::Kind::Folder, programFolder))
            programFolderMade = true;
    }
    singleStep();
    // The DIR line follows the step's progress and is written only for a folder that this run, or
    // an earlier run of this install, made.
    if (programFolderMade)
        writeDirLine(programFolder);
    return m_services.ui->yield() ? Step::Continue : Step::Cancelled;
}

InstallEngine::Step InstallEngine::runFolderSteps()
{
    FileSystem &files = *m_services.files;
    // A key that leaves the package gives an empty folder here; folderStep reports that itself
    // with LeavesPackage.
    const QString dllFolder = packageSub(m_script.dllDir).value_or(QString());
    const QString ocxFolder = packageSub(m_script.ocxDir).value_or(QString());
    const QString dataFolder = packageSub(m_script.dataDir).value_or(QString());
    const QString rootFolder = packageSub(m_script.rootDir).value_or(QString());
    const QString dataDir = relativePart(m_script.dataDir);
    const QString installedData = m_context.installFolder + dataDir;
    const bool haveSystemFolder = !m_systemFolder.isEmpty();
    if (haveSystemFolder)
        makeRecordedFolder(m_systemFolder.chopped(1)); // a layout folder, never logged

    const auto toSystem = [&](const QString &folder, const QString &prefix) {
        // folder and prefix are copied into the action because toSystem's parameters are gone by
        // the time it runs; everything else is taken by reference and lives until the steps loop
        // ends.
        return [&, folder, prefix](const QString &name) {
            if (haveSystemFolder)
                systemFile(folder, m_systemFolder, name, prefix);
            else
                fail(folder + u'/' + name, QStringLiteral("there is no system folder to copy it to"));
            return true;
        };
    };
    // This runs before the first data file. An existing folder is logged only when an earlier run
    // of this install made it; a new one is recorded before it is made and dropped again when it
    // still does not exist.
    const auto prepareData = [&] {
        if (files.folderExists(installedData)) {
            if (m_record.takeEarlier(InstallRecord::Kind::Folder, installedData))
                writeDirLine(installedData);
            return;
        }
        const bool ahead = !m_services.layout->isProtected(installedData) &&
                           m_record.add(InstallRecord::Kind::Folder, installedData);
        const FileResult made = files.createFolder(installedData);
        if (made.ok()) {
            writeDirLine(installedData);
        } else {
            if (ahead && !files.folderExists(installedData))
                m_record.drop(InstallRecord::Kind::Folder, installedData);
            fail(installedData, made.text());
        }
    };
    const auto registerIn = [&](const QString &folder) {
        return [&, folder](const QString &name) {
            // The package folder lists which names to register, and the installed copy is what
            // gets registered; with no system folder the path is the bare name, which registerAt
            // reports as missing.
            registerAt(folder + name);
            return true;
        };
    };
    // An empty ROOTDIR: names the package folder's own top-level files as extra files.
    const QString rootKey = m_script.rootDir.isEmpty() ? QStringLiteral(".") : m_script.rootDir;

    // Copies go to the system and install folders first; registering follows once every
    // file is in place.
    const FolderStep steps[] = {
        {QStringLiteral("Copying DLL's.."), m_script.dllDir, toSystem(dllFolder, LogPrefix::SharedDll), true},
        {QStringLiteral("Copying OCX's.."), m_script.ocxDir, toSystem(ocxFolder, LogPrefix::SharedOcx), true},
        {QStringLiteral("Copying data files.."), m_script.dataDir,
         [&](const QString &name) {
             systemFile(dataFolder, installedData + u'/', name, LogPrefix::Dat);
             return true;
         },
         true, prepareData},
        {QStringLiteral("Copying extra's.."), rootKey,
         [&](const QString &name) {
             extraFile(rootFolder, name);
             return true;
         },
         true},
        {QStringLiteral("Registering OCX's.."), m_script.ocxDir, registerIn(m_systemFolder), false},
        {QStringLiteral("Registering DLL's.."), m_script.dllDir, registerIn(m_systemFolder), false},
        {QStringLiteral("Registering data files.."), m_script.dataDir, registerIn(installedData + u'/'),
         false},
    };
    // The first cancelled step ends the rest.
    for (const FolderStep &step : steps) {
        if (folderStep(step) == Step::Cancelled)
            return Step::Cancelled;
    }
    return Step::Continue;
}

InstallEngine::Step InstallEngine::createShortcuts(const QString &programFolder)
{
    // The icon goes in before any entry is written, so makeShortcut can give the entries its name.
    if (m_menus || m_desktop)
        InstallIcon();
    if (m_menus) {
        if (!programFolder.isEmpty()) {
            // Shortcuts for the program folder's tree use mode 2, which takes the package's
            // FILEDIR folder as the source.
            if (const auto source = packageSub(m_script.fileDir))
                ApplyShortcutMap(*source, programFolder, 2);
        }
        if (shortcutStep(QStringLiteral("Creating menu shortcut.."), &InstallEngine::CreateMenuShortcut,
                         QStringLiteral("start menu")) == Step::Cancelled)
            return Step::Cancelled;
    }
    if (m_desktop) {
        if (shortcutStep(QStringLiteral("Creating desktop shortcut.."), &InstallEngine::CreateDesktopShortcut,
                         QStringLiteral("desktop")) == Step::Cancelled)
            return Step::Cancelled;
    }
    return Step::Continue;
}

InstallEngine::Step InstallEngine::shortcutStep(const QString &task, bool (InstallEngine::*create)(),
                                                const QString &where)
{
    InstallUi &ui = *m_services.ui;
    ui.setTask(task);
    // A shortcut that cannot be made shows an error but does not stop the run.
    if (!(this->*create)())
        ui.showError(QStringLiteral("Unable to create shortcut"),
                     QStringLiteral("Kestrelle was unable to add a '") + where +
                         QStringLiteral("' shortcut."));
    if (!ui.yield())
        return Step::Cancelled;
    singleStep();
    return Step::Continue;
}

bool InstallEngine::closeRun()
{
    InstallUi &ui = *m_services.ui;
    // The bar is set to 100 whatever total the rounded shares reached.
    m_bar = 100;
    ui.setBar(100);
    ShowBannerImage(m_progress);
    ui.setPercentText(QStringLiteral("100%"));
    // The written-file lines and the program name go in after every file line and before the log
    // closes.
    writeWrittenLines();
    writeLine(LogPrefix::ProgramName, m_script.programName);
    m_log.close();
    // The "After Install" entries run with the log already closed; an end there reports the run as
    // cancelled although everything is installed.
    const bool ended = !RunLaunchEntries(QStringLiteral("After Install"));
    ui.setTask(QStringLiteral("Done.. click 'next' to continue."));
    ui.setNextEnabled(true);
    return !ended;
}

void InstallEngine::writeWrittenLines()
{
    // What the programs will write beside themselves is theirs, and the uninstall's to remove
    // with them: recorded first, so that only a log line the record backs removes anything.
    const Core::FileReadResult script =
        readPackageFile(m_packageFolder + u'/' + SetupScriptName, m_packageFolder);
    // Without a readable setup script or an install folder, no written-file lines are written at
    // all.
    if (!script.ok() || m_context.installFolder.isEmpty())
        return;
    for (const QString &entry : writtenFiles(decodeScriptText(script.data))) {
        const QString pattern = m_context.installFolder + entry;
        // A pattern gets a log line only when the record takes it, so no such line stands without
        // the record behind it.
        if (m_record.add(InstallRecord::Kind::Written, pattern))
            writeLine(LogPrefix::Written, pattern);
    }
}

// Shortcuts -----------------------------------------------------------------------------

bool InstallEngine::makeShortcut(const QString &folder, const QString &name, const QString &target)
{
    // Makes one desktop entry named `name` in `folder` that leads to `target`, keeping the record
    // in step with what is on disk before and after.
    FileSystem &files = *m_services.files;
    // The Programs folder or the desktop of a fresh account: recorded when made here, so the
    // uninstaller removes it again once empty.
    if (m_services.layout->isProtected(folder))
        makeRecordedFolder(folder);
    const DesktopEntryLook look{m_iconName, EntryComment, EntryCategories};
    const QString entry = desktopEntryPath(folder, name);
    const bool existed = files.entryExists(entry);
    // An entry that was already there is not recorded ahead. It becomes the install's only once
    // createDesktopEntry has replaced it (Made), so a refused one is never taken.
    const bool ahead = !existed && m_record.add(InstallRecord::Kind::File, entry);
    // The temporary file is recorded before it is made, so a stopped install leaves none
    // that a rerun or the uninstall does not remove; one a stopped run left goes first.
    const QString temporary = desktopEntryTemporaryPath(folder, name);
    // A temporary file is removed only when the record holds it and it is a regular file, never a
    // link.
    if (m_record.contains(InstallRecord::Kind::File, temporary) && files.isRegularEntry(temporary))
        files.removeFile(temporary);
    m_record.add(InstallRecord::Kind::File, temporary);
    const ShortcutResult made = createDesktopEntry(folder, name, target, m_script.programName, look);
    // The temporary path stays recorded only while something exists there.
    if (!files.entryExists(temporary))
        m_record.drop(InstallRecord::Kind::File, temporary);
    if (made == ShortcutResult::Made) {
        if (existed)
            m_record.add(InstallRecord::Kind::File, entry);
        return true;
    }
    // A new entry that was recorded but not made is dropped again; one that exists despite the
    // failure stays recorded.
    if (ahead && !files.entryExists(entry))
        m_record.drop(InstallRecord::Kind::File, entry);
    fail(entry, made == ShortcutResult::Refused
                    ? QStringLiteral("refused: a name it cannot take, or an entry of another program there")
                    : QStringLiteral("the desktop entry could not be written"));
    return false;
}

// The program's icon, when its folder holds one beside the program file (<program>.svg,
// <program>-<size>.png), goes into the user's icon theme under the program's name, where
// the menu finds the entries' Icon. Each file is recorded and logged, so the uninstaller
// removes it.
void InstallEngine::InstallIcon()
{
    // m_iconName stays empty unless a picture is installed or an icon of that name is already
    // there; the desktop entries get it as their icon.
    m_iconName.clear();
    const QString program = relativePart(m_script.appName);
    const std::optional<QString> folder =
        ExpandPathMacro(m_context, m_script.exePath, MacroUse::ProgramFolder);
    const QString theme = m_services.layout->iconTheme;
    if (program.isEmpty() || !staysInside(program) || !folder || theme.isEmpty())
        return;
    // Example: APPNAME "bin/calc" gives the name "calc", sources such as <folder>bin/calc.svg and
    // <folder>bin/calc-48.png, and targets <theme>/scalable/apps/calc.svg and
    // <theme>/48x48/apps/calc.png.
    const QString name = program.section(u'/', -1);
    QList<std::pair<QString, QString>> pictures{
        {*folder + program + QStringLiteral(".svg"),
         theme + QStringLiteral("/scalable/apps/") + name + QStringLiteral(".svg")}};
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        pictures.append({*folder + program + QStringLiteral("-%1.png").arg(size),
                         theme + QStringLiteral("/%1x%1/apps/").arg(size) + name + QStringLiteral(".png")});
    FileSystem &files = *m_services.files;
    for (const auto &[source, target] : pictures) {
        if (!files.fileExists(source))
            continue;
        // An icon of that name that no install of this folder put there is someone else's:
        // kept, and never logged as ours.
        if (files.entryExists(target) && !m_record.contains(InstallRecord::Kind::File, target)) {
            m_iconName = name;
            continue;
        }
        // The theme's size folder, e.g. <theme>/48x48/apps, is made with each of its missing
        // levels recorded.
        makeRecordedFolder(target.left(target.lastIndexOf(u'/')));
        // Overwriting is safe to ask for here: an existing target that reaches this line is one
        // the record holds.
        if (copied(source, target, true) && writeLine(LogPrefix::File, target))
            m_iconName = name;
    }
}

void InstallEngine::makeRecordedFolder(const QString &folder)
{
    FileSystem &files = *m_services.files;
    // Looked at from the folder up to the nearest level that is there.
    QStringList missing;
    // Walks up until a level exists and never looks at the root, whose size is 1: "/a" leads to
    // left(1) = "/" and stops. prepend keeps the levels top down, so parents are made before their
    // children.
    for (QString level = folder; level.size() > 1 && !files.folderExists(level);
         level = level.left(std::max<qsizetype>(level.lastIndexOf(u'/'), 1)))
        missing.prepend(level);
    // Each level this install makes, those above the folder too (~/.local in an account that
    // has none), is entered in the record first, so the uninstaller removes only the folders
    // that were not there before.
    QList<bool> recorded;
    // All levels are recorded before the first is made, so a stop partway leaves no made level
    // unknown.
    for (const QString &level : std::as_const(missing))
        recorded.append(m_record.add(InstallRecord::Kind::Folder, level));
    for (qsizetype i = 0; i < missing.size(); ++i) {
        const bool made = files.createFolder(missing[i]).ok();
        // A failed level is not reported. It is dropped only when it is still missing, and the
        // levels below it then fail too.
        if (recorded[i] && !made && !files.folderExists(missing[i]))
            m_record.drop(InstallRecord::Kind::Folder, missing[i]);
    }
}

bool InstallEngine::automaticShortcut(const QString &linkFolder)
{
    // Any SHORTCUTS value other than "AUTO" makes no automatic shortcut and counts as success.
    if (m_script.shortcuts != QStringLiteral("AUTO"))
        return true;
    const std::optional<QString> folder =
        ExpandPathMacro(m_context, m_script.exePath, MacroUse::ProgramFolder);
    const std::optional<QString> links = resolveLinkFolder(*m_services.layout, linkFolder);
    if (!folder || !links || !staysInside(m_script.appName)) {
        fail(linkFolder, QStringLiteral("no folder for the shortcut or its program"));
        return false;
    }
    // Without APPNAME: the shortcut opens the program's folder itself.
    QString target = *folder + relativePart(m_script.appName);
    // The closing '/' is dropped so the entry names the folder itself: "/opt/app/" becomes
    // "/opt/app".
    if (target.size() > 1 && target.endsWith(u'/'))
        target.chop(1);
    if (!makeShortcut(*links, m_script.programName, target))
        return false;
    // The log line names the link folder as the script writes it, e.g. "..\Programs-" followed by
    // the program name, which matches the prefixes that CreateMapShortcut logs.
    return writeLine(LogPrefix::Shortcut, linkFolder + u'-' + m_script.programName);
}

bool InstallEngine::CreateMenuShortcut()
{
    return automaticShortcut(QStringLiteral("..\\Programs"));
}

bool InstallEngine::CreateDesktopShortcut()
{
    return automaticShortcut(QStringLiteral("..\\..\\Desktop"));
}

QString InstallEngine::SplitShortcutEntry(const QString &entry, int part)
{
    // Example: "bin\calc *:* $Mnu\Tools\Calc" gives part 1 "bin\calc", part 2 "$Mnu\Tools\" and
    // part 3 "Calc". Only '\' splits parts 2 and 3, so a remainder without one is all folder and
    // has no name. Another part number, or a missing separator, gives an empty text.
    const qsizetype at = entry.indexOf(Separator);
    if (at < 0)
        return QString();
    if (part == 1)
        return entry.left(at).trimmed();
    const QString remainder = entry.mid(at + Separator.size()).trimmed();
    const qsizetype last = remainder.lastIndexOf(u'\\');
    if (part == 2)
        return last < 0 ? remainder : remainder.left(last + 1);
    if (part == 3)
        return last < 0 ? QString() : remainder.mid(last + 1);
    return QString();
}

void InstallEngine::ApplyShortcutMap(const QString &source, const QString &target, int mode)
{
    // Map shortcuts are made only when a shortcut kind was chosen and SHORTCUTS is "NOAUTO".
    if (!(m_menus || m_desktop) || m_script.shortcuts != QStringLiteral("NOAUTO"))
        return;
    const QString wanted = withSlashes(source);
    // Mode 1 handles one copied file, whose target may be empty when a custom entry has no
    // destination.
    if (mode == 1) {
        // Looked up, not searched: a long custom file map meets a long shortcut map.
        const auto found = m_mapBySource.constFind(wanted);
        if (found == m_mapBySource.constEnd())
            return;
        for (const qsizetype index : *found) {
            const MapEntry &entry = m_map[index];
            CreateMapShortcut(target, entry.linkFolder, entry.linkName);
        }
        return;
    }
    // Mode 2 maps every entry below the program folder's package source onto the installed tree.
    if (mode != 2)
        return;
    for (const MapEntry &entry : std::as_const(m_map)) {
        // The program folder's tree: the folder itself followed by a separator.
        if (!entry.full.startsWith(wanted + u'/'))
            continue;
        // The first part of the entry's source is replaced by the target: "bin/tools/calc" becomes
        // "/tools/calc", which gives "/opt/app/bin/tools/calc" for the target "/opt/app/bin".
        QString inner = entry.source.startsWith(u'/') ? entry.source : u'/' + entry.source;
        const qsizetype next = inner.indexOf(u'/', 1);
        if (next > 0)
            inner = inner.mid(next);
        QString base = withSlashes(target);
        if (base.endsWith(u'/'))
            base.chop(1);
        CreateMapShortcut(base + inner, entry.linkFolder, entry.linkName);
    }
}

void InstallEngine::CreateMapShortcut(const QString &target, const QString &linkFolder,
                                      const QString &linkName)
{
    const QString macro = pathMacroOf(linkFolder, MacroUse::MapShortcut);
    // prefix and rest build the log line. "$Mnu\" becomes ".." and "$Dsk\" becomes
    // "..\..\Desktop", as automaticShortcut logs them; other macros are logged as written, and a
    // value without a macro is all rest.
    QString prefix = macro;
    QString rest = macro.isEmpty() ? linkFolder : linkFolder.mid(5);
    const QString kind = withSlashes(macro);
    if (kind == QStringLiteral("$Mnu/"))
        prefix = m_menus ? QStringLiteral("..") : QString();
    else if (kind == QStringLiteral("$Dsk/"))
        prefix = m_desktop ? QStringLiteral("..\\..\\Desktop") : QString();
    // A menu or desktop entry of a kind that was not chosen still gets its folder chain, but no
    // shortcut and no line.
    const bool noCreate =
        (kind == QStringLiteral("$Mnu/") && !m_menus) || (kind == QStringLiteral("$Dsk/") && !m_desktop);

    const std::optional<QString> folder = ExpandPathMacro(m_context, linkFolder, MacroUse::MapShortcut);
    if (!folder) {
        fail(linkFolder, UnknownFolder);
        return;
    }
    // The chain never records the menu or desktop folder itself: one the account lacks is
    // made and recorded here first, so the uninstaller removes it again once empty.
    if (kind == QStringLiteral("$Mnu/") || kind == QStringLiteral("$Dsk/")) {
        const QString special = GetSpecialFolder(
            *m_services.layout, kind == QStringLiteral("$Mnu/") ? StartMenuFolder : DesktopFolder);
        if (!special.isEmpty())
            makeRecordedFolder(special);
    }
    // The chain's failures are collected, and the shortcut is still tried.
    failAll(CreateFolderChain(m_context, *folder).failed);
    if (noCreate)
        return;

    // Example: link folder "$Mnu\Tools\" and name "Calc" give the rest "Tools\", then "\Tools",
    // and the line "..\Tools-Calc".
    if (rest.startsWith(u'\\') || rest.startsWith(u'/'))
        rest.remove(0, 1);
    if (rest.endsWith(u'\\') || rest.endsWith(u'/'))
        rest.chop(1);
    if (!rest.isEmpty())
        rest.prepend(u'\\');
    QString shortcutFolder = *folder;
    if (shortcutFolder.size() > 1 && shortcutFolder.endsWith(u'/'))
        shortcutFolder.chop(1);
    if (!makeShortcut(shortcutFolder, linkName, withSlashes(target)))
        return;
    writeLine(LogPrefix::Shortcut, prefix + rest + u'-' + linkName);
}

// Custom file map -----------------------------------------------------------------------

std::optional<QList<CustomFileEntry>> InstallEngine::customFileEntries()
{
    // The closing '/' matters because CopyCustomFiles compares targets with the install folder by
    // prefix.
    if (!m_context.installFolder.isEmpty() && !m_context.installFolder.endsWith(u'/'))
        m_context.installFolder += u'/';
    // The custom map is read again from the package's setup script on each pass; an unreadable
    // script makes both passes do nothing.
    const Core::FileReadResult script =
        readPackageFile(m_packageFolder + u'/' + SetupScriptName, m_packageFolder);
    if (!script.ok())
        return std::nullopt;
    return customFileMap(decodeScriptText(script.data));
}

bool InstallEngine::CreateCustomFolders()
{
    // The result is always true; an end by the user is passed on only through m_userEnded.
    const std::optional<QList<CustomFileEntry>> entries = customFileEntries();
    if (!entries)
        return true;
    for (const CustomFileEntry &entry : *entries) {
        if (!yieldSometimes())
            return true;
        if (entry.refused) {
            fail(entry.item, ControlCharacter);
            continue;
        }
        // The folder pass stops at an entry it cannot read, as it always has.
        if (!entry.hasSeparator || entry.destination.size() < 5)
            break;
        const std::optional<QString> folder =
            ExpandPathMacro(m_context, entry.destination, MacroUse::CustomFile);
        if (!folder) {
            fail(entry.destination, UnknownFolder);
            continue;
        }
        const FolderChainResult chain = CreateFolderChain(m_context, *folder);
        failAll(chain.failed);
        if (chain.ended) {
            m_userEnded = true;
            return true;
        }
    }
    return true;
}

bool InstallEngine::CopyCustomFiles(const QString &sourceFolder, bool overwrite)
{
    const std::optional<QList<CustomFileEntry>> entries = customFileEntries();
    if (!entries)
        return true;
    FileSystem &files = *m_services.files;
    // `from` ends with '/' so file names can be appended directly, and from.chopped(1) is the
    // package root given to the copy.
    QString from = withSlashes(sourceFolder);
    if (!from.isEmpty() && !from.endsWith(u'/'))
        from += u'/';
    for (const CustomFileEntry &entry : *entries) {
        if (!yieldSometimes())
            return true;
        if (entry.refused) {
            fail(entry.item, ControlCharacter);
            continue;
        }
        if (!entry.hasSeparator)
            continue;
        // source is built before the destination is checked, so the shortcut map is applied also
        // to an entry without a destination.
        const QString source = from + entry.fileName;
        QString target;
        if (!entry.destination.isEmpty()) {
            const std::optional<QString> folder =
                ExpandPathMacro(m_context, entry.destination, MacroUse::CustomFile);
            if (!folder) {
                fail(entry.destination, UnknownFolder);
                continue;
            }
            // This is checked after the destination, so an entry whose folder is unknown is
            // reported by that folder instead.
            if (entry.fileName.isEmpty() || !staysInside(entry.fileName) || sourceFolder.isEmpty()) {
                fail(entry.item, sourceFolder.isEmpty() ? LeavesPackage
                                                        : QStringLiteral("no file name inside its folder"));
                continue;
            }
            target = *folder + withSlashes(entry.fileName);
            // Files under the Windows folder are copied but never logged, so the uninstaller does
            // not remove them.
            const bool logged = !withSlashes(entry.destination).startsWith(QStringLiteral("$Win/"));
            const bool exists = files.entryExists(target);
            // The prefix test uses the install folder with its closing '/'.
            if (exists && !target.startsWith(m_context.installFolder) &&
                !m_record.contains(InstallRecord::Kind::File, target)) {
                // Someone else's file outside the install folder: kept, never taken for ours.
                fail(target,
                     QStringLiteral("kept: a file outside the install folder that no install of it made"));
            } else if (overwrite || !exists) {
                if (copied(source, target, overwrite, from.chopped(1)) && logged)
                    writeLine(LogPrefix::File, target);
            } else if (logged) {
                keptFile(LogPrefix::File, target);
            }
        }
        ApplyShortcutMap(source, target, 1);
    }
    return true;
}

// Launch map and banner images ----------------------------------------------------------

QString InstallEngine::SplitLaunchEntry(const QString &entry, int part)
{
    // Example: "setup.txt *:* After Install *:* SHOW NORMAL" gives the three trimmed parts.
    // Without a second separator, parts 2 and 3 are empty, so the entry matches no moment.
    const qsizetype first = entry.indexOf(Separator);
    if (first < 0)
        return QString();
    if (part == 1)
        return entry.left(first).trimmed();
    const qsizetype second = entry.indexOf(Separator, first + Separator.size());
    if (second < 0)
        return QString();
    if (part == 2)
        return entry.mid(first + Separator.size(), second - first - Separator.size()).trimmed();
    if (part == 3)
        return entry.mid(second + Separator.size()).trimmed();
    return QString();
}

QString InstallEngine::SplitImageEntry(const QString &entry, int part)
{
    // Only the first separator splits, so a second " *:* " stays in part 2.
    const qsizetype at = entry.indexOf(Separator);
    if (at < 0)
        return QString();
    if (part == 1)
        return entry.left(at).trimmed();
    if (part == 2)
        return entry.mid(at + Separator.size()).trimmed();
    return QString();
}

bool InstallEngine::RunLaunchEntries(const QString &moment)
{
    bool going = true;
    for (const QString &entry : m_script.launchMap) {
        if (entry.isEmpty())
            continue;
        const QString file = relativePart(SplitLaunchEntry(entry, 1));
        if (SplitLaunchEntry(entry, 2) != moment)
            continue;
        // An entry whose file is empty or would leave the package is skipped without a failure.
        if (knownShowWord(SplitLaunchEntry(entry, 3)) && !file.isEmpty() && staysInside(file)) {
            const QString path = m_packageFolder + u'/' + file;
            // A program starts directly; a document opens with the desktop's own handler.
            if (isExecutableFile(path))
                m_services.launcher->startProgram(path, {}, QString());
            else
                m_services.launcher->openDocument(path);
        }
        // The window is asked after every entry of this moment, started or not, and an end stops
        // the remaining entries.
        going = m_services.ui->yield() && going;
        if (!going)
            return false;
    }
    return going;
}

void InstallEngine::indexImageMap()
{
    for (const QString &entry : m_script.imageMap) {
        if (entry.isEmpty())
            continue;
        const QString file = SplitImageEntry(entry, 1);
        const QString when = SplitImageEntry(entry, 2);
        // Entries whose file would leave the package are dropped; the others are not checked for
        // existence here.
        if (!staysInside(file))
            continue;
        Banner banner;
        banner.path = m_packageFolder + QStringLiteral("/lGraphs/") + withSlashes(file);
        // Any other second field is a progress threshold; a text that is no 16-bit number leaves
        // the number empty.
        if (when == QStringLiteral("On Start"))
            banner.moment = Banner::OnStart;
        else if (when == QStringLiteral("After Install"))
            banner.moment = Banner::AfterInstall;
        else
            banner.number = toInt16(when);
        m_banners.append(banner);
    }
}

// A moment of -1 picks the "On Start" banner, 101 the "After Install" one, and 0 to 100 the
// progress banners; showProgress passes the raw progress.
void InstallEngine::ShowBannerImage(int moment)
{
    InstallUi &ui = *m_services.ui;
    // A progress banner without a number takes the last number seen before it in map order, which
    // is 0 at first.
    int lastNumber = 0;
    for (const Banner &banner : std::as_const(m_banners)) {
        const QString &path = banner.path;
        if (banner.moment == Banner::OnStart && moment == -1) {
            if (!ui.loadBanner(path)) {
                if (m_currentImage != path)
                    ui.loadBanner(path);
                m_currentImage = path;
            }
        } else if (banner.moment == Banner::AfterInstall && moment == 101) {
            // loadBanner is called only when the image changes.
            if (m_currentImage != path)
                ui.loadBanner(path);
            m_currentImage = path;
        } else if (banner.moment == Banner::AtProgress && moment >= 0 && moment <= 100) {
            if (banner.number)
                lastNumber = *banner.number;
            // The first banner in map order whose threshold is at or above the progress wins: with
            // banners at 30 and 60 and a progress of 45, the second one shows. Past every
            // threshold nothing is loaded, and the last image stays.
            if (lastNumber >= moment) {
                if (m_currentImage != path)
                    ui.loadBanner(path);
                m_currentImage = path;
                return;
            }
        }
    }
}

} // namespace Installer
