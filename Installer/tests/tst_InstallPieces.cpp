/*
 * Tests the parts of an install that InstallEngine carries out besides copying the main files.
 * These are splitting script entries, making menu and desktop shortcuts as desktop entry files,
 * shortcut maps, launch entries, banner pictures by progress and custom file maps. Each slot
 * builds a Fixture, gives it a script with f.script and package files with f.package. Where
 * folders are needed it calls f.prepare with the two flags rows name menus and desktop, and only
 * then calls the engine. Results are read from the log text in f.log(), the engine's failure
 * count, the calls recorded by the fake launcher and interface, and the files on disk.
 */
#include "InstallFixture.h"

#include "Installer/DesktopEntry.h"
#include "TestSupport/FileChecks.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Installer;
using namespace InstallTest;

// Registers ShortcutResult so it can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Installer::ShortcutResult)

class TestInstallPieces : public QObject {
    Q_OBJECT

private slots:
    void splitShortcutEntry_data();
    void splitShortcutEntry();
    void automaticShortcuts_data();
    void automaticShortcuts();
    void mapShortcuts_data();
    void mapShortcuts();
    void modeTwoMatchesWholeFolderNames();
    void foreignDesktopEntryNeverOverwritten();
    void desktopEntryFile_data();
    void desktopEntryFile();
    void desktopEntriesPassValidation();
    void execQuoting_data();
    void execQuoting();
    void splitLaunchAndImage_data();
    void splitLaunchAndImage();
    void launchEntries_data();
    void launchEntries();
    void bannerByPercent_data();
    void bannerByPercent();
    void bannerStartAndFinish();
    void customFiles_data();
    void customFiles();
};

// An entry is a source, the separator " *:* " and a link whose last backslash splits folder from
// name. The folder part keeps its closing backslash, and blanks at both ends are trimmed.
void TestInstallPieces::splitShortcutEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("whole entry") << "\\Prog\\bond *:* $Mnu\\Bond\\Bond Tool"
                                 << QStringList{"\\Prog\\bond", "$Mnu\\Bond\\", "Bond Tool"};
    QTest::newRow("blanks trimmed") << "  \\a  *:*   $Dsk\\N  " << QStringList{"\\a", "$Dsk\\", "N"};
    // Without the full separator every part is empty.
    QTest::newRow("no separator") << "\\a *: $Dsk\\N" << QStringList{"", "", ""};
    // With no backslash the whole link is part 2 and the name is empty.
    QTest::newRow("no backslash in link part") << "\\a *:* Name" << QStringList{"\\a", "Name", ""};
    QTest::newRow("dash kept") << "\\a *:* $Mnu\\A-B\\C-D" << QStringList{"\\a", "$Mnu\\A-B\\", "C-D"};
}

void TestInstallPieces::splitShortcutEntry()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, parts);
    // Parts are numbered from 1.
    for (int part = 1; part <= 3; ++part)
        QCOMPARE(InstallEngine::SplitShortcutEntry(entry, part), parts[part - 1]);
}

// Rows give the SHORTCUTS value, EXEPATH and APPNAME. made says whether entries appear, target
// says where Exec points below the install folder, and result says what both Create calls return.
void TestInstallPieces::automaticShortcuts_data()
{
    QTest::addColumn<QString>("shortcuts");
    QTest::addColumn<QString>("exePath");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("target"); // relative to the install folder, no closing '/'
    QTest::addColumn<bool>("result");

    // $App\bin becomes the bin folder below the install folder with the program file added:
    // bin/bond.
    QTest::newRow("AUTO, $App folder without closing separator") << "AUTO"
                                                                 << "$App\\bin"
                                                                 << "bond" << true << "bin/bond" << true;
    // An unknown macro, like plain text or a short EXEPATH, falls back to the install folder
    // itself with the program file in it.
    QTest::newRow("AUTO, $Ato not known") << "AUTO"
                                          << "$Ato\\Prog"
                                          << "bond" << true << "bond" << true;
    QTest::newRow("AUTO, no macro") << "AUTO"
                                    << "Program Files\\Bond"
                                    << "bond" << true << "bond" << true;
    // The shortcut to the install folder is made: reporting it as failed would show a false message.
    QTest::newRow("AUTO, empty EXEPATH") << "AUTO"
                                         << ""
                                         << "bond" << true << "bond" << true;
    QTest::newRow("AUTO, short EXEPATH") << "AUTO"
                                         << "bin"
                                         << "bond" << true << "bond" << true;
    // No program file named: the shortcut opens the program's folder, and nothing failed.
    QTest::newRow("AUTO, no APPNAME") << "AUTO"
                                      << "$App\\"
                                      << "" << true << "" << true;
    QTest::newRow("AUTO, no APPNAME, $App subfolder") << "AUTO"
                                                      << "$App\\bin\\"
                                                      << "" << true << "bin" << true;
    QTest::newRow("NOAUTO makes nothing") << "NOAUTO"
                                          << "$App\\"
                                          << "bond" << false << "" << true;
    // Only the exact upper-case AUTO makes shortcuts.
    QTest::newRow("lower-case auto makes nothing") << "auto"
                                                   << "$App\\"
                                                   << "bond" << false << "" << true;
    // A path climbing out of the install folder makes nothing, and both calls fail.
    QTest::newRow("AUTO, leaving the folder") << "AUTO"
                                              << "$App\\..\\..\\"
                                              << "bond" << false << "" << false;
}

