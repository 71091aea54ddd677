/*
 * Drives the uninstaller window against a temporary system root. Each slot gets a fresh folder
 * under a QTemporaryDir, exported as KESTRELLE_SYSROOT and set as the program folder, then writes
 * an uninstall.log there and loads the window. Message boxes and the shell are replaced by
 * recording doubles and endProgram by a counter, and standard error is captured where needed. This
 * lets the slots check what the user is told, what is removed or kept, and which script command
 * starts, without ending the test program.
 */
#include "Uninstall/window/frmUninstall.h"

#include "Common/AdvButton.h"
#include "Installer/AddRem.h"
#include "Platform/Environment.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/StandardError.h"
#include "TestSupport/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>

using namespace Platform;

class TestFrmUninstall : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void missingLogEndsBeforeTheWindow();
    void loadShowsThePrompt();
    void centredWithTheBoxOnBlue();
    void sharedWarningAnsweredNo();
    void runAndExitLeavesTheScript();
    void cancelRemovesNothing();
    void exitDuringALongRun();
    void leftItemsGoToStandardError();

private:
    void writeLog(const QByteArray &text);
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_folder;
};

void TestFrmUninstall::init()
{
    // init runs before each slot, so no slot sees files or registry entries that another slot left
    // behind.
    m_root = std::make_unique<QTemporaryDir>();
    // This is set before any window is made; each window takes SystemLayout::current() in its
    // constructor.
    qputenv("KESTRELLE_SYSROOT", m_root->path().toUtf8());
    m_folder = m_root->path() + "/Apps/Bond";
    QDir().mkpath(m_folder);
    setProgramFolder(m_folder);
}

void TestFrmUninstall::cleanup()
{
    // This undoes init, and the directory is removed last.
    setProgramFolder(QString());
    qunsetenv("KESTRELLE_SYSROOT");
    m_root.reset();
}

void TestFrmUninstall::writeLog(const QByteArray &text)
{
    // The file closes when it leaves scope, so the whole log is on disk before Form_Load reads it.
    QFile file(m_folder + "/uninstall.log");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void TestFrmUninstall::missingLogEndsBeforeTheWindow()
{
    TestSupport::ScriptedMessageBoxes boxes;
    frmUninstall window;
    // Capture starts after the window is made, so only what Form_Load writes is compared.
    TestSupport::StandardErrorCapture errors;
    QVERIFY(!window.Form_Load());
    // The message names no reason; standard error names the log and why it was not read.
    QCOMPARE(errors.text(), "Uninstall: " + QFile::encodeName(m_folder) + "/uninstall.log: no such file: " +
                                qt_error_string(ENOENT).toLocal8Bit() + "\n");
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].title, QString("File not found"));
    QCOMPARE(boxes.shown()[0].text,
             QString("Unable to find or read the uninstall log, uninstall cannot be completed."));
    QCOMPARE(boxes.shown()[0].icon, MsgIcon::Critical);
    // A false Form_Load leaves the window unshown; main then returns 0.
    QVERIFY(!window.isVisible());
}

void TestFrmUninstall::loadShowsThePrompt()
{
    // The name holds a comma and the line ends in CRLF: the title shows the name bare and the
    // prompt puts it in single quotes.
    writeLog("PROGRAMNAME=Bond, Tool\r\n");
    frmUninstall window;
    QVERIFY(window.Form_Load());
    QCOMPARE(window.windowTitle(), QString("Uninstall - Bond, Tool"));
    QCOMPARE(window.findChild<QLabel *>("Label1")->text(),
             QString("You are about to uninstall 'Bond, Tool' and all its components."));
    QCOMPARE(window.findChild<AdvButton *>("cmdYes")->Caption(), QString("Uninstall"));
    QCOMPARE(window.findChild<AdvButton *>("cmdNo")->Caption(), QString("Cancel"));
    QVERIFY(!window.findChild<QProgressBar *>("pbar1")->isVisibleTo(&window));
    // A picture is written only when SUITE_SCREENSHOTS names a folder; the checks above run either
    // way.
    if (const QString folder = TestSupport::screenshotFolder(); !folder.isEmpty()) {
        window.show();
        window.grab().save(folder + "/frmUninstall.png");
    }
}

