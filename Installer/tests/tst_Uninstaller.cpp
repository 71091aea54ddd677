#include "InstallFixture.h"

#include "Installer/AddRem.h"
#include "Installer/DesktopEntry.h"
#include "Installer/Uninstaller.h"
#include "TestSupport/TestSupport.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>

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
    void hostileLog_data();
    void hostileLog();
    void endDuringTheRun();
    void everyShortcutLineRemoved();
    void roundTrip_data();
    void roundTrip();
    void selfDeleteScript();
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
    QVERIFY(QFile::link(root + "/decoy", inst + "/link-to-decoy"));
    // The link itself lies in the install folder: unlinking it is allowed, following it not.
    const QStringList link{"/Apps/Bond/link-to-decoy"};
    const QStringList before = snapshot(root, link);

    QString text = line;
    text.replace("@R", root).replace("@I", inst);
    auto u = m.uninstaller((text + "\r\nPROGRAMNAME=P\r\n").toUtf8(), m.f.inst);
    QVERIFY(u->RunUninstall(true));
    QCOMPARE(snapshot(root, link), before);
    QCOMPARE(readFile(root + "/decoy/precious.txt"), QByteArray("keep"));
    if (!line.contains("link to the decoy") && line != "DIR=@I/link-to-decoy/") {
        QVERIFY(u->skipped() > 0);
        QVERIFY(u->closingText() != QString("P was successfully uninstalled!"));
    }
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
    for (const char *name : {"One", "Two", "Three"}) {
        QVERIFY(createDesktopEntry(m.f.layout.desktop, name, "/opt/x") == ShortcutResult::Made);
        log += QByteArray("SHORTCUT:..\\..\\Desktop-") + name + "\r\n";
    }
    QDir().mkpath(m.f.inst + "Prog");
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
    QVERIFY(createDesktopEntry(f.layout.programs, "Other", "/opt/other/run") == ShortcutResult::Made);
    writeFile(f.sys + "other.so", "other");
    QVERIFY(f.ledger.registerComponent(f.sys + "other.so"));
    AddUninstallEntry(m.registry, "Other", "/opt/other/Uninstall");
    QDir().mkpath(f.root + "/Apps");
    // The registry and the ledger are compared by their entries.
    const QStringList stores{"/.local/share/Kestrelle/registered-components",
                             "/.local/share/Kestrelle/registry.json"};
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
    QCOMPARE(outcome.failures, 0);
    AddUninstallEntry(m.registry, "Bond Tool", uninstallCommand(outcome.installFolder));
    QVERIFY(QFile::exists(f.layout.desktop + "/Bond Tool.desktop"));

    const auto log = ReadUninstallLog(f.inst + "uninstall.log");
    QVERIFY(log.has_value());
    UninstallServices services{&f.layout, &f.disk, &m.registry, &f.ledger, &m.ui};
    Uninstaller uninstaller(*log, f.inst, services);
    QVERIFY(uninstaller.RunUninstall(removeShared));
    QCOMPARE(uninstaller.left(), 0);
    QCOMPARE(uninstaller.closingText(), QString("Bond Tool was successfully uninstalled!"));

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
    writeFile(folder + "/keep.txt", "keep");

    QProcess program;
    program.start("sleep", {"0.3"});
    QVERIFY(program.waitForStarted());
    const QString script = writeSelfDeleteScript(folder);
    QCOMPARE(script, folder + "/Del.sh");
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.start("/bin/sh", selfDeleteArguments(script, program.processId(), folder + "/Uninstall"));
    QVERIFY(shell.waitForStarted());
    QTest::qWait(100);
    QVERIFY(QFile::exists(folder + "/Uninstall")); // still waiting for the program to end
    QVERIFY(program.waitForFinished());
    QVERIFY(shell.waitForFinished(10000));
    QVERIFY(!QFile::exists(folder + "/Uninstall"));
    QVERIFY(!QFile::exists(script));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"keep.txt"});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(folder).fileName()});
    QVERIFY(!readFile(script).contains(folder.toUtf8()));
}

QTEST_GUILESS_MAIN(TestUninstaller)
#include "tst_Uninstaller.moc"