void TestInstallPieces::automaticShortcuts()
{
    QFETCH(QString, shortcuts);
    QFETCH(QString, exePath);
    QFETCH(QString, appName);
    QFETCH(bool, made);
    QFETCH(QString, target);
    QFETCH(bool, result);
    Fixture f;
    // The APPNAME line is left out of the script when the row has no name.
    const QString appLine = appName.isEmpty() ? QString() : "APPNAME:" + appName + "\r\n";
    f.script(QString("SHORTCUTS:%1\r\n\"EXEPATH:%2\"\r\n%3PROGRAMNAME:Bond Tool\r\n")
                 .arg(shortcuts, exePath, appLine)
                 .toUtf8());
    f.prepare(true, true);
    // With no APPNAME the shortcut points at a folder, so a target folder below the install folder
    // is made first.
    if (appName.isEmpty() && !target.isEmpty())
        QVERIFY(QDir(f.inst).mkpath(target));
    // The log is kept open around both calls so their SHORTCUT lines are written.
    QVERIFY(f.engine->log().open());
    QCOMPARE(f.engine->CreateMenuShortcut(), result);
    QCOMPARE(f.engine->CreateDesktopShortcut(), result);
    f.engine->log().close();
    // Each failing call counts once, so a refused row gives two failures.
    QCOMPARE(f.engine->failures(), result ? 0 : 2);
    const QString menuEntry = f.layout.programs + "/Bond Tool.desktop";
    const QString deskEntry = f.layout.desktop + "/Bond Tool.desktop";
    if (!made) {
        QVERIFY(!QFile::exists(menuEntry));
        QVERIFY(!QFile::exists(deskEntry));
        // When nothing is made, nothing is logged either.
        QCOMPARE(f.log(), QString());
        return;
    }
    // The menu line comes before the desktop line, in the order of the calls.
    QCOMPARE(f.log(), QString("SHORTCUT:..\\Programs-Bond Tool\r\nSHORTCUT:..\\..\\Desktop-Bond Tool\r\n"));
    // An empty target means the install folder itself; f.inst ends with a slash, which chopped(1)
    // takes off.
    const QString targetPath = target.isEmpty() ? f.inst.chopped(1) : f.inst + target;
    // Exec runs xdg-open on the target, quoted the way quoteExecArgument does it.
    const QByteArray exec = "Exec=xdg-open " + quoteExecArgument(targetPath).toUtf8() + "\n";
    QVERIFY2(readFile(menuEntry).contains(exec), readFile(menuEntry).constData());
    QVERIFY(readFile(deskEntry).contains(exec));
    // Menus file the entries; without icon files beside the program no Icon is named.
    QVERIFY(readFile(menuEntry).contains("\nCategories=Office;Finance;\n"));
    QVERIFY(!readFile(menuEntry).contains("Icon="));
}

