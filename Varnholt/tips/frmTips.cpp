/*
 * Builds and drives the tips window, which shows one tip page either from a tip server named by an
 * environment variable or from a local page picked by the view count. showModeless keeps at most
 * one window open, tracked by a guarded pointer. Form_Load picks the path: with no host it loads a
 * local tip; otherwise it checks the connection, fills the dial-up list and may dial before
 * navigating. The browser's completion or error signal stops the blinking status. Closing may hang
 * up and, while the settings owner exists, writes the connection choices back to the record.
 */
#include "Varnholt/tips/frmTips.h"

#include "Common/AdvButton.h"
#include "Common/DesignWidgets.h"
#include "Platform/Environment.h"
#include "Platform/FixedWindow.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"
#include "Varnholt/tips/Connection.h"
#include "Varnholt/tips/TipBrowser.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <limits>

using Platform::twipsRect;

namespace Tips {

namespace {

const QString Downloading = QStringLiteral("Downloading tip..");
const QString CableText =
    QStringLiteral("Please check your internet's network cable is plugged in, and try again.");

// The open window, if any. QPointer clears itself when the window, deleted on close, is destroyed,
// so showModeless then opens a new one.
QPointer<frmTips> openTips;

QFont arial(bool bold = false)
{
    return arialFont(8.25, bold);
}

} // namespace

QString tipHost()
{
    // An unset variable or one holding only whitespace gives an empty host, which means no tip
    // server: tips then come from local pages.
    return qEnvironmentVariable("VARNHOLT_TIP_HOST").trimmed();
}

QStringList localTipPages()
{
    const QDir folder(Platform::programFile(QStringLiteral("help/tips")));
    QStringList pages;
    // Only *.htm files are taken, sorted by name, so a given view count picks the same page while
    // the folder's contents stay the same.
    for (const QString &name : folder.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name))
        pages.append(folder.filePath(name));
    return pages;
}

QUrl tipAddress(std::int16_t tipViewCount)
{
    const QString host = tipHost();
    // With a host, the address is always http and carries the view count in its query; local pages
    // are not looked at.
    if (!host.isEmpty())
        return QUrl(QStringLiteral("http://") + host + QStringLiteral("/tips/QuillmarkTip.asp?TipViews=") +
                    QString::number(tipViewCount));
    const QStringList pages = localTipPages();
    // No local pages gives an empty URL, which TipBrowser reports as a failed navigation.
    if (pages.isEmpty())
        return QUrl();
    const qsizetype count = pages.size();
    // Wraps any count into range, negatives included: with 3 pages, -1 gives (-1 + 3) % 3 = 2, the
    // last page, and 4 gives page 1.
    return QUrl::fromLocalFile(pages[((tipViewCount % count) + count) % count]);
}

