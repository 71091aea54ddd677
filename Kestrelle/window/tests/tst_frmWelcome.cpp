// The setup wizard over a package in a temporary folder: the window preparation, the
// pages and their buttons, the terms, the install it drives and the finish.

#include "Kestrelle/window/tests/WizardFixture.h"

#include "Installer/AddRem.h"
#include "Platform/FixedWindow.h"
#include "Platform/Twips.h"
#include "TestSupport/FileChecks.h"
#include "TestSupport/StandardError.h"
#include "TestSupport/TestSupport.h"

#include <QGroupBox>
#include <QImage>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStyleOptionGroupBox>

using namespace WizardTest;
using Platform::MsgButtons;
using Platform::MsgIcon;
using Platform::MsgResult;

namespace {
// A script without terms, so the wizard loads without its viewer.
const QByteArray NoTerms = "TERMS:NO\r\n";
} // namespace

// Each private slot is one test case, run by QtTest in declaration order. A slot named with a
// `_data` suffix fills the rows that QFETCH reads in the slot of the same name.
class tst_frmWelcome : public QObject {
    Q_OBJECT

private slots:
    void overwriteBoxesFollowTheDefault_data();
    void overwriteBoxesFollowTheDefault();
    void grayedOverwriteBecomesPlainOnClick();
    void emptyScriptOffersTermsAndReadme();
    void readmeLinkUnlessExactlyNo_data();
    void readmeLinkUnlessExactlyNo();
    void missingScriptEndsWithItsMessage_data();
    void missingScriptEndsWithItsMessage();
    void pipesInThePackageAreMissing();
    void pathPageTakesTheDefaultPath_data();
    void pathPageTakesTheDefaultPath();
    void emptyOrRelativePathStaysOnPage_data();
    void emptyOrRelativePathStaysOnPage();
    void typedPathKeptBackwardsReplacedFromWelcome();
    void browseReplacesPathOnlyWithAFolder();
    void previousOnEveryPage();
    void exitAsksAndEndsOnYes();
    void termsViewerBeforeWindowAndAgreeEnablesNext();
    void termsLinkAfterAgreeOffersCloseOnly();
    void closingTermsViewerAgreesToNothing();
    void declineNoKeepsViewerYesEnds();
    void wizardFollowsTheViewersSignals_data();
    void wizardFollowsTheViewersSignals();
    void viewerAnswersWithoutAWizard_data();
    void viewerAnswersWithoutAWizard();
    void documentLinesShownUnchanged();
    void missingTermsOfferNothingToAgree();
    void readmeLinkShowsReadme();
    void viewerCentredFrameAndAll_data();
    void viewerCentredFrameAndAll();
    void installRunsAndRegistersEntry();
    void progressPageShowsTheRunsLastState();
    void failedInstallWritesNoEntry();
    void failuresNamedOnLastPage();
    void finishStartsProgramFromExePath_data();
    void finishStartsProgramFromExePath();
    void finishWithoutRunStartsNothing();
    void lastPageBackAndForth();
    void bannerPictureUnscaledFromItsCorner();
    void completionPictureClearOfThePageCaption();
    void framesAndPicturesInsideTheirPanels_data();
    void framesAndPicturesInsideTheirPanels();
    void designFontSizes();
};

// Only the exact values "YES" and "DEFAULT" change the boxes. A blank after the colon or a
// lower-case value falls back to the same state as "NO" or a missing key. The system box is
// enabled only in the row where the overwrite box is fully checked.
void tst_frmWelcome::overwriteBoxesFollowTheDefault_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<int>("system");
    QTest::addColumn<bool>("systemEnabled");
    QTest::newRow("YES") << QByteArray("DEFOVERWRITE:YES\r\n") << int(Qt::Checked) << int(Qt::Checked)
                         << true;
    QTest::newRow("DEFAULT") << QByteArray("DEFOVERWRITE:DEFAULT\r\n") << int(Qt::PartiallyChecked)
                             << int(Qt::Unchecked) << false;
    QTest::newRow("blank before YES")
        << QByteArray("DEFOVERWRITE: YES\r\n") << int(Qt::Unchecked) << int(Qt::Unchecked) << false;
    QTest::newRow("lower case yes") << QByteArray("DEFOVERWRITE:yes\r\n") << int(Qt::Unchecked)
                                    << int(Qt::Unchecked) << false;
    QTest::newRow("NO") << QByteArray("DEFOVERWRITE:NO\r\n") << int(Qt::Unchecked) << int(Qt::Unchecked)
                        << false;
    // The empty line leaves the script as just NoTerms, so this row checks the state the wizard
    // takes when DEFOVERWRITE is absent.
    QTest::newRow("key absent") << QByteArray() << int(Qt::Unchecked) << int(Qt::Unchecked) << false;
}

void tst_frmWelcome::overwriteBoxesFollowTheDefault()
{
    QFETCH(QByteArray, line);
    QFETCH(int, overwrite);
    QFETCH(int, system);
    QFETCH(bool, systemEnabled);
    Wizard w;
    // NoTerms is put before every line so that load does not open the terms viewer, and no
    // inViewer handler is needed.
    QVERIFY(w.load(NoTerms + line));
    QCOMPARE(int(w.check("chkOverWrite")->checkState()), overwrite);
    QCOMPARE(int(w.check("chkOverwriteSystem")->checkState()), system);
    QCOMPARE(w.check("chkOverwriteSystem")->isEnabled(), systemEnabled);
}

// DEFOVERWRITE:DEFAULT starts the overwrite box grayed (partially checked). The first click must
// take it to fully checked, and that enables the system box.
void tst_frmWelcome::grayedOverwriteBecomesPlainOnClick()
{
    Wizard w;
    QVERIFY(w.load(NoTerms + "DEFOVERWRITE:DEFAULT\r\n"));
    QCheckBox *overwrite = w.check("chkOverWrite");
    QCheckBox *system = w.check("chkOverwriteSystem");
    overwrite->click();
    QCOMPARE(overwrite->checkState(), Qt::Checked);
    QVERIFY(system->isEnabled());
    system->click();
    QCOMPARE(system->checkState(), Qt::Checked);
    // Never grayed again: the user's clicks toggle between checked and unchecked.
    overwrite->click();
    // Clearing the overwrite box also clears the system box and disables it, so the system box can
    // only be set while overwrite is on.
    QCOMPARE(overwrite->checkState(), Qt::Unchecked);
    QCOMPARE(system->checkState(), Qt::Unchecked);
    QVERIFY(!system->isEnabled());
    overwrite->click();
    QCOMPARE(overwrite->checkState(), Qt::Checked);
    QVERIFY(system->isEnabled());
}