void TestInstallPieces::mapShortcuts_data()
{
    QTest::addColumn<QString>("link"); // the entry's part after the separator
    QTest::addColumn<bool>("menus");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QString>("entryFile"); // made desktop entry, "@M" start menu, "@D" desktop
    QTest::addColumn<QString>("log");       // lines, "@M" start menu

    QTest::newRow("$Mnu folder with menus") << "$Mnu\\F\\N" << true << false << "@M/F/N.desktop"
                                            << "DIR=@M/F/\r\nSHORTCUT:..\\F-N\r\n";
    // Without the menu choice a $Mnu folder is still made and logged, but no entry is written.
    QTest::newRow("$Mnu folder without menus: folder only") << "$Mnu\\F\\N" << false << true << ""
                                                            << "DIR=@M/F/\r\n";
    QTest::newRow("$Dsk alone") << "$Dsk\\N" << false << true << "@D/N.desktop"
                                << "SHORTCUT:..\\..\\Desktop-N\r\n";
    // Without the desktop choice a $Dsk link makes and logs nothing.
    QTest::newRow("$Dsk without desktop box") << "$Dsk\\N" << true << false << ""
                                              << "";
    QTest::newRow("dash in folder and name kept") << "$Mnu\\A-B\\C-D" << true << false << "@M/A-B/C-D.desktop"
                                                  << "DIR=@M/A-B/\r\nSHORTCUT:..\\A-B-C-D\r\n";
    // Links below the install folder log a SHORTCUT line whose base is $App or a bare backslash,
    // not the relative base of menu and desktop lines.
    QTest::newRow("$App folder") << "$App\\Links\\N" << true << false << "@I/Links/N.desktop"
                                 << "DIR=@I/Links/\r\nSHORTCUT:$App\\\\Links-N\r\n";
    QTest::newRow("no macro: below the install folder") << "Links\\N" << true << false << "@I/Links/N.desktop"
                                                        << "DIR=@I/Links/\r\nSHORTCUT:\\Links-N\r\n";
    // An empty name is refused only after its folder was made and logged.
    QTest::newRow("empty link name is refused") << "$Mnu\\F\\" << true << false << ""
                                                << "DIR=@M/F/\r\n";
    // A folder climbing out of the menu with .. is refused before anything is made or logged.
    QTest::newRow("folder leaving its place") << "$Mnu\\..\\..\\x\\N" << true << false << ""
                                              << "";
}

void TestInstallPieces::mapShortcuts()
{
    QFETCH(QString, link);
    QFETCH(bool, menus);
    QFETCH(bool, desktop);
    QFETCH(QString, entryFile);
    QFETCH(QString, log);
    Fixture f;
    f.script(("SHORTCUTS:NOAUTO\r\n<SHORTCUT MAP>\r\n\\Extra\\a.txt *:* " + link + "\r\n</SHORTCUT MAP>\r\n")
                 .toUtf8());
    f.prepare(menus, desktop);
    // The install folder loses its closing slash so that @I/Links gives a single slash.
    const auto expand = [&](QString text) {
        QString inst = f.inst;
        inst.chop(1);
        return text.replace("@M", f.layout.startMenu).replace("@D", f.layout.desktop).replace("@I", inst);
    };
    // The third argument picks the match mode; 1 compares the source against this one file.
    f.engine->ApplyShortcutMap(f.pkg + "/Extra/a.txt", f.inst + "a.txt", 1);
    QCOMPARE(f.log(), expand(log));
    if (!entryFile.isEmpty()) {
        QVERIFY(isOurDesktopEntry(expand(entryFile), QString()));
        QCOMPARE(f.engine->failures(), 0);
    } else if (!log.contains("SHORTCUT") && (menus && link.startsWith("$Mnu") && link.size() > 6)) {
        QVERIFY(f.engine->failures() > 0);
    }
    // Another file's path never matches the entry.
    const QString before = f.log();
    // a.txt2 begins with a.txt, so the match must cover the whole path.
    f.engine->ApplyShortcutMap(f.pkg + "/Extra/a.txt2", f.inst + "a.txt2", 1);
    QCOMPARE(f.log(), before);
}

// Mode 2 applies the map to a whole copied folder. Sources below \Prog match, but \Program does
// not, though it begins with the same letters. Two entries for one file make both a menu and a
// desktop entry.
void TestInstallPieces::modeTwoMatchesWholeFolderNames()
{
    Fixture f;
    f.script("SHORTCUTS:NOAUTO\r\nFILEDIR:Prog\r\n<SHORTCUT MAP>\r\n"
             "\\Prog\\bin\\bond *:* $Mnu\\B\\Bond\r\n"
             "\\Program\\other *:* $Mnu\\B\\Other\r\n"
             "\\Prog\\bin\\bond *:* $Dsk\\Bond\r\n"
             "</SHORTCUT MAP>\r\n");
    f.prepare(true, true);
    f.engine->ApplyShortcutMap(f.pkg + "/Prog", f.inst + "Prog", 2);
    const QString menu = f.layout.startMenu;
    QCOMPARE(f.log(), "DIR=" + menu + "/B/\r\nSHORTCUT:..\\B-Bond\r\nSHORTCUT:..\\..\\Desktop-Bond\r\n");
    const QByteArray entry = readFile(menu + "/B/Bond.desktop");
    QVERIFY(entry.contains(quoteExecArgument(f.inst + "Prog/bin/bond").toUtf8()));
    QVERIFY(!QFile::exists(menu + "/B/Other.desktop"));
}

