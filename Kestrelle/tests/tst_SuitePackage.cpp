// The suite's staged package: its calculator list, then the whole round trip with the real
// programs: Kestrelle installs the package into a temporary root, the installed Varnholt
// starts from there, and the installed Uninstall removes everything the install put in
// place and nothing else: the home is as it was before.

#include "Common/AdvButton.h"
#include "Installer/AddRem.h"
#include "Installer/InstallLog.h"
#include "Installer/RegistryStore.h"
#include "Installer/tests/InstallFixture.h"
#include "Kestrelle/window/frmDocReader.h"
#include "Kestrelle/window/frmWelcome.h"
#include "Platform/Environment.h"
#include "Platform/SuiteIcon.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"
#include "Uninstall/window/frmUninstall.h"
#include "Varnholt/shell/core/CalculatorList.h"
#include "Varnholt/tips/Network.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

namespace {
const QString PackageFolder = QStringLiteral(SUITE_PROGRAM_DIR "/../package/Varnholt-Setup");
const QStringList Programs{"Varnholt", "Wendmoor", "Pollardine", "Brenvolt", "Spindlewick", "Uninstall"};

QStringList listFileItems(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every path under a folder with its size, for a before and after comparison.
QStringList tree(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Files by their bytes too: what stays must be as it was.
        entries.append(info.filePath().mid(root.size()) +
                       (info.isDir() ? QString("/")
                                     : " " + QCryptographicHash::hash(InstallTest::readFile(info.filePath()),
                                                                      QCryptographicHash::Sha256)
                                                 .toHex()));
    }
    entries.sort();
    return entries;
}

// The settings record of a program that has run before, with tips off: the three 16-bit
// switches 0, an empty connection name (count 0), HasRunBefore -1 (True), TipViewCount 0.
const QByteArray RunBeforeSettings("\x00\x00\x00\x00\x00\x00\x00\x00\xFF\xFF\x00\x00", 12);
} // namespace

class tst_SuitePackage : public QObject {
    Q_OBJECT

private slots:
    void packageHoldsTheSuite();
    void calculatorListHasBuiltInsAndPlugins();
    void builtTreeListsThePlugins();
    void installRunUninstall_data();
    void installRunUninstall();
};

void tst_SuitePackage::packageHoldsTheSuite()
{
    for (const QString &file :
         QStringList{"Kestrelle", "InstallLog.dat", "TermsAndConditions.txt", "Readme.txt",
                     "lGraphs/Banner.png", "lGraphs/Finish.png", "Suite/PluginDat.dat", "help/Help.htm",
                     "help/WendmoorHelp.htm", "help/Pollardine.htm", "help/CGTHelp.htm"})
        QVERIFY2(QFileInfo(PackageFolder + "/" + file).isFile(), qPrintable(file));
    for (const QString &program : Programs)
        QVERIFY2(Installer::isExecutableFile(PackageFolder + "/Suite/" + program), qPrintable(program));
    // Varnholt's network module and the suite's icon beside the programs, and the tips in the
    // help folder, as in build/bin.
    QCOMPARE(InstallTest::readFile(PackageFolder + "/Suite/" + Tips::networkModuleFileName()),
             InstallTest::readFile(SUITE_PROGRAM_DIR "/" + Tips::networkModuleFileName()));
    QVERIFY(!InstallTest::readFile(PackageFolder + "/Suite/" + Tips::networkModuleFileName()).isEmpty());
    for (const QString &file : Platform::suiteIconFileNames())
        QCOMPARE(InstallTest::readFile(PackageFolder + "/Suite/" + file),
                 InstallTest::readFile(SUITE_PROGRAM_DIR "/" + file));
    const QStringList tips = QDir(SUITE_PROGRAM_DIR "/help/tips").entryList({"*.htm"}, QDir::Files);
    QCOMPARE(tips.size(), 12);
    QCOMPARE(QDir(PackageFolder + "/help/tips").entryList({"*.htm"}, QDir::Files), tips);
    const auto script = Installer::LoadSetupScript(PackageFolder);
    QVERIFY(script);
    QCOMPARE(script->appName, QString("Varnholt"));
    QCOMPARE(script->shortcuts, QString("AUTO"));
    QCOMPARE(script->terms, QString("YES"));
}

