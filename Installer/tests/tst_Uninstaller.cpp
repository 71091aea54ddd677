#include "SystemCallStops.h" // first: it takes over the C library's calls that change files

#include "InstallFixture.h"

#include "Installer/AddRem.h"
#include "Installer/DesktopEntry.h"
#include "Installer/Uninstaller.h"
#include "TestSupport/FileChecks.h"
#include "TestSupport/StandardError.h"
#include "TestSupport/TestSupport.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryFile>

#include <spawn.h>

using namespace Installer;
using namespace InstallTest;

class TestUninstaller : public QObject {
    Q_OBJECT

private slots:
    void percentTexts_data();
    void percentTexts();
    void stepsWithAnEmptyLog();
    void splitShortcutItem_data();
    void splitShortcutItem();
    void noProgramNameLeavesRegistry();
    void sharedComponents_data();
    void sharedComponents();
    void outerFolderTakesInner();
    void failedLooksLeaveTheEntry_data();
    void failedLooksLeaveTheEntry();
    void hostileLog_data();
    void hostileLog();
    void outsideOnlyWhatTheRecordBacks();
    void editedLogInsideTheInstallFolder_data();
    void editedLogInsideTheInstallFolder();
    void ownFileStaysUntilExit();
    void foldersAboveTheInstallFolder_data();
    void foldersAboveTheInstallFolder();
    void copiedInstallIsAFreshInstall();
    void stoppedUninstallRunsAgain_data();
    void stoppedUninstallRunsAgain();
    void stopsCoverEveryChangeOfTheUninstall();
    void stoppedInstallRunsAgain_data();
    void stoppedInstallRunsAgain();
    void stoppedBeforeAnEntryTakesItsName_data();
    void stoppedBeforeAnEntryTakesItsName();
    void linksAndPipesInThePackage();
    void customFileOverAUsersFile();
    void iconOfTheSameNameKept_data();
    void iconOfTheSameNameKept();
    void shortcutFoldersOnlyIfMade_data();
    void shortcutFoldersOnlyIfMade();
    void endDuringTheRun();
    void everyShortcutLineRemoved();
    void roundTrip_data();
    void roundTrip();
    void selfDeleteScript();
    void usersFilesKeepTheirFolders_data();
    void usersFilesKeepTheirFolders();
    void recordlessLogInUsersOwnFolder_data();
    void recordlessLogInUsersOwnFolder();
    void failuresSayWhy_data();
    void failuresSayWhy();
    void homeFoldersTheInstallMade_data();
    void homeFoldersTheInstallMade();
    void stoppedInAnAccountWithoutLocal_data();
    void stoppedInAnAccountWithoutLocal();
};

namespace {
class RecordingUninstallUi : public UninstallUi {
public:
    QStringList captions;
    QList<int> bars;
    QStringList percents;
    int yields = 0;
    int endAtYield = 0; // the n-th yield reports the user's end; 0 never
    void setCaption(const QString &text) override { captions.append(text); }
    void setBarValue(int value) override { bars.append(value); }
    void setPercentText(const QString &text) override { percents.append(text); }
    bool yield() override
    {
        ++yields;
        return endAtYield == 0 || yields < endAtYield;
    }
};

struct Machine {
    Machine() = default;
    explicit Machine(const QString &home) : f(home) {}

    Fixture f;
    FileRegistryStore registry{f.layout.registryFile};
    RecordingUninstallUi ui;