// A desktop entry file owned by someone else sits where the desktop shortcut would go. The menu
// shortcut is made, while the desktop one fails, is counted and gets no log line. The foreign file
// keeps its content and cannot be removed.
void TestInstallPieces::foreignDesktopEntryNeverOverwritten()
{
    Fixture f;
    f.script("SHORTCUTS:AUTO\r\nAPPNAME:bond\r\nPROGRAMNAME:Bond Tool\r\n");
    f.prepare(true, true);
    writeFile(f.layout.desktop + "/Bond Tool.desktop",
              "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
    QVERIFY(f.engine->log().open());
    QVERIFY(f.engine->CreateMenuShortcut());
    QVERIFY(!f.engine->CreateDesktopShortcut());
    f.engine->log().close();
    QCOMPARE(f.engine->failures(), 1);
    QCOMPARE(f.log(), QString("SHORTCUT:..\\Programs-Bond Tool\r\n"));
    QVERIFY(readFile(f.layout.desktop + "/Bond Tool.desktop").contains("Name=Mine"));
    QVERIFY(!removeDesktopEntry(f.layout.desktop, "Bond Tool", "Bond Tool"));
    // Another program's entry of the same name is neither replaced nor removed.
    const QByteArray ours = readFile(f.layout.programs + "/Bond Tool.desktop");
    // The last argument is the owner written into the entry; an existing entry recorded for
    // another owner is neither replaced nor removed.
    QCOMPARE(createDesktopEntry(f.layout.programs, "Bond Tool", "/opt/z", "Other Tool"),
             ShortcutResult::Refused);
    QVERIFY(!removeDesktopEntry(f.layout.programs, "Bond Tool", "Other Tool"));
    QCOMPARE(readFile(f.layout.programs + "/Bond Tool.desktop"), ours);
    // Removing with the matching owner deletes the file.
    QVERIFY(removeDesktopEntry(f.layout.programs, "Bond Tool", "Bond Tool"));
    QVERIFY(!QFile::exists(f.layout.programs + "/Bond Tool.desktop"));
    // The program's own entry is replaced by a new install.
    QCOMPARE(createDesktopEntry(f.layout.programs, "Bond Tool", "/opt/x", "Bond Tool"), ShortcutResult::Made);
    // Making the same owned entry twice succeeds both times, so a new install replaces it.
    QCOMPARE(createDesktopEntry(f.layout.programs, "Bond Tool", "/opt/y", "Bond Tool"), ShortcutResult::Made);
}

void TestInstallPieces::desktopEntryFile_data()
{
    QTest::addColumn<QString>("before"); // at the entry's path: "nothing", "ours" (0644), "foreign", "link"
    QTest::addColumn<QString>("fault");  // "none", "write fails", "no folder", "shut folder"
    QTest::addColumn<ShortcutResult>("result");

    QTest::newRow("new entry") << "nothing"
                               << "none" << ShortcutResult::Made;
    QTest::newRow("own entry replaced") << "ours"
                                        << "none" << ShortcutResult::Made;
    QTest::newRow("foreign entry kept") << "foreign"
                                        << "none" << ShortcutResult::Refused;
    QTest::newRow("link kept") << "link"
                               << "none" << ShortcutResult::Refused;
    QTest::newRow("write fails") << "nothing"
                                 << "write fails" << ShortcutResult::Failed;
    QTest::newRow("write fails, own entry kept") << "ours"
                                                 << "write fails" << ShortcutResult::Failed;
    QTest::newRow("no folder") << "nothing"
                               << "no folder" << ShortcutResult::Failed;
    // The folder is left readable and searchable but not writable, so no new file can be made in
    // it.
    QTest::newRow("folder takes no new file, own entry kept") << "ours"
                                                              << "shut folder" << ShortcutResult::Failed;
}

// What the entry's file holds and may do once made, and that a refused or failed entry
// leaves the folder as it was, with no temporary file beside the entry.
void TestInstallPieces::desktopEntryFile()
{
    QFETCH(QString, before);
    QFETCH(QString, fault);
    QFETCH(ShortcutResult, result);
    // Folder permissions do not stop root, so this row could not fail as it should.
    if (fault == "shut folder" && ::geteuid() == 0)
        QSKIP("folder permissions do not stop root");
    QTemporaryDir dir;
    const QString folder = dir.filePath("applications");
    const QString target = dir.filePath("bin/run");
    // The target is an executable script, so Exec and Path name a real file and folder.
    writeFile(target, "#!/bin/sh\n", 0755);
    if (fault != "no folder")
        QVERIFY(QDir().mkpath(folder));
    const QString entry = folder + "/Bond Tool.desktop";
    // Rows with nothing before keep this placeholder, which is what readFile is compared with when
    // no file is at the path.
    QByteArray oldBytes = "<missing>";
    if (before == "ours")
        oldBytes =
            "[Desktop Entry]\nType=Application\nName=Bond Tool\nExec=old\nX-Kestrelle-Shortcut=Bond Tool\n";
    else if (before == "foreign")
        oldBytes = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n";
    if (before == "ours" || before == "foreign")
        writeFile(entry, oldBytes, 0644);
    else if (before == "link")
        QVERIFY(QFile::link(target, entry));
    const auto listing = [&] {
        // Hidden and system entries are listed too, so a leftover temporary file of any kind would
        // show.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    const QStringList listedBefore = listing();

    // The look gives the icon, comment and categories that appear as Icon, Comment and Categories
    // in the file.
    const DesktopEntryLook look{"bond", "Bond calculator", "Office;Finance;"};
    const auto make = [&] { return createDesktopEntry(folder, "Bond Tool", target, "Bond Tool", look); };
    ShortcutResult made = ShortcutResult::Made;
    if (fault == "write fails") {
        // limit exists only inside this block, around the single make() call.
        const TestSupport::FileSizeLimit limit(16);
        QVERIFY(limit.set());
        made = make();
    } else if (fault == "shut folder") {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        made = make();
        // Write permission is given back so QTemporaryDir can remove the folder's contents
        // afterwards.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else {
        made = make();
    }
    QCOMPARE(made, result);

    // A refused or failed make must leave the listing unchanged, a link still a link, an old entry
    // byte for byte and the target untouched.
    if (result != ShortcutResult::Made) {
        QCOMPARE(listing(), listedBefore);
        if (before == "link")
            QCOMPARE(TestSupport::kindAt(entry), QStringLiteral("link"));
        else
            QCOMPARE(readFile(entry), oldBytes);
        QCOMPARE(readFile(target), QByteArray("#!/bin/sh\n"));
        return;
    }
    QCOMPARE(listing(), QStringList{"Bond Tool.desktop"});
    // The key order is fixed; Path is the target's folder, and the last key records the owner.
    QCOMPARE(readFile(entry), "[Desktop Entry]\nType=Application\nName=Bond Tool\nComment=Bond calculator\n"
                              "Icon=bond\nCategories=Office;Finance;\nExec=" +
                                  target.toUtf8() + "\nPath=" + dir.filePath("bin").toUtf8() +
                                  "\nX-Kestrelle-Shortcut=Bond Tool\n");
    // Desktops start only entries that may be executed, whatever the old entry allowed.
    struct stat info {};
    // lstat reads the entry itself, not what a link would lead to, and only the permission bits
    // are compared.
    QCOMPARE(::lstat(QFile::encodeName(entry).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0755));
}

void TestInstallPieces::desktopEntriesPassValidation()
{
    // Names and targets below hold blanks, quotes, a percent sign, $( ), a semicolon and a
    // backslash, so every key's quoting and escaping must pass the validator. Output naming an
    // error fails the slot even when the exit code is 0.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (scripts/test installs desktop-file-utils)");
    QTemporaryDir dir;
    writeFile(dir.filePath("bin/run me"), "#!/bin/sh\n", 0755);
    writeFile(dir.filePath("doc/it's \"100%\" $(x).txt"), "x");
    const QStringList targets{dir.filePath("bin/run me"), dir.filePath("doc/it's \"100%\" $(x).txt")};
    const QStringList names{" Bond Tool; 2", "Read\\me"};
    for (int i = 0; i < targets.size(); ++i) {
        QCOMPARE(createDesktopEntry(dir.path(), names[i], targets[i], "Bond Tool"), ShortcutResult::Made);
        QProcess check;
        check.start(validator, {dir.path() + "/" + names[i] + ".desktop"});
        QVERIFY(check.waitForFinished());
        const QByteArray output = check.readAllStandardOutput() + check.readAllStandardError();
        QVERIFY2(check.exitCode() == 0 && !output.contains("error"), output.constData());
    }
}

// A plain argument stays as it is. One with a blank or a quote is wrapped in double quotes, and
// inside them dollar, double quote, backtick and backslash each get a backslash. A percent sign is
// doubled whether quoted or not.
void TestInstallPieces::execQuoting_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "/opt/bond"
                           << "/opt/bond";
    QTest::newRow("blank") << "/opt/Bond Tool/run"
                           << "\"/opt/Bond Tool/run\"";
    QTest::newRow("dollar, quote, backtick, backslash") << "/a/$x\"`\\"
                                                        << "\"/a/\\$x\\\"\\`\\\\\"";
    QTest::newRow("percent doubled") << "/a/100%"
                                     << "/a/100%%";
    QTest::newRow("single quote") << "/a/it's"
                                  << "\"/a/it's\"";
}

void TestInstallPieces::execQuoting()
{
    QFETCH(QString, argument);
    QFETCH(QString, quoted);
    QCOMPARE(quoteExecArgument(argument), quoted);
}

// SplitLaunchEntry gives three trimmed fields and keeps any further separator inside field 3.
// SplitImageEntry gives two fields and keeps everything after the first separator in field 2.
// Launch fields are all empty unless two separators are present.
void TestInstallPieces::splitLaunchAndImage_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("launch");
    QTest::addColumn<QStringList>("image");
    QTest::newRow("three fields") << " setup.sh  *:* Before Install *:*  SHOW NORMAL "
                                  << QStringList{"setup.sh", "Before Install", "SHOW NORMAL"}
                                  << QStringList{"setup.sh", "Before Install *:*  SHOW NORMAL"};
    QTest::newRow("third separator stays in field 3")
        << "x *:* After Install *:* HIDE *:* more" << QStringList{"x", "After Install", "HIDE *:* more"}
        << QStringList{"x", "After Install *:* HIDE *:* more"};
    QTest::newRow("one separator") << "x *:* After Install" << QStringList{"x", "", ""}
                                   << QStringList{"x", "After Install"};
    // Without any separator both split functions give only empty fields.
    QTest::newRow("none") << "x After Install" << QStringList{"", "", ""} << QStringList{"", ""};
}

