/*
 * Qt test cases for the uninstall entries kept in the JSON-file registry store, and for the
 * registration ledger, the file lock, the install record and the removal of the installer's
 * leftover folders. Every slot makes its own temporary folder, so no state passes from one slot to
 * the next. Each data-driven slot has a _data function that adds columns and rows, and its test
 * fetches them. Across the cases, a store or ledger that holds nothing is no file at all. Content
 * that is damaged or not the store's own is refused with RegistryAccessDenied and kept byte for
 * byte, and a pipe in the store's place fails without waiting.
 */
#include "Installer/AddRem.h"
#include "Installer/FileLock.h"
#include "Installer/InstallRecord.h"
#include "Installer/LeftOvers.h"
#include "Installer/Registration.h"
#include "TestSupport/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Installer;

class TestAddRem : public QObject {
    Q_OBJECT

private slots:
    void addOverwriteRemove();
    void emptyNameDoesNothing();
    void namesAreOpaque_data();
    void namesAreOpaque();
    void uninstallCommand_data();
    void uninstallCommand();
    void damagedStoreIsNeverOverwritten_data();
    void damagedStoreIsNeverOverwritten();
    void ledger();
    void pipeInPlaceOfAStore_data();
    void pipeInPlaceOfAStore();
    void severalValuesInOneChange();
    void lockIsExclusiveAndLeavesNoFile();
    void leftOverFolders();
    void recordGoesOnAfterItWasRemoved();
};

namespace {
// The key that AddUninstallEntry writes under; each entry's key is this prefix followed by the
// display name, e.g. Key + "Bond Tool".
const QString Key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
}

void TestAddRem::addOverwriteRemove()
{
    QTemporaryDir dir;
    FileRegistryStore store(dir.filePath("reg/registry.json"));
    AddUninstallEntry(store, "Bond Tool", "/opt/Bond/Uninstall");
    QCOMPARE(store.string(RegistryRoot::LocalMachine, Key + "Bond Tool", "DisplayName"),
             QString("Bond Tool"));
    QCOMPARE(store.string(RegistryRoot::LocalMachine, Key + "Bond Tool", "UninstallString"),
             QString("/opt/Bond/Uninstall"));
    // The entry goes under LocalMachine only: the CurrentUser hive stays empty.
    QVERIFY(store.keys(RegistryRoot::CurrentUser).isEmpty());

    // Adding again under the same name replaces UninstallString, and the store still lists a
    // single key.
    AddUninstallEntry(store, "Bond Tool", "/srv/Bond/Uninstall");
    QCOMPARE(store.string(RegistryRoot::LocalMachine, Key + "Bond Tool", "UninstallString"),
             QString("/srv/Bond/Uninstall"));
    QCOMPARE(store.keys(RegistryRoot::LocalMachine), QStringList{Key + "Bond Tool"});

    AddUninstallEntry(store, "Other", "/opt/Other/Uninstall");
    RemoveUninstallEntry(store, "Bond Tool");
    QCOMPARE(store.keys(RegistryRoot::LocalMachine), QStringList{Key + "Other"});
    // Deleting a key that is already gone reports RegistryNotFound, and the file stays because the
    // "Other" key still holds it.
    QCOMPARE(DeleteRegKey(store, RegistryRoot::LocalMachine, Key + "Bond Tool"), RegistryNotFound);
    QVERIFY(QFile::exists(store.file()));
    QCOMPARE(DeleteRegKey(store, RegistryRoot::LocalMachine, Key + "Other"), RegistrySuccess);
    // A store that holds nothing more is no file at all; a key of either hive keeps it.
    QVERIFY(!QFile::exists(store.file()));
    QVERIFY(store.keys(RegistryRoot::LocalMachine).isEmpty());
    // A CurrentUser value set before the add keeps the file through the add and the remove, so a
    // key in either hive keeps the store on disk.
    QCOMPARE(store.setString(RegistryRoot::CurrentUser, "Prefs", "x", "1"), RegistrySuccess);
    AddUninstallEntry(store, "Bond Tool", "/opt/Bond/Uninstall");
    RemoveUninstallEntry(store, "Bond Tool");
    QCOMPARE(store.string(RegistryRoot::CurrentUser, "Prefs", "x"), QString("1"));
    QCOMPARE(DeleteRegKey(store, RegistryRoot::CurrentUser, "Prefs"), RegistrySuccess);
    QVERIFY(!QFile::exists(store.file()));
}

