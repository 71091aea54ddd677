// The files Varnholt keeps in its program folder, against what may stand in their place:
// links to files elsewhere, named pipes, and temporary files of a run that was killed.

#include "Core/CodePage1252.h"
#include "Platform/Environment.h"
#include "TestSupport/FileChecks.h"
#include "TestSupport/WindowTest.h"
#include "Varnholt/shell/core/Affiliate.h"
#include "Varnholt/shell/core/AppData.h"
#include "Varnholt/shell/core/CalculatorList.h"
#include "Varnholt/shell/core/LinkList.h"
#include "Varnholt/shell/frmMain.h"
#include "Varnholt/shell/tests/ShellTestFiles.h"
#include "Varnholt/shell/tests/ShellWindowFixture.h"

#include <QCryptographicHash>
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

// `unit` repeated up to exactly `size` bytes (the last copy cut).
QByteArray repeatedTo(const QByteArray &unit, qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
        bytes += unit;
    bytes.truncate(size);
    return bytes;
}

// A valid link list of exactly `size` bytes: entries with long texts, the last one's text
// making up the rest.
QByteArray linkListOfSize(qint64 size)
{
    LinkListRecord record;
    const auto encodedWith = [&record](qsizetype lastText) {
        LinkListRecord whole = record;
        whole.append(QStringLiteral("Last"), QString(lastText, u'x'), QStringLiteral("www.last.example"),
                     QStringLiteral("16777215"));
        whole.LinkCount = std::int16_t(whole.LinkCaption.size());
        return encodeLinkList(whole);
    };
    while (encodedWith(0).size() + 0xFFFF < size) {
        record.append(QStringLiteral("Entry %1").arg(record.LinkCaption.size()), QString(60000, u'x'),
                      QStringLiteral("www.entry.example"), QStringLiteral("16777215"));
    }
    return encodedWith(size - encodedWith(0).size());
}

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
    void settingsBehindALinkAreRead();
    void pluginLinesBehindALinkSurviveAClose();
    void leftoversOfAKilledRunAreRemovedAtStart();
    void fileOverItsLimitKeptThroughStartAndClose_data();
    void fileOverItsLimitKeptThroughStartAndClose();

private:
    QString programPath(const QString &name) const { return Platform::programFile(name); }
    // A stored link list whose entry shown at start has the logo.
    void storeListShowingTheLogo()
    {
        LinkListRecord stored;
        stored.append(QStringLiteral("Hollow Homes"), QStringLiteral("Homes."),
                      QStringLiteral("www.hollow.example"), QStringLiteral("16777215"),
                      QStringLiteral("Mivo1Logo.jpg"), QStringLiteral("help"));
        stored.LinkCount = 1;
        QVERIFY(WriteLinkList(programPath(LinkListFileName), stored));
    }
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
    QTest::addColumn<QString>("after");       // what stands at the file's place then
    QTest::addColumn<QByteArray>("expected"); // what the path holds then; empty: not looked at

    // The user's file, read through the link as a settings record: 't','h', 'e',' ' and
    // 'u','s' the three flags, a name count ('e','r') past the end that takes the 13 bytes
    // left, no run before. A first run switches tips and dialling on, and the close writes
    // that it has run.
    const QByteArray settings =
        QByteArray::fromHex("ffff 6520 ffff 0d00") + "'s own file\r\n" + QByteArray::fromHex("ffff 0000");
    QTest::newRow("settings file on close") << "QVINI.ini"
                                            << "close"
                                            << "file" << settings;
    QTest::newRow("settings file on File > Exit") << "QVINI.ini"
                                                  << "exit"
                                                  << "file" << settings;
    QTest::newRow("link list on close") << "Af.dat"
                                        << "close"
                                        << "file" << QByteArray();
    QTest::newRow("affiliate logo at start") << "help/Mivo1Logo.jpg"
                                             << "start"
                                             << "file" << QByteArray("LOGO\r\n");
    // Read through the link (one item, no separators), and never written.
    QTest::newRow("calculator list on close") << "PluginDat.dat"
                                              << "close"
                                              << "link" << QByteArray("the user's own file\r\n");
}

void TestProgramFiles::linkInPlaceOfAWrittenFile()
{
    QFETCH(QString, file);
    QFETCH(QString, when);
    QFETCH(QString, after);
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
    // A link the program wrote to was replaced by the program's own file.
    QCOMPARE(kindAt(programPath(file)), after);
    if (!expected.isEmpty())
        QCOMPARE(readAll(programPath(file)), expected);
    if (file == "Af.dat")
        QCOMPARE(ReadLinkList(programPath(file)).LinkCaption.last(), QStringLiteral("Hollow Homes"));
}

