#include "Chart/MSChart.h"
#include "Common/Tabrill.h"
#include "Platform/Environment.h"
#include "Platform/FixedWindow.h"
#include "Platform/Twips.h"
#include "TestSupport/TestSupport.h"
#include "TestSupport/WindowTest.h"
#include "Varnholt/shell/ShellLayout.h"
#include "Varnholt/shell/core/AppData.h"
#include "Varnholt/shell/core/LinkList.h"
#include "Varnholt/shell/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Platform::MsgButtons;
using Platform::MsgIcon;

namespace {
const char *const ExitChildVariable = "VARNHOLT_EXIT_CHILD_FOLDER";

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Notes in the program folder when a window gets its close event, that is when its close
// handling runs.
class CloseMarker : public QObject {
public:
    CloseMarker(QWidget *window, QString marker) : QObject(window), m_marker(std::move(marker))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            writeAll(m_marker, "closed");
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_marker;
};

// Runs in a process of its own: starts Varnholt's main window in the given program folder
// with a second window open, then chooses File > Exit with the real way of ending.
int runExitChild(const QString &folder)
{
    Platform::setProgramFolder(folder);
    TestSupport::ScriptedMessageBoxes boxes;
    frmMain window;
    new CloseMarker(&window, folder + QStringLiteral("/main-closed"));
    window.showDisclaimer = [] {};
    window.Form_Load();
    window.show();
    QWidget other;
    new CloseMarker(&other, folder + QStringLiteral("/other-closed"));
    other.show();
    QCoreApplication::processEvents();
    TestSupport::control<QAction>(&window, "mnuFileExit")->trigger();
    // Only reached when Exit did not end the program at once.
    writeAll(folder + QStringLiteral("/exit-returned"), "returned");
    return 3;
}
} // namespace

class TestFrmMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowDesign();
    void menus();
    void firstRun();
    void laterRun_data();
    void laterRun();
    void closeWritesSettings_data();
    void closeWritesSettings();
    void showTipsOnStartupToggle();
    void tipsErrorIsReportedOnce();
    void showTipNow();
    void helpAndAbout_data();
    void helpAndAbout();
    void helpPageShipped();
    void disclaimerMenu();
    void resizeShrinksStripAndPanel_data();
    void resizeShrinksStripAndPanel();
    void shortScreenKeepsFrameInside_data();
    void shortScreenKeepsFrameInside();
    void smallScreens_data();
    void smallScreens();
    void exitWritesSettingsAndEnds();
    void exitEndsWithoutAnyCloseHandling();
    void closingMainLeavesOtherWindowsOpen();

private:
    // A main window whose hooks count instead of opening windows or ending the test.
    std::unique_ptr<frmMain> makeWindow();
    QString settingsPath() const { return m_folder->filePath(QStringLiteral("QVINI.ini")); }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestSupport::ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<TestSupport::RecordingShell> m_shell;
    int m_disclaimers = 0;
    bool m_disclaimerWhileHidden = false;
    int m_tips = 0;
    bool m_tipsWhileHidden = false;
    QString m_tipsError;
    int m_ends = 0;
};

void TestFrmMain::initTestCase()
{
    Platform::setLogicalDpiForTests(96);
}

void TestFrmMain::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    Platform::setProgramFolder(m_folder->path());
    m_boxes = std::make_unique<TestSupport::ScriptedMessageBoxes>();
    m_shell = std::make_unique<TestSupport::RecordingShell>();
    m_disclaimers = 0;
    m_disclaimerWhileHidden = false;
    m_tips = 0;
    m_tipsWhileHidden = false;
    m_tipsError.clear();
    m_ends = 0;
    IgnoreErrors = false;
}

void TestFrmMain::cleanup()
{
    m_shell.reset();
    m_boxes.reset();
    Platform::setProgramFolder(QString());
    Platform::setAvailableAreaForTests(QRect());
    m_folder.reset();
}

