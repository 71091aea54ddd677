/*
 * Drives InstallEngine through a Fixture that builds a package folder and a script, runs the
 * install, and records what the UI, the uninstall log, the registration ledger and the launcher
 * saw. Each test writes package files with f.package, sets the script with f.script, then calls
 * f.run or RunInstall and checks the outcome, the progress labels and the log lines. Two small
 * FileSystem subclasses are swapped in through f.files: one makes a chosen folder unwritable and
 * the other makes chosen copies fail. The rows fix the step count at ten with no shortcut kinds,
 * eleven with desktop only and twelve with both. Each file's progress share is 100 / steps /
 * files, rounded half to even.
 */
#include "InstallFixture.h"

#include "Installer/AddRem.h"
#include "Installer/RegistryStore.h"

using namespace Installer;
using namespace InstallTest;

// Each private slot is a QtTest case; a slot named X_data supplies the rows, and its partner X
// runs once per row.
class TestInstallEngine : public QObject {
    Q_OBJECT

private slots:
    void progressShare_data();
    void progressShare();
    void progressSequence_data();
    void progressSequence();
    void systemFileRule_data();
    void systemFileRule();
    void extraFileKeptStillGetsShortcuts();
    void emptyAndMissingPackageFolders();
    void installOverEarlierInstall();
    void folderFailure_data();
    void folderFailure();
    void failedCopyWritesNoLine();
    void programFolderCopyGoesOnPastFailures();
    void failuresCarryTheSystemsReason_data();
    void failuresCarryTheSystemsReason();
    void emptyFolderKeyIsNoStep();
    void cancelLeavesLogClosed();
    void desktopOnlyMakesNoMapShortcutsOfTheProgramFolder();
    void failedShortcutsAreNamed_data();
    void failedShortcutsAreNamed();
    void wholeInstall();
};

// The rows expect ProgressShare to be 100 / steps / files, rounded half to even, with zero files
// counted as one. For example, 10,4 gives 2.5, which rounds to 2; 10,19 gives 0.53, which rounds
// to 1; 11,1 gives 9.09, which rounds to 9; and 12,6 gives 1.39, which rounds to 1.
void TestInstallEngine::progressShare_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("share");
    QTest::newRow("10,1") << 10 << 1 << 10;
    QTest::newRow("10,2") << 10 << 2 << 5;
    QTest::newRow("10,3") << 10 << 3 << 3;
    QTest::newRow("10,4 half to even") << 10 << 4 << 2;
    QTest::newRow("10,19") << 10 << 19 << 1;
    QTest::newRow("10,20 half to even") << 10 << 20 << 0;
    QTest::newRow("11,1") << 11 << 1 << 9;
    QTest::newRow("11,19") << 11 << 19 << 0;
    QTest::newRow("12,1") << 12 << 1 << 8;
    QTest::newRow("12,6") << 12 << 6 << 1;
    QTest::newRow("10,0 like 10,1") << 10 << 0 << 10;
}

// Checks the static ProgressShare directly, with no fixture and no run.
void TestInstallEngine::progressShare()
{
    QFETCH(int, steps);
    QFETCH(int, files);
    QFETCH(int, share);
    QCOMPARE(InstallEngine::ProgressShare(steps, files), share);
}

// Each row gives a script, the package files, the two shortcut switches and every percent label
// the UI shows, in order, so a single missing or extra progress update fails the comparison.
void TestInstallEngine::progressSequence_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("packageFiles");
    QTest::addColumn<bool>("menus");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QStringList>("percents");

    // Four folder keys, each pointing at a package folder that the first row fills with one file.
    const QByteArray folders = "DLLDIR:Sys\r\nOCXDIR:Ocx\r\nDATADIR:Data\r\nROOTDIR:Extra\r\n";
    // Ten steps and one file in every folder: eleven additions of 10 end at 110; from 100
    // on the bar and the label stay at 100.
    QTest::newRow("one file everywhere overshoots")
        << folders << QStringList{"Sys/a.so", "Ocx/b.ocx", "Data/c.dat", "Extra/d.txt"} << false << false
        << QStringList{"10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%", "100%", "100%"};
    // Twelve steps, nothing in any folder: each empty step adds 100/12 to the running
    // percent before rounding (32 + 8.33 = 40).
    QTest::newRow("twelve steps, empty folders")
        << QByteArray("SHORTCUTS:NONE\r\n") << QStringList{} << true << true
        << QStringList{"8%",  "16%", "24%", "32%", "40%", "48%", "56%",
                       "64%", "72%", "80%", "88%", "96%", "96%", "100%"};
    // Twenty files at a share of 0.5, rounded to 0: the bar does not move in that step.
    QStringList many;
    // The names run f00 to f19 in one Sys folder. The expected list has two runs of twenty
    // unchanged labels, at 40% and at 80%, so two steps each report once per Sys file.
    for (int i = 0; i < 20; ++i)
        many.append(QString("Sys/f%1.so").arg(i, 2, 10, QChar('0')));
    // The extras step takes the package folder's own top-level file (no ROOTDIR:).
    QTest::newRow("twenty files add nothing")
        << QByteArray("DLLDIR:Sys\r\n") << many << false << false
        << QStringList{"10%", "20%", "30%", "40%"} + QStringList(20, "40%") +
               QStringList{"50%", "60%", "70%", "80%"} + QStringList(20, "80%") + QStringList{"90%", "100%"};
}

