#include "Platform/Environment.h"
#include "Platform/Shell.h"
#include "TestSupport/TestSupport.h"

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
    void missingOpenerSaysSo_data();
    void missingOpenerSaysSo();
};

namespace {
// The desktop shell with the opener itself faked: it records what it was handed.
class FakedOpenerShell : public DesktopShell {
public:
    bool opens = false;
    QList<QUrl> handed;

protected:
    bool launch(const QUrl &url) override
    {
        handed.append(url);
        return opens;
    }
};
} // namespace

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

void TestShell::missingOpenerSaysSo_data()
{
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("opened: no word") << true << "help/Help.htm"
                                     << "";
    QTest::newRow("help page, no opener") << false << "help/Help.htm"
                                          << "/opt/suite/help/Help.htm";
    QTest::newRow("web address, no opener") << false << "http://www.example.com/"
                                            << "http://www.example.com/";
    QTest::newRow("mail, no opener") << false << "mailto:a@example.com"
                                     << "mailto:a@example.com";
}

void TestShell::missingOpenerSaysSo()
{
    QFETCH(bool, opens);
    QFETCH(QString, text);
    QFETCH(QString, named);
    TestSupport::ScriptedMessageBoxes boxes;
    FakedOpenerShell shell;
    shell.opens = opens;
    QCOMPARE(shell.openDocument(nullptr, text), opens);
    QCOMPARE(shell.handed, QList<QUrl>{DesktopShell::documentUrl(text)});
    if (opens) {
        QVERIFY(boxes.shown().isEmpty());
        return;
    }
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().text, noOpenerText(DesktopShell::documentUrl(text)));
    QVERIFY(boxes.shown().first().text.contains(u'"' + named + u'"'));
    QVERIFY(boxes.shown().first().text.contains(QLatin1String("xdg-utils")));
    QCOMPARE(boxes.shown().first().icon, MsgIcon::Exclamation);
}

QTEST_GUILESS_MAIN(TestShell)
#include "tst_Shell.moc"
