// The setup wizard installing the suite's own package as a user does (the window shown, Next
// on the options page, the files copied with the bar and its percentage moving):
// - against the same install done by standard tools (bench/install_by_standard_tools.sh: cp -a,
//   desktop-file-install, xdg-icon-resource, the log and records written by the shell), both
//   whole processes started the same way in a fresh account (its own HOME) each run: the wizard
//   is this program run with --install-probe (a new application, the wizard loaded, shown and
//   clicked through). The two are first checked to leave the same tree. Instructions are those
//   of every process each side starts;
// - for information, against `cp -a` of the same files into an empty folder, as whole
//   processes, and in this process (the wizard already on its options page against the same
//   copy made with the standard library's recursive copy).
// Each side's last file is synced: the install syncs its Add/Remove record once (fdatasync), as
// the script does; the copy syncs its copy of the calculator list once.

#include "Common/AdvButton.h"
#include "Installer/RegistryStore.h"
#include "Kestrelle/window/frmDocReader.h"
#include "Kestrelle/window/frmWelcome.h"
#include "Target.h"
#include "TestSupport/TestSupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QProgressBar>
#include <QSet>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

const QString PackageFolder = QStringLiteral(SUITE_PACKAGE_DIR);
const QString StandardToolsScript = QStringLiteral(SUITE_STANDARD_TOOLS_SCRIPT);

class NoLauncher : public Installer::Launcher {
public:
    bool startProgram(const QString &, const QStringList &, const QString &) override { return true; }
    bool openDocument(const QString &) override { return true; }
};

// An account as a desktop session leaves it before any install: its desktop and menu folders.
void prepareAccount(const QString &home)
{
    const Installer::SystemLayout layout = Installer::SystemLayout::underRoot(home);
    QDir().mkpath(layout.desktop);
    QDir().mkpath(layout.programs);
}

// One install into the account `layout` describes, the wizard brought up to its options page.
struct WizardRun {
    Installer::SystemLayout layout;
    Installer::FileSystem disk;
    Installer::LedgerRegistrar ledger{layout.ledgerFile};
    Installer::FileRegistryStore registry{layout.registryFile};
    NoLauncher launcher;
    std::unique_ptr<frmWelcome> wizard;

