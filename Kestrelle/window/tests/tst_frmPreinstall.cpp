// The pre-install over a table of test components: what is copied and registered, when
// the failure message comes and what its answers do.

#include "Installer/tests/InstallFixture.h"
#include "Kestrelle/window/frmPreinstall.h"
#include "TestSupport/TestSupport.h"

#include <QLabel>

using Platform::MsgButtons;
using Platform::MsgIcon;
using Platform::MsgResult;

namespace {
// A temporary folder holding a package folder and a system32 folder under a Windows folder; run()
// builds the pre-install window over them and counts wizard openings and program ends instead of
// performing them.
struct Machine {
    QTemporaryDir dir;
    QString pkg = dir.path() + "/pkg";
    QString windows = dir.path() + "/Windows";
    QString sys = windows + "/system32/";
    Installer::FileSystem disk;
    Installer::LedgerRegistrar ledger{dir.path() + "/ledger"};
    // Default components in the order the tests expect them to be registered.
    QList<SetupComponent> components{{"COMDLG32.OCX"}, {"MSCOMCTL.OCX"}, {"VB6STKIT.DLL"}, {"msvbvm60.dll"}};
    int wizards = 0;
    int ends = 0;

    Machine() { QDir().mkpath(sys); }
    void run()
    {
        frmPreinstall window(pkg + "/", windows, components, disk, ledger);
        window.showWizard = [this] { ++wizards; };
        window.endProgram = [this] { ++ends; };
        window.RunPreinstall();
    }
    QStringList registered() const
    {
        QStringList names;
        // Reduces each ledger path to its file name and keeps the ledger's order, so comparisons
        // also check the registration order.
        for (const QString &path : ledger.registered())
            names.append(QFileInfo(path).fileName());
        return names;
    }
};

// Follows the error text in the failure message; the tests expect the error text and this tail
// with nothing else.
const QString PromptTail =
    QStringLiteral("\r\nKestrelle's preinstall did not complete successfully. What would you like to do?");
} // namespace

class tst_frmPreinstall : public QObject {
    Q_OBJECT

private slots:
    void noComponentsOnThisPlatform();
    void components_data();
    void components();
    void lastComponentFailureAsks_data();
    void lastComponentFailureAsks();
    void retryAfterTheSourceArrives();
    void windowDesign();
};

void tst_frmPreinstall::noComponentsOnThisPlatform()
{
    // On this platform setupComponents() is empty, so a run over it still opens the wizard once
    // and registers nothing.
    QVERIFY(setupComponents().isEmpty());
    Machine m;
    m.components = setupComponents();
    m.run();
    QCOMPARE(m.wizards, 1);
    QVERIFY(m.registered().isEmpty());
}

void tst_frmPreinstall::components_data()
{
    // Each row: files in the package, files already in system32, and the names expected in the
    // ledger, in component order.
    QTest::addColumn<QStringList>("inPackage");
    QTest::addColumn<QStringList>("inSystem");
    QTest::addColumn<QStringList>("registered");
    const QStringList all{"COMDLG32.OCX", "MSCOMCTL.OCX", "VB6STKIT.DLL", "msvbvm60.dll"};
    QTest::newRow("all in place") << all << all << QStringList{};
    QTest::newRow("one missing") << all << QStringList{"COMDLG32.OCX", "VB6STKIT.DLL", "msvbvm60.dll"}
                                 << QStringList{"MSCOMCTL.OCX"};
    // Nothing in place: all four are copied and registered.
    QTest::newRow("none in place") << all << QStringList{} << all;
    // Its copy fails, it stays unregistered, the others still go in, no message.
    QTest::newRow("first missing everywhere")
        << QStringList{"MSCOMCTL.OCX", "VB6STKIT.DLL", "msvbvm60.dll"} << QStringList{}
        << QStringList{"MSCOMCTL.OCX", "VB6STKIT.DLL", "msvbvm60.dll"};
}

void tst_frmPreinstall::components()
{
    QFETCH(QStringList, inPackage);
    QFETCH(QStringList, inSystem);
    QFETCH(QStringList, registered);
    // Records every message box, so the check below proves no failure message came.
    TestSupport::ScriptedMessageBoxes boxes;
    Machine m;
    // Package copies get 2000000000 as writeFile's last argument and system copies 1000000000,
    // which makes the system copies the older ones.
    for (const QString &name : inPackage)
        InstallTest::writeFile(m.pkg + "/" + name, "new " + name.toLatin1(), 0644, 2000000000);
    for (const QString &name : inSystem)
        InstallTest::writeFile(m.sys + name, "old", 0644, 1000000000);
    m.run();
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(m.wizards, 1);
    QCOMPARE(m.registered(), registered);
    for (const QString &name : inSystem) // older ones in place are not replaced
        QCOMPARE(InstallTest::readFile(m.sys + name), QByteArray("old"));
    for (const QString &name : registered)
        QCOMPARE(InstallTest::readFile(m.sys + name), "new " + name.toLatin1());
}