std::unique_ptr<frmMain> TestFrmMain::makeWindow()
{
    auto window = std::make_unique<frmMain>();
    frmMain *w = window.get();
    window->showDisclaimer = [this, w] {
        ++m_disclaimers;
        m_disclaimerWhileHidden = !w->isVisible();
    };
    window->showTipsWindow = [this, w] {
        ++m_tips;
        m_tipsWhileHidden = m_tipsWhileHidden || !w->isVisible();
        return m_tipsError;
    };
    window->endProgram = [this] { ++m_ends; };
    return window;
}

void TestFrmMain::windowDesign()
{
    auto w = makeWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Varnholt"));
    w->layout()->activate();
    QCOMPARE(w->centralWidget()->size(), QSize(800, 600));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->font().family(), QStringLiteral("Arial"));
    QCOMPARE(w->font().pointSizeF(), 8.25);

    QCOMPARE(TestSupport::control<Tabrill>(w.get(), "Tabrill1")->geometry(), QRect(8, 144, 785, 241));
    const QStringList captions = {"Bond Payback Breakdown",  "Bond Monthly Payback Breakdown",
                                  "Bond Optimization",       "Monthly Return",
                                  "Target Year Analysis",    "Return on Investment",
                                  "Bond and Transfer Costs", "Welcome"};
    QCOMPARE(TestSupport::control<Tabrill>(w.get(), "Tabrill1")->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(TestSupport::control<Tabrill>(w.get(), "Tabrill1")->tabText(i), captions.at(i));
    QCOMPARE(TestSupport::control<Tabrill>(w.get(), "Tabrill1")->ActiveTab(), int(frmMain::TabWelcome));

    QCOMPARE(TestSupport::control<MSChart>(w.get(), "MSChart1")->geometry(), QRect(8, 432, 785, 161));
    QCOMPARE(TestSupport::control<QGroupBox>(w.get(), "Frame3")->geometry(), QRect(16, 433, 769, 153));
    QCOMPARE(TestSupport::control<QPlainTextEdit>(w.get(), "txtUsefullInfo")->geometry(),
             QRect(128, 32, 633, 97));
    QCOMPARE(TestSupport::control<QLabel>(w.get(), "ImgLogo")->geometry(), QRect(8, 32, 113, 97));
    QCOMPARE(TestSupport::control<QLabel>(w.get(), "lblLink")->pos(), QPoint(8, 131));
}

void TestFrmMain::menus()
{
    auto w = makeWindow();
    const auto texts = [](QMenu *menu) {
        QStringList list;
        for (QAction *action : menu->actions())
            list << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    };
    QStringList bar;
    for (QAction *action : w->menuBar()->actions())
        bar << action->text();
    QCOMPARE(bar, QStringList({"&File", "&View", "&Send to a Friend", "&Help"}));
    QCOMPARE(
        texts(TestSupport::control<QMenu>(w.get(), "mnuFile")),
        QStringList({"Show tips on startup", "Show tip Now", "-", "&Calculate", "&Reset", "-", "E&xit"}));
    QCOMPARE(texts(TestSupport::control<QMenu>(w.get(), "mnuHelp")),
             QStringList({"H&elp", "&About", "-", "&Disclaimer"}));
    QVERIFY(TestSupport::control<QAction>(w.get(), "MnuFileShowTips")->isCheckable());
    QVERIFY(TestSupport::control<QAction>(w.get(), "MnuFileShowTips")->isChecked());
    QVERIFY(!TestSupport::control<QAction>(w.get(), "menuFileShowTipNow")->isCheckable());
}

