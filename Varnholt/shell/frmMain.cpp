#include "Varnholt/shell/frmMain.h"

#include "Chart/MSChart.h"
#include "Common/ClickLabel.h"
#include "Common/DesignWidgets.h"
#include "Common/Tabrill.h"
#include "Core/FileAccess.h"
#include "Platform/Environment.h"
#include "Platform/FixedWindow.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Shell.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"
#include "Varnholt/calculator/DesignControls.h"
#include "Varnholt/calculator/RepaymentCalculator.h"
#include "Varnholt/shell/LinkBar.h"
#include "Varnholt/shell/ShellLayout.h"
#include "Varnholt/shell/WelcomePage.h"
#include "Varnholt/shell/core/Affiliate.h"
#include "Varnholt/shell/core/CalculatorList.h"
#include "Varnholt/shell/core/LinkList.h"
#include "Varnholt/shell/frmDisclaimer.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using Platform::twipsRect;

bool IgnoreErrors = false;

namespace {
// Designed client area below the menu bar, in twips.
constexpr double ClientWidth = 12000;
constexpr double ClientHeight = 9000;

// Runs `step` once the window has painted its first frame, queued behind that paint: work the
// user does not see then never holds up the first picture.
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QWidget *window, std::function<void()> step) : QObject(window), m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(m_step));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

const char *const TabCaptions[] = {
    "Bond Payback Breakdown", "Bond Monthly Payback Breakdown", "Bond Optimization",       "Monthly Return",
    "Target Year Analysis",   "Return on Investment",           "Bond and Transfer Costs", "Welcome",
};
} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent, Platform::FixedWindowFlags)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(Platform::suiteIcon());
    setWindowTitle(QStringLiteral("Varnholt"));
    setFont(Design::windowFont());

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    m_calculator = new RepaymentCalculator(this);
    buildTabs(client);
    buildInfoPanel(client);
    buildFooter(client);
    QAction *mnuTAF = buildMenus();

    // The calculator's View menu stands after File, before Send to a Friend.
    m_calculator->attach(
        {client, Tabrill1, MSChart1, Frame3, mnuFile, mnuFileSeparatorExit, menuBar(), mnuTAF});
    connect(Tabrill1, &Tabrill::TabChange, m_calculator, &RepaymentCalculator::Tabrill1_TabChange);
    SetKeyboardOrder();

    connectMenus();
    setDefaultHooks();

    // Fixed size: the designed client area under the menu bar, centred on the screen.
    setFixedSize(Platform::twipsToPixels(ClientWidth),
                 Platform::twipsToPixels(ClientHeight) + menuBar()->sizeHint().height());
    Platform::centreOnScreen(this);
}

// The tab strip with the calculator's pages and the "Welcome" page, which opens first.
void frmMain::buildTabs(QWidget *client)
{
    Tabrill1 = new Tabrill(client);
    Tabrill1->setObjectName(QStringLiteral("Tabrill1"));
    for (int index = 0; index < int(std::size(TabCaptions)); ++index) {
        QWidget *page = index < RepaymentCalculator::PageCount ? m_calculator->page(index) : new QWidget;
        Tabrill1->addTab(page, QString::fromLatin1(TabCaptions[index]));
    }
    Tabrill1->setGeometry(twipsRect(120, 2160, 11775, 3615));
    Tabrill1->setDesignActiveTab(TabWelcome); // the design's opening tab: no TabChange
    m_welcome = new WelcomePage(Tabrill1, TabWelcome);
    connect(m_welcome, &WelcomePage::tabRequested, Tabrill1, &Tabrill::setActiveTab);
    connect(m_welcome, &WelcomePage::helpRequested, this, &frmMain::OpenHelpPage);
}

