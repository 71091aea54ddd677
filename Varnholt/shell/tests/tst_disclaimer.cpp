/*
 * Checks the disclaimer dialog's exact text, its fixed design geometry and that "Ok" hides it,
 * then that a first run's start-up waits in the real modal disclaimer until "Ok" is clicked. Each
 * test builds its own dialog or main window; the last one points the program folder at an empty
 * temporary folder, so the main window finds no settings file and takes the first-run path.
 */
#include "Common/AdvButton.h"
#include "Platform/Environment.h"
#include "Platform/Twips.h"
#include "TestSupport/TestSupport.h"
#include "TestSupport/WindowTest.h"
#include "Varnholt/shell/frmDisclaimer.h"
#include "Varnholt/shell/frmMain.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

class TestDisclaimer : public QObject {
    Q_OBJECT
private slots:
    // Fixing the logical DPI at 96 makes the twip-based design map to the exact pixel rectangles
    // that design() compares.
    void initTestCase() { Platform::setLogicalDpiForTests(96); }
    void text();
    void design();
    void okCloses();
    void modalOnFirstRunUntilClosed();
};

void TestDisclaimer::text()
{
    // Spacing and spelling exactly as the program has always shown them.
    const QString expected =
        "Marrowby Varnholt Suite is a software application which provides you with a simple way to "
        "'play' with different financial scenarios. \r\n"
        "In keeping with this, a disclaimer statement which provides important information about the "
        "use of this software is easily accessed from the menu system . \r\n"
        "The text of the disclaimer reads:  \"Though effort was made to ensure the accuracy of these "
        "calculations, there is NO WARRANTY, expressed or implied, for the accuracy or applicability of "
        "this information to your particular financial question.  Please consult your own financial "
        "advisor before making any financial decision.\"";
    QCOMPARE(frmDisclaimer::DisclaimerText(), expected);

    frmDisclaimer dialog;
    QString shown = TestSupport::control<QPlainTextEdit>(&dialog, "Text1")->toPlainText();
    // The edit holds plain "\n" line ends; the text's two "\r\n" breaks give three lines.
    QCOMPARE(shown.split(QLatin1Char('\n')).size(), 3);
    // replace() changes `shown` in place; turning "\n" back into "\r\n" must give DisclaimerText()
    // exactly, so nothing else differs between the stored and the shown text.
    QCOMPARE(shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n")), expected);
    QVERIFY(TestSupport::control<QPlainTextEdit>(&dialog, "Text1")->isReadOnly());
}

void TestDisclaimer::design()
{
    frmDisclaimer dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Disclaimer"));
    QCOMPARE(dialog.size(), QSize(505, 233));
    // Equal minimum and maximum sizes keep the dialog at 505 by 233 pixels.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(Qt::white));

    QCOMPARE(TestSupport::control<QLabel>(&dialog, "Label1")->text(), QStringLiteral("Welcome!"));
    QCOMPARE(TestSupport::control<QLabel>(&dialog, "Label1")->font().pointSizeF(), 15.75);
    QVERIFY(TestSupport::control<QLabel>(&dialog, "Label1")->font().bold());
    QCOMPARE(TestSupport::control<QLabel>(&dialog, "Label1")->geometry(), QRect(16, 8, 145, 25));
    QCOMPARE(TestSupport::control<QLabel>(&dialog, "Label2")->text(),
             QStringLiteral("Please read this importaint information."));
    QCOMPARE(TestSupport::control<QLabel>(&dialog, "Label2")->geometry(), QRect(16, 27, 265, 17));
    QCOMPARE(TestSupport::control<QFrame>(&dialog, "Line1")->geometry().left(), 16);
    // QRect::right() is left + width - 1, so adding 1 gives the x just past the line: 496.
    QCOMPARE(TestSupport::control<QFrame>(&dialog, "Line1")->geometry().right() + 1, 496);
    QCOMPARE(TestSupport::control<QPlainTextEdit>(&dialog, "Text1")->geometry(), QRect(16, 51, 473, 129));
    QCOMPARE(TestSupport::control<QPlainTextEdit>(&dialog, "Text1")->frameShape(), QFrame::NoFrame);
    QCOMPARE(TestSupport::control<QLabel>(&dialog, "Image1")->geometry(), QRect(0, 192, 505, 41));
    QCOMPARE(TestSupport::control<AdvButton>(&dialog, "AdvButton1")->text(), QStringLiteral("Ok"));
    QCOMPARE(TestSupport::control<AdvButton>(&dialog, "AdvButton1")->geometry(), QRect(200, 203, 97, 25));
}

void TestDisclaimer::okCloses()
{
    frmDisclaimer dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(TestSupport::control<AdvButton>(&dialog, "AdvButton1"), Qt::LeftButton);
    // Hiding may only take effect once events are processed, so this retries until the dialog is
    // hidden or the wait runs out.
    QTRY_VERIFY(!dialog.isVisible());
}

void TestDisclaimer::modalOnFirstRunUntilClosed()
{
    // The real modal disclaimer: the start-up waits in it until "Ok" is clicked.
    QTemporaryDir folder;
    Platform::setProgramFolder(folder.path());
    TestSupport::ScriptedMessageBoxes boxes;
    bool sawModal = false;
    bool mainHiddenMeanwhile = false;
    frmMain window;
    // Only the tips hook is replaced; showDisclaimer keeps the window's own hook, which opens the
    // real modal dialog.
    window.showTipsWindow = [] { return QString(); };
    // A zero-delay timer fires only once an event loop runs; the modal disclaimer inside Form_Load
    // runs one, so this lambda sees the dialog open, records whether the main window is still
    // hidden, and clicks "Ok".
    QTimer::singleShot(0, &window, [&] {
        auto *dialog = qobject_cast<frmDisclaimer *>(QApplication::activeModalWidget());
        sawModal = dialog != nullptr;
        mainHiddenMeanwhile = !window.isVisible();
        if (dialog)
            QTest::mouseClick(TestSupport::control<AdvButton>(dialog, "AdvButton1"), Qt::LeftButton);
    });
    // After 10 seconds this closes any modal window, so a dialog that never gets its click cannot
    // hang the test.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    failsafe.start(10000);
    window.Form_Load();
    QVERIFY(sawModal);
    QVERIFY(mainHiddenMeanwhile);
    // Still pending means Form_Load returned before the failsafe fired, so the scripted click is
    // what closed the dialog.
    QVERIFY(failsafe.isActive());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    Platform::setProgramFolder(QString());
}

QTEST_MAIN(TestDisclaimer)
#include "tst_disclaimer.moc"