// An empty script falls back to its defaults: the terms are shown at load, the readme link is
// offered, and Next waits for an agreement. The empty inViewer closes the viewer without a choice,
// so the terms are left unagreed.
void tst_frmWelcome::emptyScriptOffersTermsAndReadme()
{
    Wizard w;
    w.inViewer = [](frmDocReader &) {}; // closed by its close box
    w.package("TermsAndConditions.txt", "Terms\r\n");
    QVERIFY(w.load(""));
    QCOMPARE(w.viewerHeadings, QStringList{"Please read these terms and conditions carefully."});
    QVERIFY(!w.get<QLabel>("lblTerms")->isHidden());
    QVERIFY(!w.get<QLabel>("lblViewReadme")->isHidden());
    QVERIFY(!w.button("cmdNext")->isEnabled());
    QCOMPARE(w.check("chkOverWrite")->checkState(), Qt::Unchecked);
    QVERIFY(!w.check("chkOverwriteSystem")->isEnabled());
    // The script names no program, so the caption is expected with its leading blank, "
    // Installation".
    QCOMPARE(w.get<QLabel>("Label1")->text(), QString(" Installation"));
    QCOMPARE(w.window->currentPage(), 0);
}

// Only the exact upper-case "NO" hides the readme link. Lower-case "no", "YES" and a missing key
// all leave it shown.
void tst_frmWelcome::readmeLinkUnlessExactlyNo_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("shown");
    QTest::newRow("NO") << QByteArray("README:NO\r\n") << false;
    QTest::newRow("no") << QByteArray("README:no\r\n") << true;
    QTest::newRow("YES") << QByteArray("README:YES\r\n") << true;
    QTest::newRow("absent") << QByteArray() << true;
}

void tst_frmWelcome::readmeLinkUnlessExactlyNo()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, shown);
    Wizard w;
    QVERIFY(w.load(NoTerms + line));
    QCOMPARE(!w.get<QLabel>("lblViewReadme")->isHidden(), shown);
    // With TERMS:NO the terms link is hidden and Next is enabled at once, since there is nothing
    // to agree to.
    QVERIFY(w.get<QLabel>("lblTerms")->isHidden());
    QVERIFY(w.button("cmdNext")->isEnabled());
}

// Each row puts something other than a readable file at the script's path, or nothing at all.
// Every case must end the wizard in the same way.
void tst_frmWelcome::missingScriptEndsWithItsMessage_data()
{
    QTest::addColumn<QString>("script"); // what stands where the script should be
    QTest::newRow("nothing") << "";
    QTest::newRow("a named pipe") << "pipe";
    QTest::newRow("a link out of the package") << "outside link";
    QTest::newRow("a folder") << "folder";
}

void tst_frmWelcome::missingScriptEndsWithItsMessage()
{
    QFETCH(QString, script);
    TestSupport::ScriptedMessageBoxes boxes;
    Wizard w;
    // The script is read from InstallLog.dat in the package folder. The package folder is created
    // first, so the script is the only thing absent.
    const QString path = w.pkg + "/InstallLog.dat";
    QDir().mkpath(w.pkg);
    if (script == "pipe")
        QVERIFY(TestSupport::makeFifo(path));
    if (script == "outside link") {
        // The link target holds a valid-looking script but lies outside the package folder. It
        // must still count as missing.
        InstallTest::writeFile(w.dir.path() + "/elsewhere.dat", "PROGRAMNAME:Other\r\n");
        QVERIFY(QFile::link(w.dir.path() + "/elsewhere.dat", path));
    }
    if (script == "folder")
        QVERIFY(QDir().mkpath(path));
    // The guard is built over the script path in every row, pipe or not. Its unblocked() report
    // must stay false once load returns.
    const TestSupport::FifoGuard guard({path});
    QVERIFY(!w.load(QByteArray()));
    QVERIFY(!guard.unblocked());
    // A failed load ends the wizard exactly once and shows exactly one critical box titled
    // "Error".
    QCOMPARE(w.ends, 1);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, QString("The install log file was not found, unable to proceed."));
    QCOMPARE(boxes.shown()[0].title, QString("Error"));
    QCOMPARE(boxes.shown()[0].icon, MsgIcon::Critical);
}

// The expected column is coded. A leading "~" is replaced by the layout's home folder, and a
// leading "=" is dropped so the rest is taken literally. "~Bond/" has no slash after the tilde, so
// it is kept as typed. "~/" alone is expected to give an empty field.
void tst_frmWelcome::pathPageTakesTheDefaultPath_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected"); // "~" stands for the layout's home folder
    QTest::newRow("absolute") << QByteArray("DEFPATH:/opt/Bond/\r\n") << "/opt/Bond/";
    QTest::newRow("home") << QByteArray("DEFPATH:~/Bond/\r\n") << "~/Bond/";
    QTest::newRow("tilde not followed by a slash") << QByteArray("DEFPATH:~Bond/\r\n") << "=~Bond/";
    QTest::newRow("absent") << QByteArray() << "";
    QTest::newRow("the home itself is not offered") << QByteArray("DEFPATH:~/\r\n") << "=";
}

void tst_frmWelcome::pathPageTakesTheDefaultPath()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    Wizard w;
    QVERIFY(w.load(NoTerms + line));
    // For example, "~/Bond/" with a home folder of /h becomes /h/Bond/, while "=~Bond/" becomes
    // "~Bond/" unchanged.
    if (expected.startsWith(u'~'))
        expected = w.layout.root + expected.mid(1);
    else if (expected.startsWith(u'='))
        expected = expected.mid(1);
    // The path page must show the default with its whole text selected, so typing replaces it.
    w.next();
    QCOMPARE(w.window->currentPage(), 1);
    QCOMPARE(w.path()->text(), expected);
    QCOMPARE(w.path()->selectedText(), expected);
}