    explicit WizardRun(Installer::SystemLayout account) : layout(std::move(account))
    {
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

// The install as a program of its own, as the installer runs: into the account of HOME, a new
// application, the wizard loaded, shown and clicked through to the end of the install; the
// process then ends at once.
int installProbe(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestSupport::ScriptedMessageBoxes boxes;
    WizardRun run(Installer::SystemLayout::current());
    run.install();
    std::fflush(nullptr);
    ::_exit(0);
}

// The sides of the whole-process targets, each a program started in a fresh account.
enum class Side { Wizard, StandardTools, Copy };

struct Started {
    QString program;
    QStringList arguments;
};

Started startOf(Side side, const QString &home)
{
    switch (side) {
    case Side::Wizard: return {QCoreApplication::applicationFilePath(), {QStringLiteral("--install-probe")}};
    case Side::StandardTools: return {QStringLiteral("/bin/sh"), {StandardToolsScript, PackageFolder}};
    case Side::Copy: break;
    }
    // Into the program folder, made empty beforehand.
    const QString folder = home + QStringLiteral("/Varnholt");
    QDir().mkpath(folder);
    return {QStandardPaths::findExecutable(QStringLiteral("cp")), copyArguments(folder)};
}

// The environment every side starts in: this program's, with the account as HOME and the
// account's own data and settings folders (no XDG_DATA_HOME or XDG_CONFIG_HOME elsewhere).
QProcessEnvironment accountEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    return environment;
}

// Starts `program` in the account and waits for its end.
void runIn(const QString &home, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessEnvironment(accountEnvironment(home));
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s %s failed", qPrintable(program), qPrintable(arguments.join(u' ')));
}

// The processor time (user and system) of every finished child process so far; milliseconds.
double childrenCpu()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// One run of a side in a fresh account, timed from the start to the end of the process (and
// the copy's sync), and the processor time its processes took; milliseconds.
struct WholeTime {
    double wall = 0;
    double cpu = 0;
};
WholeTime timeWhole(Side side)
{
    QTemporaryDir home;
    prepareAccount(home.path());
    const Started started = startOf(side, home.path());
    const double cpuBefore = childrenCpu();
    QElapsedTimer timer;
    timer.start();
    runIn(home.path(), started.program, started.arguments);
    if (side == Side::Copy)
        syncLastCopied(home.path() + QStringLiteral("/Varnholt"));
    return {double(timer.nsecsElapsed()) / 1e6, childrenCpu() - cpuBefore};
}

// The instructions of a side's run in a fresh account: every process it starts counted under
// callgrind (--trace-children=yes, one output file per process) and summed. A child that a
// shell forks without a new program would carry its parent's count so far, so each process
// dumps its count (which zeroes it) as it enters fork (--dump-before=*fork*): every instruction
// is in exactly one file. Also gives the number of processes. Nothing without valgrind.
struct ProcessTreeCount {
    double instructions = 0;
    int processes = 0;
};
std::optional<ProcessTreeCount> countWhole(Side side)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    QTemporaryDir home, out;
    if (valgrind.isEmpty() || !home.isValid() || !out.isValid() ||
        qEnvironmentVariableIsSet("BENCH_NO_CALLGRIND"))
        return std::nullopt;
    prepareAccount(home.path());
    const Started started = startOf(side, home.path());
    const QStringList arguments{QStringLiteral("-q"),
                                QStringLiteral("--tool=callgrind"),
                                QStringLiteral("--trace-children=yes"),
                                QStringLiteral("--dump-before=*fork*"),
                                QStringLiteral("--callgrind-out-file=") +
                                    out.filePath(QStringLiteral("cg.%p")),
                                started.program};
    runIn(home.path(), valgrind, arguments + started.arguments);
    ProcessTreeCount count;
    QSet<QByteArray> processes;
    for (QDirIterator files(out.path(), QDir::Files); files.hasNext();) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray text = file.readAll();
        const std::optional<double> total = Bench::totalOf(text);
        if (!total)
            return std::nullopt;
        count.instructions += *total;
        for (const QByteArray &line : text.split('\n')) {
            if (line.startsWith("pid:")) {
                processes.insert(line);
                break;
            }
        }
    }
    count.processes = int(processes.size());
    return count;
}

// What an install leaves in an account, by path under the home folder: each entry's kind and
// mode, and a file's contents or a link's text.
struct Entry {
    mode_t mode = 0;
    QByteArray data;
    bool operator==(const Entry &) const = default;
};
using Tree = std::map<QString, Entry>;

Tree treeOf(const QString &home)
{
    Tree tree;
    for (QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            qFatal("%s could not be read", qPrintable(path));
        Entry entry{st.st_mode, {}};
        if (S_ISREG(st.st_mode)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("%s could not be read", qPrintable(path));
            entry.data = file.readAll();
        } else if (S_ISLNK(st.st_mode)) {
            entry.data = QFile::encodeName(it.fileInfo().symLinkTarget());
        }
        tree[path.mid(home.size())] = entry;
    }
    return tree;
}

// Both sides install into an account at the same path, one after the other; their trees must
// be the same entry for entry (times left out: each side stamps the folders and files it
// writes when it writes them). Prints what was compared.
void checkSameInstall()
{
    QTemporaryDir base;
    const QString home = base.filePath(QStringLiteral("home"));
    const auto installBy = [&home](Side side) {
        QDir(home).removeRecursively();
        prepareAccount(home);
        const Started started = startOf(side, home);
        runIn(home, started.program, started.arguments);
        return treeOf(home);
    };
    const Tree wizard = installBy(Side::Wizard);
    const Tree tools = installBy(Side::StandardTools);
    QStringList differences;
    for (const auto &[path, entry] : wizard) {
        const auto other = tools.find(path);
        if (other == tools.end())
            differences << QStringLiteral("only the wizard's: ") + path;
        else if (!(other->second == entry))
            differences << QStringLiteral("not the same: ") + path;
    }
    for (const auto &[path, entry] : tools) {
        if (!wizard.count(path))
            differences << QStringLiteral("only the standard tools': ") + path;
    }
    const auto log = wizard.find(QStringLiteral("/Varnholt/uninstall.log"));
    if (log == wizard.end())
        differences << QStringLiteral("no install log");
    if (!differences.isEmpty())
        qFatal("the standard tools' install is not the wizard's:\n%s", qPrintable(differences.join(u'\n')));
    std::printf("standard tools: the same %zu folders, files and records as the wizard's (kinds, modes and "
                "contents); the install log the same byte for byte (%lld bytes)\n",
                wizard.size(), static_cast<long long>(log->second.data.size()));
}

