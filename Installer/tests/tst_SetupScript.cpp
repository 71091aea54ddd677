/*
 * Qt Test cases that fix how setup script text is parsed into keyed values and three entry lists,
 * how a script is loaded from a package folder, how custom file map entries are split into file
 * name and destination, and how damaged or control-character input is handled. Each `_data` slot
 * fills named columns row by row, and the slot of the same name without the suffix reads them back
 * with QFETCH and runs once per row. The parsing tests call `parseSetupScript` on text directly.
 * The damage and control-character tests first turn raw bytes into text with `decodeScriptText`.
 */
#include "Installer/SetupScript.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Installer;

using Values = QMap<QString, QString>;

class TestSetupScript : public QObject {
    Q_OBJECT

private slots:
    void loader_data();
    void loader();
    void everyKeyHasItsField();
    void missingOrUnreadableScript();
    void loadsFromPackageFolder();
    void customFileMap_data();
    void customFileMap();
    void noCapOnListLengths();
    void damagedScriptsNeverCrash();
    void controlCharactersRefused_data();
    void controlCharactersRefused();
};

namespace {
// Expected value of a list that got no entries: the loader always leaves at least two slots, as
// the "one entry makes two slots" row shows.
const QStringList Empty{QString(), QString()};

// Builds an expected list by adding the trailing empty slot the loader leaves. For example {"a"}
// gives {"a",""} and {"a","b"} gives {"a","b",""}. The padding step is reached only for an empty
// list, which becomes {"",""}.
QStringList list(std::initializer_list<QString> entries)
{
    QStringList result(entries);
    result.append(QString());
    if (result.size() < 2)
        result.append(QString());
    return result;
}
} // namespace