    std::unique_ptr<Uninstaller> uninstaller(const QByteArray &log, const QString &folder)
    {
        UninstallServices services;
        services.layout = &f.layout;
        services.files = &f.disk;
        services.registry = &registry;
        services.registrar = &f.ledger;
        services.ui = &ui;
        return std::make_unique<Uninstaller>(parseUninstallLog(log), folder, services);
    }
};

// Every folder by its listing, every file by type, size, mode and hash, links by target.
QStringList snapshot(const QString &root, const QStringList &skip = {})
{
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size());
        if (skip.contains(relative))
            continue;
        const QFileInfo info(path);
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        if (info.isSymLink()) {
            lines.append(relative + " link " + info.symLinkTarget());
        } else if (info.isDir()) {
            lines.append(relative + " dir " + QString::number(st.st_mode, 8));
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            lines.append(relative + " file " + QString::number(st.st_size) + " " +
                         QString::number(st.st_mode, 8) + " " +
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
    }
    lines.sort();
    return lines;
}

// What Exit leaves to the self-delete script, run at once (the process it waits for has
// ended already). Started without copying this process (as QProcess would): the kill
// tables run it in every row.
void finishAtExit(const Uninstaller &u, const QString &folder)
{
    if (!QFileInfo::exists(u.ownExecutable()))
        return;
    const pid_t ended = ::vfork();
    if (ended == 0)
        ::_exit(0);
    QVERIFY(ended > 0 && ::waitpid(ended, nullptr, 0) == ended);
    QList<QByteArray> arguments{"/bin/sh"};
    for (const QString &argument : selfDeleteArguments(writeSelfDeleteScript(folder), ended,
                                                       u.filesLeftForScript(), u.foldersLeftForScript()))
        arguments.append(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t shell = 0;
    QCOMPARE(::posix_spawn(&shell, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
    int status = -1;
    QVERIFY(::waitpid(shell, &status, 0) == shell);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The stores of the installer itself, compared by their entries where a test needs them.
const QStringList Stores{"/.local/share/Kestrelle/registered-components",
                         "/.local/share/Kestrelle/registry.json", "/.local/share/Kestrelle/installs"};

// A home with a user's file and the folders an account already has; its snapshot.
// A fresh account has no menu or desktop folder yet.
QStringList account(Fixture &f, bool fresh = false)
{
    writeFile(f.root + "/Documents/letter.txt", "keep");
    const QStringList folders = fresh ? QStringList{f.root + "/Apps", f.root + "/.local/share"}
                                      : QStringList{f.root + "/Apps", f.layout.desktop, f.layout.programs};
    for (const QString &folder : folders)
        QDir().mkpath(folder);
    return snapshot(f.root, Stores);
}

// The home without the package folder (the installer's, not the install's).
QStringList home(Fixture &f)
{
    QStringList now = snapshot(f.root, Stores);
    now.removeIf([](const QString &l) { return l.startsWith("/pkg"); });
    return now;
}

// The whole home but the package folder, the installer's stores included.
QStringList wholeHome(Fixture &f)
{
    QStringList now = snapshot(f.root);
    now.removeIf([](const QString &l) { return l.startsWith("/pkg"); });
    return now;
}

// The uninstall of what the log in the install folder names, to its end.
void runToTheEnd(Fixture &f, FileRegistryStore &registry, UninstallUi &ui, std::unique_ptr<Uninstaller> &u)
{
    const UninstallLogRead log = ReadUninstallLog(f.inst + "uninstall.log");
    QVERIFY2(log.ok(), qPrintable(log.text()));
    UninstallServices services{&f.layout, &f.disk, &registry, &f.ledger, &ui};
    u = std::make_unique<Uninstaller>(log.contents, f.inst, services);
    QVERIFY(u->RunUninstall(false));
    QCOMPARE(u->left(), 0);
}

// The uninstall of what the log in the install folder names, to its end and Exit.
void uninstallToTheEnd(Fixture &f, FileRegistryStore &registry, UninstallUi &ui)
{
    std::unique_ptr<Uninstaller> u;
    runToTheEnd(f, registry, ui, u);
    if (!QTest::currentTestFailed())
        finishAtExit(*u, f.inst);
}

// The same, for the kill rows, whose home must then be `before` (as `look` sees it) and is
// not used after: Exit's script removes only the files and the empty folders it is handed, so
// a home it was handed already (every entry, its bytes and mode, and the same arguments) and
// that then ended as `before` ends so again. The script runs once for each distinct home it is
// handed in a run of the program, and the rows mostly hand it the same one; a row that hit
// such a home leaves it as it was handed.
void uninstallToTheEndAsBefore(Fixture &f, FileRegistryStore &registry, UninstallUi &ui,
                               const QStringList &before, QStringList (*look)(Fixture &) = home)
{
    static QSet<QString> endedAsBefore;
    std::unique_ptr<Uninstaller> u;
    runToTheEnd(f, registry, ui, u);
    if (QTest::currentTestFailed())
        return;
    const QString handed = (snapshot(f.root) + QStringList{"files:"} + u->filesLeftForScript() +
                            QStringList{"folders:"} + u->foldersLeftForScript() + QStringList{"before:"} +
                            before + QStringList{look == home ? "home" : "whole"})
                               .join('\n');
    if (endedAsBefore.contains(handed))
        return;
    finishAtExit(*u, f.inst);
    QCOMPARE(look(f), before);
    endedAsBefore.insert(handed);
}

QStringList registryEntries(const FileRegistryStore &store)
{
    QStringList entries;
    for (const QString &key : store.keys(RegistryRoot::LocalMachine)) {
        for (const char *name : {"DisplayName", "UninstallString"})
            entries.append(key + "|" + name + "|" +
                           store.string(RegistryRoot::LocalMachine, key, name).value_or("<none>"));
    }
    return entries;
}
} // namespace

void TestUninstaller::percentTexts_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0%";
    QTest::newRow("2") << 2 << "28.57143%";
    QTest::newRow("5") << 5 << "71.42857%";
    QTest::newRow("6") << 6 << "85.71429%";
    QTest::newRow("7") << 7 << "100%";
}

void TestUninstaller::percentTexts()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    TestSupport::LocaleGuard c(QLocale::c());
    QCOMPARE(Uninstaller::percentText(value), text);
}

void TestUninstaller::stepsWithAnEmptyLog()
{
    TestSupport::LocaleGuard c(QLocale::c());
    Machine m;
    auto u = m.uninstaller("PROGRAMNAME=Bond Tool\r\n", m.f.inst);
    QCOMPARE(u->prompt(), QString("You are about to uninstall 'Bond Tool' and all its components."));
    QCOMPARE(u->windowCaption(), QString("Uninstall - Bond Tool"));
    QVERIFY(u->RunUninstall(false));
    QCOMPARE(m.ui.captions,
             (QStringList{"Removing Shortcuts..", "De-registering nonshared files..",
                          "De-registering shared files..", "Removing files..", "Removing folders..",
                          "Removing application data..", "Bond Tool was successfully uninstalled!"}));
    QCOMPARE(m.ui.bars, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(m.ui.percents, (QStringList{"0%", "28.57143%", "71.42857%", "85.71429%", "100%", "100%"}));
    QVERIFY(u->done());
}

void TestUninstaller::splitShortcutItem_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("programs") << "..\\Programs-Bond Tool"
                              << "..\\Programs"
                              << "Bond Tool";
    QTest::newRow("first dash splits") << "..\\A-B-C-D"
                                       << "..\\A"
                                       << "B-C-D";
    QTest::newRow("no dash") << "..\\Programs"
                             << ""
                             << "";
    QTest::newRow("trimmed") << " .. - N "
                             << ".."
                             << "N";
}

void TestUninstaller::splitShortcutItem()
{
    QFETCH(QString, entry);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QCOMPARE(Uninstaller::SplitShortcutItem(entry, 1), folder);
    QCOMPARE(Uninstaller::SplitShortcutItem(entry, 2), name);
}

void TestUninstaller::noProgramNameLeavesRegistry()
{
    Machine m;
    SetRegString(m.registry, RegistryRoot::LocalMachine, UninstallKeyPrefix, "DisplayName", "keep");
    auto u = m.uninstaller("FILE=/nowhere/x\r\n", m.f.inst);
    QCOMPARE(u->prompt(), QString("You are about to uninstall '' and all its components."));
    QCOMPARE(u->windowCaption(), QString("Uninstall - "));
    QVERIFY(u->RunUninstall(false));
    QCOMPARE(m.registry.string(RegistryRoot::LocalMachine, UninstallKeyPrefix, "DisplayName"),
             QString("keep"));
}

void TestUninstaller::sharedComponents_data()
{
    QTest::addColumn<bool>("removeShared");
    QTest::newRow("shared components stay") << false;
    QTest::newRow("shared components removed") << true;
}

void TestUninstaller::sharedComponents()
{
    QFETCH(bool, removeShared);
    Machine m;
    writeFile(m.f.sys + "a.so", "dll");
    writeFile(m.f.sys + "b.ocx", "ocx");
    QVERIFY(m.f.ledger.registerComponent(m.f.sys + "a.so"));
    QVERIFY(m.f.ledger.registerComponent(m.f.sys + "b.ocx"));
    QDir().mkpath(m.f.inst);
    InstallRecord(m.f.layout, m.f.inst).add(InstallRecord::Kind::File, m.f.sys + "a.so");
    auto u = m.uninstaller(
        ("SHAREDDLL=" + m.f.sys + "a.so\r\nSHAREDOCX=" + m.f.sys + "b.ocx\r\nPROGRAMNAME=P\r\n").toUtf8(),
        m.f.inst);
    QVERIFY(u->RunUninstall(removeShared));
    QCOMPARE(QFile::exists(m.f.sys + "a.so"), !removeShared);
    QVERIFY(QFile::exists(m.f.sys + "b.ocx"));
    QCOMPARE(m.f.ledger.registered().contains(m.f.sys + "a.so"), !removeShared);
    QVERIFY(m.f.ledger.registered().contains(m.f.sys + "b.ocx"));
    QCOMPARE(u->closingText(), QString("P was successfully uninstalled!"));
}

void TestUninstaller::outerFolderTakesInner()
{
    Machine m;
    writeFile(m.f.inst + "Prog/sub/x.txt", "x");
    writeFile(m.f.inst + "uninstall.log", "log");
    auto u = m.uninstaller(("DIR=" + m.f.inst + "\r\nDIR=" + m.f.inst + "Prog\r\nFILE=" + m.f.inst +
                            "Prog/sub/x.txt\r\nPROGRAMNAME=P\r\n")
                               .toUtf8(),
                           m.f.inst);
    QVERIFY(u->RunUninstall(false));
    QVERIFY(!QFileInfo::exists(m.f.inst));
    QCOMPARE(u->left(), 0);
    QCOMPARE(u->closingText(), QString("P was successfully uninstalled!"));
}

namespace {
// The disk, except that the look at one entry, or at the way to it, fails.
class FailingLooks : public FileSystem {
public:
    QString notRegular; // as a failed lstat
    QString unknownWay; // as a failed openat of a level on the way
    bool isRegularEntry(const QString &path) const override
    {
        return path != notRegular && FileSystem::isRegularEntry(path);
    }
    Way wayTo(const QString &path) const override
    {
        return path == unknownWay ? Way::Unknown : FileSystem::wayTo(path);
    }
};
} // namespace

void TestUninstaller::failedLooksLeaveTheEntry_data()
{
    QTest::addColumn<QString>("line");  // "@I" the install folder with its closing '/'
    QTest::addColumn<QString>("entry"); // under the install folder, the one whose look fails
    QTest::addColumn<bool>("wayFails"); // else: the entry's own look
    QTest::newRow("a file's own look") << "FILE=@Iprog.txt"
                                       << "prog.txt" << false;
    QTest::newRow("the way to a file") << "FILE=@Iprog.txt"
                                       << "prog.txt" << true;
    QTest::newRow("the way to a folder") << "DIR=@IData/"
                                         << "Data" << true;
}

void TestUninstaller::failedLooksLeaveTheEntry()
{
    QFETCH(QString, line);
    QFETCH(QString, entry);
    QFETCH(bool, wayFails);
    Machine m;
    writeFile(m.f.inst + "prog.txt", "program");
    writeFile(m.f.inst + "Data/x.dat", "data");
    writeFile(m.f.inst + "uninstall.log", "log");
    FailingLooks files;
    (wayFails ? files.unknownWay : files.notRegular) = m.f.inst + entry;
    UninstallServices services{&m.f.layout, &files, &m.registry, &m.f.ledger, &m.ui};
    Uninstaller u(parseUninstallLog((line.replace("@I", m.f.inst) + "\r\nPROGRAMNAME=P\r\n").toUtf8()),
                  m.f.inst, services);
    QVERIFY(u.RunUninstall(false));
    // What could not be looked at is not removed, and the closing text says so.
    QVERIFY(QFileInfo::exists(m.f.inst + entry));
    QCOMPARE(u.left(), 1);
    QCOMPARE(u.closingText(), QString("P was uninstalled, but 1 item was left in place."));
}

void TestUninstaller::hostileLog_data()
{
    QTest::addColumn<QString>("line"); // "@R" root, "@I" install folder without closing '/'
    QTest::newRow("DIR= empty") << "DIR=";
    QTest::newRow("DIR=/") << "DIR=/";
    QTest::newRow("DIR= the root folder") << "DIR=@R/";
    QTest::newRow("DIR= Documents") << "DIR=@R/Documents/";
    QTest::newRow("DIR= an ancestor of the desktop") << "DIR=@R/../";
    QTest::newRow("DIR= parent parts") << "DIR=@I/../decoy/";
    QTest::newRow("DIR= relative") << "DIR=decoy/";
    QTest::newRow("DIR= double separator") << "DIR=@R//decoy/";
    QTest::newRow("DIR= link to the decoy") << "DIR=@I/link-to-decoy/";
    QTest::newRow("DIR= below a link") << "DIR=@I/link-to-decoy/inner/";
    QTest::newRow("DIR= the system folder") << "DIR=@R/.local/share/Kestrelle/Windows/system32";
    QTest::newRow("DIR= the home folder") << "DIR=" + QDir::homePath();
    QTest::newRow("FILE= relative") << "FILE=decoy/precious.txt";
    QTest::newRow("FILE= through a link") << "FILE=@I/link-to-decoy/precious.txt";
    QTest::newRow("FILE= a folder") << "FILE=@R/decoy";
    QTest::newRow("DAT= outside the install folder") << "DAT=@R/decoy/precious.txt";
    QTest::newRow("SHAREDDLL= outside the system folder") << "SHAREDDLL=@R/decoy/precious.txt";
    QTest::newRow("SHAREDDLL= below the system folder")
        << "SHAREDDLL=@R/.local/share/Kestrelle/Windows/system32/d/x.so";
    QTest::newRow("SHORTCUT: foreign desktop entry") << "SHORTCUT:..\\..\\Desktop-Mine";
    QTest::newRow("SHORTCUT: leaving the folder") << "SHORTCUT:..\\..\\Desktop\\..\\..-decoy";
    // "@0" is a NUL: the system would see the path cut there.
    QTest::newRow("DIR= parent of the install folder, then NUL") << "DIR=@I/..@0";
    QTest::newRow("DIR= the root folder, then NUL") << "DIR=@R/@0/Apps/Bond/x";
    QTest::newRow("FILE= a decoy, then NUL") << "FILE=@R/decoy/precious.txt@0.bak";
    QTest::newRow("DIR= control character") << "DIR=@I/x\x01/../../../decoy/";
    QTest::newRow("SHORTCUT: NUL in the name") << "SHORTCUT:..\\..\\Desktop-Mine@0x";
    // Outside the install folder, with nothing in the installer's record behind them.
    QTest::newRow("DIR= ssh keys") << "DIR=@R/.ssh/";
    QTest::newRow("DIR= pictures") << "DIR=@R/Pictures/";
    QTest::newRow("DIR= a sibling folder") << "DIR=@R/Apps/Other/";
    QTest::newRow("DIR= a folder outside the home") << "DIR=@R/decoy/";
    QTest::newRow("FILE= an ssh key") << "FILE=@R/.ssh/id_rsa";
    QTest::newRow("FILE= a document") << "FILE=@R/Documents/letter.txt";
    QTest::newRow("SHAREDDLL= another program's")
        << "SHAREDDLL=@R/.local/share/Kestrelle/Windows/system32/other.so";
    QTest::newRow("SHORTCUT: another program's marked entry") << "SHORTCUT:..\\..\\Desktop-Theirs";
}

void TestUninstaller::hostileLog()
{
    QFETCH(QString, line);
    Machine m;
    const QString root = m.f.root;
    QString inst = m.f.inst;
    inst.chop(1);
    writeFile(root + "/decoy/precious.txt", "keep");
    writeFile(root + "/decoy/inner/deep.txt", "keep");
    writeFile(root + "/Documents/letter.txt", "keep");
    writeFile(root + "/Desktop/Mine.desktop", "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
    writeFile(m.f.sys + "other.so", "keep");
    writeFile(m.f.sys + "d/x.so", "keep");
    writeFile(root + "/.local/share/Kestrelle/Windows/system32/keep.so", "keep");
    writeFile(inst + "/Uninstall", "u");
    writeFile(root + "/.ssh/id_rsa", "secret key");
    writeFile(root + "/Pictures/holiday.jpg", "picture");
    writeFile(root + "/Apps/Other/run", "other program");
    writeFile(root + "/Desktop/Theirs.desktop",
              "[Desktop Entry]\nType=Application\nName=Theirs\nExec=x\nX-Kestrelle-Shortcut=Other\n");
    QVERIFY(QFile::link(root + "/decoy", inst + "/link-to-decoy"));
    // The link itself lies in the install folder: unlinking it is allowed, following it not.
    const QStringList link{"/Apps/Bond/link-to-decoy"};
    QVERIFY(m.f.ledger.registerComponent(m.f.sys + "other.so"));
    QVERIFY(m.f.ledger.registerComponent(root + "/decoy/precious.txt"));
    const QStringList ledger = m.f.ledger.registered();
    const QStringList before = snapshot(root, link);

    QString text = line;
    text.replace("@R", root).replace("@I", inst).replace("@0", QString(QChar(0)));
    auto u = m.uninstaller((text + "\r\nPROGRAMNAME=P\r\n").toUtf8(), m.f.inst);
    QVERIFY(u->RunUninstall(true));
    QCOMPARE(snapshot(root, link), before);
    QCOMPARE(readFile(root + "/decoy/precious.txt"), QByteArray("keep"));
    QCOMPARE(m.f.ledger.registered(), ledger);
    if (!line.contains("link to the decoy") && line != "DIR=@I/link-to-decoy/") {
        QVERIFY(u->skipped() > 0);
        QVERIFY(u->closingText() != QString("P was successfully uninstalled!"));
    }
}

void TestUninstaller::outsideOnlyWhatTheRecordBacks()
{
    Machine m;
    const QString tips = m.f.layout.documents + "/Bond Tips";
    writeFile(tips + "/tips.txt", "ours");
    writeFile(tips + "/deep/more.txt", "ours");
    writeFile(tips + "/mine.txt", "the user's, put there after the install");
    writeFile(m.f.root + "/Shared/Bond/a.txt", "ours");
    writeFile(m.f.inst + "Uninstall", "u");
    InstallRecord record(m.f.layout, m.f.inst);
    for (const QString &folder : {tips, tips + "/deep", m.f.root + "/Shared", m.f.root + "/Shared/Bond"})
        QVERIFY(record.add(InstallRecord::Kind::Folder, folder));
    for (const QString &file : {tips + "/tips.txt", tips + "/deep/more.txt", m.f.root + "/Shared/Bond/a.txt"})
        QVERIFY(record.add(InstallRecord::Kind::File, file));
    auto u = m.uninstaller(("DIR=" + tips + "/\r\nDIR=" + m.f.root + "/Shared/\r\nFILE=" + tips +
                            "/tips.txt\r\nFILE=" + tips + "/deep/more.txt\r\nFILE=" + tips +
                            "/mine.txt\r\nFILE=" + m.f.root + "/Shared/Bond/a.txt\r\nPROGRAMNAME=P\r\n")
                               .toUtf8(),
                           m.f.inst);
    QVERIFY(u->RunUninstall(false));
    // The user's file keeps the folder that holds it; everything that is only the install's goes.
    QCOMPARE(readFile(tips + "/mine.txt"), QByteArray("the user's, put there after the install"));
    QCOMPARE(QDir(tips).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"mine.txt"});
    QVERIFY(!QFileInfo::exists(m.f.root + "/Shared"));
    QCOMPARE(u->left(), 2); // the user's file and its folder
    // The completed run leaves no record behind.
    QVERIFY(!QFileInfo::exists(record.file()));
}

void TestUninstaller::editedLogInsideTheInstallFolder_data()
{
    QTest::addColumn<QString>("folder"); // the install folder below the home, ending with '/'
    QTest::addColumn<bool>("withRecord");
    QTest::addColumn<bool>("installRemoved"); // the install's own files go
    QTest::newRow("the home, with its record") << "/" << true << true;
    QTest::newRow("the home, an older install without a record") << "/" << false << false;
    QTest::newRow("the documents, with its record") << "/Documents/" << true << true;
    QTest::newRow("the documents, an older install without a record") << "/Documents/" << false << false;
    QTest::newRow("a folder of the user's, with its record") << "/Apps/" << true << true;
    QTest::newRow("a new folder, with its record") << "/Apps/Bond/" << true << true;
}

void TestUninstaller::editedLogInsideTheInstallFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, withRecord);
    QFETCH(bool, installRemoved);
    Machine m;
    Fixture &f = m.f;
    f.inst = f.root + folder;
    // The user's files, in and around the install folder.
    const QStringList decoys{"/.ssh/id_rsa",
                             "/Documents/report.txt",
                             "/OtherApp/run",
                             "/OtherApp/data/db",
                             "/notes.txt",
                             "/Apps/notes.txt",
                             "/Apps/OtherApp/run",
                             "/Apps/.hidden/key",
                             "/Documents/Old/letter.txt",
                             "/.local/share/applications/other.desktop"};
    for (const QString &decoy : decoys)
        writeFile(f.root + decoy, "the user's " + decoy.toUtf8());
    const auto hashes = [&] {
        QStringList all;
        for (const QString &decoy : decoys)
            all.append(
                decoy + " " +
                QCryptographicHash::hash(readFile(f.root + decoy), QCryptographicHash::Sha256).toHex());
        return all;
    };
    const QStringList before = hashes();

    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Prog/help/index.htm", "<html>");
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.package("Extra/readme.txt", "readme");
    f.script(
        "FILEDIR:Prog\r\nROOTDIR:Extra\r\nPROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\nEXEPATH:$App\\Prog\r\n"
        "SHORTCUTS:AUTO\r\n<WRITTEN FILES>\r\nProg\\settings.ini\r\n</WRITTEN FILES>\r\n");
    const InstallOutcome outcome = f.run(0, false, true, true);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    // The program made a settings file beside its own files at run time, as its script says.
    writeFile(f.inst + "Prog/settings.ini", "made by the program");
    if (!withRecord)
        QVERIFY(InstallRecord(f.layout, f.inst).erase());

