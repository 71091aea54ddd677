/*
 * Tests the calculator list. GetPluginField splits one item into fields at "-@-" separators.
 * LoadCalculatorList reads the list file, or writes the seven default lines when it finds none,
 * and returns the entries sorted by name. Three more helpers map a name to a built-in tab number,
 * a program name to a file in the program folder, and an entry count to a scroll maximum. File
 * tests start from a missing, hand-written or sparse oversized file in a QTemporaryDir, and the
 * expected default file is built from DefaultFileLines, which must match the written bytes
 * exactly.
 */
#include "Varnholt/shell/core/CalculatorList.h"
#include "Varnholt/shell/tests/ShellTestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using ShellTest::hex;
using ShellTest::readAll;
using ShellTest::writeAll;

namespace {

// The seven lines the program writes when it finds no list, as they must appear in the file.
const char *const DefaultFileLines[] = {
    "Bond Payback Breakdown-@-Help.htm-@-Varnholt.exe-@-So you are thinking about buying that house.. but "
    "how "
    "much will you be expected to pay each month? What are the bond and transfer costs? How much interest "
    "will "
    "you pay? This TAB gives you summarized information on  all the general factors taken into account on a "
    "bond.",
    "Bond Monthly Payback Breakdown-@-Help.htm-@-Varnholt.exe-@-Have you ever wanted to see a complete "
    "detailed "
    "overview on what you're paying back over x years? This TAB breaks your bond repayments up into 6 "
    "variables: Beginning Balance; Interest; Principal; Balance; Accumulative Balance; and Accumulative "
    "Principal.",
    "Bond Optimization-@-Help.htm-@-Varnholt.exe-@-Not many people know it; but there are some remarkably "
    "simple tricks to making a bond more affordable. The Bond Optimization TAB shows you smart ways to pay "
    "less "
    "interest without necessarily needing more money.",
    "Monthly Return-@-Help.htm-@-Varnholt.exe-@-There are a number of extra factors that come into play when "
    "owning a property. For instance; Security expenses; levies and renting. This TAB takes into account "
    "inflation among these other extras and will present your final monthly return.",
    "Target Year Analysis-@-Help.htm-@-Varnholt.exe-@-How much do you still owe on your bond at the end of "
    "year "
    "x? What rental income/loss have you made after inflation and other expense factors have been calculated "
    "in? This TAB gives you an overall summarized perspective for the current year.",
    "Return on Investment-@-Help.htm-@-Varnholt.exe-@-You've owned property for x years and now you're ready "
    "to "
    "sell; or you intended on doing this in the future. This TAB will give you a perspective on your return "
    "after calculating the future property value; deducting the estate agency's cut and your own "
    "investments.",
    "Bond and Transfer Costs-@-Help.htm-@-Varnholt.exe-@-When you buy a new property there are a number of "
    "legal costs involved. These are your bond and transfer costs. This TAB calculates bond and transfer "
    "costs "
    "for you; and presents them individually for you to see exactly how much they are.",
};

// Collects the names in list order, so one compare checks the sort.
QStringList names(const CalculatorList &list)
{
    QStringList result;
    for (const CalculatorEntry &entry : list.entries)
        result.append(entry.CalculatorName);
    return result;
}

// Takes the fields in entry order: name, help file, program, description and new flag; isNew
// defaults to false, as for an item without a leading star.
CalculatorEntry entry(const char *name, const char *help, const char *program, const char *description,
                      bool isNew = false)
{
    return {QString::fromUtf8(name), QString::fromUtf8(help), QString::fromUtf8(program),
            QString::fromUtf8(description), isNew};
}

} // namespace

class TestCalculatorList : public QObject {
    Q_OBJECT
private slots:
    void pluginField_data();
    void pluginField();
    void missingFileIsWrittenAndSorted();
    void fileItems_data();
    void fileItems();
    void unreadableAndUnwritableFolderGivesOneEmptyEntry();
    void fileOverItsLimitIsNotRead_data();
    void fileOverItsLimitIsNotRead();
    void scrollMaximum_data();
    void scrollMaximum();
    void builtInTabs_data();
    void builtInTabs();
    void programPath_data();
    void programPath();
    void goldenDefaultFile();
};