void TestAddRem::emptyNameDoesNothing()
{
    QTemporaryDir dir;
    FileRegistryStore store(dir.filePath("registry.json"));
    // An empty name writes nothing, not even the store's file.
    AddUninstallEntry(store, "", "/opt/x/Uninstall");
    QVERIFY(!QFile::exists(store.file()));
    SetRegString(store, RegistryRoot::LocalMachine, Key, "DisplayName", "keep");
    // Removing with an empty name must not delete the Uninstall key itself, which here holds a
    // value set directly at Key.
    RemoveUninstallEntry(store, "");
    QCOMPARE(store.string(RegistryRoot::LocalMachine, Key, "DisplayName"), QString("keep"));
}

void TestAddRem::namesAreOpaque_data()
{
    QTest::addColumn<QString>("name");
    // Each row is a name that looks like a path or a list: parent parts, backslashes, a comma, a
    // trailing separator.
    QTest::newRow("parent part") << "../x";
    QTest::newRow("backslashes") << "..\\..\\Run";
    QTest::newRow("comma") << "Acme, Inc";
    QTest::newRow("trailing separator") << "A\\";
}

void TestAddRem::namesAreOpaque()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    FileRegistryStore store(dir.filePath("registry.json"));
    // Neighbouring keys that a name taken apart could reach: "A\\" would hit Key + "A", and "../x"
    // would hit Key + "x". The list also holds the Run key and the Uninstall key without its
    // closing backslash.
    const QStringList others{Key + "x", "Software\\Microsoft\\Windows\\CurrentVersion\\Run", Key + "A",
                             "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"};
    for (const QString &other : others)
        SetRegString(store, RegistryRoot::LocalMachine, other, "DisplayName", "other");
    AddUninstallEntry(store, name, "/opt/a/Uninstall");
    QCOMPARE(store.string(RegistryRoot::LocalMachine, Key + name, "DisplayName"), name);
    RemoveUninstallEntry(store, name);
    QVERIFY(!store.keys(RegistryRoot::LocalMachine).contains(Key + name));
    // After the add and the remove, each neighbour must still hold its "other" value, so the name
    // was used only as one whole key name.
    for (const QString &other : others)
        QCOMPARE(store.string(RegistryRoot::LocalMachine, other, "DisplayName"), QString("other"));
}

void TestAddRem::uninstallCommand_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("command");
    // With or without a closing '/', the command is the folder, one '/', then "Uninstall".
    QTest::newRow("closing separator") << "/opt/Bond Tool/"
                                       << "/opt/Bond Tool/Uninstall";
    QTest::newRow("no closing separator") << "/opt/Bond"
                                          << "/opt/Bond/Uninstall";
}

void TestAddRem::uninstallCommand()
{
    QFETCH(QString, folder);
    QFETCH(QString, command);
    QCOMPARE(Installer::uninstallCommand(folder), command);
}

void TestAddRem::damagedStoreIsNeverOverwritten_data()
{
    QTest::addColumn<QByteArray>("content");
    // deleting picks deleteKey instead of setString for the row.
    QTest::addColumn<bool>("deleting");
    // With its backslashes doubled, this is the JSON text of Key + "x", so the "key is a text" row
    // names exactly the key that setString targets.
    const QByteArray key = (Key + "x").toUtf8().replace("\\", "\\\\"); // as JSON writes it
    QTest::newRow("cut short") << QByteArray("{\"HKEY_LOCAL_MACHINE\": {\"a\": ") << false;
    QTest::newRow("not an object") << QByteArray("[1, 2]") << false;
    // Values under our names that are not ours to replace.
    QTest::newRow("hive is a number") << QByteArray("{\"HKEY_LOCAL_MACHINE\": 5, \"other\": 1}") << false;
    QTest::newRow("hive is a number, deleting") << QByteArray("{\"HKEY_LOCAL_MACHINE\": 5}") << true;
    QTest::newRow("key is a text") << QByteArray("{\"HKEY_LOCAL_MACHINE\": {\"" + key + "\": \"kept\"}}")
                                   << false;
}

void TestAddRem::damagedStoreIsNeverOverwritten()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, deleting);
    QTemporaryDir dir;
    const QString path = dir.filePath("registry.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    FileRegistryStore store(path);
    // Every row must be refused with RegistryAccessDenied, whether it sets or deletes.
    if (deleting)
        QCOMPARE(store.deleteKey(RegistryRoot::LocalMachine, Key + "x"), RegistryAccessDenied);
    else
        QCOMPARE(store.setString(RegistryRoot::LocalMachine, Key + "x", "DisplayName", "x"),
                 RegistryAccessDenied);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must still hold exactly the bytes written before, so a refused change leaves the
    // content untouched.
    QCOMPARE(file.readAll(), content);
}