// In these rows "@" stands for the layout's home folder and is replaced in both the typed path and
// the message. A typed "~/Bond" is not expanded, so it is refused as a relative path.
void tst_frmWelcome::emptyOrRelativePathStaysOnPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "You must choose a path to install to before continuing.";
    QTest::newRow("relative") << "Apps/Bond"
                              << "Please give the full path of the folder, beginning with \"/\".";
    QTest::newRow("home not expanded when typed")
        << "~/Bond"
        << "Please give the full path of the folder, beginning with \"/\".";
    // "@" stands for the layout's home folder.
    QTest::newRow("the home folder") << "@/"
                                     << "The folder '@/' holds your own files and cannot be the install "
                                        "folder. Please choose a new folder of its own for the program.";
    QTest::newRow("the documents")
        << "@/Documents"
        << "The folder '@/Documents' holds your own files and cannot be the "
           "install folder. Please choose a new folder of its own for the program.";
    QTest::newRow("root") << "/"
                          << "The folder '/' holds your own files and cannot be the install folder. Please "
                             "choose a new folder of its own for the program.";
}

void tst_frmWelcome::emptyOrRelativePathStaysOnPage()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestSupport::ScriptedMessageBoxes boxes;
    Wizard w;
    typed.replace(u'@', w.layout.root);
    message.replace(u'@', w.layout.root);
    // Next is clicked twice: once to reach the path page and once to try to leave it with the
    // typed value.
    QVERIFY(w.load(NoTerms));
    w.next();
    w.path()->setText(typed);
    w.next();
    // A refused path keeps the wizard on page 1 with the text untouched. Exactly one Information
    // box with OK and an empty title is shown.
    QCOMPARE(w.window->currentPage(), 1);
    QCOMPARE(w.path()->text(), typed);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, message);
    QCOMPARE(boxes.shown()[0].icon, MsgIcon::Information);
    QCOMPARE(boxes.shown()[0].buttons, MsgButtons::Ok);
    QCOMPARE(boxes.shown()[0].title, QString());
}

// Leaving the path page adds a trailing separator to the typed path. Going back to page 1 keeps
// the typed text, and passing it again adds no second slash. Only a return to the welcome page
// resets the field to DEFPATH.
void tst_frmWelcome::typedPathKeptBackwardsReplacedFromWelcome()
{
    Wizard w;
    QVERIFY(w.load(NoTerms + "DEFPATH:/opt/Default/\r\n"));
    w.next();
    w.path()->setText("/srv/Typed");
    w.next();
    QCOMPARE(w.window->currentPage(), 2);
    QCOMPARE(w.path()->text(), QString("/srv/Typed/"));
    w.previous();
    QCOMPARE(w.window->currentPage(), 1);
    QCOMPARE(w.path()->text(), QString("/srv/Typed/"));
    w.next();
    QCOMPARE(w.path()->text(), QString("/srv/Typed/")); // no second separator
    w.previous();
    w.previous();
    QCOMPARE(w.window->currentPage(), 0);
    w.next();
    QCOMPARE(w.path()->text(), QString("/opt/Default/"));
}

// browseForFolder is replaced by a lambda that returns whatever `chosen` holds, captured by
// reference. An empty answer leaves the field alone. A folder replaces it as given, without a
// trailing slash, and the slash is only added when Next leaves the page.
void tst_frmWelcome::browseReplacesPathOnlyWithAFolder()
{
    Wizard w;
    QVERIFY(w.load(NoTerms + "DEFPATH:/opt/Default/\r\n"));
    w.next();
    QString chosen;
    w.window->browseForFolder = [&chosen] { return chosen; };
    w.button("CmdBrowse")->click();
    QCOMPARE(w.path()->text(), QString("/opt/Default/"));
    chosen = "/srv/Chosen";
    w.button("CmdBrowse")->click();
    QCOMPARE(w.path()->text(), QString("/srv/Chosen"));
    w.next();
    QCOMPARE(w.path()->text(), QString("/srv/Chosen/"));
}

void tst_frmWelcome::previousOnEveryPage()
{
    Wizard w;
    QVERIFY(w.load(NoTerms + "DEFPATH:/opt/x/\r\n"));
    // Previous on the welcome page is a no-op: the page stays 0.
    w.previous();
    QCOMPARE(w.window->currentPage(), 0);
    w.next();
    w.next();
    QCOMPARE(w.window->currentPage(), 2);
    w.previous();
    QCOMPARE(w.window->currentPage(), 1);
    w.previous();
    QCOMPARE(w.window->currentPage(), 0);
    // Exactly one page is shown at a time.
    int shown = 0;
    // isHidden reads each page's own hide flag, so the count holds whether or not the window is on
    // screen. Every QGroupBox child is counted, so any other group box shown would raise the
    // count.
    for (QGroupBox *page : w.window->findChildren<QGroupBox *>())
        shown += page->isHidden() ? 0 : 1;
    QCOMPARE(shown, 1);
}

void tst_frmWelcome::exitAsksAndEndsOnYes()
{
    TestSupport::ScriptedMessageBoxes boxes;
    Wizard w;
    QVERIFY(w.load(NoTerms));
    // Queued answers are given to the message boxes in order. No must leave the wizard running,
    // and the later Yes must end it once.
    boxes.queueAnswer(MsgResult::No);
    w.button("cmdExit")->click();
    QCOMPARE(w.ends, 0);
    QCOMPARE(boxes.shown()[0].text, QString("Are you sure you want to exit?"));
    QCOMPARE(boxes.shown()[0].title, QString("Are you sure?"));
    QCOMPARE(boxes.shown()[0].icon, MsgIcon::Question);
    QCOMPARE(boxes.shown()[0].buttons, MsgButtons::YesNo);
    boxes.queueAnswer(MsgResult::Yes);
    w.button("cmdExit")->click();
    QCOMPARE(w.ends, 1);
}

// The fixture's default inViewer is left in place. With it, load ends with the terms agreed, and
// the viewer is shown before the wizard window becomes visible.
void tst_frmWelcome::termsViewerBeforeWindowAndAgreeEnablesNext()
{
    Wizard w;
    w.package("TermsAndConditions.txt", "Read me first.\r\n");
    QVERIFY(w.load("TERMS:YES\r\n"));
    QCOMPARE(w.viewerHeadings.size(), 1);
    QVERIFY(!w.windowVisibleAtViewer);
    QVERIFY(w.window->TermsAgreed);
    QVERIFY(w.button("cmdNext")->isEnabled());
    QVERIFY(!w.get<QLabel>("lblTerms")->isHidden());
}

