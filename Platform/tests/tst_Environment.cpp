/*
 * Tests the program folder and date overrides: programFolder defaults to the executable's folder,
 * an override is normalised and an empty one restores the default, programFile joins a relative
 * name onto it, and today can be pinned to a date and released with an invalid one.
 */
#include "Platform/Environment.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Platform;

class TestEnvironment : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void programFolderIsExecutableFolder();
    void programFolderOverride_data();
    void programFolderOverride();
    void programFile_data();
    void programFile();
    void todayOverride();
};

void TestEnvironment::cleanup()
{
    // An empty folder and an invalid date undo any override, so each test starts from the real
    // folder and date.
    setProgramFolder(QString());
    setToday(QDate());
}

void TestEnvironment::programFolderIsExecutableFolder()
{
    QCOMPARE(programFolder(), QCoreApplication::applicationDirPath());
    QVERIFY(!programFolder().endsWith(u'/'));
}

void TestEnvironment::programFolderOverride_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "/opt/suite"
                           << "/opt/suite";
    QTest::newRow("trailing separator dropped") << "/opt/suite/"
                                                << "/opt/suite";
    // Doubled and trailing separators are collapsed, so the expected text has one separator
    // between parts.
    QTest::newRow("doubled separators") << "/opt//suite"
                                        << "/opt/suite";
    QTest::newRow("folder with blanks") << "/home/a b/Varnholt"
                                        << "/home/a b/Varnholt";
}

void TestEnvironment::programFolderOverride()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);

    const QString original = programFolder();
    setProgramFolder(folder);
    QCOMPARE(programFolder(), expected);
    setProgramFolder(QString());
    QCOMPARE(programFolder(), original);
}

void TestEnvironment::programFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");

    QTest::newRow("file") << "/opt/suite"
                          << "PluginDat.dat"
                          << "/opt/suite/PluginDat.dat";
    // A separator at the end of the folder must not double up when the name is joined.
    QTest::newRow("folder given with separator") << "/opt/suite/"
                                                 << "QVINI.ini"
                                                 << "/opt/suite/QVINI.ini";
    QTest::newRow("subfolder") << "/opt/suite"
                               << "help/Help.htm"
                               << "/opt/suite/help/Help.htm";
}

void TestEnvironment::programFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, relative);
    QFETCH(QString, expected);

    setProgramFolder(folder);
    QCOMPARE(Platform::programFile(relative), expected);
}

void TestEnvironment::todayOverride()
{
    const QDate before = QDate::currentDate();
    setToday(QDate(2004, 1, 1));
    QCOMPARE(today(), QDate(2004, 1, 1));
    // A leap day is accepted as an override.
    setToday(QDate(2004, 2, 29));
    QCOMPARE(today(), QDate(2004, 2, 29));
    setToday(QDate());
    const QDate restored = today();
    // A range, not equality, since the clock may pass midnight between the two readings.
    QVERIFY(restored >= before && restored <= QDate::currentDate());
}

QTEST_MAIN(TestEnvironment)
#include "tst_Environment.moc"
