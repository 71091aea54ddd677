/*
 * Tests the tips window and its helpers against a fake connection and a small HTTP server on
 * localhost. Before each test, init creates a fresh TipServer and puts its host into
 * VARNHOLT_TIP_HOST. It also installs a FakeConnection, scripts the message boxes, and sets the
 * settings to TipViewCount 5 with "Work ISP" stored. Tests open the window with showModeless and
 * the test's record, wait for the browser's DocumentComplete or NavigateError signal, and inspect
 * the controls by object name. Other tests cover the local tip pages, the tip address, a missing
 * network module and the main window's footer label. Cleanup deletes any open window before
 * undoing the setup.
 */
#include "Common/AdvButton.h"
#include "Common/ClickLabel.h"
#include "Platform/Environment.h"
#include "Platform/Twips.h"
#include "TestSupport/FileChecks.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"
#include "TestSupport/WindowTest.h"
#include "Varnholt/shell/frmMain.h"
#include "Varnholt/tips/Connection.h"
#include "Varnholt/tips/Network.h"
#include "Varnholt/tips/TipBrowser.h"
#include "Varnholt/tips/frmTips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using Tips::frmTips;

namespace {

// The reasons text after a failed page while the connection reads online. The tests compare it in
// full, including the space before the first line break.
const QString OnlineReasons =
    QStringLiteral("We are unable to show you a tip because: \n"
                   "- There is a problem with your connection.\n"
                   "- Or there is a problem with the tip server. Please try again later.\n");
// The reasons text when the connection reads offline, compared in full with Label2.
const QString OfflineReasons =
    QStringLiteral("We are unable to show you a tip because: \n- You are not connected to the internet.\n");
// Label3's text on a LAN connection, where the dial controls are disabled.
const QString CableText =
    QStringLiteral("Please check your internet's network cable is plugged in, and try again.");
// Label3's text when offline with no dial-up entries at all.
const QString NoSetupText = QStringLiteral("This computer has no internet connection setup.");

// The connection as a test sets it, with a record of what the window asked for.
class FakeConnection : public Tips::Connection {
public:
    // On construction it becomes the connection the window uses, and on destruction it is removed
    // again. Each test's instance is therefore the only one in use, and init and cleanup create
    // and drop it.
    FakeConnection() { Tips::setConnection(this); }
    ~FakeConnection() override { Tips::setConnection(nullptr); }

    // Each query raises `checks` through the comma operator before returning the set value. A test
    // can therefore prove that no check was made, as the local tip tests do by expecting 0.
    bool isOnline() override { return ++checks, online; }
    bool isLanConnection() override { return ++checks, lan; }
    int activeDialUpCount() override { return ++checks, activeDialUps; }
    QStringList dialUpEntries() override { return ++checks, entries; }
    // Dialling only records the name and leaves `online` as it was, so the test alone decides what
    // the window sees after a dial.
    void dial(const QString &entryName) override { dialled.append(entryName); }
    // Counts the calls and returns the outcome the test scripted.
    bool autodial() override
    {
        ++autodials;
        return autodialSucceeds;
    }
    void hangUp() override { ++hangUps; }

    // The defaults are online, not LAN and no dial-up up. The two entries include "Work ISP", the
    // name init stores.
    bool online = true;
    bool lan = false;
    int activeDialUps = 0;
    QStringList entries{QStringLiteral("Telkom"), QStringLiteral("Work ISP")};
    bool autodialSucceeds = false;
    QStringList dialled;
    int checks = 0;
    int autodials = 0;
    int hangUps = 0;
};

// A tip server on 127.0.0.1: answers every request with `status` and `body` and keeps the
// requested paths.
class TipServer : public QObject {
public:
    TipServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    // Gives the host:port form that tipAddress puts into the URL's authority, as
    // tipAddressCarriesTheCount checks.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