// Runs with both overwrite arguments off. Beyond the percent list, it checks the state the UI is
// left in: the bar at 100, only Next enabled, and the closing task text.
void TestInstallEngine::progressSequence()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, packageFiles);
    QFETCH(bool, menus);
    QFETCH(bool, desktop);
    QFETCH(QStringList, percents);
    Fixture f;
    for (const QString &file : packageFiles)
        f.package(file);
    f.script(script);
    // The first two arguments are the overwrite box and the system-overwrite switch, in the same
    // positions systemFileRule uses; the row supplies the menu and desktop switches.
    const InstallOutcome outcome = f.run(0, false, menus, desktop);
    QVERIFY(outcome.completed);
    QCOMPARE(f.ui.percents, percents);
    QCOMPARE(f.ui.bars.last(), 100);
    QVERIFY(f.ui.nextEnabled);
    QVERIFY(!f.ui.previousEnabled);
    QCOMPARE(f.ui.tasks.last(), QString("Done.. click 'next' to continue."));
}

// The overwrite box is 0, 1 or 2, which the rows call unchecked, checked and grayed. The package's
// x.so is stamped 1500000000; an existing target gets 1600000000 (newer) or 1400000000 (older).
void TestInstallEngine::systemFileRule_data()
{
    QTest::addColumn<int>("overwriteBox");
    QTest::addColumn<bool>("overwriteSystem");
    QTest::addColumn<QString>("target"); // none, older, newer
    QTest::addColumn<bool>("answer");    // Yes = keep
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");

    // A checked box with a newer target asks the question, and the system switch decides whether
    // No replaces the file; with the switch off, even No keeps the existing file.
    QTest::newRow("checked, system unchecked, newer, Yes") << 1 << false << "newer" << true << true << false;
    QTest::newRow("checked, system unchecked, newer, No") << 1 << false << "newer" << false << true << false;
    QTest::newRow("both checked, newer, No replaces") << 1 << true << "newer" << false << true << true;
    QTest::newRow("both checked, newer, Yes keeps") << 1 << true << "newer" << true << true << false;
    // A grayed box never asks, so the system switch alone decides and the queued answer plays no
    // part.
    QTest::newRow("grayed never asks, system unchecked") << 2 << false << "newer" << true << false << false;
    QTest::newRow("grayed never asks, system checked") << 2 << true << "newer" << true << false << true;
    // An older target is not asked about either, and again only the system switch replaces it.
    QTest::newRow("older target, system unchecked") << 1 << false << "older" << true << false << false;
    QTest::newRow("older target, system checked") << 1 << true << "older" << true << false << true;
    // With nothing at the target, the file is copied even with both switches off.
    QTest::newRow("no target") << 0 << false << "none" << true << false << true;
}