// After agreeing, the terms link opens a modeless viewer offering only Close. A second click keeps
// the same viewer rather than making a new one.
void tst_frmWelcome::termsLinkAfterAgreeOffersCloseOnly()
{
    Wizard w;
    w.package("TermsAndConditions.txt", "Read me first.\r\n");
    QVERIFY(w.load(""));
    w.get<ClickLabel>("lblTerms")->Click();
    frmDocReader *reader = w.window->docReader();
    QVERIFY(reader);
    QVERIFY(reader->isVisible()); // modeless
    QCOMPARE(reader->windowTitle(), QString("TERMS AND CONDITIONS"));
    QCOMPARE(reader->findChild<QLabel *>("Label1")->text(),
             QString("You have already agreed to these terms and conditions."));
    QVERIFY(reader->findChild<AdvButton *>("cmdAgree")->isHidden());
    QVERIFY(reader->findChild<AdvButton *>("cmdDecline")->isHidden());
    QVERIFY(!reader->findChild<AdvButton *>("cmdClose")->isHidden());
    // A second click leaves the open viewer as it is.
    w.get<ClickLabel>("lblTerms")->Click();
    QCOMPARE(w.window->docReader(), reader);
    reader->findChild<AdvButton *>("cmdClose")->click();
    QVERIFY(!reader->isVisible());
}

// Rejecting the viewer counts as neither agreeing nor declining. Next stays disabled until Agree
// is clicked in the reopened viewer.
void tst_frmWelcome::closingTermsViewerAgreesToNothing()
{
    Wizard w;
    w.package("TermsAndConditions.txt", "Terms\r\n");
    w.inViewer = [](frmDocReader &reader) { reader.reject(); };
    QVERIFY(w.load(""));
    QVERIFY(!w.window->TermsAgreed);
    QVERIFY(!w.button("cmdNext")->isEnabled());
    // The link reopens the viewer with the choice.
    w.get<ClickLabel>("lblTerms")->Click();
    frmDocReader *reader = w.window->docReader();
    QVERIFY(reader);
    QCOMPARE(reader->findChild<QLabel *>("Label1")->text(),
             QString("Please read these terms and conditions carefully."));
    reader->findChild<AdvButton *>("cmdAgree")->click();
    QVERIFY(w.button("cmdNext")->isEnabled());
    QVERIFY(w.window->TermsAgreed);
}

// The package and DEFPATH would allow a real install. The test checks that declining creates no
// install folder and writes no registry key.
void tst_frmWelcome::declineNoKeepsViewerYesEnds()
{
    TestSupport::ScriptedMessageBoxes boxes;
    Wizard w;
    w.package("TermsAndConditions.txt", "Terms\r\n");
    w.package("Prog/Bond.txt", "data");
    bool stillOpenAfterNo = false;
    // The first Decline is answered No and must leave the viewer open. The second is answered Yes,
    // which ends the wizard while load is still running.
    w.inViewer = [&](frmDocReader &reader) {
        reader.show();
        boxes.queueAnswer(MsgResult::No);
        reader.findChild<AdvButton *>("cmdDecline")->click();
        stillOpenAfterNo = reader.isVisible();
        boxes.queueAnswer(MsgResult::Yes);
        reader.findChild<AdvButton *>("cmdDecline")->click();
    };
    // load returns false because the wizard ended during it.
    QVERIFY(!w.load("FILEDIR:Prog\r\nDEFPATH:" + (w.dir.path() + "/Bond/").toUtf8() + "\r\n"));
    QVERIFY(stillOpenAfterNo);
    QCOMPARE(w.ends, 1);
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown()[0].text,
             QString("Declining these terms and conditions will mean installation will "
                     "terminate.\r\n Are you sure?"));
    QCOMPARE(boxes.shown()[0].title, QString("Are you sure?"));
    QCOMPARE(boxes.shown()[0].icon, MsgIcon::Question);
    QCOMPARE(boxes.shown()[0].buttons, MsgButtons::YesNo);
    QVERIFY(!QFileInfo::exists(w.dir.path() + "/Bond"));
    QVERIFY(w.registry.keys(Installer::RegistryRoot::LocalMachine).isEmpty());
}

void tst_frmWelcome::wizardFollowsTheViewersSignals_data()
{
    QTest::addColumn<bool>("agree"); // else: decline
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<int>("ends");
    QTest::newRow("agreed") << true << true << 0;
    QTest::newRow("declined") << false << false << 1;
}

// The handler emits the viewer's signals without clicking any button, so the wizard is tested on
// its reaction to the signals alone.
void tst_frmWelcome::wizardFollowsTheViewersSignals()
{
    QFETCH(bool, agree);
    QFETCH(bool, nextEnabled);
    QFETCH(int, ends);
    Wizard w;
    w.package("TermsAndConditions.txt", "Terms\r\n");
    // The signal alone, no button: the wizard must act on what the viewer says.
    w.inViewer = [agree](frmDocReader &reader) {
        if (agree)
            emit reader.termsAgreed();
        else
            emit reader.termsDeclined();
    };
    // `!ends` turns the row's end count into load's result: 0 ends means load succeeds, 1 end
    // means it fails.
    QCOMPARE(w.load(""), !ends);
    QCOMPARE(w.button("cmdNext")->isEnabled(), nextEnabled);
    QCOMPARE(w.window->TermsAgreed, agree);
    QCOMPARE(w.ends, ends);
}

void tst_frmWelcome::viewerAnswersWithoutAWizard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("confirm"); // the answer to the decline question
    QTest::addColumn<int>("agreed");
    QTest::addColumn<int>("declined");
    QTest::addColumn<bool>("open");
    QTest::newRow("agree") << "cmdAgree" << false << 1 << 0 << false;
    QTest::newRow("decline, no") << "cmdDecline" << false << 0 << 0 << true;
    QTest::newRow("decline, yes") << "cmdDecline" << true << 0 << 1 << true;
}

// The viewer is built with a bare owner widget and no wizard. Only its own signals, its visibility
// and its message boxes are checked.
void tst_frmWelcome::viewerAnswersWithoutAWizard()
{
    QFETCH(QString, button);
    QFETCH(bool, confirm);
    QFETCH(int, agreed);
    QFETCH(int, declined);
    QFETCH(bool, open);
    TestSupport::ScriptedMessageBoxes boxes;
    // Only Decline asks a question, so an answer is queued only for it. An unused answer would
    // make the box count check fail.
    const bool asks = button == "cmdDecline";
    if (asks)
        boxes.queueAnswer(confirm ? MsgResult::Yes : MsgResult::No);
    QTemporaryDir dir;
    InstallTest::writeFile(dir.path() + "/TermsAndConditions.txt", "Terms\r\n");
    QWidget owner;
    frmDocReader reader(&owner, DocumentRequest{dir.path(), "TERMS", false});
    QSignalSpy agrees(&reader, &frmDocReader::termsAgreed);
    QSignalSpy declines(&reader, &frmDocReader::termsDeclined);
    // Form_Load is called before show, as the test drives the viewer without a wizard to load it.
    reader.Form_Load();
    reader.show();
    reader.findChild<AdvButton *>(button)->click();
    QCOMPARE(agrees.size(), agreed);
    QCOMPARE(declines.size(), declined);
    // Agree hides the viewer. Decline leaves it open even after a Yes, emitting termsDeclined
    // once.
    QCOMPARE(reader.isVisible(), open);
    QCOMPARE(boxes.shown().size(), asks ? 1 : 0);
}

