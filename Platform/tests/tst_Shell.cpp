#include "Platform/Environment.h"
#include "Platform/Shell.h"

#include <QTest>
#include <QUrl>

using namespace Platform;

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void init() { setProgramFolder(QStringLiteral("/opt/suite")); }
    void cleanup() { setProgramFolder(QString()); }
    void documentUrl_data();
    void documentUrl();
};

void TestShell::documentUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("expected");

    const QUrl helpFile = QUrl::fromLocalFile(QStringLiteral("/opt/suite/help/Help.htm"));
    QTest::newRow("relative name: in the program folder") << "help/Help.htm" << helpFile;
    QTest::newRow("relative name with a dot folder") << "./help/Help.htm" << helpFile;
    QTest::newRow("name only") << "Wendmoor.htm"
                               << QUrl::fromLocalFile(QStringLiteral("/opt/suite/Wendmoor.htm"));
    QTest::newRow("a name that looks like a host")
        << "www.example.com" << QUrl::fromLocalFile(QStringLiteral("/opt/suite/www.example.com"));
    QTest::newRow("absolute path") << "/usr/share/doc/readme.html"
                                   << QUrl::fromLocalFile(QStringLiteral("/usr/share/doc/readme.html"));
    QTest::newRow("blank in the name")
        << "help/Bond Costs.htm" << QUrl::fromLocalFile(QStringLiteral("/opt/suite/help/Bond Costs.htm"));
    QTest::newRow("web address") << "http://www.example.co.za/rates.htm"
                                 << QUrl(QStringLiteral("http://www.example.co.za/rates.htm"));
    QTest::newRow("secure web address")
        << "https://example.com/a?b=1" << QUrl(QStringLiteral("https://example.com/a?b=1"));
    QTest::newRow("mail address") << "mailto:help@example.com"
                                  << QUrl(QStringLiteral("mailto:help@example.com"));
    QTest::newRow("file address") << "file:///tmp/x.htm" << QUrl(QStringLiteral("file:///tmp/x.htm"));
    QTest::newRow("drive letter is no scheme")
        << "C:help.htm" << QUrl::fromLocalFile(QStringLiteral("/opt/suite/C:help.htm"));
}

void TestShell::documentUrl()
{
    QFETCH(QString, text);
    QFETCH(QUrl, expected);
    QCOMPARE(DesktopShell::documentUrl(text), expected);
}

QTEST_GUILESS_MAIN(TestShell)
#include "tst_Shell.moc"
