/*
 * Tests the installer's folder helpers: InstallFolderFromPath, CreateFolderChain, ExpandPathMacro,
 * GetSpecialFolder, SystemLayout and cleanAbsolute. Fixture ties a QTemporaryDir to a SystemLayout
 * rooted in it and fills an InstallContext with pointers to its own layout, FileSystem and
 * InstallLog, so each test works inside a throwaway root. CreateFolderChain tests compare which
 * folders exist afterwards against a fixed candidate list and compare the log file byte for byte
 * with expected DIR= lines. RecordingFolders swaps in for the context's FileSystem to record every
 * level asked for and to force one failure kind.
 */
#include "Installer/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Installer;

// Registers MacroUse with the meta-type system so it can serve as a QTest data column and be read
// with QFETCH.
Q_DECLARE_METATYPE(Installer::MacroUse)

class TestFolders : public QObject {
    Q_OBJECT

private slots:
    void installFolderFromPath_data();
    void installFolderFromPath();
    void folderChain_data();
    void folderChain();
    void folderChainYields_data();
    void folderChainYields();
    void overwriteTriesEveryLevel();
    void lastLevelFailureKinds_data();
    void lastLevelFailureKinds();
    void layoutFoldersNeverLogged();
    void macros_data();
    void macros();
    void unknownFolderSkipsTheEntry();
    void layoutFromEnvironment();
    void protectedAsWrittenOrCleaned_data();
    void protectedAsWrittenOrCleaned();
    void cleanPaths_data();
    void cleanPaths();
};

namespace {
// A file that cannot be opened reads as empty, so a log never written and an empty log compare the
// same.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every folder creation with one failure kind and records the attempts.
class RecordingFolders : public FileSystem {
public:
    // With the default None the real createFolder runs; any other value is returned for every
    // level without touching the disk.
    FileError answer = FileError::None;
    // Each path passed to createFolder, in call order, recorded before the answer is chosen.
    QStringList attempts;
    FileResult createFolder(const QString &path) override
    {
        attempts.append(path);
        return answer == FileError::None ? FileSystem::createFolder(path) : answer;
    }
};

// Members are initialised in declaration order: root is read from dir and layout from root, so dir
// must stay declared first.
struct Fixture {
    QTemporaryDir dir;
    QString root = dir.path();
    SystemLayout layout = SystemLayout::underRoot(root);
    FileSystem files;
    InstallLog log;
    InstallContext context;

    // installFolder is the root plus the given relative text, closing separator kept, and the log
    // is told the same folder; windowsFolder is taken from the layout here, so tests that want it
    // empty clear the context's field too.
    Fixture(const QString &installFolder = "inst/")
    {
        context.layout = &layout;
        context.files = &files;
        context.log = &log;
        context.installFolder = root + "/" + installFolder;
        context.windowsFolder = layout.windowsFolder;
        context.fileDir = "Prog";
        log.setInstallFolder(context.installFolder);
    }
};
} // namespace

void TestFolders::installFolderFromPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    // The result is the text up to and including its last separator, with backslashes turned into
    // '/'; text without a separator gives the string "not found", and blanks at either end are
    // kept.
    QTest::newRow("closing separator") << "/srv/Apps/Tool/"
                                       << "/srv/Apps/Tool/";
    QTest::newRow("last part dropped") << "/srv/Apps/Tool"
                                       << "/srv/Apps/";
    QTest::newRow("no separator") << "Tool"
                                  << "not found";
    QTest::newRow("backslashes read as separators") << "D:\\Apps\\Tool"
                                                    << "D:/Apps/";
    QTest::newRow("blanks kept") << " /srv/My Apps/ x"
                                 << " /srv/My Apps/";
}

void TestFolders::installFolderFromPath()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QCOMPARE(InstallFolderFromPath(text), folder);
}