// Each row gives fields 1 to 5; the fifth is the text "True" or "False" for a leading star.
void TestCalculatorList::pluginField_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("fields"); // fields 1 to 5

    QTest::newRow("full item") << "Name-@-Help.htm-@-Prog.exe-@-Desc"
                               << QStringList{"Name", "Help.htm", "Prog.exe", "Desc", "False"};
    // Blanks around every field are trimmed, the description included.
    QTest::newRow("blanks trimmed") << "  Name  -@- h.htm -@- Prog.exe -@-  Some text  "
                                    << QStringList{"Name", "h.htm", "Prog.exe", "Some text", "False"};
    // A leading star marks the entry new and is dropped from the name; <BR> in the description
    // becomes a carriage return.
    QTest::newRow("new entry, line break") << "*Fresh-@-h-@-Fresh.exe-@-one<BR>two"
                                           << QStringList{"Fresh", "h", "Fresh.exe", "one\rtwo", "True"};
    // Only the upper-case <BR> is replaced; <br> stays as it is.
    QTest::newRow("every <BR>, capitals only")
        << "N-@-h-@-p-@-a<BR>b<br>c<BR>" << QStringList{"N", "h", "p", "a\rb<br>c\r", "False"};
    // Trimmed first, then the star goes: the blank after it stays.
    QTest::newRow("star then blank") << "* Spaced-@-h-@-p-@-d"
                                     << QStringList{" Spaced", "h", "p", "d", "True"};
    QTest::newRow("only one star removed")
        << "**Two-@-h-@-p-@-d" << QStringList{"*Two", "h", "p", "d", "True"};
    // The new flag looks at the untrimmed first character, while the name loses the star after
    // trimming, so " *Name" yields "Name" with "False".
    QTest::newRow("star after a blank is not new")
        << " *Name-@-h-@-p-@-d" << QStringList{"Name", "h", "p", "d", "False"};
    // Without a separator every text field is empty; the next row shows that the star still sets
    // the flag.
    QTest::newRow("no separator") << "just some text" << QStringList{"", "", "", "", "False"};
    QTest::newRow("no separator, new") << "*just text" << QStringList{"", "", "", "", "True"};
    // Fields past the last separator come back empty rather than failing.
    QTest::newRow("one separator") << "Name-@-Help.htm" << QStringList{"Name", "", "", "", "False"};
    QTest::newRow("two separators") << "Name-@-h-@-Prog.exe" << QStringList{"Name", "h", "", "", "False"};
    QTest::newRow("ends after the third")
        << "Name-@-h-@-Prog.exe-@-" << QStringList{"Name", "h", "Prog.exe", "", "False"};
    QTest::newRow("blank description") << "Name-@-h-@-p-@-    " << QStringList{"Name", "h", "p", "", "False"};
    QTest::newRow("empty fields") << "-@--@--@-" << QStringList{"", "", "", "", "False"};
    // "-@-@-" holds two separators sharing the hyphen between them.
    QTest::newRow("shared hyphen") << "A-@-@-p-@-d" << QStringList{"A", "", "p", "d", "False"};
    QTest::newRow("shared hyphen twice") << "A-@-@-@-d" << QStringList{"A", "", "", "d", "False"};
    // Field 4 takes everything after the third separator, later separators included.
    QTest::newRow("further separators in the description")
        << "A-@-h-@-p-@-x-@-y" << QStringList{"A", "h", "p", "x-@-y", "False"};
    // Trimming removes spaces only, so the tabs stay.
    QTest::newRow("tabs are not trimmed")
        << "\tA-@-h-@-p-@-d\t" << QStringList{"\tA", "h", "p", "d\t", "False"};
    QTest::newRow("empty item") << "" << QStringList{"", "", "", "", "False"};
}

void TestCalculatorList::pluginField()
{
    QFETCH(QString, item);
    QFETCH(QStringList, fields);
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(GetPluginField(item, n), fields.at(n - 1));
    // Field numbers outside 1 to 5 give an empty string.
    QCOMPARE(GetPluginField(item, 0), QString());
    QCOMPARE(GetPluginField(item, 6), QString());
}

