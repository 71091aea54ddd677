// The files Varnholt keeps in its program folder, against what may stand in their place:
// links to files elsewhere, named pipes, and temporary files of a run that was killed.

#include "Core/CodePage1252.h"
#include "Platform/Environment.h"
#include "TestSupport/FileChecks.h"
#include "TestSupport/WindowTest.h"
#include "Varnholt/shell/core/CalculatorList.h"
#include "Varnholt/shell/core/LinkList.h"
#include "Varnholt/shell/frmMain.h"
#include "Varnholt/shell/tests/ShellTestFiles.h"
#include "Varnholt/shell/tests/ShellWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using ShellTest::readAll;
using ShellTest::writeAll;
using TestSupport::kindAt;

namespace {

const QByteArray Affiliate = "GIF89a<eM001>Hollow Homes</eM001><eM002>Homes.</eM002>"
                             "<eM003>www.hollow.example</eM003><eM005>LOGO</eM005>"
                             "<eM004>seminar.example.org</eM004>";

QByteArray defaultPluginBytes()
{
    QByteArray bytes;
    for (const QString &line : defaultPluginLines())
        bytes += Core::encode1252(line) + "\r\n";
    return bytes;
}

} // namespace

class TestProgramFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void linkInPlaceOfAWrittenFile_data();
    void linkInPlaceOfAWrittenFile();
    void pipeInPlaceOfAFileReadAtStart_data();
    void pipeInPlaceOfAFileReadAtStart();
    void leftoversOfAKilledRunAreRemovedAtStart();

private:
    QString programPath(const QString &name) const { return Platform::programFile(name); }
    QStringList programFolderEntries(const QString &folder = QString()) const
    {
        QStringList names =
            QDir(programPath(folder))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }

    ShellTest::WindowFixture m_fixture;
};

void TestProgramFiles::init()
{
    // The program folder inside the temporary folder, so that a link can lead out of it.
    m_fixture.start(QStringLiteral("Varnholt"));
    QVERIFY(QDir(Platform::programFolder()).mkdir(QStringLiteral("help")));
}

void TestProgramFiles::cleanup()
{
    m_fixture.finish();
}

void TestProgramFiles::linkInPlaceOfAWrittenFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("when");        // "start", "close" or "exit"
    QTest::addColumn<QByteArray>("expected"); // what the program wrote; empty: not looked at

    QTest::newRow("settings file on close")
        << "QVINI.ini"
        << "close" << QByteArray::fromHex("ffff 0000 ffff 0000 ffff 0000");
    QTest::newRow("settings file on File > Exit")
        << "QVINI.ini"
        << "exit" << QByteArray::fromHex("ffff 0000 ffff 0000 ffff 0000");
    QTest::newRow("link list on close") << "Af.dat"
                                        << "close" << QByteArray();
    QTest::newRow("affiliate logo at start") << "help/Mivo1Logo.jpg"
                                             << "start" << QByteArray("LOGO\r\n");
    QTest::newRow("calculator list at start") << "PluginDat.dat"
                                              << "start" << defaultPluginBytes();
}

void TestProgramFiles::linkInPlaceOfAWrittenFile()
{
    QFETCH(QString, file);
    QFETCH(QString, when);
    QFETCH(QByteArray, expected);

    // A file of the user's outside the program folder, and a link to it in the file's place.
    const QString elsewhere = m_fixture.folder->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(elsewhere));
    const QString target = elsewhere + QStringLiteral("/keep.txt");
    const QByteArray targetBytes("the user's own file\r\n");
    writeAll(target, targetBytes);
    QVERIFY(QFile::link(target, programPath(file)));
    writeAll(programPath(QStringLiteral("a_vUrurivu.gif")), Affiliate);

    m_fixture.load();
    if (when == "close")
        QVERIFY(m_fixture.window->close());
    else if (when == "exit")
        TestSupport::control<QAction>(m_fixture.window.get(), "mnuFileExit")->trigger();

    QCOMPARE(readAll(target), targetBytes);
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"keep.txt"});
    // The link was replaced by the program's own file.
    QCOMPARE(kindAt(programPath(file)), QStringLiteral("file"));
    if (!expected.isEmpty())
        QCOMPARE(readAll(programPath(file)), expected);
    if (file == "Af.dat")
        QCOMPARE(ReadLinkList(programPath(file)).LinkCaption.last(), QStringLiteral("Hollow Homes"));
}

