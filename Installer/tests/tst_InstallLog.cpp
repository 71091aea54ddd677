/*
 * Tests the uninstall log: InstallLog writes one prefixed line per call into uninstall.log in the
 * install folder, and ReadUninstallLog and parseUninstallLog read such bytes back into lists
 * sorted by prefix. Each slot builds its own temporary folder or byte string, so slots share no
 * state. The writer is pointed at a folder with setInstallFolder before open, writeLine or empty
 * is called. Written results are checked against the raw bytes fetched with readAll. Data-driven
 * slots pair a _data function with its body through QFETCH.
 */
#include "Installer/InstallLog.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace Installer;

// Each private slot runs as one test function; a slot with a matching _data slot runs once for
// every row added there.
class TestInstallLog : public QObject {
    Q_OBJECT

private slots:
    void roundTripOfEveryLineKind();
    void reading_data();
    void reading();
    void closedLogOpensPerLine();
    void emptyingNeedsTheFolder();
    void lineBreakInPayloadRefused();
    void onlyARegularLogIsRead();
    void controlCharactersRefusedWhenRead_data();
    void controlCharactersRefusedWhenRead();
    void symbolicLinkNeverFollowed();
    void damagedLogsNeverCrash();
    void goldenLog();
};

namespace {
// Gives the whole file, or an empty array when it cannot be opened, so a file that is not there
// compares equal to empty bytes instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Writes one line of every prefix and checks the exact bytes, then checks that reading sorts the
// payloads by prefix. A closing slash on the folder given to setInstallFolder is not doubled in
// path().
void TestInstallLog::roundTripOfEveryLineKind()
{
    QTemporaryDir dir;
    InstallLog log;
    log.setInstallFolder(dir.path() + "/");
    QCOMPARE(log.path(), dir.path() + "/uninstall.log");
    QVERIFY(log.open());
    QVERIFY(log.writeLine(LogPrefix::Dir, "/opt/App/"));
    QVERIFY(log.writeLine(LogPrefix::File, "/opt/App/read me, first.txt"));
    QVERIFY(log.writeLine(LogPrefix::Dat, "/opt/App/Data/a.dat"));
    QVERIFY(log.writeLine(LogPrefix::SharedDll, "/win/system32/x.so"));
    QVERIFY(log.writeLine(LogPrefix::SharedOcx, "/win/system32/y.ocx"));
    // SHORTCUT is joined to its payload by a colon, not an equals sign; commas and blanks in
    // payloads are written as they are.
    QVERIFY(log.writeLine(LogPrefix::Shortcut, "..\\Programs-Acme, Inc"));
    QVERIFY(log.writeLine(LogPrefix::Dir, "/opt/App/Data"));
    QVERIFY(log.writeLine(LogPrefix::ProgramName, "Acme, Inc"));
    log.close();

    // Lines end in CR LF and keep the order of the calls.
    QCOMPARE(readAll(log.path()),
             QByteArray("DIR=/opt/App/\r\nFILE=/opt/App/read me, first.txt\r\n"
                        "DAT=/opt/App/Data/a.dat\r\nSHAREDDLL=/win/system32/x.so\r\n"
                        "SHAREDOCX=/win/system32/y.ocx\r\nSHORTCUT:..\\Programs-Acme, Inc\r\n"
                        "DIR=/opt/App/Data\r\nPROGRAMNAME=Acme, Inc\r\n"));
    // SharedOcx lines are written, but the contents compared below hold no list for them; the two
    // DIR lines stay in write order.
    const UninstallLogRead read = ReadUninstallLog(log.path());
    // On failure the reader's text() is printed as the message.
    QVERIFY2(read.ok(), qPrintable(read.text()));
    const UninstallLogContents *contents = &read.contents;
    QCOMPARE(contents->programName, QStringLiteral("Acme, Inc"));
    QCOMPARE(contents->dirs, (QStringList{"/opt/App/", "/opt/App/Data"}));
    QCOMPARE(contents->files, QStringList{"/opt/App/read me, first.txt"});
    QCOMPARE(contents->dats, QStringList{"/opt/App/Data/a.dat"});
    QCOMPARE(contents->sharedDlls, QStringList{"/win/system32/x.so"});
    QCOMPARE(contents->shortcuts, QStringList{"..\\Programs-Acme, Inc"});
}

// Rows feed raw bytes to parseUninstallLog; only the program name and the DIR and FILE lists are
// compared.
void TestInstallLog::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("programName");
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<QStringList>("files");