void TestCalculatorList::missingFileIsWrittenAndSorted()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("PluginDat.dat"));

    const CalculatorList list = LoadCalculatorList(path);

    QByteArray expected;
    // The file holds the lines in tab order, each ended by CR LF, while the list comes back
    // sorted.
    for (const char *line : DefaultFileLines)
        expected += QByteArray(line) + "\r\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);

    // Names sort by character code, so capitals come before small letters: "Bond Payback" precedes
    // "Bond and" because "P" is below "a".
    QCOMPARE(names(list), (QStringList{"Bond Monthly Payback Breakdown", "Bond Optimization",
                                       "Bond Payback Breakdown", "Bond and Transfer Costs", "Monthly Return",
                                       "Return on Investment", "Target Year Analysis"}));
    // LastCalculatorIndex is the index of the last entry: 7 entries give 6.
    QCOMPARE(list.LastCalculatorIndex(), 6);
    for (const CalculatorEntry &e : list.entries) {
        QCOMPARE(e.CalculatorHelpFile, QStringLiteral("Help.htm"));
        QCOMPARE(e.CalculatorProgram, QStringLiteral("Varnholt.exe"));
        QVERIFY(!e.CalculatorIsNew);
    }
    QVERIFY(list.entries.at(6).CalculatorDescription.startsWith("How much do you still owe"));
    // Six rows fit, so 7 entries need one step of scrolling.
    QCOMPARE(calculatorScrollMaximum(list.LastCalculatorIndex() + 1), 1);

    // A second start reads the file it wrote and leaves it alone.
    QCOMPARE(LoadCalculatorList(path).entries, list.entries);
    // seek(0) rereads the same open handle from the start.
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), expected);
}

void TestCalculatorList::fileItems_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<CalculatorEntry>>("expected"); // sorted

    // An empty file still yields one entry with every field empty, so LastCalculatorIndex is 0
    // rather than -1.
    QTest::newRow("empty file gives the one empty entry")
        << QByteArray() << QList<CalculatorEntry>{entry("", "", "", "")};
    // The comma ends the item: the rest is an entry without separators, whose blank name
    // sorts first.
    QTest::newRow("comma splits an entry")
        << QByteArray("Alpha-@-a.htm-@-Alpha.exe-@-Counts rent, levies and rates\r\n")
        << QList<CalculatorEntry>{entry("", "", "", ""), entry("Alpha", "a.htm", "Alpha.exe", "Counts rent")};
    // Double quotes around the item keep its comma and are not part of any field.
    QTest::newRow("quoted item keeps its comma")
        << QByteArray("\"Alpha-@-a.htm-@-Alpha.exe-@-Counts rent, levies\"\r\n")
        << QList<CalculatorEntry>{entry("Alpha", "a.htm", "Alpha.exe", "Counts rent, levies")};
    QTest::newRow("new entry with a line break")
        << QByteArray("Beta-@-b.htm-@-Beta.exe-@-B\r\n*Alpha-@-a.htm-@-Alpha.exe-@-First<BR>Second\r\n")
        << QList<CalculatorEntry>{entry("Alpha", "a.htm", "Alpha.exe", "First\rSecond", true),
                                  entry("Beta", "b.htm", "Beta.exe", "B")};
    // "P" is below "p", so "Bond Payback" precedes "Bond payback", and "bond" comes last.
    QTest::newRow("capitals sort before small letters")
        << QByteArray("bond-@-h-@-p-@-1\r\nBond payback-@-h-@-p-@-2\r\nBond Payback-@-h-@-p-@-3\r\n")
        << QList<CalculatorEntry>{entry("Bond Payback", "h", "p", "3"), entry("Bond payback", "h", "p", "2"),
                                  entry("bond", "h", "p", "1")};
    // The sort is stable: the three "Same" entries keep the file's order, Second, First, Third.
    QTest::newRow("equal names keep the file's order")
        << QByteArray("Same-@-h-@-Second.exe-@-x\r\nAlpha-@-h-@-p-@-x\r\nSame-@-h-@-First.exe-@-x\r\n"
                      "Same-@-h-@-Third.exe-@-x\r\n")
        << QList<CalculatorEntry>{entry("Alpha", "h", "p", "x"), entry("Same", "h", "Second.exe", "x"),
                                  entry("Same", "h", "First.exe", "x"), entry("Same", "h", "Third.exe", "x")};
    // Bytes are read as code page 1252, a lone line feed ends an item as CR LF does, and the last
    // item needs no line end.
    QTest::newRow("code page 1252, line feeds only")
        << QByteArray("Caf\xe9 \x80-@-h-@-p-@-d\nZed-@-h-@-p-@-e")
        << QList<CalculatorEntry>{entry("Caf\xc3\xa9 \xe2\x82\xac", "h", "p", "d"),
                                  entry("Zed", "h", "p", "e")};
    // Blanks before an item are skipped as the file is read, so the star counts here, unlike
    // GetPluginField's " *Name" row.
    QTest::newRow("blanks before an item are skipped")
        << QByteArray("   *Alpha-@-h-@-p-@-d\r\n")
        << QList<CalculatorEntry>{entry("Alpha", "h", "p", "d", true)};
}