void TestFrmUninstall::centredWithTheBoxOnBlue()
{
    writeLog("PROGRAMNAME=Bond\r\n");
    frmUninstall window;
    QVERIFY(window.Form_Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The centre of the frame, title bar included, is compared with the centre of the screen's
    // available area, within 2 px either way.
    const QPoint offCentre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    QVERIFY2(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 2,
             qPrintable(QStringLiteral("%1, %2 off centre").arg(offCentre.x()).arg(offCentre.y())));
    QCOMPARE(window.font().pointSizeF(), 8.25);

    // The check box's own background, at its corners clear of box and caption, is the window's blue.
    auto *box = window.findChild<QCheckBox *>("chkShared");
    const QImage picture = window.grab().toImage();
    const QColor blue(60, 97, 178);
    for (const QPoint &corner : {box->geometry().topRight(), box->geometry().bottomRight()})
        QCOMPARE(picture.pixelColor(corner), blue);
}

void TestFrmUninstall::sharedWarningAnsweredNo()
{
    writeLog("PROGRAMNAME=P\r\n");
    TestSupport::ScriptedMessageBoxes boxes;
    // The No is queued before the box appears. Checking the box shows the warning, which takes
    // that answer, and the handler unchecks the box again.
    boxes.queueAnswer(MsgResult::No);
    frmUninstall window;
    QVERIFY(window.Form_Load());
    auto *shared = window.findChild<QCheckBox *>("chkShared");
    shared->setChecked(true);
    QVERIFY(!shared->isChecked());
    // The uncheck toggles with false, which returns early, so only one box is shown.
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].title, QString("Are you sure?"));
    QCOMPARE(boxes.shown()[0].buttons, MsgButtons::YesNo);
    QCOMPARE(
        boxes.shown()[0].text,
        QString("Removing shared components may result in other applications not working, we strongly "
                "recommend you do not uninstall shared components.\r\n\r\n Are you sure you want to remove "
                "shared components?"));
}

void TestFrmUninstall::runAndExitLeavesTheScript()
{
    TestSupport::LocaleGuard c(QLocale::c());
    // The uninstaller's own file must exist, or Exit starts no script.
    QFile program(m_folder + "/Uninstall");
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    const QString key = Installer::uninstallKey("P");
    Installer::FileRegistryStore store(Installer::SystemLayout::current().registryFile);
    // The entry goes into the same registry file the window uses, so its removal can be checked
    // after the run.
    Installer::AddUninstallEntry(store, "P", m_folder + "/Uninstall");
    writeLog("PROGRAMNAME=P\r\n");

    TestSupport::RecordingShell shell;
    frmUninstall window;
    int ended = 0;
    // The counter replaces QCoreApplication::exit, so the slot goes on and can see how often the
    // program would have ended.
    window.endProgram = [&] { ++ended; };
    QVERIFY(window.Form_Load());
    // click() runs the whole removal before it returns, so the checks below see the final state.
    window.findChild<AdvButton *>("cmdYes")->click();
    QCOMPARE(window.findChild<QLabel *>("Label1")->text(), QString("P was successfully uninstalled!"));
    QCOMPARE(window.findChild<QLabel *>("Label4")->text(), QString("100%"));
    QCOMPARE(window.findChild<QProgressBar *>("pbar1")->value(), 7);
    QVERIFY(!window.findChild<AdvButton *>("cmdYes")->isEnabled());
    QCOMPARE(window.findChild<AdvButton *>("cmdNo")->Caption(), QString("Exit"));
    // The log stays beside the uninstaller until the script takes both: until then the
    // uninstall can be run again.
    QVERIFY(QFile::exists(m_folder + "/uninstall.log"));
    QVERIFY(store.keys(Installer::RegistryRoot::LocalMachine).isEmpty());
    // Finishing the run does not end the program; only Exit does.
    QCOMPARE(ended, 0);

    window.findChild<AdvButton *>("cmdNo")->click();
    QCOMPARE(ended, 1);
    QCOMPARE(shell.started.size(), 1);
    QCOMPARE(shell.started[0].program, QString("/bin/sh"));
    // The script gets the running process id, then the uninstaller's file and its log, then "--".
    QCOMPARE(shell.started[0].arguments,
             (QStringList{m_folder + "/Del.sh", QString::number(QCoreApplication::applicationPid()),
                          m_folder + "/Uninstall", m_folder + "/uninstall.log", "--"}));
}