void TestFolders::folderChain_data()
{
    QTest::addColumn<QString>("existing"); // folders made before, relative to the root
    QTest::addColumn<QString>("path");     // relative to the root
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("made"); // new folders afterwards
    QTest::addColumn<QStringList>("logged");

    // A level above the install folder is made but not logged, so A appears among the made folders
    // while only A/inst/ is logged; every logged entry keeps a closing '/'.
    QTest::newRow("new install folder two levels down: only it is logged")
        << ""
        << "A/inst/" << true << QStringList{"A", "A/inst"} << QStringList{"A/inst/"};
    QTest::newRow("custom folder below an existing install folder: every level logged")
        << "A/inst"
        << "A/inst/X/Y/" << true << QStringList{"A/inst/X", "A/inst/X/Y"}
        << QStringList{"A/inst/X/", "A/inst/X/Y/"};
    // Only parts followed by a separator are levels, so Y after the last '/' is neither made nor
    // logged.
    QTest::newRow("text after the last separator is no level")
        << "A/inst"
        << "A/inst/X/Y" << true << QStringList{"A/inst/X"} << QStringList{"A/inst/X/"};
    QTest::newRow("existing levels never logged") << "A/inst/X"
                                                  << "A/inst/X/" << true << QStringList{} << QStringList{};
    QTest::newRow("backslashes read as separators")
        << "A/inst"
        << "A\\inst\\X\\" << true << QStringList{"A/inst/X"} << QStringList{"A/inst/X/"};
    // A ".." part refuses the whole path before any level is made, so neither escape nor anything
    // else is created.
    QTest::newRow("parent part refused") << "A/inst"
                                         << "A/inst/../escape/" << false << QStringList{} << QStringList{};
}

void TestFolders::folderChain()
{
    QFETCH(QString, existing);
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QFETCH(QStringList, made);
    QFETCH(QStringList, logged);

    Fixture fixture("A/inst/");
    if (!existing.isEmpty())
        QVERIFY(QDir(fixture.root).mkpath(existing));
    // Every folder a row could make, plus escape for the refused row; only those that were not
    // folders before the call count as made.
    const QStringList before = QStringList{"A", "A/inst", "A/inst/X", "A/inst/X/Y", "escape", "A/inst/X/Y/Y"};
    QStringList existedBefore;
    for (const QString &folder : before) {
        if (QFileInfo(fixture.root + "/" + folder).isDir())
            existedBefore.append(folder);
    }

    const FolderChainResult result = CreateFolderChain(fixture.context, fixture.root + "/" + path);
    QCOMPARE(result.ok, ok);
    QStringList newFolders;
    for (const QString &folder : before) {
        if (QFileInfo(fixture.root + "/" + folder).isDir() && !existedBefore.contains(folder))
            newFolders.append(folder);
    }
    QCOMPARE(newFolders, made);
    QByteArray expected;
    for (const QString &line : logged)
        expected += "DIR=" + (fixture.root + "/" + line).toUtf8() + "\r\n";
    QCOMPARE(read(fixture.log.path()), expected);
}

// The window handles events after each folder asked for and after each level, so Exit can
// end the program while folders are made; the chain stops at the user's end.
void TestFolders::folderChainYields_data()
{
    QTest::addColumn<int>("endAt"); // the yield that reports the end; 0 never
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<bool>("ended");
    // The temporary root's levels exist (one yield each); A and B are new (two each).
    QTest::newRow("never ended") << 0 << QStringList{"A", "A/B"} << false;
    QTest::newRow("ended after asking for A") << 1 << QStringList{"A"} << true;
    QTest::newRow("ended after A's level") << 2 << QStringList{"A"} << true;
    // Ending at the yield after asking for B still leaves B made, so the end stops the chain but
    // does not undo a level already created.
    QTest::newRow("ended after asking for B") << 3 << QStringList{"A", "A/B"} << true;
}