void TestInstallPieces::splitLaunchAndImage()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, launch);
    QFETCH(QStringList, image);
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(InstallEngine::SplitLaunchEntry(entry, i), launch[i - 1]);
    // A field number past 3 gives an empty string.
    QCOMPARE(InstallEngine::SplitLaunchEntry(entry, 4), QString());
    for (int i = 1; i <= 2; ++i)
        QCOMPARE(InstallEngine::SplitImageEntry(entry, i), image[i - 1]);
}

// calls lists the fake launcher's calls in order: start: for an executable program, open: for any
// other file, each with its path in the package.
void TestInstallPieces::launchEntries_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QStringList>("calls"); // "@P" the package folder

    QTest::newRow("program starts directly, document opens")
        << "setup.sh *:* Before Install *:* SHOW NORMAL\r\nnotes.txt *:* Before Install *:* HIDE"
        << "Before Install" << QStringList{"start:@P/setup.sh", "open:@P/notes.txt"};
    QTest::newRow("other moment passed over") << "setup.sh *:* After Install *:* SHOW NORMAL"
                                              << "Before Install" << QStringList{};
    // Show words and moments match case-sensitively; an entry with an unknown show word is not
    // run.
    QTest::newRow("lower-case show word not started") << "setup.sh *:* Before Install *:* hide"
                                                      << "Before Install" << QStringList{};
    QTest::newRow("lower-case moment not matched") << "setup.sh *:* before install *:* HIDE"
                                                   << "Before Install" << QStringList{};
    QTest::newRow("third separator: not started") << "setup.sh *:* Before Install *:* HIDE *:* x"
                                                  << "Before Install" << QStringList{};
    QTest::newRow("one separator never started") << "setup.sh *:* Before Install"
                                                 << "Before Install" << QStringList{};
    // A leading backslash joins the package folder without a doubled slash.
    QTest::newRow("leading backslash not doubled") << "\\tools\\x.sh *:* After Install *:* MINIMIZE"
                                                   << "After Install" << QStringList{"start:@P/tools/x.sh"};
    QTest::newRow("every show word accepted")
        << "a.txt *:* After Install *:* MAXIMIZE\r\nb.txt *:* After Install *:* RESTORE\r\n"
           "c.txt *:* After Install *:* SHOW DEFAULT\r\nd.txt *:* After Install *:* SHOW MAXIMIZED\r\n"
           "e.txt *:* After Install *:* SHOW MINIMIZED\r\nf.txt *:* After Install *:* SHOW MIN-NO-ACTIVE\r\n"
           "g.txt *:* After Install *:* SHOW NA\r\nh.txt *:* After Install *:* SHOW NO-ACTIVATE"
        << "After Install" << QStringList{"open:@P/a.txt", "open:@P/b.txt", "open:@P/c.txt", "open:@P/d.txt",
                                          "open:@P/e.txt", "open:@P/f.txt", "open:@P/g.txt", "open:@P/h.txt"};
    // A path climbing out of the package folder is passed over.
    QTest::newRow("leaving the package refused") << "..\\..\\bin\\sh *:* After Install *:* HIDE"
                                                 << "After Install" << QStringList{};
}