// The chart strip and the information panel over it, which the link bar fills and shows.
void frmMain::buildInfoPanel(QWidget *client)
{
    MSChart1 = new MSChart(client);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setGeometry(twipsRect(120, 6480, 11775, ShellLayout::ChartHeight));

    // The information panel lies over the chart strip; the link bar fills and shows it.
    Frame3 = new QGroupBox(client);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(twipsRect(240, 6500, 11535, ShellLayout::PanelHeight));
    txtUsefullInfo = new QPlainTextEdit(Frame3);
    txtUsefullInfo->setObjectName(QStringLiteral("txtUsefullInfo"));
    txtUsefullInfo->setReadOnly(true);
    txtUsefullInfo->setGeometry(twipsRect(1920, ShellLayout::InfoTextTop, 9495, ShellLayout::InfoTextHeight));
    ImgLogo = new QLabel(Frame3);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->setGeometry(twipsRect(120, ShellLayout::InfoTextTop, 1695, ShellLayout::InfoTextHeight));
    lblLink = new QLabel(Frame3);
    lblLink->setObjectName(QStringLiteral("lblLink"));
    lblLink->setGeometry(twipsRect(120, 1960, 11295, 255));
    Frame3->hide();
    m_linkBar = new LinkBar(client, Frame3);
}

// The footer's "Tips" and its divider.
void frmMain::buildFooter(QWidget *client)
{
    // "Tips" opens the tips window modeless, or brings an open one forward; it leaves
    // TipsShown alone and reports nothing.
    lblTips = new ClickLabel(QStringLiteral("Tips"), client);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    lblTipsDiv = new QLabel(QStringLiteral("|"), client);
    lblTipsDiv->setObjectName(QStringLiteral("lblTipsDiv"));
    // A divider never takes a click meant for the links beside it.
    lblTipsDiv->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QLabel *footer : {static_cast<QLabel *>(lblTips), lblTipsDiv}) {
        QFont bold = footer->font();
        bold.setBold(true);
        footer->setFont(bold);
        footer->adjustSize();
    }
    QFont underlined = lblTips->font();
    underlined.setUnderline(true);
    lblTips->setFont(underlined);
    lblTips->setForegroundRole(QPalette::Highlight);
    lblTips->setCursor(Qt::PointingHandCursor);
    lblTips->adjustSize();
    lblTips->move(Platform::twipsPoint(1320, 6060));
    lblTipsDiv->move(Platform::twipsPoint(1800, 6060));
    connect(lblTips, &ClickLabel::Click, this, [this] {
        if (showTipsWindow)
            showTipsWindow();
    });
}