    // A later PROGRAMNAME replaces an earlier one instead of being collected.
    QTest::newRow("second program name counts")
        << QByteArray("PROGRAMNAME=One\r\nPROGRAMNAME=Two\r\n") << "Two" << QStringList{} << QStringList{};
    // Prefixes match case-sensitively, so lower-case lines count as unknown and are skipped.
    QTest::newRow("lower-case prefixes ignored")
        << QByteArray("dir=/a/\r\nfile=/a/b\r\nProgramName=x\r\n") << "" << QStringList{} << QStringList{};
    QTest::newRow("shared OCX lines ignored")
        << QByteArray("SHAREDOCX=/w/s/x.ocx\r\n") << "" << QStringList{} << QStringList{};
    // Blanks around the payload are kept, including the one just before the CR.
    QTest::newRow("payload not trimmed")
        << QByteArray("DIR= /a/ \r\nFILE=/b \r\n") << "" << QStringList{" /a/ "} << QStringList{"/b "};
    QTest::newRow("empty and other lines ignored")
        << QByteArray("\r\nhello\r\nDIR=/a/\r\n\r\n") << "" << QStringList{"/a/"} << QStringList{};
    // A bare LF also ends a line, and a last line without any line end still counts.
    QTest::newRow("LF only and no last line end") << QByteArray("DIR=/a/\nFILE=/a/x\nPROGRAMNAME=P") << "P"
                                                  << QStringList{"/a/"} << QStringList{"/a/x"};
    // A DIR prefix with nothing after it still adds an empty entry to the list.
    QTest::newRow("prefix alone gives empty payload")
        << QByteArray("DIR=\r\nPROGRAMNAME=\r\n") << "" << QStringList{""} << QStringList{};
    // All 40000 FILE lines must come back, so the parser may not cap the size of a list.
    QTest::newRow("no caps on list lengths")
        << QByteArray("FILE=/x\r\n").repeated(40000) << "" << QStringList{} << QStringList(40000, "/x");
}

void TestInstallLog::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, programName);
    QFETCH(QStringList, dirs);
    QFETCH(QStringList, files);
    // Parses from memory, so no file is involved.
    const UninstallLogContents log = parseUninstallLog(bytes);
    QCOMPARE(log.programName, programName);
    QCOMPARE(log.dirs, dirs);
    QCOMPARE(log.files, files);
}

// Without open, writeLine still succeeds and leaves the log closed, so each such line opens and
// closes the file on its own.
void TestInstallLog::closedLogOpensPerLine()
{
    QTemporaryDir dir;
    InstallLog log;
    log.setInstallFolder(dir.path());
    QVERIFY(!log.isOpen());
    QVERIFY(log.writeLine(LogPrefix::Dir, "/a/"));
    QVERIFY(!log.isOpen());
    QVERIFY(log.open());
    QVERIFY(log.writeLine(LogPrefix::File, "/a/b"));
    // Written through at once: a run that stops now leaves both lines.
    QCOMPARE(readAll(log.path()), QByteArray("DIR=/a/\r\nFILE=/a/b\r\n"));
    log.close();
}

// empty() on a folder that does not exist yet makes no file, and writeLine then fails instead of
// making the folder. Once the folder exists the same line is written, and a second empty() cuts
// the log to zero bytes.
void TestInstallLog::emptyingNeedsTheFolder()
{
    QTemporaryDir dir;
    InstallLog log;
    log.setInstallFolder(dir.path() + "/new/");
    log.empty();
    QVERIFY(!QFile::exists(log.path()));
    // A line before the folder exists is lost.
    QVERIFY(!log.writeLine(LogPrefix::Dir, "/x/"));
    QVERIFY(QDir(dir.path()).mkdir("new"));
    QVERIFY(log.writeLine(LogPrefix::Dir, "/x/"));
    log.empty();
    QCOMPARE(QFileInfo(log.path()).size(), 0);
}