void TestFolders::folderChainYields()
{
    QFETCH(int, endAt);
    QFETCH(QStringList, made);
    QFETCH(bool, ended);
    Fixture fixture("A/");
    // The number of '/' in the root plus a closing '/' counts the levels that already exist, one
    // yield each; for a root "/tmp/x" the text "/tmp/x/" gives 3.
    const int existingLevels = int((fixture.root + "/").count(u'/'));
    int yields = 0;
    fixture.context.yield = [&] {
        ++yields;
        // Returning false reports the end; with endAt 2 and 3 existing levels the fifth call
        // returns false, right after A's own level.
        return endAt == 0 || yields < existingLevels + endAt;
    };
    const FolderChainResult result = CreateFolderChain(fixture.context, fixture.root + "/A/B/");
    QCOMPARE(result.ended, ended);
    // No yield follows the one that reports the end, so the count stops exactly there; otherwise
    // every yield of the full run happens.
    QCOMPARE(yields, ended ? existingLevels + endAt : existingLevels + 4);
    QStringList newFolders;
    for (const QString &folder : {QStringLiteral("A"), QStringLiteral("A/B")}) {
        if (QFileInfo(fixture.root + "/" + folder).isDir())
            newFolders.append(folder);
    }
    QCOMPARE(newFolders, made);
}

void TestFolders::overwriteTriesEveryLevel()
{
    Fixture fixture;
    QVERIFY(QDir(fixture.root).mkpath("inst/X"));
    RecordingFolders files;
    fixture.context.files = &files;
    // With overwriteExisting set, createFolder is asked for every level, existing ones included,
    // and an existing level is not a failure.
    fixture.context.overwriteExisting = true;
    const FolderChainResult result = CreateFolderChain(fixture.context, fixture.root + "/inst/X/");
    QVERIFY(result.ok);
    QCOMPARE(result.failures(), 0);
    QCOMPARE(files.attempts.last(), fixture.root + "/inst/X/");
    // One attempt per '/' in the path: each level from the top down to inst/X/, the full path
    // being the last attempt.
    QCOMPARE(files.attempts.size(), (fixture.root + "/inst/X/").count(u'/'));
    // Levels that already existed are not logged even though createFolder was asked for them.
    QVERIFY(read(fixture.log.path()).isEmpty());
}

void TestFolders::lastLevelFailureKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ok");
    // The kind column holds a FileError as an int, cast back with FileError(kind); only the
    // permission-denied row still leaves the chain ok, though each row records one failure.
    QTest::newRow("permission denied") << 70 << true;
    QTest::newRow("path not found") << 76 << false;
    QTest::newRow("disk full") << 61 << false;
}

void TestFolders::lastLevelFailureKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, ok);
    Fixture fixture;
    QVERIFY(QDir(fixture.root).mkpath("inst"));
    RecordingFolders files;
    files.answer = FileError(kind);
    fixture.context.files = &files;
    const FolderChainResult result = CreateFolderChain(fixture.context, fixture.root + "/inst/new/");
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.failures(), 1);
    // A level whose creation failed is never logged.
    QVERIFY(read(fixture.log.path()).isEmpty());
}

