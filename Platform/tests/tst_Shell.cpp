/*
 * Tests DesktopShell, which turns a document name or address into a URL and hands it to an opener
 * program, showing a warning box when the opener is missing or ends with a failure status. Two
 * subclasses replace parts of it: one fakes the launch outright, the other points the real launch
 * at a shell script written for each row. Message boxes are captured by
 * TestSupport::ScriptedMessageBoxes, so each row can count the boxes and check their text and
 * icon.
 */
#include "Platform/Environment.h"
#include "Platform/Shell.h"
#include "TestSupport/FileChecks.h"
#include "TestSupport/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Platform;

class TestShell : public QObject {
    Q_OBJECT

private slots:
    // Every row resolves relative names against this folder, so expected URLs can be spelled out
    // in full.
    void init() { setProgramFolder(QStringLiteral("/opt/suite")); }
    void cleanup() { setProgramFolder(QString()); }
    void documentUrl_data();
    void documentUrl();
    void missingOpenerSaysSo_data();
    void missingOpenerSaysSo();
    void failedOpenerSaysWhy_data();
    void failedOpenerSaysWhy();
};

namespace {
// The desktop shell with the opener itself faked: it records what it was handed.
class FakedOpenerShell : public DesktopShell {
public:
    // Whether the faked launch reports success; when true it also reports status 0 at once, before
    // launch returns.
    bool opens = false;
    QList<QUrl> handed;

protected:
    // Records every URL handed to it, so a test can check that openDocument passes exactly one,
    // already resolved.
    bool launch(const QUrl &url, OpenerFinished finished) override
    {
        handed.append(url);
        if (opens)
            finished(0);
        return opens;
    }
};

// The desktop shell with a stand-in script as its opener; it records how each opener ended.
class StandInOpenerShell : public DesktopShell {
public:
    QString program;
    QList<int> statuses;

protected:
    // The real launch runs whatever path this returns, so a row can put a script there or leave
    // nothing at that path.
    QString opener() const override { return program; }
    bool launch(const QUrl &url, OpenerFinished finished) override
    {
        // The base launch still does the work; the wrapper only notes each status before passing
        // it on, so the test can see when and how the opener ended.
        return DesktopShell::launch(url, [this, finished](int status) {
            statuses.append(status);
            finished(status);
        });
    }
};
} // namespace

void TestShell::documentUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("expected");

    const QUrl helpFile = QUrl::fromLocalFile(QStringLiteral("/opt/suite/help/Help.htm"));
    QTest::newRow("relative name: in the program folder") << "help/Help.htm" << helpFile;
    // A leading dot folder is dropped from the resolved path.
    QTest::newRow("relative name with a dot folder") << "./help/Help.htm" << helpFile;
    QTest::newRow("name only") << "Wendmoor.htm"
                               << QUrl::fromLocalFile(QStringLiteral("/opt/suite/Wendmoor.htm"));
    // Text without a scheme counts as a file name even when it looks like a host name.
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
    // A drive-letter prefix is not read as a scheme, so the text stays a file name under the
    // program folder.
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
    // The URL is resolved before launch whether or not the opener succeeds, so the handed list
    // matches documentUrl's result.
    QCOMPARE(shell.handed, QList<QUrl>{DesktopShell::documentUrl(text)});
    if (opens) {
        QVERIFY(boxes.shown().isEmpty());
        return;
    }
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().text, noOpenerText(DesktopShell::documentUrl(text)));
    // For a local file the box quotes its path; for any other address it quotes the address
    // itself, as the named column shows.
    QVERIFY(boxes.shown().first().text.contains(u'"' + named + u'"'));
    QVERIFY(boxes.shown().first().text.contains(QLatin1String("xdg-utils")));
    QCOMPARE(boxes.shown().first().icon, MsgIcon::Exclamation);
}