void TestProgramFiles::pipeInPlaceOfAFileReadAtStart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("after"); // what stands there once the window has closed

    // Closing writes the settings and the link list, replacing the pipe; the calculator list
    // is written at start when it cannot be read. The others are only read.
    QTest::newRow("settings file") << "QVINI.ini"
                                   << "file";
    QTest::newRow("link list") << "Af.dat"
                               << "file";
    QTest::newRow("calculator list") << "PluginDat.dat"
                                     << "file";
    QTest::newRow("affiliate file") << "x_vUrurivu.gif"
                                    << "fifo";
    QTest::newRow("affiliate logo shown at start") << "help/Mivo1Logo.jpg"
                                                   << "fifo";
}

void TestProgramFiles::pipeInPlaceOfAFileReadAtStart()
{
    QFETCH(QString, file);
    QFETCH(QString, after);

    if (file == "help/Mivo1Logo.jpg") {
        // A stored list whose entry shown at start has the logo.
        LinkListRecord stored;
        stored.append(QStringLiteral("Hollow Homes"), QStringLiteral("Homes."),
                      QStringLiteral("www.hollow.example"), QStringLiteral("16777215"),
                      QStringLiteral("Mivo1Logo.jpg"), QStringLiteral("help"));
        stored.LinkCount = 1;
        QVERIFY(WriteLinkList(programPath(QStringLiteral("Af.dat")), stored));
    }
    const QString pipe = programPath(file);
    QVERIFY(TestSupport::makeFifo(pipe));

    {
        const TestSupport::FifoGuard guard({pipe});
        m_fixture.load();
        m_fixture.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
        QVERIFY(m_fixture.window->close());
        QVERIFY2(!guard.unblocked(), "the start-up or the close waited on the pipe");
    }
    QCOMPARE(kindAt(pipe), after);
    if (file == "PluginDat.dat")
        QCOMPARE(readAll(pipe), defaultPluginBytes());
}

void TestProgramFiles::leftoversOfAKilledRunAreRemovedAtStart()
{
    // Temporary files of each file the program replaces, left by a run killed before its
    // rename an hour ago.
    const QStringList leftovers = {"QVINI.ini.Ab12Cd", "Af.dat.Qw34Er", "PluginDat.dat.Zx56Cv",
                                   "help/Mivo1Logo.jpg.Lo78Go"};
    // Not the program's, or too new to be a leftover (another copy writing just now).
    const QStringList kept = {"Readme.txt.Ab12Cd", "Af.dat.old", "Af.dat.Ty90Ui", "help/Help.htm.Hp12Ab"};
    for (const QString &name : leftovers + kept) {
        writeAll(programPath(name), name.toUtf8());
        QVERIFY(TestSupport::setAge(programPath(name), name == "Af.dat.Ty90Ui" ? 2 : 3600));
    }

    m_fixture.load();
    for (const QString &name : leftovers)
        QVERIFY2(!QFileInfo::exists(programPath(name)), qPrintable(name));
    for (const QString &name : kept)
        QCOMPARE(readAll(programPath(name)), name.toUtf8());

    // Nor does the run itself leave a temporary file behind.
    QVERIFY(m_fixture.window->close());
    QCOMPARE(programFolderEntries(), (QStringList{"Af.dat", "Af.dat.Ty90Ui", "Af.dat.old", "PluginDat.dat",
                                                  "QVINI.ini", "Readme.txt.Ab12Cd", "help"}));
    QCOMPARE(programFolderEntries(QStringLiteral("help")), QStringList{"Help.htm.Hp12Ab"});
}

QTEST_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