void TestFrmMain::firstRun()
{
    QVERIFY(!QFile::exists(settingsPath()));
    auto w = makeWindow();
    TestSupport::control<QAction>(w.get(), "MnuFileShowTips")
        ->setChecked(false); // the first run must set it, not the design
    w->Form_Load();

    QVERIFY(IgnoreErrors);
    QCOMPARE(w->SettingsFileName, QStringLiteral("QVINI.ini"));
    QCOMPARE(m_disclaimers, 1);
    QVERIFY(m_disclaimerWhileHidden);
    QVERIFY(TestSupport::control<QAction>(w.get(), "MnuFileShowTips")->isChecked());
    QCOMPARE(w->AppData.ShowTipsOnStartup, std::int16_t(-1));
    QCOMPARE(w->AppData.AutoDialNextTime, std::int16_t(-1));
    QCOMPARE(w->AppData.HasRunBefore, std::int16_t(0));
    // The read created the file, empty; nothing is written before the run ends.
    QCOMPARE(readAll(settingsPath()), QByteArray());
    QCOMPARE(m_tips, 0);

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(TestSupport::control<Tabrill>(w.get(), "Tabrill1")->ActiveTab(), int(frmMain::TabWelcome));
    QCOMPARE(m_tips, 1);
    // The tips window comes up over the main window, not before it.
    QVERIFY(!m_tipsWhileHidden);
    QVERIFY(w->TipsShown);
    w->Form_Resize(9000);
    w->Form_Resize(12000);
    QCOMPARE(m_tips, 1);
    QCOMPARE(m_boxes->shown().size(), 0);
    w->hide();
}

void TestFrmMain::laterRun_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("tips");

    QTest::newRow("tips on") << hex("ffff 0000 0000 0000 ffff 0500") << true << 1;
    QTest::newRow("tips off") << hex("0000 ffff ffff 0000 ffff 0500") << false << 0;
    QTest::newRow("flags of 1 count as set") << hex("0100 0000 0000 0000 0100 0000") << true << 1;
    QTest::newRow("record cut after HasRunBefore") << hex("0000 0000 0000 0000 ffff") << false << 0;
}

void TestFrmMain::laterRun()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, checked);
    QFETCH(int, tips);
    writeAll(settingsPath(), file);

    auto w = makeWindow();
    w->Form_Load();
    QCOMPARE(m_disclaimers, 0);
    QCOMPARE(TestSupport::control<QAction>(w.get(), "MnuFileShowTips")->isChecked(), checked);
    QCOMPARE(w->AppData, decodeAppData(file)); // nothing switched on behind the user's back
    w->Form_Resize(12000);
    QCOMPARE(m_tips, tips);
}

void TestFrmMain::closeWritesSettings_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // A first run writes what it switched on, and that it has run.
    QTest::newRow("first run") << QByteArray() << hex("ffff 0000 ffff 0000 ffff 0000");
    QTest::newRow("HasRunBefore 1 stays 1")
        << hex("0000 0000 0000 0000 0100 0900") << hex("0000 0000 0000 0000 0100 0900");
    QTest::newRow("name and counter kept")
        << hex("ffff ffff 0000 0300 414243 ffff 0200") << hex("ffff ffff 0000 0300 414243 ffff 0200");
}

void TestFrmMain::closeWritesSettings()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    writeAll(settingsPath(), before);
    auto w = makeWindow();
    w->Form_Load();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->close());
    QCOMPARE(readAll(settingsPath()).toHex(' '), after.toHex(' '));
    QCOMPARE(m_ends, 0);
    // The link list follows the settings: here the built-in entries.
    QCOMPARE(readAll(m_folder->filePath(QStringLiteral("Af.dat"))), encodeLinkList(builtInLinkList()));

    // The next start is no longer a first run.
    auto next = makeWindow();
    next->Form_Load();
    QCOMPARE(m_disclaimers, before.isEmpty() ? 1 : 0);
}

