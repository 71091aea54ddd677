// The setup wizard installing the suite's own package as a user does (the window shown, Next
// on the options page, the files copied with the bar and its percentage moving), against
// `cp -a` of the same files into an empty folder on the same disk, framed two ways:
// - whole processes, both started by this program the same way and timed from the start to
//   the end of the process: the wizard (this program run with --install-probe: a new
//   application, the wizard loaded, shown and clicked through) against a `cp -a` process;
// - both in this process: the wizard already on its options page against the same copy made
//   with the standard library's recursive copy.
// Each side's last file is synced the same way: the install syncs its Add/Remove record once
// (fdatasync), the copy syncs its copy of the calculator list once.

#include "Common/AdvButton.h"
#include "Installer/RegistryStore.h"
#include "Kestrelle/window/frmDocReader.h"
#include "Kestrelle/window/frmWelcome.h"
#include "Target.h"
#include "TestSupport/TestSupport.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include <memory>

namespace {

const QString PackageFolder = QStringLiteral(SUITE_PACKAGE_DIR);

class NoLauncher : public Installer::Launcher {
public:
    bool startProgram(const QString &, const QStringList &, const QString &) override { return true; }
    bool openDocument(const QString &) override { return true; }
};

// One install: a fresh machine under `root` and the wizard up to its options page.
struct WizardRun {
    QString root;
    Installer::SystemLayout layout = Installer::SystemLayout::underRoot(root);
    Installer::FileSystem disk;
    Installer::LedgerRegistrar ledger{layout.ledgerFile};
    Installer::FileRegistryStore registry{layout.registryFile};
    NoLauncher launcher;
    std::unique_ptr<frmWelcome> wizard;

    explicit WizardRun(const QString &machine) : root(machine)
    {
        QDir().mkpath(layout.desktop);
        QDir().mkpath(layout.programs);
        WizardServices services{&layout, &disk, &ledger, &launcher, &registry};
        wizard = std::make_unique<frmWelcome>(PackageFolder, services);
        wizard->endProgram = [] {};
        wizard->showModal = [](frmDocReader &reader) { reader.findChild<AdvButton *>("cmdAgree")->click(); };
        if (!wizard->Form_Load())
            qFatal("the wizard did not load %s", qPrintable(PackageFolder));
        wizard->show();
        if (!QTest::qWaitForWindowExposed(wizard.get()))
            qFatal("the wizard was not exposed");
        next();
        next();
    }
    void next() { wizard->findChild<AdvButton *>("cmdNext")->click(); }
    void install()
    {
        next();
        QCoreApplication::processEvents();
        if (wizard->currentPage() != 3 || wizard->findChild<QProgressBar *>("PBar1")->value() != 100)
            qFatal("the install did not complete");
    }
};

// What the install puts in the program folder: the programs with the calculator list, and
// the help folder.
QStringList copyArguments(const QString &to)
{
    return {QStringLiteral("-a"), PackageFolder + QStringLiteral("/Suite/."),
            PackageFolder + QStringLiteral("/help"), to};
}

// The copy's one sync, as the install syncs its one record: the calculator list, written last.
void syncLastCopied(const QString &to)
{
    const int fd =
        ::open(QFile::encodeName(to + QStringLiteral("/PluginDat.dat")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fdatasync(fd) != 0)
        qFatal("the copy's calculator list could not be synced");
    ::close(fd);
}

void copyInProcess(const QString &to)
{
    namespace fs = std::filesystem;
    const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    const fs::path package = QFile::encodeName(PackageFolder).toStdString();
    const fs::path target = QFile::encodeName(to).toStdString();
    fs::copy(package / "Suite", target, options);
    fs::create_directory(target / "help");
    fs::copy(package / "help", target / "help", options);
    fs::copy_file(package / "Suite" / "PluginDat.dat", target / "PluginDat.dat",
                  fs::copy_options::overwrite_existing); // written last, then synced
    syncLastCopied(to);
}

// The install as a program of its own: a new application, the wizard loaded, shown and
// clicked through to the end of the install; the process then ends at once.
int installProbe(int argc, char *argv[], const QString &machine)
{
    QApplication app(argc, argv);
    TestSupport::ScriptedMessageBoxes boxes;
    WizardRun run(machine);
    run.install();
    std::fflush(nullptr);
    ::_exit(0);
}

// A fresh machine (or an empty folder) for a whole-process run.
struct WholeRun {
    QTemporaryDir root;
    QString program;
    QStringList arguments;
};

std::unique_ptr<WholeRun> wholeInstall()
{
    auto run = std::make_unique<WholeRun>();
    run->program = QCoreApplication::applicationFilePath();
    run->arguments = {QStringLiteral("--install-probe"), run->root.path()};
    return run;
}

std::unique_ptr<WholeRun> wholeCopy()
{
    auto run = std::make_unique<WholeRun>();
    run->program = QStandardPaths::findExecutable(QStringLiteral("cp"));
    run->arguments = copyArguments(run->root.path());
    return run;
}

void runWhole(const WholeRun &run)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(run.program, run.arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s failed", qPrintable(run.program));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--install-probe") == 0)
        return installProbe(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestSupport::ScriptedMessageBoxes boxes;

    // Whole processes: this program, which counts no instructions of its own here, starts both.
    if (!Bench::underCallgrind()) {
        std::unique_ptr<WholeRun> ours, bare;
        Bench::Result result{QStringLiteral("Kestrelle install, whole processes: wizard vs cp -a"), 1.2,
                             Bench::By::Both};
        std::vector<double> oursTimes, bareTimes;
        QElapsedTimer timer;
        for (int i = 0; i < 11; ++i) {
            ours = wholeInstall();
            timer.start();
            runWhole(*ours);
            oursTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
            bare = wholeCopy();
            timer.start();
            runWhole(*bare);
            syncLastCopied(bare->root.path());
            bareTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // The middle run of each: a run the disk held up does not move it.
        std::sort(oursTimes.begin(), oursTimes.end());
        std::sort(bareTimes.begin(), bareTimes.end());
        result.ours = oursTimes[oursTimes.size() / 2];
        result.bare = bareTimes[bareTimes.size() / 2];
        ours = wholeInstall();
        bare = wholeCopy();
        const auto oursCount = Bench::instructionsOf(ours->program, ours->arguments);
        const auto bareCount = Bench::instructionsOf(bare->program, bare->arguments);
        if (oursCount && bareCount) {
            result.oursInstructions = *oursCount;
            result.bareInstructions = *bareCount;
        }
        Bench::record(result);
    }

    // Both in this process.
    std::unique_ptr<QTemporaryDir> machine;
    std::unique_ptr<WizardRun> wizard;
    std::unique_ptr<QTemporaryDir> copy;
    Bench::Options options{.repetitions = 11, .by = Bench::By::Both, .median = true};
    // A fresh machine and wizard (or an empty folder) before each run.
    options.prepare = [&](bool ours) {
        if (ours) {
            wizard.reset();
            machine = std::make_unique<QTemporaryDir>();
            wizard = std::make_unique<WizardRun>(machine->path());
        } else {
            copy = std::make_unique<QTemporaryDir>();
        }
    };
    Bench::measure(
        QStringLiteral("Kestrelle install, in-process: wizard (shown) vs the same copy"), 1.2,
        [&wizard] { wizard->install(); }, [&copy] { copyInProcess(copy->path()); }, options);
    return Bench::report(argc, argv);
}