// Checks one case of the rule for a file going to the system folder. It checks whether the user is
// asked, the exact question text, which content ends up at the target, and whether the log gets a
// SHAREDDLL line. It also checks that the ledger registers the file in every row.
void TestInstallEngine::systemFileRule()
{
    QFETCH(int, overwriteBox);
    QFETCH(bool, overwriteSystem);
    QFETCH(QString, target);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);

    Fixture f;
    f.package("Sys/x.so", "package", 0755, 1500000000);
    if (target != "none")
        writeFile(f.sys + "x.so", "existing", 0644, target == "newer" ? 1600000000 : 1400000000);
    f.script("DLLDIR:Sys\r\nPROGRAMNAME:P\r\n");
    // An answer is queued in every row, even where no question is expected, so asked and unasked
    // rows differ only in the asked column.
    f.ui.answers.enqueue(answer);
    const InstallOutcome outcome = f.run(overwriteBox, overwriteSystem);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    QCOMPARE(f.ui.questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(
            f.ui.questions[0],
            QString("File allready exists|The file 'x.so' already exists and was modified more recently than "
                    "file you are trying to install. We recommend you keep this file. \r\n\r\n Would you "
                    "like to keep the existing file?"));
    }
    // The target's bytes tell which copy survived: 'package' when it was replaced, 'existing' when
    // it was kept.
    QCOMPARE(readFile(f.sys + "x.so"), replaced ? QByteArray("package") : QByteArray("existing"));
    // The SHAREDDLL line appears exactly when the copy replaced the target, so a kept file gets no
    // log line.
    QCOMPARE(f.log().contains("SHAREDDLL=" + f.sys + "x.so\r\n"), replaced);
    // Registered whether or not it was copied.
    QCOMPARE(f.ledger.registered(), QStringList{f.sys + "x.so"});
}

// A ROOTDIR extra that already exists at the install root is kept under box 0 and gets no FILE=
// line, yet the map shortcut to it is still made and logged.
void TestInstallEngine::extraFileKeptStillGetsShortcuts()
{
    Fixture f;
    f.package("Extra/readme.txt", "new");
    writeFile(f.inst + "readme.txt", "old");
    f.script("ROOTDIR:Extra\r\nSHORTCUTS:NOAUTO\r\nPROGRAMNAME:P\r\n<SHORTCUT MAP>\r\n"
             "\\Extra\\readme.txt *:* $Mnu\\Bond\\Read me\r\n</SHORTCUT MAP>\r\n");
    QVERIFY(f.run(0, false, true, false).completed);
    QCOMPARE(readFile(f.inst + "readme.txt"), QByteArray("old"));
    const QString menu = f.layout.startMenu;
    // The log names the menu folder it made and the shortcut in the '..\Bond-Read me' form. There
    // is no DIR= line for the install folder, which already holds readme.txt before the run.
    QCOMPARE(f.log(), "DIR=" + menu + "/Bond/\r\nSHORTCUT:..\\Bond-Read me\r\nPROGRAMNAME=P\r\n");
    QVERIFY(QFile::exists(menu + "/Bond/Read me.desktop"));
}

// Three empty or absent sources are all passed over quietly: an empty Data folder, a DLLDIR naming
// no package folder, and a ROOTDIR with no folder behind it. There is no failure, no Data folder
// is made in the install, nothing is registered, and the log holds only the install folder's DIR
// line and the program name.
void TestInstallEngine::emptyAndMissingPackageFolders()
{
    Fixture f;
    QDir().mkpath(f.pkg + "/Data");
    f.script("DATADIR:Data\r\nDLLDIR:NoSuchFolder\r\nROOTDIR:Extra\r\nPROGRAMNAME:P\r\n");
    const InstallOutcome outcome = f.run();
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    QVERIFY(!QFileInfo::exists(f.inst + "Data"));
    QCOMPARE(f.log(), "DIR=" + f.inst + "\r\nPROGRAMNAME=P\r\n");
    QVERIFY(f.ledger.registered().isEmpty());
}

// Folders that exist before the run get no DIR line. Prog is made beforehand, so only Data, which
// the run creates, is logged. Files copied under FILEDIR get no line of their own, and the stale
// uninstall.log line is gone after the run.
void TestInstallEngine::installOverEarlierInstall()
{
    Fixture f;
    f.package("Prog/run", "#!/bin/sh\n", 0755);
    f.package("Data/a.dat", "a");
    QDir().mkpath(f.inst + "Prog");
    writeFile(f.inst + "uninstall.log", "DIR=/stale/\r\n");
    f.script("FILEDIR:Prog\r\nDATADIR:Data\r\nROOTDIR:Extra\r\nPROGRAMNAME:P\r\n");
    const InstallOutcome outcome = f.run(1, false);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    QCOMPARE(f.log(), "DIR=" + f.inst + "Data\r\nDAT=" + f.inst + "Data/a.dat\r\nPROGRAMNAME=P\r\n");

    // A second install over the first one: nothing new made, nothing failed, and the log
    // still names what the first install made, so the uninstall removes it.
    f.ui = RecordingUi();
    // Box 0 this time, yet the expected log matches the first run's, Data and its DAT line
    // included, even though Data already exists.
    const InstallOutcome again = f.run(0, false);
    QVERIFY(again.completed);
    QCOMPARE(again.failures(), 0);
    QCOMPARE(f.log(), "DIR=" + f.inst + "Data\r\nDAT=" + f.inst + "Data/a.dat\r\nPROGRAMNAME=P\r\n");
}