void TestFrmMain::showTipsOnStartupToggle()
{
    writeAll(settingsPath(), hex("ffff 0000 0000 0000 ffff 0000"));
    {
        auto w = makeWindow();
        w->Form_Load();
        w->Form_Resize(12000);
        QCOMPARE(m_tips, 1);
        TestSupport::control<QAction>(w.get(), "MnuFileShowTips")->trigger();
        QVERIFY(!TestSupport::control<QAction>(w.get(), "MnuFileShowTips")->isChecked());
        QCOMPARE(w->AppData.ShowTipsOnStartup, std::int16_t(0));
        QVERIFY(w->TipsShown); // unchanged by the menu item
        w->close();
    }
    QCOMPARE(readAll(settingsPath()).left(2), hex("0000"));

    // The next start shows no tips; checking the item lets the next resize show them.
    m_tips = 0;
    auto w = makeWindow();
    w->Form_Load();
    QVERIFY(!TestSupport::control<QAction>(w.get(), "MnuFileShowTips")->isChecked());
    w->Form_Resize(12000);
    QCOMPARE(m_tips, 0);
    TestSupport::control<QAction>(w.get(), "MnuFileShowTips")->trigger();
    QCOMPARE(w->AppData.ShowTipsOnStartup, std::int16_t(-1));
    QCOMPARE(m_tips, 0);
    w->Form_Resize(12000);
    QCOMPARE(m_tips, 1);
}

void TestFrmMain::tipsErrorIsReportedOnce()
{
    m_tipsError = QStringLiteral("Cannot create the browser");
    auto w = makeWindow();
    w->Form_Load();
    w->Form_Resize(12000);
    w->Form_Resize(9000);
    QCOMPARE(m_tips, 1);
    QVERIFY(w->TipsShown);
    QCOMPARE(m_boxes->shown().size(), 1);
    const Platform::MessageRequest box = m_boxes->shown().first();
    QCOMPARE(box.title, QStringLiteral("Tips Error"));
    QCOMPARE(box.text, m_tipsError);
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QCOMPARE(box.buttons, MsgButtons::Ok);
}

void TestFrmMain::showTipNow()
{
    writeAll(settingsPath(), hex("0000 0000 0000 0000 ffff 0000"));
    auto w = makeWindow();
    w->Form_Load();
    w->Form_Resize(12000);
    QCOMPARE(m_tips, 0);
    // Each click asks again: the tips window brings itself forward when it is open.
    TestSupport::control<QAction>(w.get(), "menuFileShowTipNow")->trigger();
    TestSupport::control<QAction>(w.get(), "menuFileShowTipNow")->trigger();
    QCOMPARE(m_tips, 2);
    QVERIFY(w->TipsShown);
    QVERIFY(!TestSupport::control<QAction>(w.get(), "MnuFileShowTips")->isChecked());
}

void TestFrmMain::helpAndAbout_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("Help") << QStringLiteral("mnuHelpHelp");
    QTest::newRow("About") << QStringLiteral("mnuHelpAbout");
}

void TestFrmMain::helpAndAbout()
{
    QFETCH(QString, item);
    auto w = makeWindow();
    m_shell->result = false; // a missing page: nothing more happens
    w->findChild<QAction *>(item)->trigger();
    QCOMPARE(m_shell->opened, QStringList{m_folder->filePath(QStringLiteral("help/Help.htm"))});
    QCOMPARE(m_boxes->shown().size(), 0);
}