// The shell's menus: File, Send to a Friend (returned: the calculator's View menu goes before
// it) and Help.
QAction *frmMain::buildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    MnuFileShowTips = mnuFile->addAction(QStringLiteral("Show tips on startup"));
    MnuFileShowTips->setObjectName(QStringLiteral("MnuFileShowTips"));
    MnuFileShowTips->setCheckable(true);
    MnuFileShowTips->setChecked(true);
    menuFileShowTipNow = mnuFile->addAction(QStringLiteral("Show tip Now"));
    menuFileShowTipNow->setObjectName(QStringLiteral("menuFileShowTipNow"));
    mnuFileSeparatorTips = mnuFile->addSeparator();
    mnuFileSeparatorExit = mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));

    auto *mnuTAF = menuBar()->addAction(QStringLiteral("&Send to a Friend"));
    mnuTAF->setObjectName(QStringLiteral("mnuTAF"));
    connect(mnuTAF, &QAction::triggered, m_linkBar, &LinkBar::mnuTAF_Click);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpHelp = mnuHelp->addAction(QStringLiteral("H&elp"));
    mnuHelpHelp->setObjectName(QStringLiteral("mnuHelpHelp"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About"));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    mnuHelp->addSeparator();
    mnuHelpDisclaimer = mnuHelp->addAction(QStringLiteral("&Disclaimer"));
    mnuHelpDisclaimer->setObjectName(QStringLiteral("mnuHelpDisclaimer"));
    return mnuTAF;
}

void frmMain::connectMenus()
{
    connect(MnuFileShowTips, &QAction::triggered, this, &frmMain::MnuFileShowTips_Click);
    connect(menuFileShowTipNow, &QAction::triggered, this, &frmMain::menuFileShowTipNow_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);
    connect(mnuHelpHelp, &QAction::triggered, this, &frmMain::mnuHelpHelp_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
    connect(mnuHelpDisclaimer, &QAction::triggered, this, &frmMain::mnuHelpDisclaimer_Click);
}

// The hooks as the program runs them; tests replace them.
void frmMain::setDefaultHooks()
{
    showDisclaimer = [this] {
        frmDisclaimer disclaimer(isVisible() ? this : nullptr);
        disclaimer.exec();
    };
    endProgram = [] {
        // Straight out, as the window system's "end": no close event, no destructor of a
        // window runs. Nothing of ours is left unwritten; stdio is flushed for good measure.
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    };

    availableArea = [this] { return Platform::availableArea(this); };
}

frmMain::~frmMain() = default;

void frmMain::SetKeyboardOrder()
{
    // Tab runs through the inputs above the tab strip, the strip, the shown page's controls
    // in reading order, then the buttons that act on them and the information panel. One
    // chain serves every page: the controls of the pages not shown are passed over.
    const RepaymentCalculator::KeyboardOrder calculator = m_calculator->keyboardOrder();

    // The strip's stop is its tab bar. As the strip's focus proxy it would only be reached
    // where the strip itself stands in the chain, before all the window's other controls.
    Tabrill1->setFocusProxy(nullptr);
    Tabrill1->setFocusPolicy(Qt::NoFocus);
    // The chain is laid from the strip on, which stands before the other controls: the window
    // still opens with the focus on the strip.
    QList<QWidget *> order = {Tabrill1->tabBar()};
    order += calculator.pages;
    order += calculator.actions;
    order += txtUsefullInfo;
    order += calculator.inputs;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void frmMain::Form_Load()
{
    IgnoreErrors = true;

    SettingsFileName = DefaultSettingsFileName;
    // The leftovers are no file the program reads, so the start does not wait for the scan.
    new AfterFirstFrame(this, [this] { RemoveLeftoverFiles(); });
    GetAppData();

    if (AppData.HasRunBefore == 0) {
        MnuFileShowTips->setChecked(true);
        AppData.AutoDialNextTime = -1;
        AppData.ShowTipsOnStartup = -1;
        if (showDisclaimer)
            showDisclaimer();
    } else {
        MnuFileShowTips->setChecked(AppData.ShowTipsOnStartup != 0);
    }

    // The link list and its information panel.
    m_linkBar->LoadLinkList();
    m_calculator->InitCalculatorTabsFirstBlock();
    // The "Welcome" tab's texts.
    m_welcome->SetUp();
    m_calculator->InitCalculatorTabsSecondBlock();
    // Last, the calculator list.
    m_welcome->LoadCalculatorList();
}

QString frmMain::SettingsFilePath() const
{
    return Platform::programFile(SettingsFileName);
}

void frmMain::RemoveLeftoverFiles()
{
    // Every file the program writes is replaced through a temporary file beside it; a run
    // killed before the rename leaves that file behind. A minute's age keeps the temporary
    // file of another running copy that is writing just now.
    constexpr std::chrono::seconds MinimumAge(60);
    const QString written[] = {
        SettingsFilePath(),
        Platform::programFile(LinkListFileName),
        Platform::programFile(PluginDatFileName),
        Platform::programFile(AffiliateLogoFolder + u'/' + AffiliateLogoFileName),
    };
    for (const QString &path : written)
        Core::removeReplaceLeftovers(path, MinimumAge);
}

void frmMain::GetAppData()
{
    AppData.DialUpConnectionName.clear();
    // A file that cannot be opened leaves the record as it was: all zero at start-up.
    if (const auto record = readAppDataFile(SettingsFilePath()))
        AppData = *record;
}

void frmMain::SaveAppData()
{
    // A file that cannot be written loses this run's settings without a word.
    writeAppDataFile(SettingsFilePath(), AppData);
}

void frmMain::ShowTipsOnce()
{
    if (TipsShown)
        return;
    QString error;
    if (showTipsWindow)
        error = showTipsWindow();
    // Set also after a failure, so the next resize does not try again.
    TipsShown = true;
    if (!error.isEmpty())
        Platform::showMessage(this, error, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                              QStringLiteral("Tips Error"));
}

// The outer height to judge the shrink by, for the window's present geometry or `inner`. The
// window system frames the window only as it shows it: until then the frame it is expected to
// get counts, so the first shrink leaves room for its title bar.
double frmMain::OuterHeight(const QRect &inner)
{
    const QRect area = availableArea ? availableArea() : QRect();
    m_judgedFrame = Platform::frameMargins(this);
    return ShellLayout::outerHeight(inner.marginsAdded(m_judgedFrame), inner, menuBar()->sizeHint().height(),
                                    area.isValid() ? area.height() : 0);
}

void frmMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Framed at last, with another frame than the shrink expected: judged again from the
    // designed height, so the window neither reaches below the area nor keeps a band too few.
    if (frameGeometry() == geometry() || Platform::frameMargins(this) == m_judgedFrame)
        return;
    QRect designed = geometry();
    designed.setHeight(Platform::twipsToPixels(ClientHeight) + menuBar()->sizeHint().height());
    ShrinkToFit(OuterHeight(designed));
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const double outer = OuterHeight(geometry());
    if (isVisible()) {
        Form_Resize(outer);
        return;
    }
    // The first resize arrives while the window is still being shown. The shrink is done
    // now; the tips window waits until the main window is on screen, so that it comes up
    // over it rather than behind it.
    ShrinkToFit(outer);
    QTimer::singleShot(0, this, [this] { ShowTipsIfChecked(); });
}

void frmMain::Form_Resize(double outerHeightTwips)
{
    ShrinkToFit(outerHeightTwips);
    ShowTipsIfChecked();
}

void frmMain::ShowTipsIfChecked()
{
    if (MnuFileShowTips->isChecked())
        ShowTipsOnce();
}

void frmMain::ShrinkToFit(double outerHeightTwips)
{
    if (const auto shrink = ShellLayout::shrinkFor(outerHeightTwips)) {
        ApplyWindowHeight(shrink->windowHeight);
        MSChart1->resize(MSChart1->width(), Platform::twipsToPixels(shrink->chartHeight));
        Frame3->resize(Frame3->width(), Platform::twipsToPixels(shrink->panelHeight));
        txtUsefullInfo->resize(txtUsefullInfo->width(), Platform::twipsToPixels(shrink->infoTextHeight));
        ImgLogo->resize(ImgLogo->width(), Platform::twipsToPixels(shrink->logoHeight));
        lblLink->move(lblLink->x(), Platform::twipsToPixels(shrink->linkTop));
        if (const QRect area = availableArea ? availableArea() : QRect(); area.isValid())
            PlaceInside(area);
    }
}

void frmMain::PlaceInside(const QRect &available)
{
    // The frame as it is about the window's present size.
    const QRect frame = frameGeometry(), inner = geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect wanted = inner.marginsAdded(margins);
    const QPoint topLeft = ShellLayout::frameInside(wanted, available);
    if (topLeft != wanted.topLeft())
        move(topLeft);
}

void frmMain::ApplyWindowHeight(double outerHeightTwips)
{
    // The window follows the outer height the shrink was judged by, so that it fits the
    // screen; a window lower than the least height is raised to it.
    const int wanted =
        ShellLayout::windowHeightPixels(outerHeightTwips, true, menuBar()->sizeHint().height());
    if (wanted > 0 && wanted != height())
        setFixedHeight(wanted);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    // Never refused. Other windows stay open; the program ends with the last of them.
    event->accept();
}

void frmMain::Form_Unload()
{
    MarkHasRunBefore();
    SaveAppData();
    m_linkBar->WriteLinkList();
}

void frmMain::MarkHasRunBefore()
{
    // A value other than 0 (1 from an older file, say) is kept as it is.
    if (AppData.HasRunBefore == 0)
        AppData.HasRunBefore = -1;
}

void frmMain::MnuFileShowTips_Click(bool checked)
{
    // The action has toggled its check mark already; the new state takes effect through
    // the settings file at the next start.
    AppData.ShowTipsOnStartup = checked ? -1 : 0;
}

void frmMain::menuFileShowTipNow_Click()
{
    TipsShown = false;
    ShowTipsOnce();
}

void frmMain::mnuFileExit_Click()
{
    MarkHasRunBefore();
    SaveAppData();
    if (endProgram)
        endProgram();
}

void frmMain::OpenHelpPage()
{
    // A missing page shows nothing: the desktop's answer is not looked at.
    Platform::shell().openDocument(this, Platform::programFile(QStringLiteral("help/Help.htm")));
}

void frmMain::mnuHelpHelp_Click()
{
    OpenHelpPage();
}

void frmMain::mnuHelpAbout_Click()
{
    OpenHelpPage();
}

void frmMain::mnuHelpDisclaimer_Click()
{
    if (showDisclaimer)
        showDisclaimer();
}