void TestCalculatorList::fileItems()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<CalculatorEntry>, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("PluginDat.dat"));
    writeAll(path, bytes);

    const CalculatorList list = LoadCalculatorList(path);
    QCOMPARE(list.entries, expected);
    // One less than the entry count, matching each row's expected list.
    QCOMPARE(list.LastCalculatorIndex(), expected.size() - 1);
    // An existing file is only read.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void TestCalculatorList::unreadableAndUnwritableFolderGivesOneEmptyEntry()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A folder that does not exist can be neither read nor written.
    const QString path = folder.filePath(QStringLiteral("missing/PluginDat.dat"));
    const CalculatorList list = LoadCalculatorList(path);
    // When the file can be neither read nor created, the list falls back to one empty entry, not
    // to the defaults.
    QCOMPARE(list.entries, QList<CalculatorEntry>{CalculatorEntry{}});
    QCOMPARE(list.LastCalculatorIndex(), 0);
    // No file is made, since its folder does not exist.
    QVERIFY(!QFile::exists(path));
}

void TestCalculatorList::fileOverItsLimitIsNotRead_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    // A real list takes a few kilobytes; the limit is a mebibyte.
    QTest::newRow("at the limit") << qint64(1024 * 1024) << true;
    QTest::newRow("one byte over") << qint64(1024 * 1024 + 1) << false;
    QTest::newRow("64 MiB") << qint64(64) * 1024 * 1024 << false;
}

void TestCalculatorList::fileOverItsLimitIsNotRead()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("PluginDat.dat"));
    const QByteArray line("*Plug-@-h-@-Plug-@-d\r\n");
    {
        // A line, then zero bytes to the size (a sparse file: nothing of it is written).
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(line), line.size());
        QVERIFY(file.resize(size));
    }

    // readCalculatorListFile checks the size before reading; data is filled only when ok() is
    // true, and error tells why it is not.
    const Core::FileReadResult got = readCalculatorListFile(path);
    QCOMPARE(got.ok(), read);
    // Within the limit the whole file is returned, zero padding included.
    QCOMPARE(got.data.size(), read ? size : 0);
    if (read)
        return;
    // A file over the limit reports TooBig and returns no data.
    QCOMPARE(got.error, Core::FileError::TooBig);

    // Shown as a file that cannot be read is, with the default lines, but the user's file
    // keeps its lines: nothing is written.
    const CalculatorList list = LoadCalculatorList(path);
    QCOMPARE(names(list), (QStringList{"Bond Monthly Payback Breakdown", "Bond Optimization",
                                       "Bond Payback Breakdown", "Bond and Transfer Costs", "Monthly Return",
                                       "Return on Investment", "Target Year Analysis"}));
    // The refused file keeps its size, so the default list was not written over it.
    QCOMPARE(QFileInfo(path).size(), size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reading one byte past the line shows the original line still followed by zero padding.
    QCOMPARE(file.read(line.size() + 1), line + '\0');
}

void TestCalculatorList::scrollMaximum_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maximum");
    // Six entries fit, and the maximum is the count past six: 7 gives 1 and 9 gives 3.
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("six fit") << 6 << 0;
    QTest::newRow("seven") << 7 << 1;
    QTest::newRow("nine") << 9 << 3;
    // Zero entries also give 0; the maximum never goes below zero.
    QTest::newRow("none new") << 0 << 0;
}

void TestCalculatorList::scrollMaximum()
{
    QFETCH(int, count);
    QFETCH(int, maximum);
    QCOMPARE(calculatorScrollMaximum(count), maximum);
}

void TestCalculatorList::builtInTabs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tab"); // -1: none
    // The default names map to tabs 0 to 6 in the order of DefaultFileLines.
    QTest::newRow("0") << "Bond Payback Breakdown" << 0;
    QTest::newRow("1") << "Bond Monthly Payback Breakdown" << 1;
    QTest::newRow("2") << "Bond Optimization" << 2;
    QTest::newRow("3") << "Monthly Return" << 3;
    QTest::newRow("4") << "Target Year Analysis" << 4;
    QTest::newRow("5") << "Return on Investment" << 5;
    QTest::newRow("6") << "Bond and Transfer Costs" << 6;
    // The match is case-sensitive, and any other name gives no tab.
    QTest::newRow("other case") << "bond and transfer costs" << -1;
    QTest::newRow("welcome is no calculator") << "Welcome" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCalculatorList::builtInTabs()
{
    QFETCH(QString, name);
    QFETCH(int, tab);
    // value_or(-1) turns "no tab" into the -1 that the rows use.
    QCOMPARE(builtInTabIndex(name).value_or(-1), tab);
}