void TestInstallPieces::launchEntries()
{
    QFETCH(QString, entries);
    QFETCH(QString, moment);
    QFETCH(QStringList, calls);
    Fixture f;
    f.package("setup.sh", "#!/bin/sh\n", 0755);
    f.package("tools/x.sh", "#!/bin/sh\n", 0755);
    f.package("notes.txt", "n");
    f.script(("<EXE LAUNCH MAP>\r\n" + entries + "\r\n</EXE LAUNCH MAP>\r\n").toUtf8());
    // Returns true in every row, including rows whose entries are refused or passed over.
    QVERIFY(f.engine->RunLaunchEntries(moment));
    QStringList expected;
    for (QString call : calls)
        expected.append(call.replace("@P", f.pkg));
    QCOMPARE(f.launcher.calls, expected);
}

// Each picture line names a file and a percent; ShowBannerImage is called once per moment, and
// loads lists, in order, the pictures the fake interface was asked to load.
void TestInstallPieces::bannerByPercent_data()
{
    QTest::addColumn<QString>("images");
    QTest::addColumn<QList<int>>("moments");
    QTest::addColumn<QStringList>("loads");

    const QString ascending = "a.png *:* 30\r\nb.png *:* 60\r\nc.png *:* 100";
    // The first line whose percent is at least the moment wins, so 0 and 30 both pick a.png, and a
    // picture already shown is not loaded again.
    QTest::newRow("30 itself shows the first") << ascending << QList<int>{0, 30} << QStringList{"a.png"};
    QTest::newRow("31 and 60 the second") << ascending << QList<int>{31, 60} << QStringList{"b.png"};
    QTest::newRow("61 to 100 the third") << ascending << QList<int>{61, 100} << QStringList{"c.png"};
    // Line order decides, not the size of the percent: with 60 first, both 10 and 50 pick b.png.
    QTest::newRow("descending: 60 first wins")
        << "b.png *:* 60\r\na.png *:* 30" << QList<int>{10, 50} << QStringList{"b.png"};
    QTest::newRow("same percent loads once") << ascending << QList<int>{40, 40} << QStringList{"b.png"};
    // Moments outside 0 to 100 load nothing, except 101 below.
    QTest::newRow("numbers ignored at -1 and 101")
        << ascending << QList<int>{-1, 101, 102, -2} << QStringList{};
    QTest::newRow("keywords ignored for percents")
        << "s.png *:* On Start\r\nf.png *:* After Install" << QList<int>{0, 50, 100} << QStringList{};
    // 101 loads every After Install picture in line order.
    QTest::newRow("101 shows the finish pictures") << "f.png *:* After Install\r\ng.png *:* After Install"
                                                   << QList<int>{101} << QStringList{"f.png", "g.png"};
    // 30.5 rounds to 30 and 31.5 to 32, so 31 passes a.png over and picks b.png.
    QTest::newRow("fraction rounds half to even")
        << "a.png *:* 30.5\r\nb.png *:* 31.5" << QList<int>{31} << QStringList{"b.png"};
    // The line whose percent cannot be read is passed over for 31, so c.png is loaded.
    QTest::newRow("unreadable number counts as the last one")
        << "a.png *:* 30\r\nb.png *:* soon\r\nc.png *:* 90" << QList<int>{31} << QStringList{"c.png"};
}