namespace {
// A FileSystem that reports one chosen folder as not writable and asks the base class about every
// other path; a test plugs it in through f.files.
class Unwritable : public FileSystem {
public:
    QString folder;
    bool isWritableFolder(const QString &path) const override
    {
        return path != folder && FileSystem::isWritableFolder(path);
    }
};
} // namespace

// Three ways the install folder cannot be obtained: a file where a parent folder must go, an
// existing folder that reports as not writable, and path text with no separator.
void TestInstallEngine::folderFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a file stands in the path") << "file";
    QTest::newRow("existing folder that cannot be written") << "unwritable";
    QTest::newRow("no separator in the path box") << "nopath";
}

// Checks that the run stops at the folder. The outcome is a folderFailure, and the single error
// names the path text as typed. The only page recorded is 0, both buttons are off, and the last
// task is left at creating the parent directory. No after-install launch happens.
void TestInstallEngine::folderFailure()
{
    QFETCH(QString, kind);
    Fixture f;
    Unwritable unwritable;
    QString pathText = f.inst;
    // f.root/Apps is a plain file, so f.root/Apps/Bond/ cannot be made beneath it.
    if (kind == "file") {
        writeFile(f.root + "/Apps", "a file");
        pathText = f.root + "/Apps/Bond/";
    } else if (kind == "unwritable") {
        QDir().mkpath(f.inst);
        writeFile(f.inst + "uninstall.log", "DIR=/old/\r\n");
        unwritable.folder = f.inst;
        f.files = &unwritable;
    } else {
        pathText = "Bond";
    }
    f.package("Extra/x.txt");
    f.script("ROOTDIR:Extra\r\nPROGRAMNAME:P\r\n<EXE LAUNCH MAP>\r\nlater.txt *:* After Install *:* SHOW "
             "NORMAL\r\n"
             "</EXE LAUNCH MAP>\r\n");
    InstallOptions options;
    options.pathText = pathText;
    // Calls RunInstall directly rather than f.run, so pathText is the only option set.
    const InstallOutcome outcome = f.engine->RunInstall(options);
    QVERIFY(outcome.folderFailure);
    QVERIFY(!outcome.completed);
    QVERIFY(outcome.failures() > 0);
    QCOMPARE(f.ui.errors,
             QStringList{"Unable to create directory|Kestrelle was unable to create the directory '" +
                         pathText + "'"});
    QCOMPARE(f.ui.pages, QList<int>{0});
    QCOMPARE(f.ui.tasks.last(), QString("Creating parent directory.."));
    QVERIFY(!f.ui.nextEnabled);
    QVERIFY(!f.ui.previousEnabled);
    QVERIFY(f.launcher.calls.isEmpty());
    if (kind == "unwritable")
        QCOMPARE(readFile(f.inst + "uninstall.log"), QByteArray()); // emptied even so
}

namespace {
// A FileSystem whose copyFile fails with PermissionDenied when the target's bare file name is in
// failNames; every other copy goes to the base class.
class FailingCopies : public FileSystem {
public:
    QStringList failNames;
    FileResult copyFile(const QString &source, const QString &target, bool overwrite) override
    {
        if (failNames.contains(QFileInfo(target).fileName()))
            return FileError::PermissionDenied;
        return FileSystem::copyFile(source, target, overwrite);
    }
};
} // namespace