void TestShell::failedOpenerSaysWhy_data()
{
    QTest::addColumn<QString>("exit"); // how the stand-in ends: a shell command; empty: no stand-in
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // empty: no box

    // The box names what could not be opened, and why.
    const auto said = [](const QString &what, const char *why) {
        return QStringLiteral("Could not open \"%1\": %2.").arg(what, QString::fromLatin1(why));
    };
    const QString help = QStringLiteral("/opt/suite/help/Help.htm");
    const QString site = QStringLiteral("http://www.marrowby.example/TellAFriend.asp?SendWhat=QK");
    QTest::newRow("opened") << "exit 0"
                            << "help/Help.htm" << 0 << "";
    QTest::newRow("no opener") << ""
                               << "help/Help.htm" << int(DesktopShell::NoOpener)
                               << noOpenerText(QUrl::fromLocalFile(help));
    // xdg-open's documented failures: 1 syntax, 2 no such file, 3 a tool missing, 4 it failed.
    QTest::newRow("help page, no browser") << "exit 3"
                                           << "help/Help.htm" << 3 << said(help, "no web browser was found");
    QTest::newRow("web page, no browser") << "exit 3" << site << 3 << said(site, "no web browser was found");
    QTest::newRow("mail, no mail program")
        << "exit 3"
        << "mailto:a@example.com" << 3 << said("mailto:a@example.com", "no mail program was found");
    QTest::newRow("other document, nothing to open it")
        << "exit 3"
        << "Readme.txt" << 3 << said("/opt/suite/Readme.txt", "no program was found to open it");
    QTest::newRow("request refused") << "exit 1"
                                     << "help/Help.htm" << 1
                                     << said(help, "the opener did not accept the request");
    QTest::newRow("no such file") << "exit 2"
                                  << "help/Help.htm" << 2 << said(help, "the file does not exist");
    QTest::newRow("action failed") << "exit 4"
                                   << "help/Help.htm" << 4 << said(help, "the desktop could not open it");
    QTest::newRow("another status") << "exit 9"
                                    << "help/Help.htm" << 9 << said(help, "the opener ended with status 9");
    // The script kills its own shell, so it ends by a signal rather than with an exit status, and
    // that is reported as OpenerCrashed.
    QTest::newRow("killed") << "kill -9 $$"
                            << "help/Help.htm" << int(DesktopShell::OpenerCrashed)
                            << said(help, "the opener stopped unexpectedly");
}

void TestShell::failedOpenerSaysWhy()
{
    QFETCH(QString, exit);
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, message);

    // The stand-in notes what it was handed, then ends as the row says.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString handed = folder.filePath(QStringLiteral("handed"));
    StandInOpenerShell shell;
    shell.program = folder.filePath(QStringLiteral("opener"));
    TestSupport::ScriptedMessageBoxes boxes;
    // An empty exit column writes no script, so nothing exists at the opener's path.
    if (exit.isEmpty()) {
        // Nothing at the opener's place: said at once.
        QVERIFY(!shell.openDocument(nullptr, text));
        QVERIFY(shell.statuses.isEmpty());
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().text, message);
        return;
    }
    {
        // The QFile's scope closes it, so the script is fully written before it is run.
        QFile script(shell.program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its first argument, the handed target, into the handed file, then runs
        // the row's command; arg fills only %1 and %2, leaving the printf format %s alone.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n%2\n").arg(handed, exit).toUtf8());
    }
    // Owner execute permission lets the script be started as a program.
    QVERIFY(QFile::setPermissions(shell.program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QVERIFY(shell.openDocument(nullptr, text));
    // Not waited for: how it ended comes later, from the event loop.
    QVERIFY(shell.statuses.isEmpty());
    QVERIFY(boxes.shown().isEmpty());
    // QTRY_COMPARE runs the event loop until the status arrives or the timeout passes.
    QTRY_COMPARE(shell.statuses, QList<int>{status});

    const QUrl url = DesktopShell::documentUrl(text);
    QCOMPARE(QString::fromUtf8(TestSupport::readAll(handed)),
             url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
    if (message.isEmpty()) {
        QVERIFY(boxes.shown().isEmpty());
        return;
    }
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().text, message);
    QCOMPARE(boxes.shown().first().icon, MsgIcon::Exclamation);
}

QTEST_GUILESS_MAIN(TestShell)
#include "tst_Shell.moc"