// Text is shown as written. Each CRLF becomes a single newline, and a newline is added after the
// last line. Commas, quotes and the empty line are kept, so the four-line file becomes
// "First…\n\"Quoted\"…\n\nLast line\n".
void tst_frmWelcome::documentLinesShownUnchanged()
{
    Wizard w;
    w.package("TermsAndConditions.txt", "First, with a comma\r\n\"Quoted\", and \"more\"\r\n\r\nLast line");
    QVERIFY(w.load(""));
    QCOMPARE(w.viewerTexts.value(0), QString("First, with a comma\n\"Quoted\", and \"more\"\n\nLast line\n"));
}

void tst_frmWelcome::pipesInThePackageAreMissing()
{
    // The terms, the readme and a banner picture as named pipes: the wizard opens without
    // waiting on any of them, as if they were missing.
    Wizard w;
    // Banner pictures are looked up in lGraphs under the package. The `<IMAGES>` line asks for
    // start.png on the welcome page.
    QDir().mkpath(w.pkg + "/lGraphs");
    const QStringList pipes{w.pkg + "/TermsAndConditions.txt", w.pkg + "/Readme.txt",
                            w.pkg + "/lGraphs/start.png"};
    for (const QString &pipe : pipes)
        QVERIFY(TestSupport::makeFifo(pipe));
    const TestSupport::FifoGuard guard(pipes);
    QVERIFY(w.load("<IMAGES>\r\nstart.png *:* On Start\r\n"));
    // A terms pipe shows the missing-terms heading, and a pipe for the picture leaves the banner
    // empty.
    QCOMPARE(w.viewerHeadings.value(0), QString("The terms and conditions could not be found."));
    QVERIFY(w.get<QLabel>("Image1")->pixmap().isNull());
    w.get<ClickLabel>("lblViewReadme")->Click();
    // The readme link still opens a second viewer, so the readme pipe is treated as missing rather
    // than waited on.
    QCOMPARE(w.viewerHeadings.size(), 2);
    QVERIFY(!guard.unblocked());
}

// No terms file is packaged. The viewer then hides Agree but keeps Decline, names the missing file
// in its text, and Next stays disabled.
void tst_frmWelcome::missingTermsOfferNothingToAgree()
{
    Wizard w;
    bool agreeHidden = false;
    bool declineShown = false;
    w.inViewer = [&](frmDocReader &reader) {
        agreeHidden = reader.findChild<AdvButton *>("cmdAgree")->isHidden();
        declineShown = !reader.findChild<AdvButton *>("cmdDecline")->isHidden();
    };
    QVERIFY(w.load(""));
    QVERIFY(agreeHidden);
    QVERIFY(declineShown);
    QCOMPARE(w.viewerHeadings.value(0), QString("The terms and conditions could not be found."));
    QVERIFY(w.viewerTexts.value(0).contains("TermsAndConditions.txt"));
    QVERIFY(!w.button("cmdNext")->isEnabled());
}

// The readme viewer is a separate document: opening it shows "ReadMe" and its text, and it does
// not agree to the terms.
void tst_frmWelcome::readmeLinkShowsReadme()
{
    Wizard w;
    w.package("Readme.txt", "How to start\r\n");
    QVERIFY(w.load(NoTerms));
    w.get<ClickLabel>("lblViewReadme")->Click();
    QCOMPARE(w.viewerHeadings, QStringList{"ReadMe"});
    QCOMPARE(w.viewerTexts, QStringList{"How to start\n"});
    QVERIFY(!w.window->TermsAgreed);
}

void tst_frmWelcome::viewerCentredFrameAndAll_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("terms"); // the terms at load, before the wizard shows; else the readme over it
    // A small laptop and a common screen, each with a 30-pixel panel along the top.
    for (const QRect &area : {QRect(0, 30, 1024, 570), QRect(0, 30, 1366, 738)}) {
        QTest::addRow("terms on %dx%d", area.width(), area.bottom() + 1) << area << true;
        QTest::addRow("readme on %dx%d", area.width(), area.bottom() + 1) << area << false;
    }
}

// The viewer, once shown and framed, stands with its whole frame in the middle of the screen's
// available area, as the wizard does.
void tst_frmWelcome::viewerCentredFrameAndAll()
{
    QFETCH(QRect, available);
    QFETCH(bool, terms);
    Platform::setAvailableAreaForTests(available);
    // The scope guard clears the test area even when a QVERIFY returns early, so later tests see
    // the real screen.
    const auto restoreArea = qScopeGuard([] { Platform::setAvailableAreaForTests(QRect()); });

    Wizard w;
    w.package("TermsAndConditions.txt", "Terms\r\n");
    w.package("Readme.txt", "How to start\r\n");
    QRect frame;
    bool wizardShown = false;
    // The handler records whether the wizard was visible, then shows the viewer. It waits until
    // the window frame is known, that is until frameGeometry differs from geometry. It then waits
    // for the frame centre to come within 2 pixels of the area centre and records the frame before
    // rejecting the viewer.
    w.inViewer = [&](frmDocReader &reader) {
        wizardShown = w.window->isVisible();
        reader.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reader));
        QTRY_VERIFY(reader.frameGeometry() != reader.geometry());
        // Once framed, it is centred again on its real frame.
        (void)QTest::qWaitFor([&] {
            const QPoint off = reader.frameGeometry().center() - available.center();
            return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
        });
        frame = reader.frameGeometry();
        reader.reject();
    };
    // In the terms rows the viewer opens during load, before the wizard shows. In the readme rows
    // the wizard is shown first and the link opens the viewer over it.
    QVERIFY(w.load(terms ? "" : NoTerms));
    if (!terms) {
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.get<ClickLabel>("lblViewReadme")->Click();
    }
    QCOMPARE(wizardShown, !terms);
    QVERIFY2(frame.isValid(), "no viewer shown");
    // The frame centre may be off by at most 2 pixels on each axis. The failure message prints the
    // frame that was found.
    QVERIFY2(std::abs(frame.center().x() - available.center().x()) <= 2 &&
                 std::abs(frame.center().y() - available.center().y()) <= 2,
             qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
    // Centring alone is not enough: the whole frame, decorations included, must lie inside the
    // available area.
    QVERIFY(available.contains(frame));
}