void TestProgramFiles::pipeInPlaceOfAFileReadAtStart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("behindLink"); // the pipe elsewhere, a link to it in the file's place
    QTest::addColumn<QString>("after");   // what stands there once the window has closed

    // Closing writes the settings and the link list, replacing the pipe; the calculator list
    // is written at start when it cannot be read. The others are only read.
    for (const bool behindLink : {false, true}) {
        const char *const prefix = behindLink ? "link to a pipe: " : "pipe: ";
        const QString unwritten = behindLink ? QStringLiteral("link") : QStringLiteral("fifo");
        QTest::addRow("%ssettings file", prefix) << "QVINI.ini" << behindLink << "file";
        QTest::addRow("%slink list", prefix) << "Af.dat" << behindLink << "file";
        QTest::addRow("%scalculator list", prefix) << "PluginDat.dat" << behindLink << "file";
        QTest::addRow("%saffiliate file", prefix) << "x_vUrurivu.gif" << behindLink << unwritten;
        QTest::addRow("%saffiliate logo shown at start", prefix)
            << "help/Mivo1Logo.jpg" << behindLink << unwritten;
    }
}

void TestProgramFiles::pipeInPlaceOfAFileReadAtStart()
{
    QFETCH(QString, file);
    QFETCH(bool, behindLink);
    QFETCH(QString, after);

    if (file == "help/Mivo1Logo.jpg")
        storeListShowingTheLogo();
    const QString pipe = behindLink ? m_fixture.folder->filePath(QStringLiteral("pipe")) : programPath(file);
    QVERIFY(TestSupport::makeFifo(pipe));
    if (behindLink)
        QVERIFY(QFile::link(pipe, programPath(file)));

    {
        const TestSupport::FifoGuard guard({pipe});
        m_fixture.load();
        m_fixture.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
        QVERIFY(m_fixture.window->close());
        QVERIFY2(!guard.unblocked(), "the start-up or the close waited on the pipe");
    }
    QCOMPARE(kindAt(programPath(file)), after);
    if (behindLink)
        QCOMPARE(kindAt(pipe), QStringLiteral("fifo"));
    if (file == "PluginDat.dat")
        QCOMPARE(readAll(programPath(file)), defaultPluginBytes());
}

void TestProgramFiles::settingsBehindALinkAreRead()
{
    // The user keeps the settings elsewhere: tips off, a run before, and bytes after the record.
    const QString target = m_fixture.folder->filePath(QStringLiteral("QVINI.ini"));
    AppDataRecord settings;
    settings.AutoDialNextTime = -1;
    settings.DialUpConnectionName = QStringLiteral("Office");
    settings.HasRunBefore = -1;
    settings.TipViewCount = 9;
    const QByteArray targetBytes = encodeAppData(settings) + "after";
    writeAll(target, targetBytes);
    QVERIFY(QFile::link(target, programPath(QStringLiteral("QVINI.ini"))));

    bool disclaimerShown = false;
    m_fixture.window = std::make_unique<frmMain>();
    m_fixture.window->showDisclaimer = [&disclaimerShown] { disclaimerShown = true; };
    m_fixture.window->showTipsWindow = [] { return QString(); };
    m_fixture.window->endProgram = [] {};
    m_fixture.window->Form_Load();
    QVERIFY2(!disclaimerShown, "read as a first run");
    QVERIFY(!TestSupport::control<QAction>(m_fixture.window.get(), "MnuFileShowTips")->isChecked());

    // Written back in the link's place with what was read; the user's file is left alone.
    QVERIFY(m_fixture.window->close());
    QCOMPARE(readAll(target), targetBytes);
    QCOMPARE(kindAt(programPath(QStringLiteral("QVINI.ini"))), QStringLiteral("file"));
    QCOMPARE(readAll(programPath(QStringLiteral("QVINI.ini"))), targetBytes);
}

