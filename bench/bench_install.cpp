// The setup wizard installing the suite's own package as a user does (the window shown, Next
// on the options page, the files copied with the bar and its percentage moving), against
// `cp -a` of the same files into an empty folder on the same disk.

#include "Common/AdvButton.h"
#include "Installer/RegistryStore.h"
#include "Kestrelle/window/frmDocReader.h"
#include "Kestrelle/window/frmWelcome.h"
#include "Target.h"
#include "TestSupport/TestSupport.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>

#include <memory>

namespace {

const QString PackageFolder = QStringLiteral(SUITE_PACKAGE_DIR);

class NoLauncher : public Installer::Launcher {
public:
    bool startProgram(const QString &, const QStringList &, const QString &) override { return true; }
    bool openDocument(const QString &) override { return true; }
};

// One install: a fresh machine under a temporary root and the wizard up to its options page.
struct WizardRun {
    QTemporaryDir root;
    Installer::SystemLayout layout = Installer::SystemLayout::underRoot(root.path());
    Installer::FileSystem disk;
    Installer::LedgerRegistrar ledger{layout.ledgerFile};
    Installer::FileRegistryStore registry{layout.registryFile};
    NoLauncher launcher;
    std::unique_ptr<frmWelcome> wizard;

    WizardRun()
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

struct CopyRun {
    QTemporaryDir root;
    void copy()
    {
        QProcess cp;
        cp.start(QStringLiteral("cp"), copyArguments(root.path()));
        if (!cp.waitForFinished(-1) || cp.exitCode() != 0)
            qFatal("cp -a failed");
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestSupport::ScriptedMessageBoxes boxes;
    std::unique_ptr<WizardRun> wizard;
    std::unique_ptr<CopyRun> copy;
    Bench::Options options{.repetitions = 11, .by = Bench::By::Figure, .median = true};
    // A fresh machine and wizard (or an empty folder) before each run.
    options.prepare = [&](bool ours) {
        if (ours) {
            wizard.reset();
            wizard = std::make_unique<WizardRun>();
        } else {
            copy.reset();
            copy = std::make_unique<CopyRun>();
        }
    };
    // cp is a program of its own: its instructions are those of the whole process.
    options.countBare = [] {
        QTemporaryDir to;
        return Bench::instructionsOf(QStandardPaths::findExecutable(QStringLiteral("cp")),
                                     copyArguments(to.path()));
    };
    Bench::measure(
        QStringLiteral("Kestrelle install through the wizard (shown) vs cp -a"), 1.2,
        [&wizard] { wizard->install(); }, [&copy] { copy->copy(); }, options);
    return Bench::report(argc, argv);
}