void tst_frmWelcome::installRunsAndRegistersEntry()
{
    TestSupport::ScriptedMessageBoxes boxes;
    Wizard w;
    w.package("Prog/Bond", "program");
    const QString inst = w.dir.path() + "/Apps/Bond/";
    QVERIFY(w.load(NoTerms + "FILEDIR:Prog\r\nPROGRAMNAME:Bond Suite\r\nDEFPATH:" + inst.toUtf8() + "\r\n"));
    w.check("chkMenus")->setChecked(false);
    w.check("chkDesktop")->setChecked(false);
    // Three clicks pass the welcome, path and options pages. The third runs the install and lands
    // on page 3.
    w.next();
    w.next();
    w.next();
    QCOMPARE(w.window->currentPage(), 3);
    // The packaged file keeps its path relative to the package, Prog/, under the install folder.
    QCOMPARE(InstallTest::readFile(inst + "Prog/Bond"), QByteArray("program"));
    QVERIFY(w.button("cmdNext")->isEnabled());
    // Once the install has run, Previous is disabled and only Next leads on.
    QVERIFY(!w.button("cmdPrevious")->isEnabled());
    QCOMPARE(w.get<QProgressBar>("PBar1")->value(), 100);
    QCOMPARE(w.get<QLabel>("lblPercent")->text(), QString("100%"));
    // Progress is painted at most once a frame: the last state must still reach the screen,
    // and the page held for the click's frame with it.
    for (const char *name : {"PBar1", "lblTask", "lblPercent"})
        QTRY_VERIFY2(w.get<QWidget>(name)->updatesEnabled(), name);
    // The window's own updates must also be on again once the controls have caught up.
    QVERIFY(w.window->updatesEnabled());
    // The uninstall entry is keyed by PROGRAMNAME. Its DisplayName repeats the name, and its
    // UninstallString must match the command built for the install folder.
    const QString key = Installer::uninstallKey("Bond Suite");
    QCOMPARE(w.registry.string(Installer::RegistryRoot::LocalMachine, key, "DisplayName"),
             QString("Bond Suite"));
    QCOMPARE(w.registry.string(Installer::RegistryRoot::LocalMachine, key, "UninstallString"),
             Installer::uninstallCommand(inst));
    w.next();
    QCOMPARE(w.window->currentPage(), 4);
    QCOMPARE(w.get<QLabel>("Label4")->text(),
             QString("Congratulations! Installation has completed successfully!"));
    // A successful run shows no message box at all.
    QVERIFY(boxes.shown().isEmpty());
}

// The progress reaches the controls at most once a frame and at the end of the run: once
// painted, the page looks as it does with the run's last values given to the controls.
void tst_frmWelcome::progressPageShowsTheRunsLastState()
{
    TestSupport::ScriptedMessageBoxes boxes;
    // Each Wizard has its own temporary folder, so the script is built per wizard from its own dir
    // path.
    const auto script = [](const Wizard &w) {
        return NoTerms + "FILEDIR:Prog\r\nPROGRAMNAME:Bond Suite\r\nDEFPATH:" +
               (w.dir.path() + "/Apps/Bond/").toUtf8() + "\r\n";
    };
    Wizard w;
    w.package("Prog/Bond", "program");
    QVERIFY(w.load(script(w)));
    w.check("chkMenus")->setChecked(false);
    w.check("chkDesktop")->setChecked(false);
    w.next();
    w.next();
    w.next();
    for (const char *name : {"PBar1", "lblTask", "lblPercent"})
        QTRY_VERIFY2(w.get<QWidget>(name)->updatesEnabled(), name);
    // The progress page is captured only after the three controls have updates enabled again, so
    // the image shows what reaches the screen.
    const QImage installed = w.get<QGroupBox>("Frame2_3")->grab().toImage();

    // The second wizard runs no install. It shows page 3 directly and is given the final values by
    // hand, and the two page images must match pixel for pixel.
    Wizard given;
    QVERIFY(given.load(script(given)));
    given.window->showPage(3);
    given.get<QLabel>("lblTask")->setText("Done.. click 'next' to continue.");
    given.get<QProgressBar>("PBar1")->setValue(100);
    given.get<QLabel>("lblPercent")->setText("100%");
    QCOMPARE(installed, given.get<QGroupBox>("Frame2_3")->grab().toImage());
}

void tst_frmWelcome::failedInstallWritesNoEntry()
{
    TestSupport::ScriptedMessageBoxes boxes;
    Wizard w;
    w.package("Prog/Bond", "program");
    // A plain file named blocker stands where the install folder's parent must be, so creating the
    // folder fails.
    InstallTest::writeFile(w.dir.path() + "/blocker", "a file where a folder must go");
    const QString inst = w.dir.path() + "/blocker/Bond/";
    QVERIFY(w.load(NoTerms + "FILEDIR:Prog\r\nPROGRAMNAME:Bond Suite\r\nDEFPATH:" + inst.toUtf8() + "\r\n"));
    w.next();
    w.next();
    w.next();
    // The failure shows a single box titled "Unable to create directory" and writes no registry
    // key.
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].title, QString("Unable to create directory"));
    QVERIFY(w.registry.keys(Installer::RegistryRoot::LocalMachine).isEmpty());
    // Back on the first page with only Exit left.
    QCOMPARE(w.window->currentPage(), 0);
    QVERIFY(!w.button("cmdNext")->isEnabled());
    QVERIFY(!w.button("cmdPrevious")->isEnabled());
    QVERIFY(w.button("cmdExit")->isEnabled());
}