void TestProgramFiles::pluginLinesBehindALinkSurviveAClose()
{
    const QString target = m_fixture.folder->filePath(QStringLiteral("PluginDat.dat"));
    const QByteArray targetBytes =
        defaultPluginBytes() + "*Wendmoor-@-WendmoorHelp.htm-@-Wendmoor.exe-@-How the payment responds.\r\n";
    writeAll(target, targetBytes);
    QVERIFY(QFile::link(target, programPath(PluginDatFileName)));

    m_fixture.load();
    QStringList shown;
    for (const QLabel *label : m_fixture.window->findChildren<QLabel *>(QStringLiteral("lblMenu")))
        shown.append(label->text());
    QVERIFY2(shown.contains(QStringLiteral("Wendmoor")), qPrintable(shown.join(u'|')));
    QCOMPARE(shown.size(), 8);

    QVERIFY(m_fixture.window->close());
    QCOMPARE(readAll(target), targetBytes);
    QCOMPARE(readAll(programPath(PluginDatFileName)), targetBytes);
    QCOMPARE(LoadCalculatorList(programPath(PluginDatFileName)).entries.size(), 8);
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
    // They go once the window has shown its first frame.
    m_fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
    for (const QString &name : leftovers)
        QTRY_VERIFY2(!QFileInfo::exists(programPath(name)), qPrintable(name));
    for (const QString &name : kept)
        QCOMPARE(readAll(programPath(name)), name.toUtf8());

    // Nor does the run itself leave a temporary file behind.
    QVERIFY(m_fixture.window->close());
    QCOMPARE(programFolderEntries(), (QStringList{"Af.dat", "Af.dat.Ty90Ui", "Af.dat.old", "PluginDat.dat",
                                                  "QVINI.ini", "Readme.txt.Ab12Cd", "help"}));
    QCOMPARE(programFolderEntries(QStringLiteral("help")), QStringList{"Help.htm.Hp12Ab"});
}

void TestProgramFiles::fileOverItsLimitKeptThroughStartAndClose_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("labels");    // the labels whose texts the window shows; "": none looked at
    QTest::addColumn<QStringList>("shown"); // their texts, in name order

    // Each file one byte over what the program reads of it, written by the user or another
    // program: a longer version of what the program would have written.
    const QByteArray pluginLine =
        "*Wendmoor-@-WendmoorHelp.htm-@-Wendmoor.exe-@-How the payment responds.\r\n";
    AppDataRecord settings;
    settings.HasRunBefore = -1;
    settings.TipViewCount = 9;
    const QByteArray affiliate = Affiliate + "\r\n";

    // The calculator list shows the built-in entries, as for a list that cannot be read.
    QTest::newRow("calculator list") << "PluginDat.dat" << repeatedTo(pluginLine, MaxPluginDatFileSize + 1)
                                     << "lblMenu"
                                     << QStringList{"Bond Monthly Payback Breakdown",
                                                    "Bond Optimization",
                                                    "Bond Payback Breakdown",
                                                    "Bond and Transfer Costs",
                                                    "Monthly Return",
                                                    "Return on Investment",
                                                    "Target Year Analysis"};
    // Its first mebibyte is a record cut short: the footer shows the built-in entries.
    QTest::newRow("link list") << "Af.dat" << linkListOfSize(MaxLinkListFileSize + 1) << "lblURLLink"
                               << QStringList{"Brackenlow", "Marrowby"};
    // The record at its start, zeros after it.
    QTest::newRow("settings file") << "QVINI.ini"
                                   << encodeAppData(settings).leftJustified(MaxSettingsFileSize + 1, '\0')
                                   << "" << QStringList();
    // Not merged: no footer link of its own.
    QTest::newRow("affiliate file") << "a_vUrurivu.gif" << repeatedTo(affiliate, MaxAffiliateFileSize + 1)
                                    << "lblURLLink" << QStringList{"Brackenlow", "Marrowby"};
    QTest::newRow("affiliate logo") << "help/Mivo1Logo.jpg" << QByteArray(MaxLogoFileSize + 1, 'L') << ""
                                    << QStringList();
}

// A file over its limit is not the program's to replace: after a start and a close it has its
// bytes and its time of change as before, and the window shows what it shows for a file it
// cannot read.
void TestProgramFiles::fileOverItsLimitKeptThroughStartAndClose()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, labels);
    QFETCH(QStringList, shown);

    if (file == "help/Mivo1Logo.jpg")
        storeListShowingTheLogo();
    const QString path = programPath(file);
    writeAll(path, bytes);
    QCOMPARE(QFileInfo(path).size(), bytes.size());
    // An hour old, so that a rewrite shows in the time even within the file system's resolution.
    QVERIFY(TestSupport::setAge(path, 3600));
    const QDateTime changed = QFileInfo(path).lastModified();
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);

    m_fixture.load();
    m_fixture.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
    if (!labels.isEmpty()) {
        QStringList texts;
        for (const QLabel *label : m_fixture.window->findChildren<QLabel *>(labels))
            if (!label->isHidden())
                texts.append(label->text());
        texts.sort();
        QCOMPARE(texts, shown);
    }
    if (file == "QVINI.ini") // the record was read: no first run, which would switch the tips on
        QVERIFY(!TestSupport::control<QAction>(m_fixture.window.get(), "MnuFileShowTips")->isChecked());
    QVERIFY(m_fixture.window->close());

    QCOMPARE(kindAt(path), QStringLiteral("file"));
    QCOMPARE(QFileInfo(path).lastModified(), changed);
    QCOMPARE(QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256), digest);
}

QTEST_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