    // Lines added to the log: every file and folder of the user's, and the install folder.
    QByteArray log = readFile(f.inst + "uninstall.log");
    QStringList added{"DIR=" + f.inst};
    for (const QString &decoy : decoys)
        added.append("FILE=" + f.root + decoy);
    for (const char *decoyFolder :
         {"/OtherApp/", "/Apps/OtherApp/", "/Apps/.hidden/", "/Documents/Old/", "/.ssh/"})
        added.append("DIR=" + f.root + decoyFolder);
    log.replace("PROGRAMNAME=", (added.join("\r\n") + "\r\nPROGRAMNAME=").toUtf8());
    auto u = m.uninstaller(log, f.inst);
    QVERIFY(u->RunUninstall(false));
    finishAtExit(*u, f.inst);

    QCOMPARE(hashes(), before);
    QVERIFY(u->skipped() >= added.size() - (folder == "/Apps/Bond/" ? 1 : 0));
    // (The uninstaller's own file goes at Exit in any case.)
    for (const char *own : {"Prog/bond", "Prog/help/index.htm", "Prog/settings.ini", "readme.txt"})
        QVERIFY2(QFileInfo::exists(f.inst + own) != installRemoved, own);
    QCOMPARE(QFileInfo::exists(f.layout.programs + "/Bond Tool.desktop"), !withRecord);
}