// A data folder outside the package does not stop the install. It counts as failed operations,
// reported on the last page and on standard error.
void tst_frmWelcome::failuresNamedOnLastPage()
{
    Wizard w;
    w.package("Prog/Bond", "program");
    const QString inst = w.dir.path() + "/Apps/Bond/";
    // A data folder that is not in the package counts as a failed operation.
    QVERIFY(w.load(NoTerms + "FILEDIR:Prog\r\nDATADIR:../Elsewhere\r\nPROGRAMNAME:Bond Suite\r\nDEFPATH:" +
                   inst.toUtf8() + "\r\n"));
    w.check("chkMenus")->setChecked(false);
    w.check("chkDesktop")->setChecked(false);
    w.next();
    w.next();
    // The capture starts just before the click that runs the install, so only lines written by the
    // run are compared.
    TestSupport::StandardErrorCapture errors;
    w.next();
    const QByteArray written = errors.text();
    const int failures = w.window->engine()->failures();
    QVERIFY(failures > 0);
    w.next();
    QCOMPARE(w.get<QLabel>("Label4")->text(),
             QString("Installation has completed, but %1 of its operations failed.").arg(failures));
    // Which ones and why: one line each on standard error (the copy and the registering of
    // the data folder's files).
    const QByteArray line = "Kestrelle: ../Elsewhere: leaves the package folder\n";
    // The data folder yields two failures, a copy and a registering, and each writes the same
    // line, so the text is that line twice.
    QCOMPARE(failures, 2);
    QCOMPARE(written, line + line);
}

// Only a "$App" prefix maps into the install folder. What follows it, with the backslash turned
// into a slash, names a subfolder: "$App\bin" starts <install>/bin/ plus APPNAME. "$Ato", a path
// shorter than the prefix, a path with no prefix and an empty value all start APPNAME from the
// install folder itself.
void tst_frmWelcome::finishStartsProgramFromExePath_data()
{
    QTest::addColumn<QByteArray>("exePath");
    QTest::addColumn<QString>("folder"); // under the install folder
    QTest::newRow("$App") << QByteArray("$App\\") << "";
    QTest::newRow("$App and subfolder") << QByteArray("$App\\bin") << "bin/";
    QTest::newRow("$Ato") << QByteArray("$Ato\\bin") << "";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("shorter than a macro") << QByteArray("bin") << "";
    QTest::newRow("no macro") << QByteArray("Programs\\bin") << "";
}

void tst_frmWelcome::finishStartsProgramFromExePath()
{
    QFETCH(QByteArray, exePath);
    QFETCH(QString, folder);
    Wizard w;
    w.package("Prog/Bond", "program");
    const QString inst = w.dir.path() + "/Apps/Bond/";
    QVERIFY(w.load(NoTerms + "FILEDIR:Prog\r\nAPPNAME:Bond\r\nEXEPATH:" + exePath +
                   "\r\nDEFPATH:" + inst.toUtf8() + "\r\n"));
    w.check("chkMenus")->setChecked(false);
    w.check("chkDesktop")->setChecked(false);
    // Four clicks run the install and reach the last page. The launcher's record is cleared
    // afterwards, so only the start made by Finish is compared.
    for (int click = 0; click < 4; ++click)
        w.next();
    QCOMPARE(w.window->currentPage(), 4);
    QVERIFY(w.check("chkRunProgram")->isChecked());
    w.launcher.calls.clear();
    QCOMPARE(w.ends, 0);
    w.next();
    // Finish with the run box checked starts the program once and then ends the wizard.
    QCOMPARE(w.launcher.calls, QStringList{"start:" + inst + folder + "Bond"});
    QCOMPARE(w.ends, 1);
}

void tst_frmWelcome::finishWithoutRunStartsNothing()
{
    Wizard w;
    w.package("Prog/Bond", "program");
    const QString inst = w.dir.path() + "/Apps/Bond/";
    QVERIFY(w.load(NoTerms + "FILEDIR:Prog\r\nAPPNAME:Bond\r\nEXEPATH:$App\\\r\nDEFPATH:" + inst.toUtf8() +
                   "\r\n"));
    w.check("chkMenus")->setChecked(false);
    w.check("chkDesktop")->setChecked(false);
    for (int click = 0; click < 4; ++click)
        w.next();
    w.check("chkRunProgram")->setChecked(false);
    w.launcher.calls.clear();
    w.next();
    // With the run box cleared, Finish starts nothing but still ends the wizard once.
    QVERIFY(w.launcher.calls.isEmpty());
    QCOMPARE(w.ends, 1);
}

// The last page shows the "After Install" picture in the banner and labels Next as "&Finished!".
void tst_frmWelcome::lastPageBackAndForth()
{
    Wizard w;
    w.package("Prog/Bond", "program");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QDir().mkpath(w.pkg + "/lGraphs");
    QVERIFY(picture.save(w.pkg + "/lGraphs/done.png"));
    const QString inst = w.dir.path() + "/Apps/Bond/";
    QVERIFY(w.load(NoTerms + "FILEDIR:Prog\r\nDEFPATH:" + inst.toUtf8() +
                   "\r\n<IMAGES>\r\ndone.png *:* After Install\r\n"));
    w.check("chkMenus")->setChecked(false);
    w.check("chkDesktop")->setChecked(false);
    for (int click = 0; click < 4; ++click)
        w.next();
    QCOMPARE(w.window->currentPage(), 4);
    QCOMPARE(w.button("cmdNext")->Caption(), QString("&Finished!"));
    QLabel *banner = w.get<QLabel>("Image1");
    QVERIFY(!banner->pixmap().isNull());
    // The install has disabled Previous for good; the handler itself still steps back.
    QVERIFY(!w.button("cmdPrevious")->isEnabled());
    // The fixture's previous() leaves the wizard on page 4 while the button is disabled. Calling
    // the click handler directly still steps back to page 3 and restores the "&Next" caption.
    w.previous();
    QCOMPARE(w.window->currentPage(), 4);
    w.window->cmdPrevious_Click();
    QCOMPARE(w.window->currentPage(), 3);
    QCOMPARE(w.button("cmdNext")->Caption(), QString("&Next"));
    w.next();
    // Going forward from page 3 again returns to page 4 without ending the wizard. The banner
    // keeps the finish picture.
    QCOMPARE(w.window->currentPage(), 4);
    QCOMPARE(w.button("cmdNext")->Caption(), QString("&Finished!"));
    QVERIFY(!banner->pixmap().isNull()); // the finish banner still shown
    QCOMPARE(w.ends, 0);
}