// Every copy fails. The test checks that failed copies get no log lines while the folders made for
// them still do. It also checks that failures keep the run's order: the custom file first, then
// Sys, Ocx, Data and the extra, then the registrations in Ocx, Sys, Data order.
void TestInstallEngine::failedCopyWritesNoLine()
{
    Fixture f;
    FailingCopies failing;
    failing.failNames = {"a.so", "b.ocx", "c.dat", "d.txt", "e.txt"};
    f.files = &failing;
    f.package("Sys/a.so");
    f.package("Ocx/b.ocx");
    f.package("Data/c.dat");
    f.package("Extra/d.txt");
    f.package("Custom/e.txt");
    f.script(
        "DLLDIR:Sys\r\nOCXDIR:Ocx\r\nDATADIR:Data\r\nROOTDIR:Extra\r\nCUSPATH:Custom\r\nPROGRAMNAME:P\r\n"
        "<CUSTOM FILE MAP>\r\ne.txt *:* $App\\docs\r\n</CUSTOM FILE MAP>\r\n");
    const InstallOutcome outcome = f.run();
    QVERIFY(outcome.completed);
    // Five copies failed; the three registrations of files that are not there failed too.
    QCOMPARE(outcome.failures(), 8);
    // Each with its path and why, in the order the run met them.
    const QString denied = "Permission denied";
    const QString missing = "no such file to register";
    // Registering files that were never copied fails with its own reason, so a.so, b.ocx and c.dat
    // each appear twice, once per failing action.
    const QList<FileFailure> failed{{f.inst + "docs/e.txt", denied}, {f.sys + "a.so", denied},
                                    {f.sys + "b.ocx", denied},       {f.inst + "Data/c.dat", denied},
                                    {f.inst + "d.txt", denied},      {f.sys + "b.ocx", missing},
                                    {f.sys + "a.so", missing},       {f.inst + "Data/c.dat", missing}};
    QCOMPARE(outcome.failed, failed);
    // Only DIR lines for folders the run made, plus the program name; there is no FILE=,
    // SHAREDDLL=, SHAREDOCX= or DAT= line, because no copy succeeded.
    QCOMPARE(f.log(),
             "DIR=" + f.inst + "\r\nDIR=" + f.inst + "docs/\r\nDIR=" + f.inst + "Data\r\nPROGRAMNAME=P\r\n");
}

// One failed copy inside the FILEDIR folder does not stop the rest: later files and the
// subfolder's file still arrive, each holding its own relative path as its contents.
void TestInstallEngine::programFolderCopyGoesOnPastFailures()
{
    Fixture f;
    FailingCopies failing;
    failing.failNames = {"b.txt"};
    f.files = &failing;
    for (const char *name : {"a.txt", "b.txt", "c.txt", "sub/d.txt"})
        f.package(QString("Prog/") + name, name);
    f.script("FILEDIR:Prog\r\nPROGRAMNAME:P\r\n");
    const InstallOutcome outcome = f.run();
    QCOMPARE(outcome.failed, (QList<FileFailure>{{f.inst + "Prog/b.txt", "Permission denied"}}));
    QCOMPARE(readFile(f.inst + "Prog/c.txt"), QByteArray("c.txt"));
    QCOMPARE(readFile(f.inst + "Prog/sub/d.txt"), QByteArray("sub/d.txt"));
    // The failed target is not left behind as a partial file.
    QVERIFY(!QFileInfo::exists(f.inst + "Prog/b.txt"));
    QVERIFY(f.log().contains("DIR=" + f.inst + "Prog\r\n"));
}

// Each row puts something at a name the run needs and expects the failure's reason to be the
// system's own error text, as qt_error_string gives it for that errno.
void TestInstallEngine::failuresCarryTheSystemsReason_data()
{
    QTest::addColumn<QString>("blocker"); // what stands at the target's name
    QTest::addColumn<QString>("reason");
    // The copy goes through a temporary file and a rename, which the system refuses.
    QTest::newRow("a folder") << "folder" << qt_error_string(EISDIR);
    // The program folder cannot be made where a file has its name.
    QTest::newRow("a file as the folder") << "file" << qt_error_string(EEXIST);
}

// Runs with box 1 so the engine tries to write over what stands there, and expects exactly one
// failure whose path is the blocked name.
void TestInstallEngine::failuresCarryTheSystemsReason()
{
    QFETCH(QString, blocker);
    QFETCH(QString, reason);
    Fixture f;
    f.package("Prog/d.txt");
    f.script("FILEDIR:Prog\r\nPROGRAMNAME:P\r\n");
    QString target = f.inst + "Prog/d.txt";
    if (blocker == "folder") {
        QDir().mkpath(target);
    } else {
        writeFile(f.inst + "Prog", "a file where the program folder goes");
        // In the file case, the failure names Prog itself rather than the file inside it.
        target = f.inst + "Prog";
    }
    const InstallOutcome outcome = f.run(1);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failed, (QList<FileFailure>{{target, reason}}));
}