void TestUninstaller::foldersAboveTheInstallFolder_data()
{
    QTest::addColumn<QString>("usersFile"); // put there after the install; empty: none
    QTest::newRow("only the install's") << "";
    QTest::newRow("a user's file in the outer one") << "/New/mine.txt";
}

void TestUninstaller::foldersAboveTheInstallFolder()
{
    // The install makes the folders above its folder; the uninstall takes those that are
    // empty again, and none that was there before.
    QFETCH(QString, usersFile);
    Machine m;
    Fixture &f = m.f;
    const QStringList before = account(f);
    f.inst = f.root + "/New/Deeper/Bond/";
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.script("FILEDIR:Prog\r\nROOTDIR:Extra\r\nPROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\n");
    QVERIFY(f.run().completed);
    QVERIFY(QFileInfo(f.root + "/New/Deeper").isDir());
    if (!usersFile.isEmpty())
        writeFile(f.root + usersFile, "mine");
    uninstallToTheEnd(f, m.registry, m.ui);
    QStringList after = home(f);
    if (!usersFile.isEmpty()) {
        QCOMPARE(readFile(f.root + usersFile), QByteArray("mine"));
        QVERIFY(!QFileInfo::exists(f.root + "/New/Deeper"));
        after.removeIf([](const QString &line) { return line.startsWith("/New"); });
    }
    QCOMPARE(after, before);
}

void TestUninstaller::ownFileStaysUntilExit()
{
    Machine m;
    writeFile(m.f.inst + "Uninstall", "#!/bin/sh\n", 0755);
    writeFile(m.f.inst + "help/Help.htm", "help");
    writeFile(m.f.inst + "uninstall.log", "log");
    auto u = m.uninstaller(("FILE=" + m.f.inst + "Uninstall\r\nDIR=" + m.f.inst + "\r\nDIR=" + m.f.inst +
                            "help\r\nPROGRAMNAME=P\r\n")
                               .toUtf8(),
                           m.f.inst);
    QVERIFY(u->RunUninstall(false));
    QCOMPARE(u->left(), 0);
    QCOMPARE(QDir(m.f.inst).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"Uninstall", "uninstall.log"}));
    QString folder = m.f.inst;
    folder.chop(1);
    QCOMPARE(u->foldersLeftForScript(), QStringList{folder});
    finishAtExit(*u, folder);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(m.f.root + "/Apps"));
}

namespace {
// More than the calls that change a file or folder in one uninstall of the package below.
constexpr int UninstallChangesAtMost = 70;

struct Installed {
    QStringList before; // the account before the install
    QByteArray log;
    bool completed = false;
};

// Installs a package with files and folders inside and outside the install folder, menu and
// desktop entries and their icons, in an account that has no menu or desktop folder yet.
Installed installForUninstall(Machine &m)
{
    Fixture &f = m.f;
    Installed installed;
    installed.before = account(f, true);
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Prog/bond.svg", "<svg/>");
    f.package("Prog/help/index.htm", "<html>");
    f.package("Data/rates.dat", "rates");
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.package("Extra/readme.txt", "readme");
    f.package("Custom/tips.txt", "tips");
    f.script("FILEDIR:Prog\r\nDATADIR:Data\r\nROOTDIR:Extra\r\nCUSPATH:Custom\r\n"
             "PROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\nEXEPATH:$App\\Prog\r\nSHORTCUTS:AUTO\r\n"
             "<CUSTOM FILE MAP>\r\ntips.txt *:* $MyD\\Bond Tips\\More\r\n</CUSTOM FILE MAP>\r\n");
    const InstallOutcome outcome = f.run(1, false, true, true);
    installed.completed = outcome.completed && outcome.failures() == 0;
    AddUninstallEntry(m.registry, "Bond Tool", uninstallCommand(f.inst));
    installed.log = readFile(f.inst + "uninstall.log");
    return installed;
}

// The kill rows' home: one place for the whole run of the program, emptied or filled anew
// for each row, so that what rows hand Exit compares across rows.
class RowHome {
public:
    QString path() const { return m_dir.filePath("home"); }
    // An empty home, as a temporary folder is made.
    bool empty() const { return remove() && ::mkdir(QFile::encodeName(path()).constData(), 0700) == 0; }
    bool copyOf(const QString &tree) const { return remove() && copyTree(tree, path()); }

private:
    bool remove() const
    {
        return m_dir.isValid() && (!QFileInfo::exists(path()) || QDir(path()).removeRecursively());
    }

    QTemporaryDir m_dir;
};

const RowHome &rowHome()
{
    static const RowHome home;
    return home;
}

// The home just after one install of that package, made once per run of the program: each
// row of the uninstall's kill table starts from a copy of it instead of installing afresh.
// The copy lies where the install ran, as the log, the stores and the install record (named
// after the install folder) name that place.
class InstalledImage {
public:
    InstalledImage()
    {
        if (!m_dir.isValid() || !rowHome().empty())
            return;
        {
            Machine m(home());
            m_install = installForUninstall(m);
        }
        m_ready = m_install.completed && QDir().rename(home(), image());
    }
    QString home() const { return rowHome().path(); }
    const Installed &install() const { return m_install; }
    bool ready() const { return m_ready; }
    // The home as the install left it; false when it could not be copied.
    bool restore() const { return m_ready && rowHome().copyOf(image()); }

private:
    QString image() const { return m_dir.filePath("image"); }

    QTemporaryDir m_dir;
    Installed m_install;
    bool m_ready = false;
};

const InstalledImage &installedImage()
{
    static const InstalledImage image;
    return image;
}

// The calls that change a file or folder in an uninstall of what the log names, one a line.
QList<QByteArray> uninstallCalls(Machine &m, const QByteArray &log)
{
    QTemporaryFile file;
    if (!file.open())
        return {"<no file for the calls>"};
    const QString path = file.fileName();
    const pid_t child = ::fork();
    if (child == 0) {
        std::string trace;
        SystemCallStops::trace = &trace;
        SystemCallStops::armed = true;
        UninstallServices services{&m.f.layout, &m.f.disk, &m.registry, &m.f.ledger, &m.ui};
        Uninstaller(parseUninstallLog(log), m.f.inst, services).RunUninstall(false);
        SystemCallStops::armed = false;
        QFile out(path);
        const bool written = out.open(QIODevice::WriteOnly) &&
                             out.write(trace.data(), qint64(trace.size())) == qint64(trace.size()) &&
                             out.flush();
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"<the uninstall failed>"};
    QList<QByteArray> calls = readFile(path).split('\n');
    calls.removeLast(); // after the last line's end
    return calls;
}
} // namespace

void TestUninstaller::copiedInstallIsAFreshInstall()
{
    // What the uninstall's kill rows start from: the copy holds what a fresh install in the
    // same place holds, entry for entry, the installer's stores and record included.
    const InstalledImage &image = installedImage();
    QVERIFY(image.ready());
    QVERIFY(rowHome().empty());
    QStringList fresh;
    {
        Machine m(image.home());
        const Installed installed = installForUninstall(m);
        QVERIFY(installed.completed);
        QCOMPARE(installed.before, image.install().before);
        QCOMPARE(installed.log, image.install().log);
        fresh = snapshot(image.home());
    }
    QVERIFY(image.restore());
    QCOMPARE(snapshot(image.home()), fresh);
}

void TestUninstaller::stoppedUninstallRunsAgain_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("systemCalls"); // counted by calls of the C library, else of FileSystem
    for (int n : {1, 2, 3, 5, 8}) {
        QTest::addRow("before operation %d", n) << n << false << false;
        QTest::addRow("after operation %d", n) << n << true << false;
    }
    // Every call that changes a file or folder.
    for (int n = 1; n <= UninstallChangesAtMost; ++n) {
        QTest::addRow("before call %d", n) << n << false << true;
        QTest::addRow("after call %d", n) << n << true << true;
    }
}

void TestUninstaller::stoppedUninstallRunsAgain()
{
    QFETCH(int, stopAt);
    QFETCH(bool, after);
    QFETCH(bool, systemCalls);
    const InstalledImage &image = installedImage();
    QVERIFY2(image.restore(), "the installed home could not be made or copied");
    Machine m(image.home());
    Fixture &f = m.f;
    const QByteArray &log = image.install().log;

    const bool wasStopped = stopped([&] {
        StoppingFileSystem stopping;
        stopping.stopAt = systemCalls ? 0 : stopAt;
        stopping.after = after;
        SystemCallStops::stopAt = systemCalls ? stopAt : 0;
        SystemCallStops::after = after;
        SystemCallStops::armed = true;
        UninstallServices services{&f.layout, &stopping, &m.registry, &f.ledger, &m.ui};
        Uninstaller(parseUninstallLog(log), f.inst, services).RunUninstall(false);
    });
    if (!wasStopped) {
        QVERIFY(systemCalls);
        QSKIP("the uninstall makes fewer changes");
    }
    // The stopped run left its own file and the log: the uninstall runs again.
    QVERIFY(QFileInfo::exists(f.inst + "Uninstall"));
    uninstallToTheEndAsBefore(f, m.registry, m.ui, image.install().before);
    QVERIFY(m.registry.keys(RegistryRoot::LocalMachine).isEmpty());
}