frmTips::frmTips(AppDataRecord &settings, QObject *settingsOwner)
    : QWidget(nullptr, Platform::FixedWindowFlags), m_settings(settings), m_settingsOwner(settingsOwner)
{
    setObjectName(QStringLiteral("frmTips"));
    setWindowIcon(Platform::suiteIcon());
    setWindowTitle(QStringLiteral("Tips"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(arial());

    Frame1 = new QGroupBox(QStringLiteral("Tips.."), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(240, 360, 7215, 3015));
    // The frame's children are placed relative to the frame, as designed.
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(480, 480, 6255, 975));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    Label4 = new QLabel(
        QStringLiteral("If you would like to connect now please choose your connection and click 'Connect'."),
        Frame1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(twipsRect(480, 1320, 6255, 375));
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4->setWordWrap(true);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setGeometry(twipsRect(480, 1680, 3255, 330));
    AdvButton2 = new AdvButton(QStringLiteral("Connect"), Frame1);
    AdvButton2->setObjectName(QStringLiteral("AdvButton2"));
    AdvButton2->setTwipsGeometry(3840, 1680, 1455, 255);
    Check2 = new QCheckBox(QStringLiteral("Auto-Dial this connection next time"), Frame1);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(twipsRect(480, 2040, 3255, 255));
    Check2->setChecked(true);
    Label3 = new QLabel(QStringLiteral("This computer has no internet connection setup."), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(480, 2520, 6615, 255));
    Label3->setFont(arial(true));
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label3->setPalette(red);
    Label3->hide();

    // The browser lies over the panel; hiding it shows the reasons.
    WebBrowser1 = new TipBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(twipsRect(0, 0, 7695, 4335));
    WebBrowser1->raise();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(120, 4440, 3855, 255));
    Label1->setFont(arial(true));
    Check1 = new QCheckBox(QStringLiteral("Hang up when finished"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(4080, 4440, 2055, 255));
    AdvButton1 = new AdvButton(QStringLiteral("&Ok"), this);
    AdvButton1->setObjectName(QStringLiteral("AdvButton1"));
    AdvButton1->setTwipsGeometry(6240, 4440, 1335, 375);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each 300 ms tick toggles Label1, so the download status blinks until completion or an error
    // stops the timer.
    Timer1->setInterval(300);

    connect(AdvButton1, &AdvButton::Click, this, &QWidget::close);
    connect(AdvButton2, &AdvButton::Click, this, &frmTips::AdvButton2_Click);
    connect(Timer1, &QTimer::timeout, this, &frmTips::Timer1_Timer);
    connect(WebBrowser1, &TipBrowser::DocumentComplete, this, &frmTips::WebBrowser1_DocumentComplete);
    connect(WebBrowser1, &TipBrowser::NavigateError, this, &frmTips::WebBrowser1_NavigateError);

    Platform::fixAndCentre(this, Platform::twipsSize(7725, 4920));
}

frmTips::~frmTips() = default;

QString frmTips::showModeless(AppDataRecord &settings, QObject *settingsOwner)
{
    // A second request brings the open window forward instead of making another; the settings
    // passed are then unused.
    if (openTips) {
        openTips->showNormal();
        openTips->raise();
        openTips->activateWindow();
        return QString();
    }
    auto *window = new frmTips(settings, settingsOwner);
    openTips = window;
    // Form_Load runs before show; its navigation reports only later, from the event loop.
    window->Form_Load();
    window->show();
    return QString();
}

frmTips *frmTips::openWindow()
{
    return openTips;
}

void frmTips::Form_Load()
{
    if (tipHost().isEmpty()) {
        LoadLocalTip();
        return;
    }
    Connection &net = connection();
    Timer1->start(); // runs from the load; the label is empty until a status is set

    TipURL = tipAddress(m_settings.TipViewCount);
    Check1->hide();
    // Both checks go through connection(), so a test double decides them. A LAN connection only
    // disables dialling and does not stop the tip from loading.
    const bool lan = net.isLanConnection();
    const bool online = net.isOnline();

    QString reasons = QStringLiteral("We are unable to show you a tip because: \n");
    if (!online)
        reasons += QStringLiteral("- You are not connected to the internet.\n");
    else
        reasons += QStringLiteral("- There is a problem with your connection.\n"
                                  "- Or there is a problem with the tip server. Please try again later.\n");
    Label2->setText(reasons);

    if (lan) {
        Label3->setText(CableText);
        Label3->show();
        Combo1->setEnabled(false);
        Check2->setEnabled(false);
        AdvButton2->setEnabled(false);
    }
    // Settings hold -1 for true; only -1 reads as checked.
    Check2->setChecked(m_settings.AutoDialNextTime == -1);
    Check1->setChecked(m_settings.HangUpWhenFinished == -1);

    DUN_Services(DUN_Array);
    Combo1->addItems(DUN_Array);
    // Offline without a dial-up entry there is nothing to try. Online, the tip loads
    // whether or not the computer has dial-up entries.
    if (DUN_Array.isEmpty() && !online) {
        NoConnectionState();
        return;
    }
    if (Combo1->count() > 0)
        Combo1->setCurrentIndex(0);
    // The stored name replaces the edit text even when it is not in the list.
    Combo1->setEditText(m_settings.DialUpConnectionName);

    if (!online) {
        // On a first run the auto-dial box starts checked, whatever was stored.
        if (m_settings.HasRunBefore == 0)
            Check2->setChecked(true);
        bool requested = false;
        // Dials the stored entry only when no dial-up connection is up, then requests the page at
        // once without waiting for the dial.
        if (m_settings.AutoDialNextTime == -1 && net.activeDialUpCount() == 0) {
            StartDownloadStatus();
            net.dial(m_settings.DialUpConnectionName);
            ShowBrowser(true);
            WebBrowser1->Navigate(TipURL);
            requested = true;
        }
        // autodial is tried even after that explicit dial.
        if (!net.autodial()) {
            // A page already requested after the dial keeps loading in front.
            if (!WebBrowser1->isLoading())
                ShowBrowser(false);
            return;
        }
        StartDownloadStatus();
        ShowBrowser(true);
        if (requested)
            return; // the tip is on its way: once is enough
    } else {
        // Online, the tip is fetched directly with no dialling.
        StartDownloadStatus();
        ShowBrowser(true);
    }
    WebBrowser1->Navigate(TipURL);
}

// The suite's own tips in the program folder: a page on disk needs no connection, so
// nothing is checked or dialled, and the stored connection choices are kept as they are.
void frmTips::LoadLocalTip()
{
    // Keeps Form_Unload from hanging up anything on this path.
    m_local = true;
    TipURL = tipAddress(m_settings.TipViewCount);
    Check1->hide();
    Label2->setText(QStringLiteral("We are unable to show you a tip because: \n"
                                   "- The tips are missing from the program folder.\n"));
    // Hidden rather than disabled: a page on disk has nothing to connect.
    for (QWidget *dialling : {static_cast<QWidget *>(Label4), static_cast<QWidget *>(Combo1),
                              static_cast<QWidget *>(AdvButton2), static_cast<QWidget *>(Check2)})
        dialling->hide();
    // The choices are kept by loading them into the hidden controls, which Form_Unload reads back
    // unchanged.
    Check2->setChecked(m_settings.AutoDialNextTime == -1);
    Check1->setChecked(m_settings.HangUpWhenFinished == -1);
    Combo1->setEditText(m_settings.DialUpConnectionName);
    StartDownloadStatus();
    ShowBrowser(true);
    WebBrowser1->Navigate(TipURL);
}

void frmTips::NoConnectionState()
{
    Combo1->setEnabled(false);
    AdvButton2->setEnabled(false);
    // Shows Label3's constructed no-connection text, unless the LAN case already replaced it with
    // the cable message.
    Label3->show();
    Check2->setEnabled(false);
    ShowBrowser(false);
}

void frmTips::StartDownloadStatus()
{
    Label1->setText(Downloading);
    Label1->show();
    Timer1->start();
}

void frmTips::ShowBrowser(bool visible)
{
    WebBrowser1->setVisible(visible);
}

void frmTips::DUN_Services(QStringList &entries)
{
    // Replaces the caller's list rather than appending to it.
    entries = connection().dialUpEntries();
}

void frmTips::AdvButton2_Click()
{
    Connection &net = connection();
    const QString name = Combo1->currentText();
    // While a dial-up connection is up, the button neither dials nor navigates.
    if (net.activeDialUpCount() != 0)
        return;
    StartDownloadStatus();
    net.dial(name);
    // The dial's result is not looked at: a failed dial shows as a failed navigation.
    WebBrowser1->Navigate(TipURL);
    ShowBrowser(true);
}

void frmTips::Timer1_Timer()
{
    Label1->setVisible(!Label1->isVisible());
}

void frmTips::WebBrowser1_DocumentComplete()
{
    Label1->hide();
    Timer1->stop();
    // Counts only while the settings owner exists, and stops at 32767, the int16 maximum, so it
    // never wraps negative.
    if (m_settingsOwner && m_settings.TipViewCount < std::numeric_limits<std::int16_t>::max())
        ++m_settings.TipViewCount;
    // A tip that arrives late still brings the window to the front.
    showNormal();
    raise();
    activateWindow();
}

void frmTips::WebBrowser1_NavigateError()
{
    ShowBrowser(false);
    // Clears the page without navigating, so no further error can follow.
    WebBrowser1->clearPage();
    Timer1->stop();
    Label1->hide();
}

void frmTips::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void frmTips::Form_Unload()
{
    // Hang-up does not depend on the settings owner; a local tip never hangs up.
    if (Check1->isChecked() && !m_local)
        connection().hangUp();
    // The record is gone once the main window is: nothing to keep the choices in.
    if (!m_settingsOwner)
        return;
    // Writes through the reference into the shared record, -1 for checked and 0 for not.
    m_settings.HangUpWhenFinished = Check1->isChecked() ? -1 : 0;
    m_settings.AutoDialNextTime = Check2->isChecked() ? -1 : 0;
    m_settings.DialUpConnectionName = Combo1->currentText();
}

} // namespace Tips