void TestCalculatorList::programPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // relative to the program folder; empty: not started

    // A name ending in .exe, in any case, resolves to the file without that ending when the folder
    // has one.
    QTest::newRow("suite program without its .exe") << "Wendmoor.exe"
                                                    << "Wendmoor";
    QTest::newRow("other case of .exe") << "Wendmoor.EXE"
                                        << "Wendmoor";
    QTest::newRow("bare name") << "Wendmoor"
                               << "Wendmoor";
    // With no "Tool" file present, the name with its .exe is used as it stands.
    QTest::newRow("an existing .exe file") << "Tool.exe"
                                           << "Tool.exe";
    QTest::newRow("other case of the built-in name") << "varnholt.exe"
                                                     << "varnholt";
    // Rows expecting an empty string must give no path, whether the file is missing or the name is
    // not a plain file name in the folder.
    QTest::newRow("missing") << "Missing.exe"
                             << "";
    QTest::newRow("a folder") << "sub"
                              << "";
    QTest::newRow("parent folder") << "../Wendmoor"
                                   << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("dot") << "."
                         << "";
    // x..exe exists in the folder, yet a name with ".." in it is refused.
    QTest::newRow("dots inside") << "x..exe"
                                 << "";
    QTest::newRow("subfolder") << "sub/Inner"
                               << "";
    // A backslash is refused like a slash, even though a file of that exact name exists.
    QTest::newRow("backslash") << "sub\\Inner"
                               << "";
    QTest::newRow("absolute") << "/bin/sh"
                              << "";
    QTest::newRow("only .exe") << ".exe"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCalculatorList::programPath()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Fixture files in the program folder, each created with its parent folder, so refused names
    // fail because of their form, not because the file is missing.
    for (const char *file : {"Wendmoor", "Tool.exe", "varnholt", "sub/Inner", "x..exe", "sub\\Inner"}) {
        QDir().mkpath(QFileInfo(folder.filePath(QString::fromUtf8(file))).path());
        writeAll(folder.filePath(QString::fromUtf8(file)), "#!/bin/sh\n");
    }
    const std::optional<QString> path = pluginProgramPath(folder.path(), name);
    if (expected.isEmpty()) {
        QVERIFY2(!path, qPrintable(path.value_or(QString())));
    } else {
        QVERIFY(path);
        // An accepted name comes back as the absolute path of the file inside the folder.
        QCOMPARE(*path, QFileInfo(folder.filePath(expected)).absoluteFilePath());
    }
}

// The list file written when none can be opened: the seven built-in lines in tab order,
// code page 1252, CR LF after each; read back, they are the seven tabs sorted by name.
void TestCalculatorList::goldenDefaultFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PluginDatFileName);
    // WriteDefaultPluginDat writes the default lines alone, without loading them.
    QVERIFY(WriteDefaultPluginDat(path));
    const QByteArray golden = ShellTest::golden("Varnholt/shell/core/tests/golden/PluginDat.dat");
    // One CR LF pair for each of the seven built-in lines.
    QCOMPARE(golden.count("\r\n"), 7);
    QCOMPARE(ShellTest::readAll(path), golden);

    const CalculatorList list = LoadCalculatorList(path);
    QStringList names;
    for (const CalculatorEntry &entry : list.entries) {
        // Every default entry names BuiltInProgramName as its program.
        QCOMPARE(entry.CalculatorProgram, BuiltInProgramName);
        QVERIFY(!entry.CalculatorIsNew);
        names << entry.CalculatorName;
    }
    QCOMPARE(names, (QStringList{"Bond Monthly Payback Breakdown", "Bond Optimization",
                                 "Bond Payback Breakdown", "Bond and Transfer Costs", "Monthly Return",
                                 "Return on Investment", "Target Year Analysis"}));
}

// Builds a main that runs TestCalculatorList without a GUI; the .moc include compiles the
// meta-object code for the class defined here.
QTEST_GUILESS_MAIN(TestCalculatorList)
#include "tst_calculatorlist.moc"