void TestUninstaller::stopsCoverEveryChangeOfTheUninstall()
{
    // The kill table's rows start from a copy of one install: its uninstall makes the same
    // calls, in the same order, as the uninstall of a fresh install in the same place.
    const InstalledImage &image = installedImage();
    QVERIFY(image.restore());
    QList<QByteArray> fromCopy;
    {
        Machine m(image.home());
        fromCopy = uninstallCalls(m, image.install().log);
    }
    QVERIFY(rowHome().empty());
    Machine fresh(image.home());
    const Installed installed = installForUninstall(fresh);
    QVERIFY(installed.completed);
    const QList<QByteArray> fromInstall = uninstallCalls(fresh, installed.log);
    QCOMPARE(fromCopy, fromInstall);
    // The table stops before and after each of them.
    const qsizetype calls = fromInstall.size();
    QVERIFY2(calls > 20, qPrintable(QString::number(calls)));
    QVERIFY2(calls <= UninstallChangesAtMost, qPrintable(QString::number(calls)));
}

namespace {
const QByteArray KillScript =
    "FILEDIR:Prog\r\nDATADIR:Data\r\nROOTDIR:Extra\r\nCUSPATH:Custom\r\n"
    "PROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\nEXEPATH:$App\\Prog\r\nSHORTCUTS:NOAUTO\r\n"
    "<SHORTCUT MAP>\r\n\\Prog\\bond *:* $Mnu\\Bond\\Bond\r\n\\Custom\\tips.txt *:* $Dsk\\Tips\r\n"
    "</SHORTCUT MAP>\r\n"
    "<CUSTOM FILE MAP>\r\ntips.txt *:* $MyD\\Bond Tips\\More\r\nrates.txt *:* /@R/Shared/Bond\r\n"
    "</CUSTOM FILE MAP>\r\n";

void killPackage(Fixture &f)
{
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Prog/help/index.htm", "<html>");
    f.package("Prog/help/more/page.htm", "<html>");
    f.package("Data/rates.dat", "rates");
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.package("Extra/readme.txt", "readme");
    f.package("Custom/tips.txt", "tips");
    f.package("Custom/rates.txt", "rates");
}
} // namespace

void TestUninstaller::stoppedInstallRunsAgain_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<bool>("after");
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<bool>("fresh");
    // Stop the install before and after each of its changes.
    for (int n = 1; n <= 22; ++n) {
        for (int overwrite : {0, 2}) {
            QTest::addRow("before operation %d, overwrite %d", n, overwrite)
                << n << false << overwrite << false;
            QTest::addRow("after operation %d, overwrite %d", n, overwrite)
                << n << true << overwrite << false;
        }
    }
    // The same in an account whose menu and desktop folders the install makes.
    for (int n = 1; n <= 22; ++n) {
        QTest::addRow("fresh account, before operation %d", n) << n << false << 0 << true;
        QTest::addRow("fresh account, after operation %d", n) << n << true << 0 << true;
    }
}

void TestUninstaller::stoppedInstallRunsAgain()
{
    QFETCH(int, stopAt);
    QFETCH(bool, after);
    QFETCH(int, overwrite);
    QFETCH(bool, fresh);
    // The install is what each row stops: the row starts before it, from an empty home.
    QVERIFY(rowHome().empty());
    Machine m(rowHome().path());
    Fixture &f = m.f;
    const QStringList before = account(f, fresh);
    killPackage(f);
    QByteArray script = KillScript;
    script.replace("/@R", f.root.toUtf8());

    f.script(script);
    const bool wasStopped = stopped([&] {
        StoppingFileSystem stopping;
        stopping.stopAt = stopAt;
        stopping.after = after;
        f.files = &stopping;
        f.script(script);
        f.run(overwrite, false, true, true);
    });
    QVERIFY(wasStopped || stopAt > 18); // a whole install makes 18 changes (or more)
    // The user runs the installer again to its end, then uninstalls.
    f.files = &f.disk;
    f.script(script);
    f.ui = RecordingUi();
    const InstallOutcome outcome = f.run(overwrite, false, true, true);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    AddUninstallEntry(m.registry, "Bond Tool", uninstallCommand(f.inst));
    uninstallToTheEndAsBefore(f, m.registry, m.ui, before);
    QVERIFY(m.registry.keys(RegistryRoot::LocalMachine).isEmpty());
}

void TestUninstaller::stoppedBeforeAnEntryTakesItsName_data()
{
    QTest::addColumn<QString>("entry"); // below the home
    QTest::addColumn<bool>("installAgain");
    for (const bool again : {true, false}) {
        const char *then = again ? "installed again" : "uninstalled";
        QTest::addRow("menu entry, %s", then) << "/.local/share/applications/Bond Tool.desktop" << again;
        QTest::addRow("desktop entry, %s", then) << "/Desktop/Bond Tool.desktop" << again;
    }
}

void TestUninstaller::stoppedBeforeAnEntryTakesItsName()
{
    QFETCH(QString, entry);
    QFETCH(bool, installAgain);
    Machine m;
    Fixture &f = m.f;
    const QStringList before = account(f, true);
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    const QByteArray script = "FILEDIR:Prog\r\nROOTDIR:Extra\r\nPROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\n"
                              "EXEPATH:$App\\Prog\r\nSHORTCUTS:AUTO\r\n";
    f.script(script);
    const QByteArray target = QFile::encodeName(entry);
    QVERIFY(stopped([&] {
        SystemCallStops::beforeRenameTo = target.constData();
        SystemCallStops::armed = true;
        f.run(0, false, true, true);
    }));
    QCOMPARE(QFileInfo::exists(f.root + entry), false);
    if (installAgain) {
        f.script(script);
        QVERIFY(f.run(0, false, true, true).completed);
        QVERIFY(QFileInfo::exists(f.root + entry));
    }
    uninstallToTheEnd(f, m.registry, m.ui);
    QCOMPARE(home(f), before);
}

void TestUninstaller::linksAndPipesInThePackage()
{
    Machine m;
    Fixture &f = m.f;
    writeFile(f.root + "/.ssh/id_rsa", "secret key");
    const QStringList before = account(f);
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Prog/help/index.htm", "<html>");
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.package("Extra/readme.txt", "readme");
    f.package("Custom/tips.txt", "tips");
    f.package("elsewhere.txt", "in the package, but not in the folder copied");
    // Links that lead to a file of the folder they are copied with: copied as links.
    const QList<std::pair<QString, QString>> inside{{"Prog/current", "bond"},
                                                    {"Prog/help/start.htm", "index.htm"},
                                                    {"Prog/help/up", "../bond"},
                                                    {"Extra/alias", "readme.txt"},
                                                    {"Custom/latest.txt", "tips.txt"}};
    // Links out of the package, or out of the folder copied, or absolute: refused.
    const QList<std::pair<QString, QString>> refused{
        {"Prog/key", f.root + "/.ssh/id_rsa"},     {"Prog/climb", "../../.ssh/id_rsa"},
        {"Prog/sibling", "../elsewhere.txt"},      {"Prog/absolute", f.pkg + "/Prog/bond"},
        {"Extra/stolen", f.root + "/.ssh/id_rsa"}, {"Custom/stolen.txt", "../../.ssh/id_rsa"}};
    for (const auto &[link, text] : inside + refused)
        QVERIFY(QFile::link(text, f.pkg + "/" + link));
    // A named pipe as a custom file: missing, never waited on.
    QVERIFY(TestSupport::makeFifo(f.pkg + "/Custom/pipe.txt"));
    const TestSupport::FifoGuard guard({f.pkg + "/Custom/pipe.txt"});
    f.script("FILEDIR:Prog\r\nROOTDIR:Extra\r\nCUSPATH:Custom\r\nPROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\n"
             "EXEPATH:$App\\Prog\r\n<CUSTOM FILE MAP>\r\nlatest.txt *:* $App\\Tips\r\n"
             "stolen.txt *:* $App\\Tips\r\npipe.txt *:* $App\\Tips\r\n</CUSTOM FILE MAP>\r\n");
    const InstallOutcome outcome = f.run();
    QVERIFY(!guard.unblocked());
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 7); // the six refused links and the pipe
    const QMap<QString, QString> installedLinks{{"Prog/current", "bond"},
                                                {"Prog/help/start.htm", "index.htm"},
                                                {"Prog/help/up", "../bond"},
                                                {"alias", "readme.txt"},
                                                {"Tips/latest.txt", "tips.txt"}};
    for (auto it = installedLinks.begin(); it != installedLinks.end(); ++it) {
        char text[256] = {};
        QVERIFY(::readlink(QFile::encodeName(f.inst + it.key()).constData(), text, sizeof text - 1) > 0);
        QCOMPARE(QString::fromUtf8(text), it.value());
    }
    for (const char *gone : {"Prog/key", "Prog/climb", "Prog/sibling", "Prog/absolute", "stolen",
                             "Tips/stolen.txt", "Tips/pipe.txt"})
        QVERIFY2(!QFileInfo(f.inst + gone).exists() && !QFileInfo(f.inst + gone).isSymLink(), gone);
    // Nothing in the install folder holds or leads to the key.
    QDirIterator it(f.inst, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QVERIFY2(!readFile(path).contains("secret key"), qPrintable(path));
    }
    QVERIFY(QFile::remove(f.pkg + "/Custom/pipe.txt")); // the home's snapshot reads every file
    uninstallToTheEnd(f, m.registry, m.ui);
    QCOMPARE(home(f), before);
}