    int status = 200;
    // The default page. Its relative link and its file link let linksOpenInDesktopBrowser check
    // which links reach the desktop.
    QByteArray body = "<html><body><h3>Tip of the day</h3><p>Pay a little extra into your bond every month: "
                      "the interest you save is tax free.</p>"
                      "<p><a href=\"/more.htm\">More tips</a> <a href=\"file:///etc/passwd\">local</a></p>"
                      "</body></html>";
    // The request target of each request (path and query), in arrival order.
    QStringList requests;

private:
    // Gathers bytes per socket until the blank line ending the header arrives, then records the
    // second word of the request line. It answers with `status`, using the reason "OK" only for
    // 200 and "Not Found" for every other code. It closes the socket after writing and does not
    // wait for any request body.
    void answer(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        requests.append(QString::fromLatin1(requestLine.value(1)));
        const QByteArray reason = status == 200 ? "OK" : "Not Found";
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                      "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        m_pending.remove(socket);
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace

class tst_Tips : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tipAddressCarriesTheCount_data();
    void tipAddressCarriesTheCount();
    void localTipAddress_data();
    void localTipAddress();
    void localTipsWithoutHost();
    void localTipsMissing();
    void localPageThatIsNoFile_data();
    void localPageThatIsNoFile();
    void onlineLoadsCountsAndSendsTheNewCount();
    void failedPageShowsOnlineReasons();
    void offlineDialling_data();
    void offlineDialling();
    void offlineWithoutEntriesHasNoConnection();
    void onlineWithoutEntriesLoadsTheTip();
    void lanShowsCableTextAndDisablesDialling();
    void firstRunOfflineChecksAutoDial();
    void connectDialsUnlessDialUpIsActive();
    void closingStoresTheChoices_data();
    void closingStoresTheChoices();
    void countSentAndAdvanced_data();
    void countSentAndAdvanced();
    void statusBlinks();
    void linksOpenInDesktopBrowser();
    void openWindowIsBroughtForward();
    void footerTipsLabel();
    void screenshot();
    void withoutNetworkModule();

private:
    // Opens the window, or brings the open one forward, with the test's record and `m_owner`, then
    // returns it. The error text from showModeless is dropped.
    frmTips *open()
    {
        Tips::frmTips::showModeless(m_settings, &m_owner);
        return Tips::frmTips::openWindow();
    }
    // Waits up to ten seconds for the next DocumentComplete. The spy is attached only after open()
    // returns, so this relies on the load finishing later than that.
    bool waitComplete(frmTips *tips)
    {
        QSignalSpy spy(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1"),
                       &Tips::TipBrowser::DocumentComplete);
        return spy.wait(10000);
    }
    // Waits up to ten seconds for the next NavigateError, attached after open() like waitComplete.
    bool waitFailed(frmTips *tips)
    {
        QSignalSpy spy(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1"),
                       &Tips::TipBrowser::NavigateError);
        return spy.wait(10000);
    }
    // `count` tip pages in the program folder, each naming its number; the folder becomes
    // the program folder until the test ends.
    static void writeTipPages(const QString &folder, int count)
    {
        QVERIFY(QDir(folder).mkpath(QStringLiteral("help/tips")));
        for (int i = 1; i <= count; ++i) {
            // The names are zero-padded to two digits (Tip01.htm, Tip02.htm, …), so name order
            // matches number order up to 99 pages.
            QFile page(folder + QStringLiteral("/help/tips/Tip%1.htm").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write(QStringLiteral("<html><body><p>Tip %1</p></body></html>").arg(i).toUtf8());
        }
        // Cleanup sets the program folder back to empty.
        Platform::setProgramFolder(folder);
    }
    // The request target that tipAddress builds for a count, in the form TipServer::requests
    // holds.
    static QString tipPath(int count)
    {
        return QStringLiteral("/tips/QuillmarkTip.asp?TipViews=%1").arg(count);
    }

    std::unique_ptr<TipServer> m_server;
    std::unique_ptr<FakeConnection> m_net;
    std::unique_ptr<TestSupport::ScriptedMessageBoxes> m_boxes;
    // Reset in init. The window reads it and writes it back through the reference it is opened
    // with.
    AppDataRecord m_settings;
    // The settings owner given to every window. As a member of the test object, it outlives each
    // window.
    QObject m_owner;
};

// If the module cannot be loaded from the build's program folder, the whole run fails here, before
// any test.
void tst_Tips::initTestCase()
{
    // The network module lies beside the programs, not beside the tests.
    Tips::setNetworkModuleFolder(QStringLiteral(SUITE_PROGRAM_DIR));
    QVERIFY(Tips::networkModule());
}

// The server is made first because the host variable needs its port. The stored flags use -1 for
// on and 0 for off, as the Check2 tests show. The stored name "Work ISP" matches the fake's second
// entry.
void tst_Tips::init()
{
    m_server = std::make_unique<TipServer>();
    qputenv("VARNHOLT_TIP_HOST", m_server->host().toLatin1());
    m_net = std::make_unique<FakeConnection>();
    m_boxes = std::make_unique<TestSupport::ScriptedMessageBoxes>();
    m_settings = AppDataRecord();
    m_settings.HasRunBefore = -1;
    m_settings.TipViewCount = 5;
    m_settings.DialUpConnectionName = QStringLiteral("Work ISP");
}

// Deletes any open window directly, then drops the message boxes, the connection and the server,
// and clears the host variable and the program folder, so that no state carries into the next
// test.
void tst_Tips::cleanup()
{
    if (frmTips *tips = frmTips::openWindow())
        delete tips;
    m_boxes.reset();
    m_net.reset();
    m_server.reset();
    qunsetenv("VARNHOLT_TIP_HOST");
    Platform::setProgramFolder(QString());
}

// Zero, a positive count, a negative count and the std::int16_t maximum must all appear unchanged
// in the query.
void tst_Tips::tipAddressCarriesTheCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("query");
    QTest::newRow("0") << 0 << "TipViews=0";
    QTest::newRow("12") << 12 << "TipViews=12";
    QTest::newRow("negative") << -3 << "TipViews=-3";
    QTest::newRow("largest") << 32767 << "TipViews=32767";
}

void tst_Tips::tipAddressCarriesTheCount()
{
    QFETCH(int, count);
    QFETCH(QString, query);
    const QUrl address = Tips::tipAddress(std::int16_t(count));
    QCOMPARE(address.scheme(), QStringLiteral("http"));
    QCOMPARE(address.authority(), m_server->host());
    QCOMPARE(address.path(), QStringLiteral("/tips/QuillmarkTip.asp"));
    QCOMPARE(address.query(), query);
    // Cleanup unsets the variable as well, so nothing needs restoring here.
    qunsetenv("VARNHOLT_TIP_HOST");
    // Without the variable no server is asked at all.
    QVERIFY(Tips::tipAddress(std::int16_t(count)).scheme() != QLatin1String("http"));
}

// Without a tip host the count chooses a page of the program folder, going round them.
void tst_Tips::localTipAddress_data()
{
    // With three pages, the page index is the count modulo 3, with negative counts taken from the
    // end. For example, 2 gives Tip03, 3 gives Tip01 again, -1 gives Tip03, and 32767 = 3 × 10922
    // + 1 gives Tip02.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("page");
    QTest::newRow("0: the first") << 0 << "Tip01.htm";
    QTest::newRow("2: the last") << 2 << "Tip03.htm";
    QTest::newRow("3: round again") << 3 << "Tip01.htm";
    QTest::newRow("negative counts back") << -1 << "Tip03.htm";
    QTest::newRow("largest") << 32767 << "Tip02.htm";
}

void tst_Tips::localTipAddress()
{
    QFETCH(int, count);
    QFETCH(QString, page);
    qunsetenv("VARNHOLT_TIP_HOST");
    QTemporaryDir folder;
    writeTipPages(folder.path(), 3);
    const QUrl address = Tips::tipAddress(std::int16_t(count));
    QVERIFY(address.isLocalFile());
    QCOMPARE(address.toLocalFile(), folder.path() + QStringLiteral("/help/tips/") + page);
}

// No host: the tip comes from the program folder without any connection check, dial or
// network, the count advances with each page shown and the pages go round; the stored
// connection choices stay as they were.
void tst_Tips::localTipsWithoutHost()
{
    qunsetenv("VARNHOLT_TIP_HOST");
    QTemporaryDir folder;
    writeTipPages(folder.path(), 3);
    // From 0, four opens show Tip 1, 2, 3 and Tip 1 again while the count runs 1 to 4.
    m_settings.TipViewCount = 0;
    m_settings.AutoDialNextTime = -1;
    m_settings.HangUpWhenFinished = -1;
    const AppDataRecord stored = m_settings;
    // Offline is set so that a connection check would be noticed; the local path must leave
    // `checks` at 0.
    m_net->online = false;
    const QStringList expected{QStringLiteral("Tip 1"), QStringLiteral("Tip 2"), QStringLiteral("Tip 3"),
                               QStringLiteral("Tip 1")};
    for (int shown = 0; shown < expected.size(); ++shown) {
        frmTips *tips = open();
        QVERIFY(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
        QVERIFY(waitComplete(tips));
        QCOMPARE(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->toPlainText().trimmed(),
                 expected[shown]);
        QVERIFY(!TestSupport::control<QLabel>(tips, "Label1")->isVisible());
        QVERIFY(!TestSupport::control<QTimer>(tips, "Timer1")->isActive());
        QCOMPARE(m_settings.TipViewCount, std::int16_t(shown + 1));
        // The module's fetch makes its access manager as a child of the owner it is given. Finding
        // none on the browser shows that no fetch used the browser as owner.
        QVERIFY(!TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")
                     ->findChild<QNetworkAccessManager *>());
        tips->close();
        // The window may go away only after close() returns, so the check repeats until it does.
        QTRY_VERIFY(!frmTips::openWindow());
    }
    QCOMPARE(m_net->checks, 0);
    QCOMPARE(m_net->autodials, 0);
    QVERIFY(m_net->dialled.isEmpty());
    QCOMPARE(m_net->hangUps, 0);
    QCOMPARE(m_settings.AutoDialNextTime, stored.AutoDialNextTime);
    QCOMPARE(m_settings.HangUpWhenFinished, stored.HangUpWhenFinished);
    QCOMPARE(m_settings.DialUpConnectionName, stored.DialUpConnectionName);
    QVERIFY(m_server->requests.isEmpty());
    QVERIFY(m_boxes->shown().isEmpty());
}

// The empty program folder holds no help/tips pages. The load fails, the reasons panel names the
// missing tips, and the count stays at 5.
void tst_Tips::localTipsMissing()
{
    qunsetenv("VARNHOLT_TIP_HOST");
    QTemporaryDir folder;
    Platform::setProgramFolder(folder.path());
    frmTips *tips = open();
    QVERIFY(waitFailed(tips));
    QVERIFY(!TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
    QVERIFY(TestSupport::control<QLabel>(tips, "Label2")
                ->text()
                .contains(QLatin1String("The tips are missing from the program folder.")));
    // Nothing to dial for a page on disk.
    QVERIFY(!TestSupport::control<QComboBox>(tips, "Combo1")->isVisible());
    QVERIFY(!TestSupport::control<AdvButton>(tips, "AdvButton2")->isVisible());
    QVERIFY(!TestSupport::control<QCheckBox>(tips, "Check2")->isVisible());
    QCOMPARE(m_net->checks, 0);
    QCOMPARE(m_settings.TipViewCount, std::int16_t(5));
}

// Each row makes a Tip01.htm that is no ordinary page: a FIFO, a folder, or a file of (1 << 20) +
// 1 = 1048577 bytes.
void tst_Tips::localPageThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    // A pipe would hold the window until a writer came.
    QTest::newRow("pipe") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("larger than a tip") << "large";
}

void tst_Tips::localPageThatIsNoFile()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString page = folder.filePath("Tip01.htm");
    if (kind == "fifo")
        QVERIFY(TestSupport::makeFifo(page));
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(page));
    else
        TestSupport::writeAll(page, QByteArray((1 << 20) + 1, 'x'));
    Tips::TipBrowser browser;
    QSignalSpy failed(&browser, &Tips::TipBrowser::NavigateError);
    QSignalSpy complete(&browser, &Tips::TipBrowser::DocumentComplete);
    {
        const TestSupport::FifoGuard guard({page});
        browser.Navigate(QUrl::fromLocalFile(page));
        // Every kind has to end in NavigateError. The test checks after the guard's scope that
        // DocumentComplete never came.
        QVERIFY(failed.wait(10000));
        QVERIFY(!guard.unblocked());
    }
    QCOMPARE(complete.count(), 0);
}

// The first open sends count 5 and stores 6 once the page shows. The second sends 6 and stores 7.
// The count sent is therefore the one from before the page was shown.
void tst_Tips::onlineLoadsCountsAndSendsTheNewCount()
{
    frmTips *tips = open();
    QCOMPARE(tips->windowTitle(), QStringLiteral("Tips"));
    QVERIFY(!TestSupport::control<QCheckBox>(tips, "Check1")->isVisible());
    // Loading: the browser in front, the status blinking.
    QVERIFY(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
    QCOMPARE(TestSupport::control<QLabel>(tips, "Label1")->text(), QStringLiteral("Downloading tip.."));
    QVERIFY(TestSupport::control<QTimer>(tips, "Timer1")->isActive());
    // While loading, the status label blinks on a 300 ms timer.
    QCOMPARE(TestSupport::control<QTimer>(tips, "Timer1")->interval(), 300);

    QVERIFY(waitComplete(tips));
    QCOMPARE(m_server->requests, QStringList{tipPath(5)});
    QVERIFY(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
    QVERIFY(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")
                ->toPlainText()
                .contains(QLatin1String("Tip of the day")));
    QVERIFY(!TestSupport::control<QLabel>(tips, "Label1")->isVisible());
    QVERIFY(!TestSupport::control<QTimer>(tips, "Timer1")->isActive());
    QCOMPARE(m_settings.TipViewCount, std::int16_t(6));
    QVERIFY(m_net->dialled.isEmpty());
    QCOMPARE(m_net->autodials, 0);

    // Clicking AdvButton1 closes the window. The next open() makes a new window, which loads
    // afresh.
    TestSupport::control<AdvButton>(tips, "AdvButton1")->click();
    QTRY_VERIFY(!frmTips::openWindow());
    tips = open();
    QVERIFY(waitComplete(tips));
    QCOMPARE(m_server->requests, (QStringList{tipPath(5), tipPath(6)}));
    QCOMPARE(m_settings.TipViewCount, std::int16_t(7));
    QVERIFY(m_boxes->shown().isEmpty());
}

// A 404 counts as a failed page. The reasons panel shows, the status stops blinking, the pane is
// emptied, and the count stays at 5.
void tst_Tips::failedPageShowsOnlineReasons()
{
    m_server->status = 404;
    frmTips *tips = open();
    QVERIFY(waitFailed(tips));
    QVERIFY(!TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
    QVERIFY(TestSupport::control<QGroupBox>(tips, "Frame1")->isVisible());
    QCOMPARE(TestSupport::control<QLabel>(tips, "Label2")->text(), OnlineReasons);
    QVERIFY(!TestSupport::control<QLabel>(tips, "Label1")->isVisible());
    QVERIFY(!TestSupport::control<QTimer>(tips, "Timer1")->isActive());
    QVERIFY(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")
                ->toPlainText()
                .isEmpty()); // the error page is not kept
    QCOMPARE(m_settings.TipViewCount, std::int16_t(5));
    // Cleared without a further navigation: nothing more is requested or reported.
    QSignalSpy failures(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1"),
                        &Tips::TipBrowser::NavigateError);
    QTest::qWait(200);
    QCOMPARE(failures.count(), 0);
    QCOMPARE(m_server->requests.size(), 1);
}

// Offline with dial-up entries: the stored entry is dialled when automatic dialling is on
// and no dial-up connection is up; the automatic dial runs in every case.
void tst_Tips::offlineDialling_data()
{
    // The rows follow two rules. The stored entry is dialled only when auto-dial is on and no
    // dial-up is up. A page loads when that dial was made or the automatic dial succeeded.
    QTest::addColumn<bool>("autoDialNextTime");
    QTest::addColumn<int>("activeDialUps");
    QTest::addColumn<bool>("autodialSucceeds");
    QTest::addColumn<bool>("dials");
    QTest::addColumn<bool>("loads");

    QTest::newRow("auto-dial, automatic dial fails") << true << 0 << false << true << true;
    QTest::newRow("auto-dial, automatic dial succeeds") << true << 0 << true << true << true;
    QTest::newRow("auto-dial, dial-up already up") << true << 1 << false << false << false;
    QTest::newRow("no auto-dial, automatic dial fails") << false << 0 << false << false << false;
    QTest::newRow("no auto-dial, automatic dial succeeds") << false << 0 << true << false << true;
}

void tst_Tips::offlineDialling()
{
    QFETCH(bool, autoDialNextTime);
    QFETCH(int, activeDialUps);
    QFETCH(bool, autodialSucceeds);
    QFETCH(bool, dials);
    QFETCH(bool, loads);
    m_net->online = false;
    m_net->activeDialUps = activeDialUps;
    m_net->autodialSucceeds = autodialSucceeds;
    m_settings.AutoDialNextTime = autoDialNextTime ? -1 : 0;
    frmTips *tips = open();
    QCOMPARE(m_net->dialled, dials ? QStringList{QStringLiteral("Work ISP")} : QStringList());
    QCOMPARE(m_net->autodials, 1);
    QCOMPARE(TestSupport::control<QLabel>(tips, "Label2")->text(), OfflineReasons);
    QCOMPARE(TestSupport::control<QCheckBox>(tips, "Check2")->isChecked(), autoDialNextTime);
    if (loads) {
        // A page asked for after the dial keeps loading in front, whatever the automatic dial
        // gives.
        QVERIFY(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
        QCOMPARE(TestSupport::control<QLabel>(tips, "Label1")->text(), QStringLiteral("Downloading tip.."));
        QVERIFY(waitComplete(tips));
        // The extra 100 ms lets a second request arrive if there was one. One recorded path then
        // shows that a single page was asked for, even when both the dial and the automatic dial
        // succeed.
        QTest::qWait(100);
        QCOMPARE(m_server->requests, QStringList{tipPath(5)}); // once, not twice
        QCOMPARE(m_settings.TipViewCount, std::int16_t(6));
    } else {
        QVERIFY(!TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
        QVERIFY(TestSupport::control<QGroupBox>(tips, "Frame1")->isVisible());
        QVERIFY(TestSupport::control<QComboBox>(tips, "Combo1")->isEnabled());
        QVERIFY(TestSupport::control<AdvButton>(tips, "AdvButton2")->isEnabled());
        QTest::qWait(100);
        QVERIFY(m_server->requests.isEmpty());
    }
}

// Offline with no entries: the no-setup text shows and all dial controls are disabled. Neither the
// dial nor the automatic dial is tried, even with auto-dial on.
void tst_Tips::offlineWithoutEntriesHasNoConnection()
{
    m_net->online = false;
    m_net->entries.clear();
    m_settings.AutoDialNextTime = -1;
    frmTips *tips = open();
    QVERIFY(!TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
    QVERIFY(TestSupport::control<QLabel>(tips, "Label3")->isVisible());
    QCOMPARE(TestSupport::control<QLabel>(tips, "Label3")->text(), NoSetupText);
    QVERIFY(!TestSupport::control<QComboBox>(tips, "Combo1")->isEnabled());
    QVERIFY(!TestSupport::control<AdvButton>(tips, "AdvButton2")->isEnabled());
    QVERIFY(!TestSupport::control<QCheckBox>(tips, "Check2")->isEnabled());
    QVERIFY(m_net->dialled.isEmpty());
    QCOMPARE(m_net->autodials, 0);
    QTest::qWait(100);
    QVERIFY(m_server->requests.isEmpty());
}

// The combo has no items, yet shows the stored name as its edit text.
void tst_Tips::onlineWithoutEntriesLoadsTheTip()
{
    m_net->entries.clear();
    frmTips *tips = open();
    QVERIFY(waitComplete(tips));
    QCOMPARE(m_server->requests, QStringList{tipPath(5)});
    QCOMPARE(TestSupport::control<QComboBox>(tips, "Combo1")->count(), 0);
    QCOMPARE(TestSupport::control<QComboBox>(tips, "Combo1")->currentText(), QStringLiteral("Work ISP"));
}

// On a LAN with a failing page, the cable text replaces the dial controls, which are disabled.
void tst_Tips::lanShowsCableTextAndDisablesDialling()
{
    m_net->lan = true;
    m_server->status = 404;
    frmTips *tips = open();
    QVERIFY(waitFailed(tips));
    QVERIFY(TestSupport::control<QLabel>(tips, "Label3")->isVisible());
    QCOMPARE(TestSupport::control<QLabel>(tips, "Label3")->text(), CableText);
    QVERIFY(!TestSupport::control<QComboBox>(tips, "Combo1")->isEnabled());
    QVERIFY(!TestSupport::control<AdvButton>(tips, "AdvButton2")->isEnabled());
    QVERIFY(!TestSupport::control<QCheckBox>(tips, "Check2")->isEnabled());
    // Entries are listed all the same, the stored one shown.
    QCOMPARE(TestSupport::control<QComboBox>(tips, "Combo1")->count(), 2);
    QCOMPARE(TestSupport::control<QComboBox>(tips, "Combo1")->currentText(), QStringLiteral("Work ISP"));
}

// With HasRunBefore also 0, the auto-dial box starts checked although AutoDialNextTime is 0, the
// value that elsewhere means off.
void tst_Tips::firstRunOfflineChecksAutoDial()
{
    m_net->online = false;
    m_settings = AppDataRecord(); // first run: all zero, no name
    frmTips *tips = open();
    QVERIFY(TestSupport::control<QCheckBox>(tips, "Check2")->isChecked());
    QCOMPARE(TestSupport::control<QComboBox>(tips, "Combo1")->currentText(), QString());
    QCOMPARE(TestSupport::control<QComboBox>(tips, "Combo1")->count(), 2);
}

// Connect does nothing while a dial-up connection is up: no dial, no request, the pane stays
// hidden and the status text is kept. Once none is up, it dials the combo's edit text rather than
// the stored name, and then loads.
void tst_Tips::connectDialsUnlessDialUpIsActive()
{
    m_net->online = false;
    frmTips *tips = open();
    QVERIFY(!TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
    QCOMPARE(TestSupport::control<AdvButton>(tips, "AdvButton2")->geometry(),
             Platform::twipsRect(3840, 1680, 1455, 255));
    TestSupport::control<QComboBox>(tips, "Combo1")->setEditText(QStringLiteral("Telkom"));

    m_net->activeDialUps = 1;
    const QString status = TestSupport::control<QLabel>(tips, "Label1")->text();
    TestSupport::control<AdvButton>(tips, "AdvButton2")->click();
    QVERIFY(m_net->dialled.isEmpty());
    QVERIFY(!TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
    QCOMPARE(TestSupport::control<QLabel>(tips, "Label1")->text(), status);
    QTest::qWait(100);
    QVERIFY(m_server->requests.isEmpty());

    m_net->activeDialUps = 0;
    TestSupport::control<AdvButton>(tips, "AdvButton2")->click();
    QCOMPARE(m_net->dialled, QStringList{QStringLiteral("Telkom")});
    QVERIFY(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")->isVisible());
    QCOMPARE(TestSupport::control<QLabel>(tips, "Label1")->text(), QStringLiteral("Downloading tip.."));
    QVERIFY(waitComplete(tips));
    QCOMPARE(m_server->requests, QStringList{tipPath(5)});
}

void tst_Tips::closingStoresTheChoices_data()
{
    // A stored hang-up flag of -1 makes closing call hangUp once, 0 makes no call, and the flag
    // itself is left unchanged.
    QTest::addColumn<int>("hangUp");
    QTest::addColumn<bool>("autoDial");
    QTest::addColumn<int>("hangUpCalls");
    QTest::newRow("hang up on") << -1 << true << 1;
    QTest::newRow("hang up off") << 0 << false << 0;
}

void tst_Tips::closingStoresTheChoices()
{
    QFETCH(int, hangUp);
    QFETCH(bool, autoDial);
    QFETCH(int, hangUpCalls);
    m_settings.HangUpWhenFinished = std::int16_t(hangUp);
    // The stored value starts opposite to the state the test sets on Check2, so that storing the
    // box's state on close shows in the record.
    m_settings.AutoDialNextTime = autoDial ? 0 : -1; // the user changes it
    m_net->online = false;
    frmTips *tips = open();
    TestSupport::control<QCheckBox>(tips, "Check2")->setChecked(autoDial);
    TestSupport::control<QComboBox>(tips, "Combo1")->setEditText(QStringLiteral("Typed entry"));
    tips->close();
    QCOMPARE(m_settings.HangUpWhenFinished, std::int16_t(hangUp));
    QCOMPARE(m_settings.AutoDialNextTime, std::int16_t(autoDial ? -1 : 0));
    // The typed text is stored even though it names no entry.
    QCOMPARE(m_settings.DialUpConnectionName, QStringLiteral("Typed entry"));
    QCOMPARE(m_net->hangUps, hangUpCalls);
}

void tst_Tips::countSentAndAdvanced_data()
{
    // The count sent is the stored one, and it then advances by one without passing the
    // std::int16_t maximum. For example, 0 becomes 1, -3 becomes -2, and 32767 stays 32767.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("after");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("negative") << -3 << -2;
    QTest::newRow("largest stays") << 32767 << 32767;
}

void tst_Tips::countSentAndAdvanced()
{
    QFETCH(int, count);
    QFETCH(int, after);
    m_settings.TipViewCount = std::int16_t(count);
    frmTips *tips = open();
    QVERIFY(waitComplete(tips));
    QCOMPARE(m_server->requests, QStringList{tipPath(count)});
    QCOMPARE(m_settings.TipViewCount, std::int16_t(after));
}

void tst_Tips::statusBlinks()
{
    frmTips *tips = open();
    QVERIFY(TestSupport::control<QLabel>(tips, "Label1")->isVisible());
    // Each tick toggles Label1's visibility. Calling the handler directly avoids waiting for the
    // 300 ms timer.
    tips->Timer1_Timer();
    QVERIFY(!TestSupport::control<QLabel>(tips, "Label1")->isVisible());
    tips->Timer1_Timer();
    QVERIFY(TestSupport::control<QLabel>(tips, "Label1")->isVisible());
    QVERIFY(waitComplete(tips));
}

void tst_Tips::linksOpenInDesktopBrowser()
{
    // Records what would be opened on the desktop instead of opening it.
    TestSupport::RecordingShell shell;
    frmTips *tips = open();
    QVERIFY(waitComplete(tips));
    emit TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")
        ->anchorClicked(QUrl(QStringLiteral("/more.htm")));
    emit TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")
        ->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    // The relative link is resolved against the tip server and opened on the desktop. The file
    // link is not opened.
    QCOMPARE(shell.opened, QStringList{QStringLiteral("http://%1/more.htm").arg(m_server->host())});
    // The tip stays in the pane.
    QVERIFY(TestSupport::control<Tips::TipBrowser>(tips, "WebBrowser1")
                ->toPlainText()
                .contains(QLatin1String("Tip of the day")));
    QCOMPARE(m_server->requests.size(), 1);
}

void tst_Tips::openWindowIsBroughtForward()
{
    frmTips *tips = open();
    QVERIFY(waitComplete(tips));
    // The second call returns the same window. The extra wait shows that no second request came
    // and that the count stays at 6.
    QCOMPARE(open(), tips); // the same window, its page kept, nothing loaded again
    QTest::qWait(100);
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_settings.TipViewCount, std::int16_t(6));
}

void tst_Tips::footerTipsLabel()
{
    QTemporaryDir folder;
    Platform::setProgramFolder(folder.path());
    frmMain window;
    int shown = 0;
    // Replaces the footer's action with a counter. The empty text it returns is the no-error
    // result, and no tips window opens.
    window.showTipsWindow = [&shown] {
        ++shown;
        return QString();
    };
    auto *tips = window.findChild<ClickLabel *>(QStringLiteral("lblTips"));
    auto *divider = window.findChild<QLabel *>(QStringLiteral("lblTipsDiv"));
    QVERIFY(tips && divider);
    QCOMPARE(tips->text(), QStringLiteral("Tips"));
    QCOMPARE(divider->text(), QStringLiteral("|"));
    // Both positions are given in twips and converted by Platform.
    QCOMPARE(tips->pos(), Platform::twipsPoint(1320, 6060));
    QCOMPARE(divider->pos(), Platform::twipsPoint(1800, 6060));
    window.TipsShown = true;
    QTest::mouseClick(tips, Qt::LeftButton);
    QCOMPARE(shown, 1);
    QTest::mouseClick(tips, Qt::LeftButton);
    QCOMPARE(shown, 2); // every click, whatever TipsShown says
    QVERIFY(window.TipsShown);
    Platform::setProgramFolder(QString());
}

void tst_Tips::screenshot()
{
    const QString folder = TestSupport::screenshotFolder();
    if (folder.isEmpty())
        QSKIP(TestSupport::NoScreenshotFolder);
    frmTips *tips = open();
    QVERIFY(waitComplete(tips));
    QCoreApplication::processEvents();
    QVERIFY(tips->grab().save(folder + QStringLiteral("/tips-page.png")));
    // Calling the handler directly shows the reasons panel without making a second request.
    tips->WebBrowser1_NavigateError();
    QCoreApplication::processEvents();
    QVERIFY(tips->grab().save(folder + QStringLiteral("/tips-reasons.png")));

    QTemporaryDir programFolder;
    Platform::setProgramFolder(programFolder.path());
    frmMain window;
    window.show();
    QCoreApplication::processEvents();
    QVERIFY(window.grab().save(folder + QStringLiteral("/tips-footer.png")));
    Platform::setProgramFolder(QString());
}

// A program folder without the network module: the computer counts as offline with no
// dial-up entries, and a tip from the server fails as a page that cannot be loaded.
void tst_Tips::withoutNetworkModule()
{
    QTemporaryDir empty;
    // An empty folder holds no module, so loading fails. The checks below show how the system
    // connection and the browser behave without it.
    Tips::setNetworkModuleFolder(empty.path());
    QVERIFY(!Tips::networkModule());
    Tips::SystemConnection system;
    QVERIFY(!system.isOnline());
    QVERIFY(!system.isLanConnection());
    QCOMPARE(system.activeDialUpCount(), 0);
    QVERIFY(system.dialUpEntries().isEmpty());
    QVERIFY(!system.autodial());
    Tips::TipBrowser browser;
    QSignalSpy failed(&browser, &Tips::TipBrowser::NavigateError);
    browser.Navigate(QUrl(QStringLiteral("http://") + m_server->host() + tipPath(1)));
    // The browser reports loading until the failure arrives, which shows the failure is delivered
    // later rather than inside Navigate.
    QVERIFY(browser.isLoading());
    QVERIFY(failed.wait(10000));
    QVERIFY(!browser.isLoading());
    QVERIFY(!browser.findChild<QNetworkAccessManager *>());
    // Restores the module folder so that later tests load the module again.
    Tips::setNetworkModuleFolder(QStringLiteral(SUITE_PROGRAM_DIR));
    QVERIFY(Tips::networkModule());
}

// Creates the application and runs each private slot as a test, with init and cleanup around every
// one.
QTEST_MAIN(tst_Tips)
#include "tst_tips.moc"