// Lays out a regular log, a symbolic link to it and a named pipe, then checks the error the reader
// gives for each.
void TestInstallLog::onlyARegularLogIsRead()
{
    QTemporaryDir dir;
    QFile other(dir.filePath("elsewhere.log"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("DIR=/home/u/Pictures/\r\n");
    other.close();
    // A link to a log elsewhere and a pipe (which would block a plain open) are no log.
    QVERIFY(QFile::link(dir.filePath("elsewhere.log"), dir.filePath("linked.log")));
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.log")).constData(), 0600) == 0);
    // Each refusal says why, as the shared reader does.
    QCOMPARE(ReadUninstallLog(dir.filePath("linked.log")).error, Core::FileError::NotRegularFile);
    QCOMPARE(ReadUninstallLog(dir.filePath("pipe.log")).error, Core::FileError::NotRegularFile);
    // A file that is not there reports Missing and keeps the errno value ENOENT in systemError.
    const UninstallLogRead missing = ReadUninstallLog(dir.filePath("missing.log"));
    QCOMPARE(missing.error, Core::FileError::Missing);
    QCOMPARE(missing.systemError, ENOENT);
    // The link's target, read directly, parses normally, so the refusal above comes from the link
    // alone.
    QCOMPARE(ReadUninstallLog(dir.filePath("elsewhere.log")).contents.dirs, QStringList{"/home/u/Pictures/"});
}

void TestInstallLog::controlCharactersRefusedWhenRead_data()
{
    // The body turns '@' into NUL because a NUL inside a string literal would end the QByteArray
    // there.
    QTest::addColumn<QByteArray>("line"); // '@' stands for a NUL
    QTest::newRow("DIR= NUL after a parent part") << QByteArray("DIR=/home/u/App/..@");
    QTest::newRow("DIR= NUL in the middle") << QByteArray("DIR=/home/u@/App/");
    QTest::newRow("FILE= NUL") << QByteArray("FILE=/home/u/.ssh/id_rsa@.bak");
    // Tab, escape and delete are refused as well as NUL.
    QTest::newRow("DAT= tab") << QByteArray("DAT=/opt/App/Data/a\t.dat");
    QTest::newRow("SHAREDDLL= escape") << QByteArray("SHAREDDLL=/w/system32/\x1b[2Jx.so");
    QTest::newRow("SHORTCUT: NUL") << QByteArray("SHORTCUT:..\\Programs-A@B");
    QTest::newRow("PROGRAMNAME= NUL") << QByteArray("PROGRAMNAME=P@Q");
    QTest::newRow("DIR= delete character") << QByteArray("DIR=/opt/App\x7f/");
}

void TestInstallLog::controlCharactersRefusedWhenRead()
{
    QFETCH(QByteArray, line);
    line.replace('@', '\0');
    // The bad line sits between two good ones: it must be counted once in refused and must not
    // stop or spoil the lines around it.
    const UninstallLogContents log =
        parseUninstallLog("FILE=/opt/App/a\r\n" + line + "\r\nDIR=/opt/App/\r\n");
    QCOMPARE(log.refused, 1);
    QCOMPARE(log.files, QStringList{"/opt/App/a"});
    QCOMPARE(log.dirs, QStringList{"/opt/App/"});
    QVERIFY(log.dats.isEmpty() && log.sharedDlls.isEmpty() && log.shortcuts.isEmpty());
    QVERIFY(log.programName.isEmpty());
}

// writeLine refuses payloads holding CR, LF or NUL, so one payload cannot add a second line such
// as DIR=/home. After the refusals only the good line is in the file.
void TestInstallLog::lineBreakInPayloadRefused()
{
    QTemporaryDir dir;
    InstallLog log;
    log.setInstallFolder(dir.path());
    QVERIFY(!log.writeLine(LogPrefix::File, "/a\r\nDIR=/home"));
    QVERIFY(!log.writeLine(LogPrefix::File, "/a\nDIR=/home"));
    // QChar(0) is appended apart because a NUL inside the literal would end it.
    QVERIFY(!log.writeLine(LogPrefix::Dir, QString("/home/u/App/..") + QChar(0)));
    QVERIFY(log.writeLine(LogPrefix::File, "/ok"));
    QCOMPARE(readAll(log.path()), QByteArray("FILE=/ok\r\n"));
}

// uninstall.log is made a symbolic link to another file before empty, writeLine and open run; the
// linked file must still hold its four bytes afterwards.
void TestInstallLog::symbolicLinkNeverFollowed()
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim");
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    QVERIFY(QFile::link(victim, dir.filePath("uninstall.log")));
    InstallLog log;
    log.setInstallFolder(dir.path());
    log.empty();
    QVERIFY(!log.writeLine(LogPrefix::Dir, "/x/"));
    QVERIFY(!log.open());
    QCOMPARE(readAll(victim), QByteArray("keep"));
}

void TestInstallLog::damagedLogsNeverCrash()
{
    // Every cut of this log is parsed, including cuts through the two-byte UTF-8 character and the
    // CR LF pairs. The slot passes when nothing crashes, as no result is compared.
    const QByteArray whole = "DIR=/a/\r\nFILE=/a/\xc3\xa9\r\nSHORTCUT:..\\Programs-x\r\nPROGRAMNAME=P\r\n";
    for (qsizetype cut = 0; cut <= whole.size(); ++cut)
        parseUninstallLog(whole.left(cut));
    // The fixed seed makes each run parse the same 200 strings of 1 to 299 random bytes.
    QRandomGenerator random(19);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(random.bounded(1, 300), Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        parseUninstallLog(bytes);
    }
}

// A log of every line kind as the installer writes it: prefix and payload, UTF-8 (file names
// on Linux are bytes, most often UTF-8), CR LF after each line.
void TestInstallLog::goldenLog()
{
    // String literal joining puts SUITE_SOURCE_DIR in front of the relative path at compile time,
    // so the golden file is read from the source tree.
    QFile goldenFile(QStringLiteral(SUITE_SOURCE_DIR "/Installer/tests/golden/uninstall.log"));
    QVERIFY(goldenFile.open(QIODevice::ReadOnly));
    const QByteArray golden = goldenFile.readAll();

    QTemporaryDir dir;
    InstallLog log;
    log.setInstallFolder(dir.path());
    QVERIFY(log.open());
    QVERIFY(log.writeLine(LogPrefix::Dir, "/opt/B\u00FCro/"));
    QVERIFY(log.writeLine(LogPrefix::File, "/opt/B\u00FCro/Varnholt"));
    QVERIFY(log.writeLine(LogPrefix::Dat, "/opt/B\u00FCro/PluginDat.dat"));
    QVERIFY(log.writeLine(LogPrefix::SharedDll, "/win/system32/x.so"));
    QVERIFY(log.writeLine(LogPrefix::SharedOcx, "/win/system32/y.ocx"));
    QVERIFY(log.writeLine(LogPrefix::Shortcut, "..\\Programs-Varnholt"));
    QVERIFY(log.writeLine(LogPrefix::ProgramName, "Varnholt Suite"));
    log.close();
    // The writer's output must match the golden file byte for byte, and parsing the golden file
    // must give back the same payloads.
    QCOMPARE(readAll(log.path()), golden);

    const UninstallLogContents contents = parseUninstallLog(golden);
    QCOMPARE(contents.programName, QStringLiteral("Varnholt Suite"));
    QCOMPARE(contents.dirs, QStringList{"/opt/B\u00FCro/"});
    QCOMPARE(contents.files, QStringList{"/opt/B\u00FCro/Varnholt"});
    QCOMPARE(contents.dats, QStringList{"/opt/B\u00FCro/PluginDat.dat"});
    QCOMPARE(contents.sharedDlls, QStringList{"/win/system32/x.so"});
    QCOMPARE(contents.shortcuts, QStringList{"..\\Programs-Varnholt"});
}

QTEST_GUILESS_MAIN(TestInstallLog)
#include "tst_InstallLog.moc"