void TestUninstaller::customFileOverAUsersFile()
{
    // The user's own files where the script's absolute destinations point: kept byte for
    // byte, never logged, and still there after the uninstall.
    Machine m;
    Fixture &f = m.f;
    writeFile(f.root + "/Documents/Bond Tips/More/tips.txt", "the user's tips");
    writeFile(f.root + "/Shared/Bond/rates.txt", "the user's rates");
    account(f);
    killPackage(f);
    QByteArray script = KillScript;
    script.replace("/@R", f.root.toUtf8());
    f.script(script);
    const InstallOutcome outcome = f.run(2, false, true, true); // "Overwrite existing files?" grayed
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 2); // the two files kept
    QCOMPARE(readFile(f.root + "/Documents/Bond Tips/More/tips.txt"), QByteArray("the user's tips"));
    QCOMPARE(readFile(f.root + "/Shared/Bond/rates.txt"), QByteArray("the user's rates"));
    QVERIFY(!f.log().contains("tips.txt\r\n"));
    QVERIFY(!f.log().contains("rates.txt\r\n"));

    auto u = m.uninstaller(readFile(f.inst + "uninstall.log"), f.inst);
    QVERIFY(u->RunUninstall(false));
    QCOMPARE(readFile(f.root + "/Documents/Bond Tips/More/tips.txt"), QByteArray("the user's tips"));
    QCOMPARE(readFile(f.root + "/Shared/Bond/rates.txt"), QByteArray("the user's rates"));
}

void TestUninstaller::iconOfTheSameNameKept_data()
{
    QTest::addColumn<bool>("theirs");
    QTest::addColumn<QString>("emptyBefore"); // an empty folder the account already has
    QTest::newRow("no icon of that name") << false << QString();
    QTest::newRow("another program's icon of that name") << true << QString();
    QTest::newRow("empty icons folder there before") << false << "/.local/share/icons";
    QTest::newRow("empty theme there before") << false << "/.local/share/icons/hicolor";
    QTest::newRow("empty size folder there before") << false << "/.local/share/icons/hicolor/scalable";
}

void TestUninstaller::iconOfTheSameNameKept()
{
    QFETCH(bool, theirs);
    QFETCH(QString, emptyBefore);
    Machine m;
    Fixture &f = m.f;
    const QString icon = f.layout.iconTheme + "/scalable/apps/bond.svg";
    if (theirs)
        writeFile(icon, "<svg>theirs</svg>");
    if (!emptyBefore.isEmpty())
        QVERIFY(QDir().mkpath(f.root + emptyBefore));
    const QStringList before = account(f);
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Prog/bond.svg", "<svg>ours</svg>");
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.script("FILEDIR:Prog\r\nROOTDIR:Extra\r\nPROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\n"
             "EXEPATH:$App\\Prog\r\nSHORTCUTS:AUTO\r\n");
    QVERIFY(f.run(2, false, true, true).completed);
    QCOMPARE(readFile(icon), theirs ? QByteArray("<svg>theirs</svg>") : QByteArray("<svg>ours</svg>"));
    QCOMPARE(f.log().contains("FILE=" + icon), !theirs);
    uninstallToTheEnd(f, m.registry, m.ui);
    QCOMPARE(home(f), before);
}

void TestUninstaller::shortcutFoldersOnlyIfMade_data()
{
    QTest::addColumn<bool>("menuBefore"); // an empty menu folder the account already has
    QTest::addColumn<bool>("desktopBefore");
    QTest::addColumn<bool>("map"); // the shortcuts from the script's shortcut map
    QTest::newRow("account without either") << false << false << false;
    QTest::newRow("empty menu and desktop there before") << true << true << false;
    QTest::newRow("only an empty desktop there before") << false << true << false;
    QTest::newRow("map: account without either") << false << false << true;
    QTest::newRow("map: empty menu and desktop there before") << true << true << true;
    QTest::newRow("map: only an empty menu there before") << true << false << true;
}

void TestUninstaller::shortcutFoldersOnlyIfMade()
{
    QFETCH(bool, menuBefore);
    QFETCH(bool, desktopBefore);
    QFETCH(bool, map);
    Machine m;
    Fixture &f = m.f;
    writeFile(f.root + "/Documents/letter.txt", "keep");
    QVERIFY(QDir().mkpath(f.root + "/.local/share"));
    QVERIFY(QDir().mkpath(f.root + "/Apps"));
    if (menuBefore)
        QVERIFY(QDir().mkpath(f.layout.programs));
    if (desktopBefore)
        QVERIFY(QDir().mkpath(f.layout.desktop));
    const QStringList before = snapshot(f.root, Stores);
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.script(
        "FILEDIR:Prog\r\nROOTDIR:Extra\r\nPROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\n"
        "EXEPATH:$App\\Prog\r\n" +
        QByteArray(map ? "SHORTCUTS:NOAUTO\r\n<SHORTCUT MAP>\r\n\\Prog\\bond *:* $Mnu\\Bond\\Bond Tool\r\n"
                         "\\Prog\\bond *:* $Dsk\\Bond Tool\r\n</SHORTCUT MAP>\r\n"
                       : "SHORTCUTS:AUTO\r\n"));
    const InstallOutcome outcome = f.run(2, false, true, true);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    QVERIFY(QFile::exists(f.layout.programs + (map ? "/Bond/Bond Tool.desktop" : "/Bond Tool.desktop")));
    QVERIFY(QFile::exists(f.layout.desktop + "/Bond Tool.desktop"));
    uninstallToTheEnd(f, m.registry, m.ui);
    QCOMPARE(home(f), before);
}

void TestUninstaller::endDuringTheRun()
{
    Machine m;
    writeFile(m.f.inst + "a.txt", "a");
    writeFile(m.f.inst + "b.txt", "b");
    writeFile(m.f.inst + "uninstall.log", "log");
    AddUninstallEntry(m.registry, "P", m.f.inst + "Uninstall");
    m.ui.endAtYield = 1; // Exit clicked while the first file is deleted
    auto u = m.uninstaller(
        ("FILE=" + m.f.inst + "a.txt\r\nFILE=" + m.f.inst + "b.txt\r\nPROGRAMNAME=P\r\n").toUtf8(), m.f.inst);
    QVERIFY(!u->RunUninstall(false));
    QVERIFY(!u->done());
    QVERIFY(!QFile::exists(m.f.inst + "a.txt"));
    QVERIFY(QFile::exists(m.f.inst + "b.txt"));
    QVERIFY(QFile::exists(m.f.inst + "uninstall.log"));
    QCOMPARE(m.registry.keys(RegistryRoot::LocalMachine), QStringList{uninstallKey("P")});
}

void TestUninstaller::everyShortcutLineRemoved()
{
    Machine m;
    QDir().mkpath(m.f.layout.desktop);
    QByteArray log;
    InstallRecord record(m.f.layout, m.f.inst);
    for (const char *name : {"One", "Two", "Three"}) {
        QVERIFY(createDesktopEntry(m.f.layout.desktop, name, "/opt/x", "P") == ShortcutResult::Made);
        QVERIFY(record.add(InstallRecord::Kind::File, desktopEntryPath(m.f.layout.desktop, name)));
        log += QByteArray("SHORTCUT:..\\..\\Desktop-") + name + "\r\n";
    }
    QDir().mkpath(m.f.inst + "Prog");
    QVERIFY(record.add(InstallRecord::Kind::Folder, m.f.inst + "Prog")); // as the install made it
    log += ("DIR=" + m.f.inst + "Prog\r\nPROGRAMNAME=P\r\n").toUtf8();
    auto u = m.uninstaller(log, m.f.inst);
    QCOMPARE(u->log().shortcuts.size(), 3);
    QVERIFY(u->RunUninstall(false));
    QVERIFY(QDir(m.f.layout.desktop).entryList(QDir::Files).isEmpty());
    QCOMPARE(u->left(), 0);
}

void TestUninstaller::roundTrip_data()
{
    QTest::addColumn<bool>("removeShared");
    QTest::newRow("shared components asked to stay") << false;
    QTest::newRow("shared components removed") << true;
}