void tst_SuitePackage::calculatorListHasBuiltInsAndPlugins()
{
    const QStringList lines = listFileItems(InstallTest::readFile(PackageFolder + "/Suite/PluginDat.dat"));
    // The seven lines Varnholt would write itself, in tab order, then one per plug-in.
    QCOMPARE(lines.mid(0, 7), defaultPluginLines());
    QCOMPARE(lines.size(), 11);
    QStringList programs;
    for (const QString &line : lines.mid(7)) {
        // One item per line: a comma or a double quote would split or change it.
        QVERIFY2(!line.contains(u',') && !line.contains(u'"'), qPrintable(line));
        const CalculatorEntry entry = calculatorEntryFromItem(line);
        QVERIFY(!entry.CalculatorName.isEmpty());
        QVERIFY(!entry.CalculatorDescription.isEmpty());
        QVERIFY(!builtInTabIndex(entry.CalculatorName));
        // The launcher finds the program beside Varnholt.
        QVERIFY2(pluginProgramPath(PackageFolder + "/Suite", entry.CalculatorProgram), qPrintable(line));
        if (!entry.CalculatorHelpFile.isEmpty())
            QVERIFY(QFileInfo::exists(PackageFolder + "/help/" + entry.CalculatorHelpFile));
        programs.append(entry.CalculatorProgram);
    }
    programs.sort();
    QCOMPARE(programs, (QStringList{"Brenvolt", "Pollardine", "Spindlewick", "Wendmoor"}));
}

void tst_SuitePackage::builtTreeListsThePlugins()
{
    QCOMPARE(InstallTest::readFile(SUITE_PROGRAM_DIR "/PluginDat.dat"),
             InstallTest::readFile(PackageFolder + "/Suite/PluginDat.dat"));
}

void tst_SuitePackage::installRunUninstall_data()
{
    QTest::addColumn<bool>("shortcutFolders"); // the account has (empty) menu and desktop folders
    QTest::addColumn<bool>("local");           // the account has ~/.local/share
    QTest::addColumn<bool>("documents");       // the user saves documents into the install folder
    QTest::newRow("account with menu and desktop folders") << true << true << false;
    QTest::newRow("account without them") << false << true << false;
    QTest::newRow("account without ~/.local") << false << false << false;
    QTest::newRow("the user's documents in the install folder") << true << true << true;
}