void TestSetupScript::loader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("shortcutMap");
    QTest::addColumn<QStringList>("launchMap");
    QTest::addColumn<QStringList>("imageMap");

    QTest::newRow("empty script") << "" << Values{} << Empty << Empty << Empty;
    // Keys match case-sensitively, so a lower-case key line sets nothing.
    QTest::newRow("lower-case key is no key") << "dlldir:sys\r\n" << Values{} << Empty << Empty << Empty;
    QTest::newRow("key alone sets empty value")
        << "FILEDIR:Prog\r\nDLLDIR:\r\n"
        << Values{{"FILEDIR:", "Prog"}, {"DLLDIR:", ""}} << Empty << Empty << Empty;
    QTest::newRow("blank after colon kept") << "DEFOVERWRITE: YES\r\n"
                                            << Values{{"DEFOVERWRITE:", " YES"}} << Empty << Empty << Empty;
    QTest::newRow("value case kept") << "README:no\r\n"
                                     << Values{{"README:", "no"}} << Empty << Empty << Empty;
    QTest::newRow("later key replaces earlier")
        << "PROGRAMNAME:First\r\nPROGRAMNAME:Second\r\n"
        << Values{{"PROGRAMNAME:", "Second"}} << Empty << Empty << Empty;
    // Outside quotes a comma ends the item, so only "Acme" is stored. The next row quotes the
    // whole line to keep the comma in the value.
    QTest::newRow("unquoted comma ends the value")
        << "PROGRAMNAME:Acme, Inc\r\n"
        << Values{{"PROGRAMNAME:", "Acme"}} << Empty << Empty << Empty;
    QTest::newRow("quoted comma belongs to the value")
        << "\"PROGRAMNAME:Acme, Inc\"\r\n"
        << Values{{"PROGRAMNAME:", "Acme, Inc"}} << Empty << Empty << Empty;
    // Inside a section a key line is still read as a key and is not added to the list.
    QTest::newRow("key inside shortcut map sets value, adds no entry")
        << "<SHORTCUT MAP>\r\n\\a.exe *:* $Mnu\\A\\A\r\nAPPNAME:run.exe\r\n</SHORTCUT MAP>\r\n"
        << Values{{"APPNAME:", "run.exe"}} << list({"\\a.exe *:* $Mnu\\A\\A"}) << Empty << Empty;
    QTest::newRow("other markers are entries inside shortcut map")
        << "<SHORTCUT MAP>\r\n<IMAGES>\r\n</EXE LAUNCH MAP>\r\n</SHORTCUT MAP>\r\n"
        << Values{} << list({"<IMAGES>", "</EXE LAUNCH MAP>"}) << Empty << Empty;
    // The shortcut map opens while the launch map is still open. The launch map collects entries
    // again after the shortcut map closes, so L2 follows L1.
    QTest::newRow("shortcut map opens inside launch map")
        << "<EXE LAUNCH MAP>\r\nL1\r\n<SHORTCUT MAP>\r\nS1\r\n</SHORTCUT MAP>\r\nL2\r\n</EXE LAUNCH MAP>\r\n"
        << Values{} << list({"S1"}) << list({"L1", "L2"}) << Empty;
    // The marker only has to start the line, so the trailing " pictures" still opens the image
    // list.
    QTest::newRow("marker with more text opens the list")
        << "<IMAGES> pictures\r\nbanner.jpg *:* On Start\r\n"
        << Values{} << Empty << Empty << list({"banner.jpg *:* On Start"});
    QTest::newRow("section without end marker runs to the end")
        << "<EXE LAUNCH MAP>\r\na\r\nb" << Values{} << Empty << list({"a", "b"}) << Empty;
    QTest::newRow("empty line inside section is an entry")
        << "<IMAGES>\r\na\r\n\r\nb\r\n</IMAGES>\r\n"
        << Values{} << Empty << Empty << list({"a", "", "b"});
    // An unclosed image list takes the custom map markers and entries as plain image entries.
    QTest::newRow("custom map inside unclosed image list")
        << "<IMAGES>\r\n<CUSTOM FILE MAP>\r\na.txt *:* $App\\data\r\n</CUSTOM FILE MAP>\r\n"
        << Values{} << Empty << Empty
        << list({"<CUSTOM FILE MAP>", "a.txt *:* $App\\data", "</CUSTOM FILE MAP>"});
    QTest::newRow("quoted marker opens the map") << "\"<SHORTCUT MAP>\"\r\nx\r\n"
                                                 << Values{} << list({"x"}) << Empty << Empty;
    QTest::newRow("key inside custom map sets the value")
        << "<CUSTOM FILE MAP>\r\nREADME:NO *:* $App\\x\r\n</CUSTOM FILE MAP>\r\n"
        << Values{{"README:", "NO *:* $App\\x"}} << Empty << Empty << Empty;
    QTest::newRow("custom map entries mean nothing to the loader")
        << "<CUSTOM FILE MAP>\r\na.txt *:* $App\\d\r\n</CUSTOM FILE MAP>\r\n"
        << Values{} << Empty << Empty << Empty;
    // Keys are tried in a fixed order and the first prefix that matches wins. DLLDIR: is matched,
    // and the rest, including "OCXDIR:", becomes its value.
    QTest::newRow("keys tested in table order") << "DLLDIR:OCXDIR:x\r\n"
                                                << Values{{"DLLDIR:", "OCXDIR:x"}} << Empty << Empty << Empty;
    QTest::newRow("LF line ends") << "FILEDIR:P\nAPPNAME:a\n"
                                  << Values{{"FILEDIR:", "P"}, {"APPNAME:", "a"}} << Empty << Empty << Empty;
    // Lists keep one empty slot after the last entry, so two entries give three slots.
    QTest::newRow("two entries make three slots") << "<EXE LAUNCH MAP>\r\na\r\nb\r\n</EXE LAUNCH MAP>\r\n"
                                                  << Values{} << Empty << QStringList{"a", "b", ""} << Empty;
    QTest::newRow("one entry makes two slots") << "<EXE LAUNCH MAP>\r\na\r\n</EXE LAUNCH MAP>\r\n"
                                               << Values{} << Empty << QStringList{"a", ""} << Empty;
}