void TestFolders::layoutFoldersNeverLogged()
{
    Fixture fixture("Desktop/inst/");
    QVERIFY(QDir(fixture.root).mkpath("Desktop/inst"));
    // The applications folder under the root does not exist yet, so the chain must make it and its
    // parents first.
    QVERIFY(!QFileInfo::exists(fixture.layout.startMenu));
    // The applications folder and its parents are made for a shortcut folder, but only the
    // shortcut folder itself is the install's to remove.
    QVERIFY(CreateFolderChain(fixture.context, fixture.layout.startMenu + "/Bond/").ok);
    QCOMPARE(read(fixture.log.path()), "DIR=" + (fixture.layout.startMenu + "/Bond/").toUtf8() + "\r\n");

    // A real failure of the last level: a file stands where a folder is wanted.
    QFile blocker(fixture.root + "/Desktop/inst/file");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const FolderChainResult result =
        CreateFolderChain(fixture.context, fixture.root + "/Desktop/inst/file/x/");
    QVERIFY(!result.ok);
    // Skipped as root, since missing write permission would not stop root.
    if (::geteuid() != 0) {
        // With inst read-only, making locked is refused, yet the chain still reports ok, as in the
        // permission-denied row of lastLevelFailureKinds.
        QVERIFY(QFile::setPermissions(fixture.root + "/Desktop/inst", QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(CreateFolderChain(fixture.context, fixture.root + "/Desktop/inst/locked/").ok);
        QFile::setPermissions(fixture.root + "/Desktop/inst",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A relative path is never made relative to the current folder.
    QVERIFY(!CreateFolderChain(fixture.context, "relative/x/").ok);
}

void TestFolders::macros_data()
{
    QTest::addColumn<MacroUse>("use");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("folder"); // "@ROOT" = the temporary root; "-" = skipped

    const MacroUse program = MacroUse::ProgramFolder;
    const MacroUse map = MacroUse::MapShortcut;
    const MacroUse custom = MacroUse::CustomFile;
    // ProgramFolder: a known macro followed by a path gives that folder plus the rest with a
    // closing '/'; an unknown or lower-case macro, an empty or short value, or a value with no
    // macro falls back to the install folder.
    QTest::newRow("exe: $App with folder") << program << "$App\\bin"
                                           << "@ROOT/inst/bin/";
    QTest::newRow("exe: $App written with slash") << program << "$App/bin/"
                                                  << "@ROOT/inst/bin/";
    QTest::newRow("exe: $Ato not known") << program << "$Ato\\bin"
                                         << "@ROOT/inst/";
    QTest::newRow("exe: lower-case macro") << program << "$app\\bin"
                                           << "@ROOT/inst/";
    QTest::newRow("exe: empty") << program << ""
                                << "@ROOT/inst/";
    QTest::newRow("exe: short value") << program << "bin"
                                      << "@ROOT/inst/";
    QTest::newRow("exe: no macro drops the value") << program << "Program Files\\x"
                                                   << "@ROOT/inst/";
    // $Win, $Rtt, $MyD, $Sup, $Mnu and $Dsk resolve to folders of the layout under the temporary
    // root, as the expected paths show.
    QTest::newRow("exe: $Win") << program << "$Win\\Fonts"
                               << "@ROOT/.local/share/Kestrelle/Windows/Fonts/";
    QTest::newRow("exe: $Rtt") << program << "$Rtt\\Data"
                               << "@ROOT/Data/";
    QTest::newRow("exe: $MyD") << program << "$MyD\\"
                               << "@ROOT/Documents/";
    QTest::newRow("exe: $Sup") << program << "$Sup\\"
                               << "@ROOT/.config/autostart/";
    QTest::newRow("exe: $Mnu") << program << "$Mnu\\"
                               << "@ROOT/.local/share/applications/";
    QTest::newRow("exe: $Dsk") << program << "$Dsk\\"
                               << "@ROOT/Desktop/";
    // A rest that climbs out with ".." or starts a new absolute path after the macro is refused
    // rather than falling back.
    QTest::newRow("exe: leaving the folder") << program << "$App\\..\\..\\etc"
                                             << "-";
    QTest::newRow("exe: absolute rest") << program << "$App\\/etc"
                                        << "-";
    // MapShortcut: $Ato is the install folder plus the context's fileDir, here Prog; a value
    // without a macro goes under the install folder, with one leading separator dropped.
    QTest::newRow("map: $Ato") << map << "$Ato\\sub\\"
                               << "@ROOT/inst/Prog/sub/";
    QTest::newRow("map: $Mnu folder") << map << "$Mnu\\Bond\\"
                                      << "@ROOT/.local/share/applications/Bond/";
    QTest::newRow("map: $Dsk alone") << map << "$Dsk\\"
                                     << "@ROOT/Desktop/";
    QTest::newRow("map: one leading separator of the rest dropped") << map << "$App\\\\x\\"
                                                                    << "@ROOT/inst/x/";
    QTest::newRow("map: no macro under the install folder") << map << "Folder\\"
                                                            << "@ROOT/inst/Folder/";
    QTest::newRow("map: no macro, leading separator dropped") << map << "\\Folder\\"
                                                              << "@ROOT/inst/Folder/";
    QTest::newRow("map: parent part") << map << "..\\..\\x\\"
                                      << "-";
    // CustomFile: $App and $Ato expand and an absolute value is taken as it stands, while a
    // relative value, $Mnu, a lower-case macro or a ".." part is refused.
    QTest::newRow("custom: $App data") << custom << "$App\\data"
                                       << "@ROOT/inst/data/";
    QTest::newRow("custom: $Ato") << custom << "$Ato\\"
                                  << "@ROOT/inst/Prog/";
    QTest::newRow("custom: $Mnu not known, relative refused") << custom << "$Mnu\\x"
                                                              << "-";
    QTest::newRow("custom: absolute value itself") << custom << "/srv/Shared"
                                                   << "/srv/Shared/";
    QTest::newRow("custom: relative value refused") << custom << "data"
                                                    << "-";
    QTest::newRow("custom: absolute with parent part") << custom << "/srv/../etc"
                                                       << "-";
    QTest::newRow("custom: lower-case macro refused") << custom << "$app\\data"
                                                      << "-";
}

void TestFolders::macros()
{
    QFETCH(MacroUse, use);
    QFETCH(QString, value);
    QFETCH(QString, folder);
    Fixture fixture;
    const auto expanded = ExpandPathMacro(fixture.context, value, use);
    if (folder == "-") {
        // The unexpected value, if any, is printed with the failure.
        QVERIFY2(!expanded.has_value(), qPrintable(expanded.value_or(QString())));
        return;
    }
    QVERIFY(expanded.has_value());
    QCOMPARE(*expanded, QString(folder).replace("@ROOT", fixture.root));
}

void TestFolders::unknownFolderSkipsTheEntry()
{
    Fixture fixture;
    // With the desktop and the Windows folder cleared, macros naming them yield no value instead
    // of an empty folder, whatever the MacroUse.
    fixture.layout.desktop.clear();
    fixture.context.windowsFolder.clear();
    QVERIFY(!ExpandPathMacro(fixture.context, "$Dsk\\x", MacroUse::MapShortcut).has_value());
    QVERIFY(!ExpandPathMacro(fixture.context, "$Win\\x", MacroUse::CustomFile).has_value());
    QVERIFY(!ExpandPathMacro(fixture.context, "$Win\\", MacroUse::ProgramFolder).has_value());
    // GetSpecialFolder gives an empty string for 0 and 3 with this layout, while 5 gives the
    // Documents folder under the root.
    QCOMPARE(GetSpecialFolder(fixture.layout, 0), QString());
    QCOMPARE(GetSpecialFolder(fixture.layout, 3), QString());
    QCOMPARE(GetSpecialFolder(fixture.layout, 5), fixture.root + "/Documents");
}

void TestFolders::layoutFromEnvironment()
{
    QTemporaryDir dir;
    // SystemLayout::current() reads its root from this variable, which is unset right after so the
    // second layout below uses the default.
    qputenv("KESTRELLE_SYSROOT", dir.path().toUtf8());
    const SystemLayout layout = SystemLayout::current();
    qunsetenv("KESTRELLE_SYSROOT");
    QCOMPARE(layout.root, dir.path());
    QCOMPARE(GetWindowsFolder(layout), dir.path() + "/.local/share/Kestrelle/Windows");
    QCOMPARE(layout.systemFolder(), dir.path() + "/.local/share/Kestrelle/Windows/system32");
    QCOMPARE(layout.startup, dir.path() + "/.config/autostart");
    // The root, "/" above it, and a layout folder such as .local or Desktop, with or without a
    // closing '/', are protected; folders inside or beside them are not.
    QVERIFY(layout.isProtected(dir.path()));
    QVERIFY(layout.isProtected("/"));
    QVERIFY(layout.isProtected(dir.path() + "/.local"));
    QVERIFY(layout.isProtected(dir.path() + "/Desktop/"));
    QVERIFY(!layout.isProtected(dir.path() + "/Desktop/App"));
    QVERIFY(!layout.isProtected(dir.path() + "/Apps"));

    const SystemLayout user = SystemLayout::current();
    // Without the variable the layout is rooted at the home folder.
    QCOMPARE(user.root, QDir::homePath());
    QVERIFY(user.startMenu.endsWith("/applications"));
}

void TestFolders::protectedAsWrittenOrCleaned_data()
{
    // A layout whose desktop is written with "..", "." and a closing '/', and one user
    // folder longer as written than cleaned: each counts as the folder it names.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("protectedOne");
    QTest::newRow("the desktop") << "/r/Desktop" << true;
    QTest::newRow("the desktop with a closing slash") << "/r/Desktop/" << true;
    QTest::newRow("above the desktop") << "/r" << true;
    QTest::newRow("in the desktop") << "/r/Desktop/App" << false;
    // The desktop as written passes through /r/x, yet /r/x is not protected; only the cleaned
    // /r/Desktop and the folders above it are.
    QTest::newRow("a level the desktop passes as written") << "/r/x" << false;
    // Matching is by whole path parts, not by text prefix, in both directions.
    QTest::newRow("a name the desktop's starts with") << "/r/Desk" << false;
    QTest::newRow("a name starting with the desktop's") << "/r/Desktop2" << false;
    QTest::newRow("the user folder") << "/u/Music" << true;
    // /u/x/y/z is the user folder's text before its ".." parts, but it is not protected either.
    QTest::newRow("beside the user folder, as written") << "/u/x/y/z" << false;
    QTest::newRow("in the user folder") << "/u/Music/Album" << false;
    QTest::newRow("elsewhere") << "/elsewhere" << false;
}

void TestFolders::protectedAsWrittenOrCleaned()
{
    QFETCH(QString, path);
    QFETCH(bool, protectedOne);
    SystemLayout layout;
    layout.desktop = "/r/x/../Desktop/./";
    layout.userFolders = {"/u/x/y/z/../../../Music"};
    QCOMPARE(layout.isProtected(path), protectedOne);
}

void TestFolders::cleanPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("clean");
    // cleanAbsolute drops doubled and closing slashes and "." parts, resolves each ".." against
    // the part before it, never rises above "/", and keeps names that merely contain dots.
    QTest::newRow("already clean") << "/home/a/Bond Tool"
                                   << "/home/a/Bond Tool";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("closing slash") << "/home/a/"
                                   << "/home/a";
    QTest::newRow("double slash") << "/home//a"
                                  << "/home/a";
    QTest::newRow("only slashes") << "//"
                                  << "/";
    QTest::newRow("dot part") << "/home/./a"
                              << "/home/a";
    QTest::newRow("closing dot") << "/home/a/."
                                 << "/home/a";
    QTest::newRow("parent part") << "/home/x/../a"
                                 << "/home/a";
    QTest::newRow("closing parent") << "/home/a/.."
                                    << "/home";
    QTest::newRow("parent above the root") << "/../a"
                                           << "/a";
    QTest::newRow("dot file") << "/home/.local"
                              << "/home/.local";
    QTest::newRow("two dots and a name") << "/home/..a/b.."
                                         << "/home/..a/b..";
    QTest::newRow("three dots") << "/home/..."
                                << "/home/...";
    // A relative or empty path gives an empty string rather than a cleaned path.
    QTest::newRow("relative") << "home/a" << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestFolders::cleanPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, clean);
    QCOMPARE(cleanAbsolute(path), clean);
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_Folders.moc"