// Empty DLLDIR, OCXDIR, DATADIR and FILEDIR values copy nothing, even with box 2 and system
// overwrite on. The percent labels still climb by 10 for each of the first five steps.
void TestInstallEngine::emptyFolderKeyIsNoStep()
{
    Fixture f;
    f.package("setup-helper.so");
    f.script("DLLDIR:\r\nOCXDIR:\r\nDATADIR:\r\nFILEDIR:\r\nROOTDIR:Extra\r\nPROGRAMNAME:P\r\n");
    const InstallOutcome outcome = f.run(2, true);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    // The installer's own files stay where they are: nothing reaches the system folder.
    QVERIFY(!QFileInfo::exists(f.sys + "setup-helper.so"));
    QVERIFY(!QFileInfo::exists(f.sys + "InstallLog.dat"));
    QVERIFY(f.ledger.registered().isEmpty());
    QCOMPARE(f.log(), "DIR=" + f.inst + "\r\nPROGRAMNAME=P\r\n");
    QCOMPARE(f.ui.percents.mid(0, 5), (QStringList{"10%", "20%", "30%", "40%", "50%"}));

    // An empty ROOTDIR: keeps its meaning: the package folder's top-level files are extras.
    Fixture g;
    // A top-level package file is copied to the install root and logged as FILE=.
    g.package("Uninstall", "u", 0755);
    g.script("ROOTDIR:\r\nPROGRAMNAME:P\r\n");
    QVERIFY(g.run().completed);
    QCOMPARE(readFile(g.inst + "Uninstall"), QByteArray("u"));
    QVERIFY(g.log().contains("FILE=" + g.inst + "Uninstall\r\n"));
}

// Cancels at a counted yield and checks three things: the run is reported cancelled, the log is
// closed holding only the lines written so far, and no after-install launch happens.
void TestInstallEngine::cancelLeavesLogClosed()
{
    Fixture f;
    f.package("Extra/a.txt");
    f.package("Extra/b.txt");
    f.script("ROOTDIR:Extra\r\nPROGRAMNAME:P\r\n<EXE LAUNCH MAP>\r\nlater.txt *:* After Install *:* SHOW "
             "NORMAL\r\n"
             "</EXE LAUNCH MAP>\r\n");
    // Yields: one per level of the install folder's chain, one more for each level it makes
    // (Apps, Bond), then the program folder's, then one after each extra file.
    const int chainYields = int(f.inst.count(u'/')) + 2;
    // Worked example: an install folder /tmp/r/Apps/Bond/ has five slashes, so chainYields is 7
    // and the cancel hits yield 9. That is the yield after a.txt, so the log holds a.txt's FILE
    // line but not b.txt's.
    f.ui.cancelAtYield = chainYields + 2;
    const InstallOutcome outcome = f.run();
    QVERIFY(outcome.cancelled);
    QVERIFY(!outcome.completed);
    // The engine's log handle is closed after the cancel.
    QVERIFY(!f.engine->log().isOpen());
    QCOMPARE(f.log(), "DIR=" + f.inst + "\r\nFILE=" + f.inst + "a.txt\r\n");
    QVERIFY(f.launcher.calls.isEmpty());
}

// With desktop only, the SHORTCUT MAP entry pointing into the program folder makes no desktop file
// and no log line. The desktop shortcut step still runs, and the run has eleven steps.
void TestInstallEngine::desktopOnlyMakesNoMapShortcutsOfTheProgramFolder()
{
    Fixture f;
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.script("FILEDIR:Prog\r\nROOTDIR:Extra\r\nSHORTCUTS:NOAUTO\r\nPROGRAMNAME:P\r\n<SHORTCUT MAP>\r\n"
             "\\Prog\\bond *:* $Dsk\\Bond\r\n</SHORTCUT MAP>\r\n");
    const InstallOutcome outcome = f.run(0, false, false, true);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    QVERIFY(!QFile::exists(f.layout.desktop + "/Bond.desktop"));
    QCOMPARE(f.log(), "DIR=" + f.inst + "\r\nDIR=" + f.inst + "Prog\r\nPROGRAMNAME=P\r\n");
    // Eleven steps: a single step adds 9.
    QCOMPARE(f.ui.percents.first(), QString("9%"));
    QVERIFY(f.ui.tasks.contains("Creating desktop shortcut.."));
    QVERIFY(!f.ui.tasks.contains("Creating menu shortcut.."));
}

// The rows pair the shortcut switches with the expected errors, menu before desktop when both are
// on.
void TestInstallEngine::failedShortcutsAreNamed_data()
{
    QTest::addColumn<bool>("menus");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QStringList>("errors");
    const QString menu = "Unable to create shortcut|Kestrelle was unable to add a 'start menu' shortcut.";
    const QString desk = "Unable to create shortcut|Kestrelle was unable to add a 'desktop' shortcut.";
    QTest::newRow("menus") << true << false << QStringList{menu};
    QTest::newRow("desktop") << false << true << QStringList{desk};
    QTest::newRow("both, menu first") << true << true << QStringList{menu, desk};
}