void tst_SuitePackage::installRunUninstall()
{
    QFETCH(bool, shortcutFolders);
    QFETCH(bool, local);
    QFETCH(bool, documents);
    QTemporaryDir sysroot;
    const QString root = sysroot.path();
    qputenv("KESTRELLE_SYSROOT", root.toUtf8());
    const Installer::SystemLayout layout = Installer::SystemLayout::current();
    QCOMPARE(layout.root, root);
    if (local)
        QDir().mkpath(root + "/.local/share");
    if (shortcutFolders) {
        QDir().mkpath(layout.desktop);
        QDir().mkpath(layout.programs);
    }
    InstallTest::writeFile(root + "/Documents/keep.txt", "the user's own file");
    const QStringList before = tree(root);

    // Install, as a user clicks through the wizard.
    Installer::FileSystem disk;
    Installer::LedgerRegistrar ledger(layout.ledgerFile);
    Installer::FileRegistryStore registry(layout.registryFile);
    InstallTest::RecordingLauncher launcher;
    WizardServices services{&layout, &disk, &ledger, &launcher, &registry};
    {
        TestSupport::ScriptedMessageBoxes boxes;
        frmWelcome wizard(PackageFolder, services);
        int ends = 0;
        wizard.endProgram = [&ends] { ++ends; };
        // With SUITE_SCREENSHOTS set to a folder, each page and the viewer are saved there.
        const QString shots = TestSupport::screenshotFolder();
        wizard.showModal = [&shots](frmDocReader &reader) {
            if (!shots.isEmpty()) {
                reader.show();
                reader.grab().save(shots + "/kestrelle-terms.png");
            }
            reader.findChild<AdvButton *>("cmdAgree")->click();
        };
        QVERIFY(wizard.Form_Load());
        if (!shots.isEmpty())
            wizard.show();
        for (int click = 0; click < 4; ++click) {
            if (!shots.isEmpty())
                wizard.grab().save(shots + QString("/kestrelle-page%1.png").arg(wizard.currentPage()));
            wizard.findChild<AdvButton *>("cmdNext")->click();
        }
        if (!shots.isEmpty())
            wizard.grab().save(shots + "/kestrelle-page4.png");
        QCOMPARE(wizard.currentPage(), 4);
        QVERIFY(boxes.shown().isEmpty());
        wizard.findChild<AdvButton *>("cmdNext")->click();
        QCOMPARE(ends, 1);
        QCOMPARE(launcher.calls, QStringList{"start:" + root + "/Varnholt/Varnholt"});
    }
    const QString inst = root + "/Varnholt/";
    for (const QString &program : Programs)
        QVERIFY2(Installer::isExecutableFile(inst + program), qPrintable(program));
    QCOMPARE(InstallTest::readFile(inst + "PluginDat.dat"),
             InstallTest::readFile(PackageFolder + "/Suite/PluginDat.dat"));
    QVERIFY(QFileInfo(inst + "help/Help.htm").isFile());
    QVERIFY(QFileInfo(inst + Tips::networkModuleFileName()).isFile());
    QVERIFY(QFileInfo(inst + "uninstall.log").isFile());
    const QString key = Installer::uninstallKey("Varnholt");
    QCOMPARE(registry.string(Installer::RegistryRoot::LocalMachine, key, "UninstallString"),
             inst + "Uninstall");
    QVERIFY(QFileInfo(inst + "help/tips/Tip01.htm").isFile());
    // The menu and desktop entries name the icon, which lies in the user's icon theme, and
    // say what the suite is; the desktop's own checker accepts them.
    for (const QString &size : {QString("scalable/apps/Varnholt.svg"), QString("48x48/apps/Varnholt.png"),
                                QString("256x256/apps/Varnholt.png")})
        QVERIFY2(QFileInfo(layout.iconTheme + "/" + size).isFile(), qPrintable(size));
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    for (const QString &entry :
         {layout.programs + "/Varnholt.desktop", layout.desktop + "/Varnholt.desktop"}) {
        const QByteArray text = InstallTest::readFile(entry);
        QVERIFY2(text.contains("\nIcon=Varnholt\n"), text.constData());
        QVERIFY(text.contains("\nComment=Calculators for buying and holding a home with a bond\n"));
        QVERIFY(text.contains("\nCategories=Office;Finance;\n"));
        if (validator.isEmpty())
            continue; // scripts/test installs desktop-file-utils
        QProcess check;
        check.start(validator, {entry});
        QVERIFY(check.waitForFinished());
        const QByteArray output = check.readAllStandardOutput() + check.readAllStandardError();
        QVERIFY2(check.exitCode() == 0 && output.trimmed().isEmpty(), output.constData());
    }

    // The installed Varnholt, which has run before and shows no tips, starts from its folder.
    InstallTest::writeFile(inst + "QVINI.ini", RunBeforeSettings);
    // The user's documents; an affiliate's file, whose logo Varnholt writes under help/; and
    // what replaces stopped before their renames leave (too young for Varnholt to remove).
    const QStringList usersDocuments{"my-notes.txt", "Saved/plan.txt"};
    if (documents) {
        for (const QString &document : usersDocuments)
            InstallTest::writeFile(inst + document, "the user's " + document.toUtf8());
        InstallTest::writeFile(inst + "ZvUrurivu01.gif", "<eM001>Partner</eM001><eM002>Our partner</eM002>"
                                                         "<eM003>example.com</eM003><eM005>LOGO</eM005>");
        for (const char *left :
             {"QVINI.ini.a1B2c3", "Af.dat.Zz9Yy8", "PluginDat.dat.q1w2e3", "help/Mivo1Logo.jpg.k3j2h1"})
            InstallTest::writeFile(inst + left, "cut short");
    }
    const QByteArray pluginList = InstallTest::readFile(inst + "PluginDat.dat");
    QProcess varnholt;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    varnholt.setProcessEnvironment(environment);
    varnholt.setWorkingDirectory(root);
    varnholt.start(inst + "Varnholt", {});
    QVERIFY(varnholt.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(inst + "Af.dat"), 20000);
    if (documents)
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(inst + "help/Mivo1Logo.jpg"), 20000);
    QTest::qWait(500);
    varnholt.kill();
    QVERIFY(varnholt.waitForFinished());
    QCOMPARE(InstallTest::readFile(inst + "PluginDat.dat"), pluginList);

    // The installed uninstaller removes what the install put in place.
    {
        TestSupport::ScriptedMessageBoxes boxes;
        Platform::setProgramFolder(root + "/Varnholt");
        frmUninstall uninstall;
        uninstall.endProgram = [] {};
        QVERIFY(uninstall.Form_Load());
        const QString shots = TestSupport::screenshotFolder();
        if (!shots.isEmpty()) {
            uninstall.show();
            uninstall.grab().save(shots + "/uninstall-ask.png");
        }
        uninstall.findChild<AdvButton *>("cmdYes")->click();
        if (!shots.isEmpty())
            uninstall.grab().save(shots + "/uninstall-done.png");
        QCOMPARE(uninstall.findChild<QLabel *>("Label1")->text(),
                 documents ? "Varnholt was uninstalled. Your 2 files in '" + root + "/Varnholt' were kept."
                           : QString("Varnholt was successfully uninstalled!"));
        // Exit leaves the uninstaller's own file to the self-delete script; run what it
        // starts, with a process that has ended already.
        TestSupport::RecordingShell shell;
        uninstall.findChild<AdvButton *>("cmdNo")->click();
        QCOMPARE(shell.started.size(), 1);
        QProcess ended;
        ended.start("sleep", {"0"});
        QVERIFY(ended.waitForStarted());
        QStringList arguments = shell.started[0].arguments;
        arguments[1] = QString::number(ended.processId());
        QVERIFY(ended.waitForFinished());
        QProcess script;
        script.start(shell.started[0].program, arguments);
        QVERIFY(script.waitForFinished(10000));
        Platform::setProgramFolder(QString());
    }
    // Only the user's documents stay in the install folder, as they were.
    if (documents) {
        QStringList left =
            QDir(inst).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.sort();
        QCOMPARE(left, (QStringList{"Saved", "my-notes.txt"}));
        for (const QString &document : usersDocuments) {
            QCOMPARE(InstallTest::readFile(inst + document), "the user's " + document.toUtf8());
            QVERIFY(QFile::remove(inst + document));
        }
        QVERIFY(QDir().rmdir(inst + "Saved"));
        QVERIFY(QDir().rmdir(inst));
    }
    QVERIFY(!QFileInfo::exists(root + "/Varnholt"));
    QVERIFY(!registry.string(Installer::RegistryRoot::LocalMachine, key, "DisplayName"));
    QVERIFY(ledger.registered().isEmpty());
    // The whole home is as it was: no store of the installer's, no icon, no settings file.
    const QStringList after = tree(root);
    QStringList added = after;
    added.removeIf([&](const QString &entry) { return before.contains(entry); });
    QStringList lost = before;
    lost.removeIf([&](const QString &entry) { return after.contains(entry); });
    QVERIFY2(added.isEmpty(), qPrintable(added.join(" ")));
    QCOMPARE(lost, QStringList());
    QCOMPARE(InstallTest::readFile(root + "/Documents/keep.txt"), QByteArray("the user's own file"));
    qunsetenv("KESTRELLE_SYSROOT");
}

QTEST_MAIN(tst_SuitePackage)
#include "tst_SuitePackage.moc"