void TestUninstaller::roundTrip()
{
    QFETCH(bool, removeShared);
    Machine m;
    Fixture &f = m.f;
    // Another program's things, and the folders an account already has.
    writeFile(f.root + "/Documents/letter.txt", "keep");
    writeFile(f.layout.desktop + "/Other.desktop",
              "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n");
    QVERIFY(QDir().mkpath(f.layout.programs));
    QVERIFY(createDesktopEntry(f.layout.programs, "Other", "/opt/other/run", "Other") ==
            ShortcutResult::Made);
    writeFile(f.sys + "other.so", "other");
    QVERIFY(f.ledger.registerComponent(f.sys + "other.so"));
    AddUninstallEntry(m.registry, "Other", "/opt/other/Uninstall");
    QDir().mkpath(f.root + "/Apps");
    // The registry and the ledger are compared by their entries.
    const QStringList &stores = Stores;
    const QStringList filesBefore = snapshot(f.root, stores);
    const QStringList registryBefore = registryEntries(m.registry);
    const QStringList ledgerBefore = f.ledger.registered();

    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Prog/help/index.htm", "<html>");
    f.package("Sys/libbond.so", "shared", 0755);
    f.package("Data/rates.dat", "rates");
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.package("Custom/tips.txt", "tips");
    f.script("FILEDIR:Prog\r\nDLLDIR:Sys\r\nDATADIR:Data\r\nROOTDIR:Extra\r\nCUSPATH:Custom\r\n"
             "PROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\nEXEPATH:$App\\Prog\r\nSHORTCUTS:AUTO\r\n"
             "<CUSTOM FILE MAP>\r\ntips.txt *:* $MyD\\Bond Tips\r\n</CUSTOM FILE MAP>\r\n");
    const InstallOutcome outcome = f.run(1, false, true, true);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    AddUninstallEntry(m.registry, "Bond Tool", uninstallCommand(outcome.installFolder));
    QVERIFY(QFile::exists(f.layout.desktop + "/Bond Tool.desktop"));

    const UninstallLogRead log = ReadUninstallLog(f.inst + "uninstall.log");
    QVERIFY2(log.ok(), qPrintable(log.text()));
    UninstallServices services{&f.layout, &f.disk, &m.registry, &f.ledger, &m.ui};
    Uninstaller uninstaller(log.contents, f.inst, services);
    QVERIFY(uninstaller.RunUninstall(removeShared));
    QCOMPARE(uninstaller.left(), 0);
    QCOMPARE(uninstaller.closingText(), QString("Bond Tool was successfully uninstalled!"));
    finishAtExit(uninstaller, f.inst);

    QStringList expectedFiles = filesBefore;
    QStringList expectedLedger = ledgerBefore;
    if (!removeShared) {
        // Only the shared component stays, installed and registered.
        expectedFiles.append("/.local/share/Kestrelle/Windows/system32/libbond.so file 6 100755 " +
                             QCryptographicHash::hash("shared", QCryptographicHash::Sha256).toHex());
        expectedFiles.sort();
        expectedLedger.append(f.sys + "libbond.so");
    }
    // The package folder is the installer's, not the install's.
    QStringList after = snapshot(f.root, stores);
    after.erase(
        std::remove_if(after.begin(), after.end(), [](const QString &l) { return l.startsWith("/pkg"); }),
        after.end());
    QCOMPARE(after, expectedFiles);
    QCOMPARE(registryEntries(m.registry), registryBefore);
    QCOMPARE(f.ledger.registered(), expectedLedger);
}

void TestUninstaller::selfDeleteScript()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Bond \"Tool\" 'x' $(touch pwned) `touch pwned2`");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/Uninstall", "#!/bin/sh\n", 0755);
    writeFile(folder + "/uninstall.log", "PROGRAMNAME=P\r\n");
    writeFile(folder + "/keep.txt", "keep");

    QProcess program;
    program.start("sleep", {"0.3"});
    QVERIFY(program.waitForStarted());
    const QString script = writeSelfDeleteScript(folder);
    QCOMPARE(script, folder + "/Del.sh");
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.start("/bin/sh", selfDeleteArguments(script, program.processId(),
                                               {folder + "/Uninstall", folder + "/uninstall.log"}));
    QVERIFY(shell.waitForStarted());
    QTest::qWait(100);
    QVERIFY(QFile::exists(folder + "/Uninstall")); // still waiting for the program to end
    QVERIFY(QFile::exists(folder + "/uninstall.log"));
    QVERIFY(program.waitForFinished());
    QVERIFY(shell.waitForFinished(10000));
    QVERIFY(!QFile::exists(folder + "/Uninstall"));
    QVERIFY(!QFile::exists(folder + "/uninstall.log"));
    QVERIFY(!QFile::exists(script));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"keep.txt"});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(folder).fileName()});
    QVERIFY(!readFile(script).contains(folder.toUtf8()));
}

void TestUninstaller::usersFilesKeepTheirFolders_data()
{
    QTest::addColumn<QStringList>("documents"); // the user's, below the install folder ("/": a folder)
    QTest::addColumn<QString>("closing");
    QTest::newRow("none: the install folder goes")
        << QStringList() << "Bond Tool was successfully uninstalled!";
    QTest::newRow("in the install folder and a sub-folder")
        << QStringList{"my-notes.txt", "Saved/plan.txt"}
        << "Bond Tool was uninstalled. Your 2 files in '@I' were kept.";
    QTest::newRow("in the program's folder, beside its pages")
        << QStringList{"Prog/help/mine.htm"} << "Bond Tool was uninstalled. Your file in '@I' was kept.";
    QTest::newRow("an empty folder of the user's")
        << QStringList{"Empty/"} << "Bond Tool was uninstalled. Your file in '@I' was kept.";
}

void TestUninstaller::usersFilesKeepTheirFolders()
{
    // The install's files and what its program wrote beside itself go; what the user put in
    // the install's folders stays as it was, with the folders that hold it.
    QFETCH(QStringList, documents);
    QFETCH(QString, closing);
    Machine m;
    Fixture &f = m.f;
    const QStringList before = account(f);
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Prog/help/index.htm", "<html>");
    f.package("Prog/help/more/page.htm", "<html>");
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.package("Extra/readme.txt", "readme");
    f.script(
        "FILEDIR:Prog\r\nROOTDIR:Extra\r\nPROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\n<WRITTEN FILES>\r\n"
        "settings.ini\r\nsettings.ini.??????\r\n*vAff*.gif\r\nProg\\help\\logo.jpg\r\n</WRITTEN FILES>\r\n");
    QVERIFY(f.run().completed);
    for (const char *written : {"settings.ini", "settings.ini.a1B2c3", "xvAffy.gif", "Prog/help/logo.jpg"})
        writeFile(f.inst + written, "made by the program");
    for (const QString &document : documents) {
        if (document.endsWith(u'/'))
            QVERIFY(QDir().mkpath(f.inst + document));
        else
            writeFile(f.inst + document, "the user's " + document.toUtf8());
    }

    const UninstallLogRead log = ReadUninstallLog(f.inst + "uninstall.log");
    UninstallServices services{&f.layout, &f.disk, &m.registry, &f.ledger, &m.ui};
    Uninstaller u(log.contents, f.inst, services);
    QVERIFY(u.RunUninstall(false));
    QCOMPARE(u.left(), 0);
    QCOMPARE(u.closingText(), QString(closing).replace("@I", f.root + "/Apps/Bond"));
    finishAtExit(u, f.inst);

    // The documents are as the user left them; with them taken away, the home is as before.
    for (const QString &document : documents) {
        if (document.endsWith(u'/'))
            continue;
        QCOMPARE(readFile(f.inst + document), "the user's " + document.toUtf8());
        QVERIFY(QFile::remove(f.inst + document));
    }
    for (const char *folder : {"Saved", "Prog/help", "Prog", "Empty", ""}) {
        if (QFileInfo::exists(f.inst + folder))
            QVERIFY2(QDir().rmdir(f.inst + folder), folder);
    }
    QCOMPARE(home(f), before);
}

void TestUninstaller::recordlessLogInUsersOwnFolder_data()
{
    QTest::addColumn<QString>("folder");   // the log's folder below the home, ending with '/'
    QTest::addColumn<QString>("userDirs"); // the account's user-dirs.dirs; empty: none
    QTest::addColumn<bool>("refused");
    QTest::newRow("the documents") << "/Documents/"
                                   << "" << true;
    QTest::newRow("the home") << "/"
                              << "" << true;
    QTest::newRow("a hidden top folder of the home") << "/.config/"
                                                     << "" << true;
    QTest::newRow("an XDG user folder") << "/Stuff/"
                                        << "XDG_MUSIC_DIR=\"$HOME/Stuff\"\n"
                                        << true;
    QTest::newRow("above an XDG user folder") << "/Files/"
                                              << "XDG_DOCUMENTS_DIR=\"$HOME/Files/Docs\"\n"
                                              << true;
    QTest::newRow("below the documents, as before") << "/Documents/Bond/"
                                                    << "" << false;
}