void tst_frmPreinstall::lastComponentFailureAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("wizards");
    QTest::addColumn<int>("ends");
    // Abort ends the program without opening the wizard; Ignore opens the wizard and does not end
    // it.
    QTest::newRow("Abort") << int(MsgResult::Abort) << 0 << 1;
    QTest::newRow("Ignore") << int(MsgResult::Ignore) << 1 << 0;
}

void tst_frmPreinstall::lastComponentFailureAsks()
{
    QFETCH(int, answer);
    QFETCH(int, wizards);
    QFETCH(int, ends);
    TestSupport::ScriptedMessageBoxes boxes;
    Machine m;
    // msvbvm60.dll, the last component, is packaged nowhere; unlike the "first missing everywhere"
    // row, a failure on the last component brings the message.
    for (const QString &name : QStringList{"COMDLG32.OCX", "MSCOMCTL.OCX", "VB6STKIT.DLL"})
        InstallTest::writeFile(m.pkg + "/" + name, "x");
    boxes.queueAnswer(MsgResult(answer));
    m.run();
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, "5-X-53-File not found" + PromptTail);
    QCOMPARE(boxes.shown()[0].title, QString("Error"));
    QCOMPARE(boxes.shown()[0].icon, MsgIcon::Critical);
    QCOMPARE(boxes.shown()[0].buttons, MsgButtons::AbortRetryIgnore);
    QCOMPARE(m.wizards, wizards);
    QCOMPARE(m.ends, ends);
    // Whatever the answer, the three components before the failing one are already registered.
    QCOMPARE(m.registered(), (QStringList{"COMDLG32.OCX", "MSCOMCTL.OCX", "VB6STKIT.DLL"}));
}

void tst_frmPreinstall::retryAfterTheSourceArrives()
{
    Machine m;
    for (const QString &name : QStringList{"COMDLG32.OCX", "MSCOMCTL.OCX", "VB6STKIT.DLL"})
        InstallTest::writeFile(m.pkg + "/" + name, "x");
    // The component arrives while the message is up; Retry then installs it, and the
    // ones copied in the first attempt are neither copied nor registered again.
    struct ArrivingBoxes : TestSupport::ScriptedMessageBoxes {
        QString file;
        // Writes the missing file before answering, so it exists when Retry is acted on.
        MsgResult show(QWidget *owner, const Platform::MessageRequest &request) override
        {
            InstallTest::writeFile(file, "late");
            return TestSupport::ScriptedMessageBoxes::show(owner, request);
        }
    } arriving;
    arriving.file = m.pkg + "/msvbvm60.dll";
    arriving.queueAnswer(MsgResult::Retry);
    m.run();
    // Only one message: the retry succeeded, so no second failure was reported.
    QCOMPARE(arriving.shown().size(), 1);
    QCOMPARE(m.wizards, 1);
    // Each name appears once, showing the retry did not register the first three again.
    QCOMPARE(m.registered(), (QStringList{"COMDLG32.OCX", "MSCOMCTL.OCX", "VB6STKIT.DLL", "msvbvm60.dll"}));
    // The "late" content proves the file copied on retry is the one that arrived during the
    // message.
    QCOMPARE(InstallTest::readFile(m.sys + "msvbvm60.dll"), QByteArray("late"));
}

void tst_frmPreinstall::windowDesign()
{
    Machine m;
    // No components, so showing the window only leads to the wizard hand-off.
    frmPreinstall window(m.pkg, m.windows, {}, m.disk, m.ledger);
    QCOMPARE(window.windowTitle(), QString("Installing setup componants"));
    auto *label = window.findChild<QLabel *>("Label1");
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Please be patient, installing setup components.."));
    QCOMPARE(label->font().family(), QString("Tahoma"));
    QCOMPARE(label->font().pointSizeF(), 8.25);
    // Showing the window runs the pre-install once, then opens the wizard and closes.
    int wizards = 0;
    window.showWizard = [&wizards] { ++wizards; };
    window.show();
    // QTRY_COMPARE keeps processing events until the count reaches one, allowing the run to happen
    // after show() returns.
    QTRY_COMPARE(wizards, 1);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(tst_frmPreinstall)
#include "tst_frmPreinstall.moc"