void TestInstallPieces::bannerByPercent()
{
    QFETCH(QString, images);
    QFETCH(QList<int>, moments);
    QFETCH(QStringList, loads);
    Fixture f;
    f.script(("<IMAGES>\r\n" + images + "\r\n</IMAGES>\r\n").toUtf8());
    for (int moment : moments)
        f.engine->ShowBannerImage(moment);
    QStringList expected;
    for (const QString &name : loads)
        expected.append(f.pkg + "/lGraphs/" + name);
    QCOMPARE(f.ui.banners, expected);
}

void TestInstallPieces::bannerStartAndFinish()
{
    Fixture f;
    f.package("lGraphs/there.png", "png");
    f.script("<IMAGES>\r\nmissing.png *:* On Start\r\nthere.png *:* On Start\r\n</IMAGES>\r\n");
    // Moment -1 shows the On Start pictures.
    f.engine->ShowBannerImage(-1);
    // A failed start picture is tried once more and remembered; one that loads is not.
    QCOMPARE(f.ui.banners, (QStringList{f.pkg + "/lGraphs/missing.png", f.pkg + "/lGraphs/missing.png",
                                        f.pkg + "/lGraphs/there.png"}));
    // currentImage keeps the name of the picture that failed, not of the one that loaded.
    QCOMPARE(f.engine->currentImage(), f.pkg + "/lGraphs/missing.png");
    f.ui.banners.clear();
    // On the second call missing.png is tried a single time before there.png.
    f.engine->ShowBannerImage(-1);
    QCOMPARE(f.ui.banners, (QStringList{f.pkg + "/lGraphs/missing.png", f.pkg + "/lGraphs/there.png"}));
}