void TestSetupScript::loader()
{
    QFETCH(QString, text);
    QFETCH(Values, values);
    QFETCH(QStringList, shortcutMap);
    QFETCH(QStringList, launchMap);
    QFETCH(QStringList, imageMap);

    // Only these fifteen keys are compared. A key missing from the row's `values` is expected to
    // read back as an empty string.
    const SetupScript script = parseSetupScript(text);
    for (const char *key : {"DLLDIR:", "OCXDIR:", "DEFOVERWRITE:", "FILEDIR:", "DATADIR:", "MENUGROUP:",
                            "ROOTDIR:", "PROGRAMNAME:", "APPNAME:", "EXEPATH:", "DEFPATH:", "CUSPATH:",
                            "TERMS:", "README:", "SHORTCUTS:"}) {
        QCOMPARE(script.value(QString::fromLatin1(key)), values.value(QString::fromLatin1(key)));
    }
    QCOMPARE(script.shortcutMap, shortcutMap);
    QCOMPARE(script.launchMap, launchMap);
    QCOMPARE(script.imageMap, imageMap);
}

// Gives each key a distinct number, 1 to 15 in field order, so a key stored in the wrong field
// shows up as a wrong number.
void TestSetupScript::everyKeyHasItsField()
{
    const SetupScript script = parseSetupScript(
        "DLLDIR:1\r\nOCXDIR:2\r\nDEFOVERWRITE:3\r\nFILEDIR:4\r\nDATADIR:5\r\nMENUGROUP:6\r\nROOTDIR:7\r\n"
        "PROGRAMNAME:8\r\nAPPNAME:9\r\nEXEPATH:10\r\nDEFPATH:11\r\nCUSPATH:12\r\nTERMS:13\r\nREADME:14\r\n"
        "SHORTCUTS:15\r\n");
    const QStringList fields{script.dllDir,  script.ocxDir,    script.defOverwrite, script.fileDir,
                             script.dataDir, script.menuGroup, script.rootDir,      script.programName,
                             script.appName, script.exePath,   script.defPath,      script.cusPath,
                             script.terms,   script.readme,    script.shortcuts};
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(fields[i], QString::number(i + 1));
}

void TestSetupScript::missingOrUnreadableScript()
{
    QTemporaryDir dir;
    // An empty folder has no script, so no value is returned.
    QVERIFY(!LoadSetupScript(dir.path()).has_value());
    // A folder where the script should be cannot be read: treated like a missing script.
    QVERIFY(QDir(dir.path()).mkdir("InstallLog.dat"));
    QVERIFY(!LoadSetupScript(dir.path()).has_value());
    // The message text is compared word for word.
    QCOMPARE(ScriptMissingText, QStringLiteral("The install log file was not found, unable to proceed."));
}

void TestSetupScript::loadsFromPackageFolder()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("InstallLog.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are written as UTF-8. The é expected below shows the loader decodes the file as
    // UTF-8.
    file.write("PROGRAMNAME:Caf\xc3\xa9 Bond\r\nFILEDIR:Prog\r\n");
    file.close();
    const auto script = LoadSetupScript(dir.path());
    QVERIFY(script.has_value());
    QCOMPARE(script->programName, QStringLiteral("Caf\u00e9 Bond"));
    QCOMPARE(script->fileDir, QStringLiteral("Prog"));
}