void TestFrmMain::helpPageShipped()
{
    // The page Help and About open, beside the built program.
    QFile page(QStringLiteral(SUITE_PROGRAM_DIR "/help/Help.htm"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    auto w = makeWindow();
    for (int i = 0; i < TestSupport::control<Tabrill>(w.get(), "Tabrill1")->count(); ++i)
        QVERIFY2(html.contains(TestSupport::control<Tabrill>(w.get(), "Tabrill1")->tabText(i)),
                 qPrintable(TestSupport::control<Tabrill>(w.get(), "Tabrill1")->tabText(i)));
}

void TestFrmMain::disclaimerMenu()
{
    writeAll(settingsPath(), hex("ffff 0000 0000 0000 ffff 0000"));
    auto w = makeWindow();
    w->Form_Load();
    QCOMPARE(m_disclaimers, 0);
    TestSupport::control<QAction>(w.get(), "mnuHelpDisclaimer")->trigger();
    QCOMPARE(m_disclaimers, 1);
}

void TestFrmMain::resizeShrinksStripAndPanel_data()
{
    QTest::addColumn<double>("outer");
    QTest::addColumn<int>("windowHeight"); // less the menu bar
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("link");

    // Pixels at 96 DPI (15 twips each); -1: as designed. The outer height holds the design's
    // title bar, menu bar and borders (780 twips): the window not yet framed is expected to
    // get a frame, so its client area below the menu bar is the rest.
    QTest::newRow("tall enough") << 9780.0 << -1 << 161 << 153 << 97 << 131;
    QTest::newRow("9000") << 9000.0 << 548 << 109 << 101 << 45 << 79;
    QTest::newRow("8000 raised to 8550") << 8000.0 << 518 << 79 << 71 << 15 << 49;
}

void TestFrmMain::resizeShrinksStripAndPanel()
{
    QFETCH(double, outer);
    QFETCH(int, windowHeight);
    writeAll(settingsPath(), hex("0000 0000 0000 0000 ffff 0000"));
    auto w = makeWindow();
    w->Form_Load();
    const int designed = w->height();
    w->Form_Resize(outer);
    QCOMPARE(w->height(), windowHeight < 0 ? designed : windowHeight + w->menuBar()->sizeHint().height());
    QTEST(TestSupport::control<MSChart>(w.get(), "MSChart1")->height(), "chart");
    QTEST(TestSupport::control<QGroupBox>(w.get(), "Frame3")->height(), "panel");
    QTEST(TestSupport::control<QPlainTextEdit>(w.get(), "txtUsefullInfo")->height(), "text");
    QTEST(TestSupport::control<QLabel>(w.get(), "ImgLogo")->height(), "text");
    QTEST(TestSupport::control<QLabel>(w.get(), "lblLink")->y(), "link");
    QCOMPARE(TestSupport::control<MSChart>(w.get(), "MSChart1")->y(), 432);
    QCOMPARE(TestSupport::control<MSChart>(w.get(), "MSChart1")->width(), 785);

    // Nothing grows back when the window is tall again.
    w->Form_Resize(12000);
    QTEST(TestSupport::control<MSChart>(w.get(), "MSChart1")->height(), "chart");
    QTEST(TestSupport::control<QLabel>(w.get(), "lblLink")->y(), "link");
}

void TestFrmMain::shortScreenKeepsFrameInside_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<int>("top");

    // Shrunk to the screen: the frame's top at the area's top, its bottom inside.
    QTest::newRow("600 px screen") << QRect(0, 0, 800, 600) << 0;
    QTest::newRow("500 px screen: taller than the area, top kept") << QRect(0, 0, 800, 500) << 0;
    QTest::newRow("panel above the area") << QRect(0, 28, 1024, 572) << 28;
}

void TestFrmMain::shortScreenKeepsFrameInside()
{
    QFETCH(QRect, available);
    QFETCH(int, top);
    writeAll(settingsPath(), hex("0000 0000 0000 0000 ffff 0000"));
    auto w = makeWindow();
    w->Form_Load();
    // Centred on the area as designed, before the shrink: the title bar above the screen.
    w->move(available.center().x() - w->width() / 2, available.center().y() - w->height() / 2);
    QVERIFY(w->y() < available.top());
    w->availableArea = [available] { return available; };
    // The first resize, as the window is shown (with the platform's thin frame).
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->height() < 620);
    QCOMPARE(w->frameGeometry().top(), top);
    QVERIFY(w->frameGeometry().left() >= available.left());
    // The shrink leaves the frame no higher than the area, unless the least height is more.
    if (w->height() > ShellLayout::windowHeightPixels(8550, true, w->menuBar()->sizeHint().height()))
        QVERIFY(w->frameGeometry().bottom() <= available.bottom());
}

void TestFrmMain::smallScreens_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("shrunk");
    // Screens with a 30 px panel along the top.
    QTest::newRow("1024x600") << QRect(0, 30, 1024, 570) << true;
    QTest::newRow("1280x720") << QRect(0, 30, 1280, 690) << false;
    QTest::newRow("1366x768") << QRect(0, 30, 1366, 738) << false;
}