void TestAddRem::ledger()
{
    QTemporaryDir dir;
    LedgerRegistrar ledger(dir.filePath("share/registered"));
    // Registering the same path twice lists it once, and the list keeps the order of first
    // registration.
    QVERIFY(ledger.registerComponent("/w/system32/a.so"));
    QVERIFY(ledger.registerComponent("/opt/App/Data/b, c.dat"));
    QVERIFY(ledger.registerComponent("/w/system32/a.so"));
    QCOMPARE(ledger.registered(), (QStringList{"/w/system32/a.so", "/opt/App/Data/b, c.dat"}));
    // A relative path and a path holding a newline are both refused.
    QVERIFY(!ledger.registerComponent("relative.so"));
    QVERIFY(!ledger.registerComponent("/a\n/b"));
    QVERIFY(ledger.unregisterComponent("/w/system32/a.so"));
    // Unregistering a path that was never registered still reports true.
    QVERIFY(ledger.unregisterComponent("/never/registered"));
    QCOMPARE(ledger.registered(), QStringList{"/opt/App/Data/b, c.dat"});
    QVERIFY(ledger.unregisterComponent("/opt/App/Data/b, c.dat"));
    QVERIFY(ledger.registered().isEmpty());
    // Once the last path is unregistered the ledger file is gone, and the next registration below
    // starts a new one.
    QVERIFY(!QFile::exists(dir.filePath("share/registered"))); // nothing listed: no file
    QVERIFY(ledger.registerComponent("/w/system32/a.so"));
    QCOMPARE(ledger.registered(), QStringList{"/w/system32/a.so"});
}

void TestAddRem::pipeInPlaceOfAStore_data()
{
    QTest::addColumn<bool>("registry"); // else: the registration ledger
    QTest::newRow("registry") << true;
    QTest::newRow("ledger") << false;
}

// A pipe where the registry or the ledger should be is no store of ours: the change fails at
// once (no wait for a writer that never comes) and the pipe stays.
void TestAddRem::pipeInPlaceOfAStore()
{
    // registry chooses the registry store; otherwise the ledger is tried on the same fifo.
    QFETCH(bool, registry);
    QTemporaryDir dir;
    const QString path = dir.filePath("store");
    QVERIFY(TestSupport::makeFifo(path));
    bool changed = true;
    {
        const TestSupport::FifoGuard guard({path});
        if (registry)
            changed = FileRegistryStore(path).setString(RegistryRoot::LocalMachine, Key + "x", "DisplayName",
                                                        "x") == RegistrySuccess;
        else
            changed = LedgerRegistrar(path).registerComponent("/w/system32/a.so");
        QVERIFY(!guard.unblocked());
    }
    // The change must report failure: setString gave something other than RegistrySuccess, or
    // registerComponent gave false.
    QVERIFY(!changed);
    QCOMPARE(TestSupport::kindAt(path), QString("fifo"));
}

// Only the installer's own folders that hold nothing are removed; anything in one keeps it
// and its parents. Icon folders go only where the install record shows the install made them.
void TestAddRem::leftOverFolders()
{
    // The 22x22 icon folder is made here but never recorded, so it stands for a folder that was
    // there before the install.
    QTemporaryDir dir;
    const SystemLayout layout = SystemLayout::underRoot(dir.path());
    for (const QString &folder :
         {layout.systemFolder(), layout.iconTheme + "/48x48/apps", layout.iconTheme + "/scalable/apps",
          layout.iconTheme + "/64x64/apps", layout.iconTheme + "/22x22/apps"})
        QVERIFY(QDir().mkpath(folder));
    // Only the 48x48, scalable and 64x64 branches and the icon folders above them are recorded as
    // made by the install.
    InstallRecord made(layout, dir.path() + "/Apps/Bond");
    for (const QString &folder :
         {layout.root + "/.local/share/icons", layout.iconTheme, layout.iconTheme + "/48x48",
          layout.iconTheme + "/48x48/apps", layout.iconTheme + "/scalable",
          layout.iconTheme + "/scalable/apps", layout.iconTheme + "/64x64", layout.iconTheme + "/64x64/apps"})
        QVERIFY(made.add(InstallRecord::Kind::Folder, folder));
    // A file in a recorded folder keeps 64x64/apps, and so keeps the icon theme and the icons
    // folder above it.
    QFile theirs(layout.iconTheme + "/64x64/apps/other.png");
    QVERIFY(theirs.open(QIODevice::WriteOnly));
    theirs.close();
    QVERIFY(QDir().mkpath(layout.programs));
    // As the uninstaller does: the record's file goes first, what it showed decides.
    const InstallRecord backed = made;
    QVERIFY(made.erase());

    removeEmptyInstallerFolders(layout, backed);
    // The windows folder and the registry file's folder go even though the record does not list
    // them.
    QVERIFY(!QFileInfo::exists(layout.windowsFolder));
    QVERIFY(!QFileInfo::exists(QFileInfo(layout.registryFile).path()));
    QVERIFY(!QFileInfo::exists(layout.iconTheme + "/48x48"));
    QVERIFY(!QFileInfo::exists(layout.iconTheme + "/scalable"));
    QVERIFY(QFileInfo::exists(theirs.fileName()));
    QVERIFY(QFileInfo(layout.programs).isDir());                  // a layout folder of the user's
    QVERIFY(QFileInfo(layout.iconTheme + "/22x22/apps").isDir()); // there before the install

    // With the other file and the unrecorded 22x22/apps gone, a second pass removes the recorded
    // icons folder, while .local/share stays.
    QVERIFY(QFile::remove(theirs.fileName()));
    QVERIFY(QDir().rmpath(layout.iconTheme + "/22x22/apps"));
    removeEmptyInstallerFolders(layout, backed);
    QVERIFY(!QFileInfo::exists(layout.root + "/.local/share/icons"));
    QVERIFY(QFileInfo(layout.root + "/.local/share").isDir());
}

