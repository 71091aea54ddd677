#pragma once

#include "Varnholt/shell/core/AppData.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class AdvButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTimer;

namespace Tips {

class TipBrowser;

// The host of a tip server, from the environment variable VARNHOLT_TIP_HOST (host or
// host:port); empty when none is set, and the tips then come from the program folder.
QString tipHost();
// The tip pages of the program folder (help/tips/*.htm), in name order.
QStringList localTipPages();
// With a tip host: http://<tip host>/tips/QuillmarkTip.asp?TipViews=<count>. Without one:
// the local page that the count chooses, going round the pages (a file URL; empty when
// the folder holds none).
QUrl tipAddress(std::int16_t tipViewCount);

// The tips window: one page of the tip server in a browser pane, and behind it a panel
// that says why no tip can be shown, with the dial-up entries and "Connect". It reads and
// stores its choices in the settings record it was opened with.
class frmTips final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmTips)

public:
    // `settings` belongs to `settingsOwner`; nothing is written to it once the owner is gone.
    frmTips(AppDataRecord &settings, QObject *settingsOwner);
    ~frmTips() override;

    // Shows the tips window modeless: an open one is brought forward and keeps its page, a
    // closed one loads afresh. Returns the description of an error, empty when it showed.
    static QString showModeless(AppDataRecord &settings, QObject *settingsOwner);
    // The open tips window, if any.
    static frmTips *openWindow();

    // The load: the connection checks, then the tip, a dial or the reasons panel.
    void Form_Load();

    void AdvButton2_Click(); // "Connect"
    void Timer1_Timer();
    void WebBrowser1_DocumentComplete();
    void WebBrowser1_NavigateError();

    // The names of the dial-up entries.
    void DUN_Services(QStringList &entries);

    QUrl TipURL;
    QStringList DUN_Array;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Unload();
    void LoadLocalTip();
    void StartDownloadStatus();
    void ShowBrowser(bool visible);
    void NoConnectionState();

    AppDataRecord &m_settings;
    QPointer<QObject> m_settingsOwner;
    bool m_local = false; // the tip comes from the program folder: no connection is used

    // Controls, by their design names (also their object names; tests find them by name).
    TipBrowser *WebBrowser1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *Combo1 = nullptr;
    AdvButton *AdvButton2 = nullptr;
    QCheckBox *Check2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *Check1 = nullptr;
    AdvButton *AdvButton1 = nullptr;
    QTimer *Timer1 = nullptr;
};

} // namespace Tips