// The whole-process targets: each side's median over interleaved runs, each in a fresh account,
// and each side's instructions counted once.
void measureWhole()
{
    std::vector<double> wizardTimes, toolTimes, copyTimes, wizardCpu, toolCpu;
    for (int i = 0; i < 11; ++i) {
        const WholeTime wizard = timeWhole(Side::Wizard), tools = timeWhole(Side::StandardTools);
        wizardTimes.push_back(wizard.wall);
        wizardCpu.push_back(wizard.cpu);
        toolTimes.push_back(tools.wall);
        toolCpu.push_back(tools.cpu);
        copyTimes.push_back(timeWhole(Side::Copy).wall);
    }
    // The middle run of each: a run the disk or the machine held up does not move it.
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const std::optional<ProcessTreeCount> wizard = countWhole(Side::Wizard);
    const std::optional<ProcessTreeCount> tools = countWhole(Side::StandardTools);
    const std::optional<ProcessTreeCount> copy = countWhole(Side::Copy);
    // The limit is on the wall clock: callgrind counts only instructions run outside the kernel,
    // and most of the standard tools' cost is the kernel starting their processes (see the
    // processor times printed below). Both counts are printed all the same.
    Bench::Result result{QStringLiteral("standard tools"), 1.0, Bench::By::Figure};
    result.ours = median(wizardTimes);
    result.bare = median(toolTimes);
    std::printf("standard tools: processor time (user and system, every process), median: the wizard "
                "%.1f ms, the standard tools %.1f ms\n",
                median(wizardCpu), median(toolCpu));
    if (wizard && tools) {
        result.oursInstructions = wizard->instructions;
        result.bareInstructions = tools->instructions;
        std::printf("standard tools: instructions summed over every process each side ran: %d processes "
                    "(the wizard: %d)\n",
                    tools->processes, wizard->processes);
    }
    Bench::record(result);
    Bench::Result copied{QStringLiteral("Kestrelle install, whole processes: wizard vs cp -a"), 0,
                         Bench::By::Both};
    copied.ours = result.ours;
    copied.bare = median(copyTimes);
    if (wizard && copy) {
        copied.oursInstructions = wizard->instructions;
        copied.bareInstructions = copy->instructions;
    }
    Bench::record(copied);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--install-probe") == 0)
        return installProbe(argc, argv);
    QApplication app(argc, argv);
    TestSupport::ScriptedMessageBoxes boxes;

    // Whole processes: this program, which counts no instructions of its own here, starts them.
    if (!Bench::underCallgrind()) {
        checkSameInstall();
        measureWhole();
    }

    // Both in this process.
    std::unique_ptr<QTemporaryDir> machine;
    std::unique_ptr<WizardRun> wizard;
    std::unique_ptr<QTemporaryDir> copy;
    Bench::Options options{.repetitions = 11, .by = Bench::By::Both, .median = true};
    // A fresh account and wizard (or an empty folder) before each run.
    options.prepare = [&](bool ours) {
        if (ours) {
            wizard.reset();
            machine = std::make_unique<QTemporaryDir>();
            prepareAccount(machine->path());
            wizard = std::make_unique<WizardRun>(Installer::SystemLayout::underRoot(machine->path()));
        } else {
            copy = std::make_unique<QTemporaryDir>();
        }
    };
    Bench::measure(
        QStringLiteral("Kestrelle install, in-process: wizard (shown) vs the same copy"), 0,
        [&wizard] { wizard->install(); }, [&copy] { copyInProcess(copy->path()); }, options);
    return Bench::report(argc, argv);
}