// A record keeps its file open between entries: when another record of the folder (an
// uninstall) removes the file meanwhile, the next entry starts a new one, header and all.
void TestAddRem::recordGoesOnAfterItWasRemoved()
{
    QTemporaryDir dir;
    const SystemLayout layout = SystemLayout::underRoot(dir.path());
    const QString inst = dir.path() + "/Apps/Bond";
    InstallRecord install(layout, inst);
    QVERIFY(install.add(InstallRecord::Kind::File, inst + "/a"));
    // A second record of the same folder erases the file while the first object still holds it.
    QVERIFY(InstallRecord(layout, inst).erase());
    QVERIFY(!QFileInfo::exists(install.file()));
    // The next entry writes a new file; the read-back below shows only "/b", because "/a" went
    // with the old file.
    QVERIFY(install.add(InstallRecord::Kind::File, inst + "/b"));

    const InstallRecord read(layout, inst);
    QVERIFY(read.wasFound());
    QCOMPARE(read.entries(InstallRecord::Kind::File), QStringList{inst + "/b"});
    QFile file(install.file());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The new file starts with the header line: a fixed tag, then the record file's complete base
    // name.
    QCOMPARE(file.readLine(),
             "KESTRELLE-RECORD " + QFileInfo(install.file()).completeBaseName().toUtf8() + '\n');
}

// Values set together join what the key holds; where the key cannot take them, none is set.
void TestAddRem::severalValuesInOneChange()
{
    QTemporaryDir dir;
    FileRegistryStore store(dir.filePath("registry.json"));
    QCOMPARE(store.setString(RegistryRoot::LocalMachine, Key + "P", "Other", "keep"), RegistrySuccess);
    // setStrings adds A and B and replaces Other's "keep" with "3", leaving nothing else of the
    // key changed.
    QCOMPARE(
        store.setStrings(RegistryRoot::LocalMachine, Key + "P", {{"A", "1"}, {"B", "2"}, {"Other", "3"}}),
        RegistrySuccess);
    QCOMPARE(store.string(RegistryRoot::LocalMachine, Key + "P", "A"), QString("1"));
    QCOMPARE(store.string(RegistryRoot::LocalMachine, Key + "P", "B"), QString("2"));
    QCOMPARE(store.string(RegistryRoot::LocalMachine, Key + "P", "Other"), QString("3"));

    QFile file(store.file());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // K now holds a text instead of a key object, so the key cannot take values.
    file.write(R"({"HKEY_LOCAL_MACHINE": {"K": "not a key"}})");
    file.close();
    QCOMPARE(store.setStrings(RegistryRoot::LocalMachine, "K", {{"A", "1"}, {"B", "2"}}),
             RegistryAccessDenied);
    // The refusal sets none of the values, and no ".lock" file is left beside the store.
    QVERIFY(!store.string(RegistryRoot::LocalMachine, "K", "A"));
    QVERIFY(!QFile::exists(store.file() + ".lock"));
}

// One holder at a time, the next one after the first lets go, and no lock file left behind.
void TestAddRem::lockIsExclusiveAndLeavesNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.lock");
    {
        FileLock first(path);
        QVERIFY(first.tryLock(0));
        FileLock second(path);
        // While the first holder has the lock, the second fails even when it is given 20 to wait.
        QVERIFY(!second.tryLock(20));
        first.unlock();
        // unlock() removes the lock file; the second holder's lock makes it again.
        QVERIFY(!QFile::exists(path));
        QVERIFY(second.tryLock(0));
        QVERIFY(QFile::exists(path));
    }
    // Leaving the scope releases the lock, and the folder is left with no entries at all, hidden
    // ones included.
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(TestAddRem)
#include "tst_AddRem.moc"
