#pragma once

#include "Varnholt/shell/core/AppData.h"

#include <QMainWindow>
#include <QMargins>
#include <functional>

class ClickLabel;
class RepaymentCalculator;
class MSChart;
class LinkBar;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class Tabrill;
class WelcomePage;

// Set by the first statement of the start-up and never cleared: from then on a step that
// fails is skipped and the next one runs.
extern bool IgnoreErrors;

// Varnholt's main window: the frame of the suite around the calculator tabs. It owns the
// start-up, the shrink on short screens, the two ways the program ends, the settings
// record and the shell's own menu items.
class frmMain final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMain)

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The start-up, once per run, before the window is shown.
    void Form_Load();

    // The settings record and its file in the program folder.
    AppDataRecord AppData;
    QString SettingsFileName;
    QString SettingsFilePath() const;
    void GetAppData();
    void SaveAppData();

    // Shows the tips window unless it was shown in this run.
    void ShowTipsOnce();
    bool TipsShown = false;

    // The shrink on short screens for a given outer height (twips), then the tips window on
    // start-up; the resize event measures the height and calls this. (The first resize comes
    // before the window is on screen: its tips step then follows once the window shows.)
    void Form_Resize(double outerHeightTwips);
    // Moves the window so that its frame lies inside the given screen area (after a shrink
    // for a short screen, which the window's first place may not allow for).
    void PlaceInside(const QRect &available);

    // Hooks the windows of the suite fill in; tests replace them.
    // Shows the tips window modeless, or brings an open one forward; returns the
    // description of an error that kept it from showing, empty when it showed. Until the
    // tips window exists this does nothing.
    std::function<QString()> showTipsWindow;
    // Shows the disclaimer modally and returns when it is closed.
    std::function<void()> showDisclaimer;
    // Ends the program at once: no window gets its close handling. The settings file has
    // been written and closed before this is called.
    std::function<void()> endProgram;
    // The screen area that windows may use (the window's screen); tests give their own.
    std::function<QRect()> availableArea;

    // Tab indices of Tabrill1.
    enum TabIndex {
        TabBondPayback = 0,
        TabMonthlyPayback = 1,
        TabOptimization = 2,
        TabMonthlyReturn = 3,
        TabTargetYear = 4,
        TabReturnOnInvestment = 5,
        TabCosts = 6,
        TabWelcome = 7,
    };

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The constructor's parts, in its order.
    void buildTabs(QWidget *client);
    void buildInfoPanel(QWidget *client);
    void buildFooter(QWidget *client);
    QAction *buildMenus();
    void connectMenus();
    void setDefaultHooks();

    void Form_Unload();
    void MnuFileShowTips_Click(bool checked);
    void menuFileShowTipNow_Click();
    void mnuFileExit_Click();
    void mnuHelpHelp_Click();
    void mnuHelpAbout_Click();
    void mnuHelpDisclaimer_Click();
    void MarkHasRunBefore();
    void RemoveLeftoverFiles();
    void OpenHelpPage();
    void ApplyWindowHeight(double outerHeightTwips);
    void ShrinkToFit(double outerHeightTwips);
    double OuterHeight(const QRect &inner);
    QMargins m_judgedFrame; // the frame the last shrink was judged with
    void ShowTipsIfChecked();
    void SetKeyboardOrder();

    // Controls, by their design names (also their object names; tests find them by name).
    Tabrill *Tabrill1 = nullptr;
    MSChart *MSChart1 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QPlainTextEdit *txtUsefullInfo = nullptr;
    QLabel *ImgLogo = nullptr;
    QLabel *lblLink = nullptr;
    // Footer: "Tips" and its divider, left of the link bar.
    ClickLabel *lblTips = nullptr;
    QLabel *lblTipsDiv = nullptr;

    // Menus. Items of the calculator go into "&File" before mnuFileSeparatorExit; menus of
    // their own go before mnuHelp.
    QMenu *mnuFile = nullptr;
    QAction *MnuFileShowTips = nullptr;
    QAction *menuFileShowTipNow = nullptr;
    QAction *mnuFileSeparatorTips = nullptr;
    QAction *mnuFileSeparatorExit = nullptr;
    QAction *mnuFileExit = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpHelp = nullptr;
    QAction *mnuHelpAbout = nullptr;
    QAction *mnuHelpDisclaimer = nullptr;

    WelcomePage *m_welcome = nullptr;
    LinkBar *m_linkBar = nullptr;
    RepaymentCalculator *m_calculator; // tabs 0 to 6, the inputs above them and the chart strip's charts
};