void TestSetupScript::customFileMap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("destinations");

    // A backslash is added to the destination, so "$App\data" becomes "$App\data\". The next row
    // shows a destination already ending in '/' is left as it is.
    QTest::newRow("plain entry") << "<CUSTOM FILE MAP>\r\na.txt *:* $App\\data\r\n</CUSTOM FILE MAP>\r\n"
                                 << QStringList{"a.txt"} << QStringList{"$App\\data\\"};
    QTest::newRow("closing separator kept") << "<CUSTOM FILE MAP>\r\na.txt *:* /srv/shared/\r\n"
                                            << QStringList{"a.txt"} << QStringList{"/srv/shared/"};
    // Exactly one character on each side of "*:*" is dropped. "a.txt  *:* D" keeps one blank in
    // the name and gives "D\". The next row shows this happens even when the dropped character is
    // not a blank.
    QTest::newRow("two blanks before separator keep one")
        << "<CUSTOM FILE MAP>\r\na.txt  *:* D\r\n</CUSTOM FILE MAP>" << QStringList{"a.txt "}
        << QStringList{"D\\"};
    QTest::newRow("character beside separator dropped whatever it is")
        << "<CUSTOM FILE MAP>\r\na.txtX*:*Y/srv\r\n</CUSTOM FILE MAP>" << QStringList{"a.txt"}
        << QStringList{"/srv\\"};
    // An empty destination gets no backslash added.
    QTest::newRow("empty destination stays empty")
        << "<CUSTOM FILE MAP>\r\na.txt *:*\r\n</CUSTOM FILE MAP>" << QStringList{"a.txt"} << QStringList{""};
    // Unlike the loader's image marker, custom map markers with trailing text do not open the
    // section, so nothing is read.
    QTest::newRow("markers must be whole items") << "<CUSTOM FILE MAP> x\r\na *:* b\r\n</CUSTOM FILE MAP>\r\n"
                                                 << QStringList{} << QStringList{};
    QTest::newRow("items outside the section passed over")
        << "a *:* b\r\n<CUSTOM FILE MAP>\r\nc *:* d\r\n</CUSTOM FILE MAP>\r\ne *:* f\r\n"
        << QStringList{"c"} << QStringList{"d\\"};
    QTest::newRow("found inside an unclosed image list")
        << "<IMAGES>\r\n<CUSTOM FILE MAP>\r\nc *:* d\r\n</CUSTOM FILE MAP>\r\n"
        << QStringList{"c"} << QStringList{"d\\"};
    // This entry is read as a file here, although `parseSetupScript` reads the same line as a
    // README: value.
    QTest::newRow("key-like entry is still an entry")
        << "<CUSTOM FILE MAP>\r\nREADME:NO *:* $App\\x\r\n</CUSTOM FILE MAP>\r\n"
        << QStringList{"README:NO"} << QStringList{"$App\\x\\"};
}

void TestSetupScript::customFileMap()
{
    QFETCH(QString, text);
    QFETCH(QStringList, files);
    QFETCH(QStringList, destinations);
    QStringList gotFiles, gotDestinations;
    // `customFileMap` works on the raw text on its own, separately from `parseSetupScript`.
    for (const CustomFileEntry &entry : Installer::customFileMap(text)) {
        gotFiles.append(entry.fileName);
        gotDestinations.append(entry.destination);
    }
    QCOMPARE(gotFiles, files);
    QCOMPARE(gotDestinations, destinations);
}

void TestSetupScript::noCapOnListLengths()
{
    // 33000 entries plus the trailing empty slot gives 33001. Index 32999 holds the last real
    // entry.
    QString text = "<SHORTCUT MAP>\r\n";
    for (int i = 0; i < 33000; ++i)
        text += QString("\\f%1 *:* $Mnu\\A\\n%1\r\n").arg(i);
    text += "</SHORTCUT MAP>\r\nAPPNAME:after\r\n";
    const SetupScript script = parseSetupScript(text);
    QCOMPARE(script.shortcutMap.size(), 33001);
    QCOMPARE(script.shortcutMap[32999], QString("\\f32999 *:* $Mnu\\A\\n32999"));
    QCOMPARE(script.shortcutMap.last(), QString());
    // Reading went on past the 32,767th entry.
    QCOMPARE(script.appName, QString("after"));
}