void TestUninstaller::recordlessLogInUsersOwnFolder()
{
    // A log without an install record says nothing a user's own folder can be trusted with.
    QFETCH(QString, folder);
    QFETCH(QString, userDirs);
    QFETCH(bool, refused);
    Machine m;
    Fixture &f = m.f;
    if (!userDirs.isEmpty()) {
        writeFile(f.root + "/.config/user-dirs.dirs", userDirs.toUtf8());
        f.layout = SystemLayout::underRoot(f.root);
    }
    const QString inst = f.root + folder;
    writeFile(inst + "Uninstall", "#!/bin/sh\n", 0755);
    const QStringList files{"report.txt", "notes.txt", "Sub/x.txt", "data.dat"};
    for (const QString &file : files)
        writeFile(inst + file, "the user's " + file.toUtf8());
    const QByteArray log = ("FILE=" + inst + "report.txt\r\nWRITTEN=" + inst + "*.txt\r\nDIR=" + inst +
                            "Sub/\r\nDAT=" + inst + "data.dat\r\nPROGRAMNAME=P\r\n")
                               .toUtf8();
    auto u = m.uninstaller(log, inst);
    QVERIFY(u->RunUninstall(false));
    QCOMPARE(u->refusedOwnFolder(), refused);
    for (const QString &file : files)
        QVERIFY2(QFileInfo::exists(inst + file) == refused, qPrintable(file));
    if (refused) {
        QCOMPARE(u->left(), 4);
        QCOMPARE(u->closingText(), "Nothing in '" + inst.chopped(1) +
                                       "' was removed: it holds your own files, and no record of the install "
                                       "shows what it put there. 4 items were left in place.");
    } else {
        QCOMPARE(u->closingText(), QString("P was successfully uninstalled!"));
    }
}

namespace {
// The disk, except that removing one file fails as the system says.
class RefusingRemoval : public FileSystem {
public:
    QString refused;
    int error = EACCES;
    FileResult removeFile(const QString &path) override
    {
        return path == refused ? FileResult::fromErrno(error) : FileSystem::removeFile(path);
    }
};
} // namespace

void TestUninstaller::failuresSayWhy_data()
{
    QTest::addColumn<QString>("line"); // "@I": the install folder
    QTest::addColumn<bool>("systemRefuses");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a removal the system refuses")
        << "FILE=@Ia.txt" << true << "@Ia.txt" << qt_error_string(EACCES);
    QTest::newRow("an entry of no install") << "FILE=@Rother.txt" << false << "@Rother.txt"
                                            << "left in place: not known to be of this install";
}

void TestUninstaller::failuresSayWhy()
{
    QFETCH(QString, line);
    QFETCH(bool, systemRefuses);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    Machine m;
    Fixture &f = m.f;
    const auto expand = [&](QString text) { return text.replace("@I", f.inst).replace("@R", f.root + "/"); };
    writeFile(f.inst + "a.txt", "the install's");
    writeFile(f.root + "/other.txt", "someone else's");
    RefusingRemoval files;
    if (systemRefuses)
        files.refused = expand(path);
    UninstallServices services{&f.layout, &files, &m.registry, &f.ledger, &m.ui};
    Uninstaller u(parseUninstallLog((expand(line) + "\r\nPROGRAMNAME=P\r\n").toUtf8()), f.inst, services);
    QVERIFY(u.RunUninstall(false));
    QCOMPARE(u.closingText(), QString("P was uninstalled, but 1 item was left in place."));
    QCOMPARE(u.failures(), QList<FileFailure>{FileFailure({expand(path), reason})});
    // What the window shows as a count, standard error says one line each.
    TestSupport::StandardErrorCapture errors;
    writeFailures(u"Uninstall", u.failures());
    QCOMPARE(errors.text(), ("Uninstall: " + expand(path) + ": " + reason + "\n").toLocal8Bit());
}

void TestUninstaller::homeFoldersTheInstallMade_data()
{
    QTest::addColumn<QString>("usersFile"); // put into a folder the install made; empty: none
    QTest::newRow("nothing of the user's in them") << "";
    QTest::newRow("a file of the user's in ~/.local/share") << "/.local/share/other/notes.txt";
    QTest::newRow("a file of the user's in ~/.config") << "/.config/other.conf";
}

void TestUninstaller::homeFoldersTheInstallMade()
{
    // An account with no ~/.local, ~/.config or desktop folder: the install makes them for
    // its record, menu and desktop entries, icons and a startup file; the uninstall takes
    // each again once it holds nothing else.
    QFETCH(QString, usersFile);
    Machine m;
    Fixture &f = m.f;
    writeFile(f.root + "/Documents/letter.txt", "keep");
    QVERIFY(QDir().mkpath(f.root + "/Apps"));
    const QStringList before = snapshot(f.root);
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Prog/bond.svg", "<svg/>");
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    f.package("Custom/start.sh", "#!/bin/sh\n", 0755);
    f.script("FILEDIR:Prog\r\nROOTDIR:Extra\r\nCUSPATH:Custom\r\nPROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\n"
             "EXEPATH:$App\\Prog\r\nSHORTCUTS:AUTO\r\n<CUSTOM FILE MAP>\r\nstart.sh *:* $Sup\\\r\n"
             "</CUSTOM FILE MAP>\r\n");
    const InstallOutcome outcome = f.run(0, false, true, true);
    QVERIFY(outcome.completed);
    QCOMPARE(outcome.failures(), 0);
    AddUninstallEntry(m.registry, "Bond Tool", uninstallCommand(f.inst));
    for (const QString &made : {f.layout.programs, f.layout.desktop, f.layout.startup, f.layout.iconTheme})
        QVERIFY2(QFileInfo(made).isDir(), qPrintable(made));
    if (!usersFile.isEmpty())
        writeFile(f.root + usersFile, "the user's");

    uninstallToTheEnd(f, m.registry, m.ui);
    QStringList after = snapshot(f.root);
    after.removeIf([](const QString &l) { return l.startsWith("/pkg"); });
    if (!usersFile.isEmpty()) {
        QCOMPARE(readFile(f.root + usersFile), QByteArray("the user's"));
        // The file and the folders on its way stay; nothing else of the install's.
        QStringList kept;
        for (QString level = usersFile; !level.isEmpty(); level = level.left(level.lastIndexOf(u'/')))
            kept.append(level);
        after.removeIf([&](const QString &l) { return kept.contains(l.section(u' ', 0, 0)); });
    }
    QCOMPARE(after, before);
}

void TestUninstaller::stoppedInAnAccountWithoutLocal_data()
{
    QTest::addColumn<bool>("stopTheInstall"); // else the uninstall
    QTest::addColumn<int>("call"); // the install's n-th changing call; the uninstall's n-th from its last
    QTest::addColumn<bool>("after");
    // The install makes the folders of its record first; the uninstall removes them last.
    for (int n = 1; n <= 10; ++n) {
        for (const bool after : {false, true}) {
            QTest::addRow("install, %s call %d", after ? "after" : "before", n) << true << n << after;
            QTest::addRow("uninstall, %s call %d from the end", after ? "after" : "before", n)
                << false << n << after;
        }
    }
}

void TestUninstaller::stoppedInAnAccountWithoutLocal()
{
    QFETCH(bool, stopTheInstall);
    QFETCH(int, call);
    QFETCH(bool, after);
    // At the kill rows' home, so that Exit's script runs once for each distinct home it is handed.
    QVERIFY(rowHome().empty());
    Machine m(rowHome().path());
    Fixture &f = m.f;
    writeFile(f.root + "/Documents/letter.txt", "keep");
    QVERIFY(QDir().mkpath(f.root + "/Apps"));
    f.package("Prog/bond", "#!/bin/sh\n", 0755);
    f.package("Extra/Uninstall", "#!/bin/sh\n", 0755);
    // The whole home, the installer's stores included (they are not there before).
    const QStringList before = wholeHome(f);
    const QByteArray script = "FILEDIR:Prog\r\nROOTDIR:Extra\r\nPROGRAMNAME:Bond Tool\r\nAPPNAME:bond\r\n"
                              "EXEPATH:$App\\Prog\r\nSHORTCUTS:AUTO\r\n";
    f.script(script);
    const auto install = [&] {
        f.script(script);
        QVERIFY(f.run(0, false, true, true).completed);
        AddUninstallEntry(m.registry, "Bond Tool", uninstallCommand(f.inst));
    };
    const auto uninstall = [&] {
        UninstallServices services{&f.layout, &f.disk, &m.registry, &f.ledger, &m.ui};
        Uninstaller(parseUninstallLog(readFile(f.inst + "uninstall.log")), f.inst, services)
            .RunUninstall(false);
    };
    if (stopTheInstall) {
        QVERIFY(stopped([&] {
            SystemCallStops::stopAt = call;
            SystemCallStops::after = after;
            SystemCallStops::armed = true;
            f.run(0, false, true, true);
        }));
        install();
    } else {
        install();
        // The calls of a whole uninstall, counted in a run that is thrown away.
        const pid_t child = ::fork();
        if (child == 0) {
            SystemCallStops::armed = true;
            uninstall();
            ::_exit(std::min(SystemCallStops::calls, 255));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const int calls = WEXITSTATUS(status);
        QVERIFY(calls > call);
        // That run removed the install (Exit takes the rest): the same install again, then the
        // stopped run.
        uninstallToTheEnd(f, m.registry, m.ui);
        QVERIFY2(wholeHome(f) == before, qPrintable(wholeHome(f).join(u'\n')));
        install();
        QVERIFY(stopped([&] {
            SystemCallStops::stopAt = calls + 1 - call;
            SystemCallStops::after = after;
            SystemCallStops::armed = true;
            uninstall();
        }));
    }
    uninstallToTheEndAsBefore(f, m.registry, m.ui, before, wholeHome);
}

QTEST_GUILESS_MAIN(TestUninstaller)
#include "tst_Uninstaller.moc"