// The window opens with its title bar and whole frame inside the screen area; where the area
// is too low, the chart strip gives up what is missing and the window follows it: no band is
// left under the strip but the design's own.
void TestFrmMain::smallScreens()
{
    QFETCH(QRect, available);
    QFETCH(bool, shrunk);
    writeAll(settingsPath(), hex("0000 0000 0000 0000 ffff 0000"));
    Platform::setAvailableAreaForTests(available);
    auto w = makeWindow();
    w->Form_Load();
    // As on a desktop, the first resize comes before the window system has framed the window.
    QResizeEvent first(w->size(), QSize());
    QCoreApplication::sendEvent(w.get(), &first);
    w->setAttribute(Qt::WA_PendingResizeEvent, false); // the one resize of the show
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTRY_VERIFY(w->frameGeometry() != w->geometry());
    QCoreApplication::processEvents();
    QVERIFY2(available.contains(w->frameGeometry()), qPrintable(QStringLiteral("frame from %1 to %2")
                                                                    .arg(w->frameGeometry().top())
                                                                    .arg(w->frameGeometry().bottom())));
    auto *chart = TestSupport::control<MSChart>(w.get(), "MSChart1");
    QCOMPARE(chart->height() < Platform::twipsToPixels(ShellLayout::ChartHeight), shrunk);
    // The design leaves 105 twips (7 px) between the strip and the client area's foot.
    const int band = w->centralWidget()->height() - (chart->y() + chart->height());
    QVERIFY2(band >= 6 && band <= 8, qPrintable(QString::number(band)));
}

void TestFrmMain::exitWritesSettingsAndEnds()
{
    // Right after a first run's start: the settings record is written with the flag set.
    auto w = makeWindow();
    w->Form_Load();
    TestSupport::control<QAction>(w.get(), "mnuFileExit")->trigger();
    QCOMPARE(m_ends, 1);
    QCOMPARE(readAll(settingsPath()).toHex(' '), hex("ffff 0000 ffff 0000 ffff 0000").toHex(' '));
    // The link list is not written: Af.dat stays the empty file the start created.
    QCOMPARE(readAll(m_folder->filePath(QStringLiteral("Af.dat"))), QByteArray(""));

    auto next = makeWindow();
    next->Form_Load();
    QCOMPARE(m_disclaimers, 1);
}

void TestFrmMain::exitEndsWithoutAnyCloseHandling()
{
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ExitChildVariable), folder.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    const QDir dir(folder.path());
    QVERIFY(!dir.exists(QStringLiteral("exit-returned")));
    QVERIFY(!dir.exists(QStringLiteral("main-closed")));
    QVERIFY(!dir.exists(QStringLiteral("other-closed")));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("QVINI.ini"))).toHex(' '),
             hex("ffff 0000 ffff 0000 ffff 0000").toHex(' '));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("Af.dat"))), QByteArray(""));
}

void TestFrmMain::closingMainLeavesOtherWindowsOpen()
{
    writeAll(settingsPath(), hex("0000 0000 0000 0000 ffff 0000"));
    auto w = makeWindow();
    w->Form_Load();
    w->show();
    QWidget other; // stands for the tips or the chart window
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    bool otherOpenAfterMainClosed = false;
    bool settingsWritten = false;
    QTimer::singleShot(0, w.get(), [&] {
        w->close();
        QTimer::singleShot(50, &other, [&] {
            otherOpenAfterMainClosed = other.isVisible();
            settingsWritten = readAll(settingsPath()) == hex("0000 0000 0000 0000 ffff 0000");
            other.close();
        });
    });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    failsafe.start(10000);
    const bool quit = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(true);
    // The program ends with its last window.
    const int result = QCoreApplication::exec();
    QApplication::setQuitOnLastWindowClosed(quit);
    QCOMPARE(result, 0);
    QVERIFY(otherOpenAfterMainClosed);
    QVERIFY(settingsWritten);
    QCOMPARE(m_ends, 0);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString childFolder = qEnvironmentVariable(ExitChildVariable);
    if (!childFolder.isEmpty())
        return runExitChild(childFolder);
    TestFrmMain test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frmmain.moc"