void TestSetupScript::controlCharactersRefused_data()
{
    QTest::addColumn<QByteArray>("item"); // '@' stands for a NUL
    QTest::newRow("key value with NUL") << QByteArray("FILEDIR:help@/../..");
    QTest::newRow("quoted value with a line break") << QByteArray("\"ROOTDIR:Suite\r\n/..\"");
    QTest::newRow("section marker with NUL") << QByteArray("<SHORTCUT MAP>@");
    QTest::newRow("key value with escape") << QByteArray("DEFPATH:~/\x1b]0;x\x07App/");
}

void TestSetupScript::controlCharactersRefused()
{
    QFETCH(QByteArray, item);
    // Each item is placed once among the keys and once inside the custom map. The earlier FILEDIR,
    // ROOTDIR and DEFPATH lines set values that a refused item must not replace. If the marker row
    // were accepted, the "x" line after it would become a shortcut entry. The expected `Empty`
    // list shows it is not.
    QByteArray text = "FILEDIR:Prog\r\nROOTDIR:Extra\r\nDEFPATH:~/App/\r\n" + item +
                      "\r\nx *:* $Mnu\\A\\a\r\n<CUSTOM FILE MAP>\r\n" + item +
                      "\r\nb.txt *:* $App\\b\r\n\"c@.txt *:* /etc\"\r\n</CUSTOM FILE MAP>\r\n";
    // The NULs are put in only after joining, because building a QByteArray from a C string stops
    // at the first NUL.
    text.replace('@', '\0');
    const SetupScript script = parseSetupScript(decodeScriptText(text));
    QCOMPARE(script.fileDir, QString("Prog"));
    QCOMPARE(script.rootDir, QString("Extra"));
    QCOMPARE(script.defPath, QString("~/App/"));
    QCOMPARE(script.shortcutMap, Empty);
    const QList<CustomFileEntry> entries = Installer::customFileMap(decodeScriptText(text));
    // Three entries are expected: the refused item, b.txt, and the quoted c.txt line, which holds
    // a NUL. For the line-break row, this count also shows a quoted CR LF stays inside one item.
    QCOMPARE(entries.size(), 3);
    // A refused entry keeps its place in the list but has an empty file name and destination.
    QVERIFY(entries[0].refused && entries[0].fileName.isEmpty() && entries[0].destination.isEmpty());
    QVERIFY(!entries[1].refused);
    QCOMPARE(entries[1].fileName, QString("b.txt"));
    QVERIFY(entries[2].refused);
}

void TestSetupScript::damagedScriptsNeverCrash()
{
    // One script that uses every section kind, a quoted comma and an unterminated quote, so
    // cutting it anywhere leaves a damaged but realistic script.
    const QByteArray whole =
        "DLLDIR:Sys\r\n\"PROGRAMNAME:A, B\"\r\n<SHORTCUT MAP>\r\n\\P\\a *:* $Mnu\\A\\a\r\n</SHORTCUT MAP>\r\n"
        "<EXE LAUNCH MAP>\r\nx *:* Before Install *:* HIDE\r\n<IMAGES>\r\n\"unterminated\r\n"
        "<CUSTOM FILE MAP>\r\na *:* $App\\b\r\n";
    // Tries every prefix, from empty to whole. Each list must still hold at least two slots.
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        const QString text = decodeScriptText(whole.left(cut));
        const SetupScript script = parseSetupScript(text);
        QVERIFY(script.shortcutMap.size() >= 2 && script.launchMap.size() >= 2 &&
                script.imageMap.size() >= 2);
        // The result is discarded; the test only checks that the call returns.
        Installer::customFileMap(text);
    }
    // The fixed seed makes the random inputs the same on every run, so a failure can be repeated.
    QRandomGenerator random(17);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 1 to 399, because the upper bound of `bounded` is excluded.
        QByteArray bytes(random.bounded(1, 400), Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        const QString text = decodeScriptText(bytes);
        parseSetupScript(text);
        Installer::customFileMap(text);
    }
}

// Runs the tests with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSetupScript)
#include "tst_SetupScript.moc"