// An APPNAME that leaves the program folder makes no automatic shortcut: each asked for is
// named in its own error, and the install still runs to its end.
void TestInstallEngine::failedShortcutsAreNamed()
{
    QFETCH(bool, menus);
    QFETCH(bool, desktop);
    QFETCH(QStringList, errors);
    Fixture f;
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    // APPNAME '..\bond' climbs out of the program folder named by EXEPATH, and SHORTCUTS:AUTO asks
    // for the automatic shortcuts.
    f.script("FILEDIR:Prog\r\nPROGRAMNAME:P\r\nAPPNAME:..\\bond\r\nEXEPATH:$App\\Prog\r\nSHORTCUTS:AUTO\r\n");
    const InstallOutcome outcome = f.run(0, false, menus, desktop);
    QVERIFY(outcome.completed);
    // Each failed shortcut counts as one failure in the outcome, so the count matches the error
    // list.
    QCOMPARE(outcome.failures(), int(errors.size()));
    QCOMPARE(f.ui.errors, errors);
}

// Runs every kind of step at once. It checks the full uninstall log in order, the copied files'
// bytes, modes and times, the registrations, the launches, the desktop entries, and the Add/Remove
// entry made afterwards.
void TestInstallEngine::wholeInstall()
{
    Fixture f;
    f.package("Prog/bond", "#!/bin/sh\nexit 0\n", 0755, 1500000000);
    f.package("Prog/help/index.htm", "<html>", 0644, 1500000100);
    f.package("Sys/libshared.so", "shared", 0755, 1500000200);
    f.package("Ocx/grid.ocx", "ocx", 0644);
    f.package("Data/rates.dat", "rates", 0600, 1500000300);
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.package("Extra/Read me.txt", "read me", 0644);
    f.package("Custom/tips.txt", "tips", 0644);
    f.package("before.sh", "#!/bin/sh\n", 0755);
    f.package("notes.txt", "notes", 0644);
    f.package("lGraphs/start.png", "png");
    // The PROGRAMNAME line is wrapped in quotes and its name holds a comma; the log and the
    // desktop entry carry the name without the quotes. mid.png in IMAGES has no package file, yet
    // the run reports no failures.
    f.script("FILEDIR:Prog\r\nDLLDIR:Sys\r\nOCXDIR:Ocx\r\nDATADIR:Data\r\nROOTDIR:Extra\r\nCUSPATH:Custom\r\n"
             "\"PROGRAMNAME:Bond Tool, Deluxe\"\r\nAPPNAME:bond\r\nEXEPATH:$Ato\\\r\nSHORTCUTS:NOAUTO\r\n"
             "<SHORTCUT MAP>\r\n\\Prog\\bond *:* $Mnu\\Bond Tool\\Bond Tool\r\n"
             "\\Extra\\Read me.txt *:* $Dsk\\Read me\r\n"
             "\\Custom\\tips.txt *:* $Mnu\\Bond Tool\\Tips\r\n</SHORTCUT MAP>\r\n"
             "<EXE LAUNCH MAP>\r\nbefore.sh *:* Before Install *:* SHOW NORMAL\r\n"
             "notes.txt *:* After Install *:* HIDE\r\n</EXE LAUNCH MAP>\r\n"
             "<IMAGES>\r\nstart.png *:* On Start\r\nmid.png *:* 50\r\n</IMAGES>\r\n"
             "<CUSTOM FILE MAP>\r\ntips.txt *:* $App\\docs\r\n</CUSTOM FILE MAP>\r\n");
    // Box checked, system overwrite off, menus and desktop on.
    const InstallOutcome outcome = f.run(1, false, true, true);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    QCOMPARE(outcome.installFolder, f.inst);

    const QString menu = f.layout.startMenu;
    const QString desk = f.layout.desktop;
    // The log runs in this order: the install folder; the custom file with its folder and its menu
    // shortcut; the program folder; the shared Sys and Ocx files; Data and its file; each extra
    // followed by its shortcut; the program's menu shortcut; and last the program name.
    const QString expectedLog = "DIR=" + f.root +
                                "/Apps/Bond/\r\n"
                                "DIR=" +
                                f.inst +
                                "docs/\r\n"
                                "FILE=" +
                                f.inst +
                                "docs/tips.txt\r\n"
                                "DIR=" +
                                menu +
                                "/Bond Tool/\r\n"
                                "SHORTCUT:..\\Bond Tool-Tips\r\n"
                                "DIR=" +
                                f.inst +
                                "Prog\r\n"
                                "SHAREDDLL=" +
                                f.sys +
                                "libshared.so\r\n"
                                "SHAREDOCX=" +
                                f.sys +
                                "grid.ocx\r\n"
                                "DIR=" +
                                f.inst +
                                "Data\r\n"
                                "DAT=" +
                                f.inst +
                                "Data/rates.dat\r\n"
                                "FILE=" +
                                f.inst +
                                "Read me.txt\r\n"
                                "SHORTCUT:..\\..\\Desktop-Read me\r\n"
                                "FILE=" +
                                f.inst +
                                "Uninstall\r\n"
                                "SHORTCUT:..\\Bond Tool-Bond Tool\r\n"
                                "PROGRAMNAME=Bond Tool, Deluxe\r\n";
    QCOMPARE(f.log(), expectedLog);

    // Files byte for byte with their mode and modification time.
    const QStringList pairs{"Prog/bond",      "Prog/bond",      "Prog/help/index.htm", "Prog/help/index.htm",
                            "Data/rates.dat", "Data/rates.dat", "Extra/Uninstall",     "Uninstall"};
    // The list holds source and target pairs under pkg and inst. Extra/Uninstall lands at the
    // install root, not under Extra.
    for (int i = 0; i < pairs.size(); i += 2) {
        const QString source = f.pkg + "/" + pairs[i];
        const QString target = f.inst + pairs[i + 1];
        QCOMPARE(readFile(target), readFile(source));
        struct stat s {
        }, t{};
        QVERIFY(::stat(QFile::encodeName(source).constData(), &s) == 0);
        QVERIFY(::stat(QFile::encodeName(target).constData(), &t) == 0);
        QCOMPARE(t.st_mode, s.st_mode);
        // Only whole seconds of the modification time are compared.
        QCOMPARE(qint64(t.st_mtim.tv_sec), qint64(s.st_mtim.tv_sec));
    }
    QCOMPARE(readFile(f.sys + "libshared.so"), QByteArray("shared"));

    // Registration order is Ocx, then Sys, then Data, as in failedCopyWritesNoLine.
    QCOMPARE(f.ledger.registered(),
             (QStringList{f.sys + "grid.ocx", f.sys + "libshared.so", f.inst + "Data/rates.dat"}));
    // The Before Install entry is started and the After Install entry is opened, in that order,
    // each from the package folder.
    QCOMPARE(f.launcher.calls,
             (QStringList{"start:" + f.pkg + "/before.sh", "open:" + f.pkg + "/notes.txt"}));

    // The desktop entries, each ours and each starting what it names.
    const QByteArray program = readFile(menu + "/Bond Tool/Bond Tool.desktop");
    // Either form of the Exec line passes, bare or quoted.
    QVERIFY(program.contains("Exec=" + (f.inst + "Prog/bond").toUtf8() + "\n") ||
            program.contains("Exec=\"" + (f.inst + "Prog/bond").toUtf8() + "\"\n"));
    // The entry carries the program name under X-Kestrelle-Shortcut.
    QVERIFY(program.contains("X-Kestrelle-Shortcut=Bond Tool, Deluxe\n"));
    // The shortcut to a non-program file opens it through xdg-open.
    QVERIFY(readFile(desk + "/Read me.desktop").contains("Exec=xdg-open "));
    QVERIFY(QFile::exists(menu + "/Bond Tool/Tips.desktop"));

    // The Add/Remove Programs entry the wizard makes right after the run.
    FileRegistryStore store(f.layout.registryFile);
    // UninstallString comes out as the install folder plus 'Uninstall', the extra copied there
    // from the package.
    AddUninstallEntry(store, "Bond Tool, Deluxe", uninstallCommand(outcome.installFolder));
    QCOMPARE(store.string(RegistryRoot::LocalMachine, uninstallKey("Bond Tool, Deluxe"), "UninstallString"),
             f.inst + "Uninstall");

    // With both shortcut kinds the run has twelve steps, so the first label is 100/12 = 8.33,
    // rounded to 8%.
    QCOMPARE(f.ui.percents.first(), QString("8%"));
    QCOMPARE(f.ui.percents.last(), QString("100%"));
    QVERIFY(f.ui.errors.isEmpty());
    QVERIFY(f.ui.questions.isEmpty());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestInstallEngine)
#include "tst_InstallEngine.moc"