// Entries are custom file map lines of source, separator and destination. overwrite sets both the
// context flag and the copy call's argument. files pairs each target with its expected content,
// and <missing> means no file.
void TestInstallPieces::customFiles_data()
{
    QTest::addColumn<QString>("entries");   // "@R" the temporary root
    QTest::addColumn<int>("overwrite");     // 0, 1 or 2
    QTest::addColumn<QStringList>("files"); // target: content, "@I" the install folder
    QTest::addColumn<QString>("log");

    QTest::newRow("$App data") << "a.txt *:* $App\\data" << 0 << QStringList{"@I/data/a.txt", "new"}
                               << "DIR=@I/data/\r\nFILE=@I/data/a.txt\r\n";
    QTest::newRow("absolute destination")
        << "a.txt *:* @R/Shared" << 0 << QStringList{"@R/Shared/a.txt", "new"}
        << "DIR=@R/Shared/\r\nFILE=@R/Shared/a.txt\r\n";
    // $Win maps to a folder below the root's .local/share; files copied there get no FILE line,
    // though the new folders get DIR lines.
    QTest::newRow("$Win: no FILE= line, new folders logged")
        << "a.txt *:* $Win\\Fonts" << 0 << QStringList{"@R/.local/share/Kestrelle/Windows/Fonts/a.txt", "new"}
        << "DIR=@R/.local/share/Kestrelle/Windows/Fonts/\r\n";
    QTest::newRow("existing target kept when unchecked")
        << "old.txt *:* $App\\" << 0 << QStringList{"@I/old.txt", "old"} << "";
    // With overwrite on, the old file takes the package's content and is logged.
    QTest::newRow("existing target replaced when grayed")
        << "old.txt *:* $App\\" << 2 << QStringList{"@I/old.txt", "new old"} << "FILE=@I/old.txt\r\n";
    // The separator is matched with single blanks, so the second blank stays in the source name,
    // which the package lacks; the folder is still made.
    QTest::newRow("two blanks: the name ends with a blank")
        << "a.txt  *:* $App\\x" << 0 << QStringList{"@I/x/a.txt", "<missing>"} << "DIR=@I/x/\r\n";
    QTest::newRow("empty destination copies nothing")
        << "a.txt *:*" << 0 << QStringList{"@I/a.txt", "<missing>"} << "";
    // $Mnu is not expanded in this map, so nothing lands in the menu folder.
    QTest::newRow("$Mnu is no macro here")
        << "a.txt *:* $Mnu\\x" << 0 << QStringList{"@R/.local/share/applications/x/a.txt", "<missing>"} << "";
    // Making folders stops at the short destination /x, so the two folder is never made. The copy
    // pass still goes on past b.txt, but c.txt has no folder to go into.
    QTest::newRow("folder pass stops at a short destination, copy pass goes on")
        << "a.txt *:* $App\\one\r\nb.txt *:* /x\r\nc.txt *:* $App\\two" << 0
        << QStringList{"@I/one/a.txt", "new", "@I/two/c.txt", "<missing>"}
        << "DIR=@I/one/\r\nFILE=@I/one/a.txt\r\n";
}

void TestInstallPieces::customFiles()
{
    QFETCH(QString, entries);
    QFETCH(int, overwrite);
    QFETCH(QStringList, files);
    QFETCH(QString, log);
    Fixture f;
    f.package("Custom/a.txt", "new");
    f.package("Custom/c.txt", "new c");
    f.package("Custom/old.txt", "new old");
    QString inst = f.inst;
    inst.chop(1);
    const auto expand = [&](QString text) { return text.replace("@I", inst).replace("@R", f.root); };
    f.script(("CUSPATH:Custom\r\n<CUSTOM FILE MAP>\r\n" + expand(entries) + "\r\n</CUSTOM FILE MAP>\r\n")
                 .toUtf8());
    f.prepare(false, false);
    writeFile(f.inst + "old.txt", "old");
    // Both 1 and 2 turn overwriting on; only 0 leaves it off.
    f.engine->context().overwriteExisting = overwrite != 0;
    // Folders are made in a pass of their own before the copy pass, so DIR lines come before FILE
    // lines in the log.
    QVERIFY(f.engine->CreateCustomFolders());
    QVERIFY(f.engine->CopyCustomFiles(f.pkg + "/Custom/", overwrite != 0));
    // files holds target and content pairs, so it is walked two at a time.
    for (int i = 0; i < files.size(); i += 2)
        QCOMPARE(readFile(expand(files[i])), files[i + 1].toUtf8());
    QCOMPARE(f.log(), expand(log));
}

QTEST_GUILESS_MAIN(TestInstallPieces)
#include "tst_InstallPieces.moc"
