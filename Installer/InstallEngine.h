#pragma once

#include "Installer/FileOps.h"
#include "Installer/Folders.h"
#include "Installer/InstallLog.h"
#include "Installer/InstallUi.h"
#include "Installer/Registration.h"
#include "Installer/SetupScript.h"
#include "Installer/SystemLayout.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <functional>

namespace Installer {

// The options page as the install reads it.
struct InstallOptions {
    QString pathText;          // the path box
    int overwriteExisting = 0; // "Overwrite existing files?": 0 unchecked, 1 checked, 2 grayed
    bool overwriteSystem = false;
    bool menus = false;   // "Setup Menus"
    bool desktop = false; // "Add a shortcut to the desktop"
};

// The machine the engine works on.
struct InstallServices {
    const SystemLayout *layout = nullptr;
    FileSystem *files = nullptr;
    ComponentRegistrar *registrar = nullptr;
    Launcher *launcher = nullptr;
    InstallUi *ui = nullptr;
};

struct InstallOutcome {
    bool completed = false;     // ran to its end ("Done..")
    bool folderFailure = false; // the install folder could not be made or written
    bool cancelled = false;     // the user ended the program at a yield point
    // Operations that were attempted and did not happen: each one's path and what went wrong.
    QList<FileFailure> failed;
    QString installFolder;

    int failures() const { return int(failed.size()); }
};

// The install engine of the wizard window: everything of an install between leaving the
// options page and the last page, without widgets. One engine lives as long as the wizard
// window (the banner's current picture is kept between calls).
class InstallEngine {
public:
    InstallEngine(SetupScript script, QString packageFolder, InstallServices services);

    InstallOutcome RunInstall(const InstallOptions &options);

    // 100 / stepCount / files (files 0 taken as 1), a half to the even neighbour.
    static int ProgressShare(int stepCount, int files);

    bool CreateMenuShortcut();
    bool CreateDesktopShortcut();
    void ApplyShortcutMap(const QString &source, const QString &target, int mode);
    void CreateMapShortcut(const QString &target, const QString &linkFolder, const QString &linkName);
    bool CreateCustomFolders();
    bool CopyCustomFiles(const QString &sourceFolder, bool overwrite);
    // False when the user chose to end while the entries were started.
    bool RunLaunchEntries(const QString &moment);
    void ShowBannerImage(int moment);

    static QString SplitShortcutEntry(const QString &entry, int part);
    static QString SplitLaunchEntry(const QString &entry, int part);
    static QString SplitImageEntry(const QString &entry, int part);

    // State of the current run, also for the wizard's last page and for tests.
    InstallContext &context() { return m_context; }
    InstallLog &log() { return m_log; }
    InstallRecord &record() { return m_record; }
    QString windowsFolder() const { return m_context.windowsFolder; }
    QString currentImage() const { return m_currentImage; }
    int failures() const { return int(m_failed.size()); }
    const QList<FileFailure> &failed() const { return m_failed; }
    void setCheckBoxes(bool menus, bool desktop)
    {
        m_menus = menus;
        m_desktop = desktop;
    }

private:
    // Cancelled: the user ended the program; FolderRefused: the install folder could not
    // be made or written.
    enum class Step { Continue, Cancelled, FolderRefused };
    // One pass over the files of a package folder.
    struct FolderStep {
        QString caption;                             // the task line while it runs
        QString key;                                 // the package folder; empty: no such step
        std::function<bool(const QString &)> action; // for each file
        bool copyStep = true;                        // the bar moves before the yield (a copy) or after it
        std::function<void()> beforeFirst = {};      // once, when the folder has files
    };
    // The parts of an install, in the order they run.
    void startRun(const InstallOptions &options);
    Step makeInstallFolder(const QString &pathText);
    Step copyCustomParts();
    Step copyProgramFiles(const QString &programFolder);
    Step runFolderSteps();
    Step createShortcuts(const QString &programFolder);
    // One shortcut: the task line, the making, an error naming `where` when it failed.
    Step shortcutStep(const QString &task, bool (InstallEngine::*create)(), const QString &where);
    bool closeRun(); // false when the user ended the program in the last launch entries
    void showProgress();
    void singleStep();
    Step folderStep(const FolderStep &step);
    void systemFile(const QString &source, const QString &targetFolder, const QString &name,
                    const QString &prefix);
    void extraFile(const QString &sourceFolder, const QString &name);
    bool registerAt(const QString &path);
    bool makeShortcut(const QString &linkFolder, const QString &name, const QString &target);
    void InstallIcon();
    // Makes `folder` and the levels above it that are missing, each recorded before it is made.
    void makeRecordedFolder(const QString &folder);
    bool automaticShortcut(const QString &linkFolder);
    bool writeLine(const QString &prefix, const QString &payload);
    // WRITTEN= lines for the script's written files, each recorded first.
    void writeWrittenLines();
    void writeDirLine(const QString &folder);
    // A copy onto `target` (copyRecorded) that failed is a failure of the run unless it made
    // the file.
    bool copied(const QString &source, const QString &target, bool overwrite,
                const QString &packageRoot = QString());
    // A target that is kept as it is: logged again when an earlier run of this install put
    // it there, so a rerun keeps a whole log.
    void keptFile(const QString &prefix, const QString &target);
    // Lets the window handle events about every tenth of a second in long loops; false
    // (and the run marked as ended) when the user ended the program meanwhile.
    bool yieldNow();
    bool yieldSometimes();
    // The shortcut map split once: its entries and, for each full source path, the
    // entries that name it, in script order.
    struct MapEntry {
        QString source; // as written, '/' for '\'
        QString full;   // PackageFolder + source
        QString linkFolder;
        QString linkName;
    };
    void indexShortcutMap();
    // The image map split once (the banner is looked for at every step of the bar): each
    // entry whose file stays inside the package, its picture and when it shows.
    struct Banner {
        enum Moment { OnStart, AfterInstall, AtProgress } moment = AtProgress;
        QString path;
        std::optional<int> number; // AtProgress: the percentage written, when it is one
    };
    void indexImageMap();
    // The install folder given its closing '/', then the custom file map as the package's
    // script holds it now; nullopt when the script cannot be opened.
    std::optional<QList<CustomFileEntry>> customFileEntries();
    void fail(const QString &path, const QString &reason) { m_failed.append({path, reason}); }
    void failAll(const QList<FileFailure> &failed) { m_failed += failed; }
    // PackageFolder + "/" + key, or nullopt for a key that would leave the package.
    std::optional<QString> packageSub(const QString &key) const;

    SetupScript m_script;
    QString m_packageFolder;
    InstallServices m_services;
    InstallLog m_log;
    InstallRecord m_record;
    InstallContext m_context;
    QList<MapEntry> m_map;
    QHash<QString, QList<qsizetype>> m_mapBySource;
    QList<Banner> m_banners;
    QElapsedTimer m_sinceYield;
    bool m_userEnded = false;

    bool m_menus = false;
    bool m_desktop = false;
    int m_overwriteBox = 0;
    bool m_overwriteSystem = false;
    QString m_systemFolder;
    int m_stepCount = 10;
    int m_progress = 0;
    int m_stepShare = 0;
    int m_bar = 0;
    QList<FileFailure> m_failed;
    QString m_currentImage;
    QString m_iconName; // the program's icon in the user's icon theme; empty: none
};

} // namespace Installer