namespace {
// The rows of a page's panel border, top and bottom, as painted: the first and last rows
// that differ from the page's own colour near its right edge, clear of every control.
std::pair<int, int> panelBorderRows(QGroupBox *page)
{
    // The sampled column is 4 pixels in from the right edge, and its top row is taken as the page
    // colour. The page must be at least 5 pixels wide and 1 tall. If no row differs, both results
    // stay -1.
    const QImage picture = page->grab().toImage();
    const int x = picture.width() - 4;
    const QColor background = picture.pixelColor(x, 0);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        if (picture.pixelColor(x, y) != background) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return {top, bottom};
}

// The rows of a label's picture that show something (not fully transparent), in its parent.
std::pair<int, int> paintedRows(QLabel *label)
{
    // For each row, the scan stops at the first pixel that is not fully transparent. The `break`
    // only leaves the inner loop, so every row is still tested.
    const QImage picture = label->pixmap().toImage();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 0) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    // Rows are pixmap rows added to the label's y. They match the parent only when the pixmap is
    // drawn unscaled from the label's top. An empty pixmap gives y - 1 for both.
    return {label->y() + top, label->y() + bottom};
}
} // namespace

// Each row names a page and a control on it. On page 2 it is the dotted frame around the overwrite
// boxes, and on page 4 the completion picture.
void tst_frmWelcome::framesAndPicturesInsideTheirPanels_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("inside"); // the control that must lie within the panel's border
    QTest::newRow("options: the overwrite boxes' dotted frame") << 2 << "Shape2";
    QTest::newRow("last page: the completion mark") << 4 << "Image2";
}

void tst_frmWelcome::framesAndPicturesInsideTheirPanels()
{
    QFETCH(int, page);
    QFETCH(QString, inside);
    Wizard w;
    QVERIFY(w.load(NoTerms));
    // Page panels are named "Frame2_" plus the page number, so page 2 looks up "Frame2_2". The
    // panel is shown by hand because after load only the welcome page is visible.
    auto *panel = w.get<QGroupBox>(QStringLiteral("Frame2_%1").arg(page).toLatin1().constData());
    panel->show();
    const auto [borderTop, borderBottom] = panelBorderRows(panel);
    // A border top above 0 and a bottom below it prove that a border was found, so the comparisons
    // below are meaningful.
    QVERIFY(borderTop > 0 && borderBottom > borderTop);

    QWidget *control = w.get<QWidget>(inside.toLatin1().constData());
    auto *picture = qobject_cast<QLabel *>(control);
    // A label is measured by its painted rows, so transparent margins in the picture do not count.
    // Any other control is measured by its whole geometry.
    const auto [top, bottom] =
        picture ? paintedRows(picture) : std::pair(control->y(), control->geometry().bottom());
    QVERIFY2(top > borderTop, qPrintable(QStringLiteral("top %1, border at %2").arg(top).arg(borderTop)));
    QVERIFY2(bottom < borderBottom,
             qPrintable(QStringLiteral("bottom %1, border at %2").arg(bottom).arg(borderBottom)));
    if (inside == "Shape2") {
        // The frame still goes round the two boxes it groups.
        for (const char *name : {"chkOverWrite", "chkOverwriteSystem"})
            QVERIFY2(control->geometry().contains(w.get<QWidget>(name)->geometry()), name);
    }
}

void tst_frmWelcome::bannerPictureUnscaledFromItsCorner()
{
    // A 100 x 40 picture shows at its own size from the banner's top left corner; the rest of
    // the banner is not painted with it.
    Wizard w;
    // The picture is saved as the welcome banner. Its size is chosen to be smaller than the
    // banner, so unpainted parts can be sampled.
    QImage picture(100, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QDir().mkpath(w.pkg + "/lGraphs");
    QVERIFY(picture.save(w.pkg + "/lGraphs/start.png"));
    QVERIFY(w.load(NoTerms + "<IMAGES>\r\nstart.png *:* On Start\r\n"));
    QLabel *banner = w.get<QLabel>("Image1");
    // The banner keeps its designed size whatever the picture's size.
    QCOMPARE(banner->size(), Platform::twipsSize(8205, 2850));
    const QImage shown = banner->grab().toImage();
    const QColor red(Qt::red);
    // The points just inside the picture's corners, (1,1) and (98,38), must be red. Points just
    // right of it at (101,20) and just below it at (50,42) must not be, so the picture is neither
    // stretched nor moved.
    QCOMPARE(shown.pixelColor(1, 1), red);
    QCOMPARE(shown.pixelColor(98, 38), red);
    QVERIFY(shown.pixelColor(101, 20) != red);
    QVERIFY(shown.pixelColor(50, 42) != red);
    QVERIFY(shown.pixelColor(shown.width() / 2, shown.height() / 2) != red);
}

void tst_frmWelcome::completionPictureClearOfThePageCaption()
{
    // The completion page's picture does not cover the page's caption "Installation Complete":
    // the caption looks the same with the picture and without it.
    Wizard w;
    QVERIFY(w.load(NoTerms));
    auto *page = w.get<QGroupBox>("Frame2_4");
    QCOMPARE(page->title(), QString("Installation Complete"));
    QLabel *picture = w.get<QLabel>("Image2");
    QVERIFY(!picture->pixmap().isNull());
    const QImage with = page->grab().toImage();
    picture->hide();
    const QImage without = page->grab().toImage();
    // The caption rectangle is asked of the page's own style, using the page's title and both
    // frame and label parts, so it follows whatever style is in use.
    QStyleOptionGroupBox option;
    option.initFrom(page);
    option.text = page->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption =
        page->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, page);
    // A width over 20 pixels shows the caption rectangle is real. An empty rectangle would make
    // the two copies trivially equal.
    QVERIFY(caption.width() > 20);
    QCOMPARE(with.copy(caption), without.copy(caption));
}

void tst_frmWelcome::designFontSizes()
{
    // Tahoma 8.25 in the wizard, Arial 8.25 in the viewer with its heading in 9.75: the sizes
    // as designed, not rounded to whole points.
    Wizard w;
    QList<double> viewer;
    // The default inViewer is kept and called after the fonts are read, so load still goes through
    // the terms as it does by default.
    auto agree = w.inViewer;
    w.inViewer = [&](frmDocReader &reader) {
        viewer << reader.font().pointSizeF() << reader.findChild<QLabel *>("Label1")->font().pointSizeF();
        agree(reader);
    };
    QVERIFY(w.load(""));
    // The values are compared exactly. 8.25 and 9.75 are exact binary fractions, so any rounding
    // to whole points would fail.
    QCOMPARE(viewer, (QList<double>{8.25, 9.75}));
    for (const char *name : {"Label1", "Label2", "lblTerms", "Label4"}) {
        const QFont font = w.get<QLabel>(name)->font();
        QCOMPARE(font.family(), QString("Tahoma"));
        QCOMPARE(font.pointSizeF(), 8.25);
    }
}

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_frmWelcome)
#include "tst_frmWelcome.moc"