void TestFrmUninstall::cancelRemovesNothing()
{
    // The log names the program folder itself, yet Cancel before any run removes nothing and
    // starts no script.
    writeLog(("DIR=" + m_folder + "/\r\nPROGRAMNAME=P\r\n").toUtf8());
    TestSupport::RecordingShell shell;
    frmUninstall window;
    int ended = 0;
    window.endProgram = [&] { ++ended; };
    QVERIFY(window.Form_Load());
    window.findChild<AdvButton *>("cmdNo")->click();
    QCOMPARE(ended, 1);
    QVERIFY(QFile::exists(m_folder + "/uninstall.log"));
    QVERIFY(shell.started.isEmpty());
}

void TestFrmUninstall::exitDuringALongRun()
{
    // A long log: Exit, clicked while the folders are removed, ends the run where it is.
    QByteArray log;
    // Twenty thousand DIR lines keep the run going long enough for yield() to reach the event
    // loop. Only "last" exists, after them all, so finding it still there shows the run stopped
    // early.
    for (int i = 0; i < 20000; ++i)
        log += "DIR=" + m_folder.toUtf8() + "/gone" + QByteArray::number(i) + "/\r\n";
    QDir().mkpath(m_folder + "/last");
    log += "DIR=" + m_folder.toUtf8() + "/last/\r\nPROGRAMNAME=P\r\n";
    writeLog(log);
    TestSupport::RecordingShell shell;
    frmUninstall window;
    int ended = 0;
    window.endProgram = [&] { ++ended; };
    QVERIFY(window.Form_Load());
    window.show();
    // The zero-time timer fires from inside the run when yield() processes events. Its Exit click
    // sets the ended flag, so yield() returns false and the run stops. m_running is still true at
    // that point, so no script is written.
    QTimer::singleShot(0, &window, [&] { window.findChild<AdvButton *>("cmdNo")->click(); });
    window.findChild<AdvButton *>("cmdYes")->click();
    // Exit ends the program once, although the run returns after it.
    QCOMPARE(ended, 1);
    QVERIFY(QFileInfo::exists(m_folder + "/last"));
    QVERIFY(QFile::exists(m_folder + "/uninstall.log"));
    QVERIFY(shell.started.isEmpty());
}

void TestFrmUninstall::leftItemsGoToStandardError()
{
    // The window counts what was left in place; standard error says which and why.
    const QString other = m_root->path() + "/other.txt";
    QFile file(other);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // This file lies outside the program folder: the run leaves it in place and reports it.
    writeLog(("FILE=" + other + "\r\nPROGRAMNAME=P\r\n").toUtf8());
    frmUninstall window;
    window.endProgram = [] {};
    QVERIFY(window.Form_Load());
    // Capture starts after Form_Load, so only the run's report is compared.
    TestSupport::StandardErrorCapture errors;
    window.findChild<AdvButton *>("cmdYes")->click();
    QCOMPARE(errors.text(),
             "Uninstall: " + QFile::encodeName(other) + ": left in place: not known to be of this install\n");
    QCOMPARE(window.findChild<QLabel *>("Label1")->text(),
             QString("P was uninstalled, but 1 item was left in place."));
    QVERIFY(QFile::exists(other));
}

QTEST_MAIN(TestFrmUninstall)
#include "tst_frmUninstall.moc"
