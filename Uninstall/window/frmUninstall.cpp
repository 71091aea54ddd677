#include "Uninstall/window/frmUninstall.h"

#include "Common/AdvButton.h"
#include "Common/DesignWidgets.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/FixedWindow.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Shell.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

namespace {
// A label that reports a click, as the design's labels do.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (onClick && event->button() == Qt::LeftButton)
            onClick();
    }
};

QLabel *designLabel(QWidget *parent, const char *name, const QString &text, double left, double top,
                    double width, double height, bool bold)
{
    QLabel *label =
        ::designLabel(parent, QString::fromLatin1(name), text, Platform::twipsRect(left, top, width, height));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}
} // namespace

frmUninstall::frmUninstall(QWidget *parent) : QWidget(parent), m_layout(Installer::SystemLayout::current())
{
    setObjectName(QStringLiteral("frmUninstall"));
    setWindowIcon(Platform::suiteIcon());
    setWindowTitle(QStringLiteral("Uninstall"));
    setWindowFlags(Platform::FixedWindowFlags);
    setFixedSize(Platform::twipsSize(5745, 2175));
    // The whole window in the middle, its title bar counted.
    Platform::centreFrameOnScreen(this);
    setFont(arialFont(8.25));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Platform::toQColor(Platform::rgb(60, 97, 178)));
    setPalette(palette);

    Label1 = designLabel(this, "Label1",
                         QStringLiteral("You are about to uninstall [program name] and all its components."),
                         315, 720, 5295, 375, false);
    Label2 = designLabel(this, "Label2", QStringLiteral(" Are you sure?"), 285, 1080, 1335, 255, true);
    Label4 = designLabel(this, "Label4", QStringLiteral("100%"), 240, 1080, 5295, 255, true);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->hide();

    pbar1 = new QProgressBar(this);
    pbar1->setObjectName(QStringLiteral("pbar1"));
    pbar1->setGeometry(Platform::twipsRect(240, 1320, 5295, 255));
    pbar1->setRange(0, 7);
    pbar1->setTextVisible(false);
    pbar1->hide();

    chkShared = new QCheckBox(QStringLiteral("Remove shared componants"), this);
    chkShared->setObjectName(QStringLiteral("chkShared"));
    chkShared->setGeometry(Platform::twipsRect(360, 1800, 2370, 210));
    // The design's width clips the caption in our font: grow it to the caption.
    chkShared->resize(qMax(chkShared->width(), chkShared->sizeHint().width()), chkShared->height());

    // The labels lie beneath the buttons, which cover them.
    auto *yesLabel = new ClickLabel(QStringLiteral("Yes!"), this);
    yesLabel->setObjectName(QStringLiteral("lblYes"));
    yesLabel->setStyleSheet(
        QStringLiteral("color: rgb(0,255,0); font-weight: bold; text-decoration: underline;"));
    yesLabel->move(Platform::twipsPoint(3540, 1755));
    yesLabel->adjustSize();
    lblYes = yesLabel;
    auto *noLabel = new ClickLabel(QStringLiteral("No!"), this);
    noLabel->setObjectName(QStringLiteral("lblNo"));
    noLabel->setStyleSheet(
        QStringLiteral("color: rgb(255,0,0); font-weight: bold; text-decoration: underline;"));
    noLabel->move(Platform::twipsPoint(4800, 1755));
    noLabel->adjustSize();
    noLabel->onClick = [this] { end(); };
    lblNo = noLabel;

    cmdYes = new AdvButton(QStringLiteral("Uninstall"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdNo = new AdvButton(QStringLiteral("Cancel"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    connect(cmdYes, &AdvButton::Click, this, &frmUninstall::cmdYes_Click);
    connect(cmdNo, &AdvButton::Click, this, &frmUninstall::cmdNo_Click);
    connect(chkShared, &QCheckBox::toggled, this, &frmUninstall::chkShared_Toggled);

    endProgram = [] { QCoreApplication::exit(0); };
}

frmUninstall::~frmUninstall() = default;

bool frmUninstall::Form_Load()
{
    cmdYes->setTwipsGeometry(3090, 1680, 1185, 375);
    cmdNo->setTwipsGeometry(4410, 1680, 1185, 375);
    QPalette palette = chkShared->palette();
    palette.setColor(QPalette::Window, Platform::toQColor(Platform::rgb(60, 97, 178)));
    palette.setColor(QPalette::WindowText, Platform::toQColor(Platform::SystemWindowText));
    chkShared->setPalette(palette);
    // A button fills with its Button colour by default: the box sits on the window's blue.
    chkShared->setBackgroundRole(QPalette::Window);
    chkShared->setForegroundRole(QPalette::WindowText);
    chkShared->setAutoFillBackground(true);

    const QString folder = Platform::programFolder();
    const QString logPath = folder + u'/' + Installer::UninstallLogName;
    const Installer::UninstallLogRead log = Installer::ReadUninstallLog(logPath);
    if (!log.ok()) {
        // The message names no reason; standard error does.
        Installer::writeFailures(u"Uninstall", {{logPath, log.text()}});
        Platform::showMessage(this, Installer::UninstallLogMissingText, Platform::MsgButtons::Ok,
                              Platform::MsgIcon::Critical, Installer::UninstallLogMissingTitle);
        return false;
    }
    m_registry = std::make_unique<Installer::FileRegistryStore>(m_layout.registryFile);
    m_ledger = std::make_unique<Installer::LedgerRegistrar>(m_layout.ledgerFile);
    Installer::UninstallServices services;
    services.layout = &m_layout;
    services.files = &m_files;
    services.registry = m_registry.get();
    services.registrar = m_ledger.get();
    services.ui = this;
    m_uninstaller = std::make_unique<Installer::Uninstaller>(log.contents, folder, services);
    Label1->setText(m_uninstaller->prompt());
    setWindowTitle(m_uninstaller->windowCaption());
    return true;
}

void frmUninstall::setCaption(const QString &text)
{
    Label1->setText(text);
    // A closing text longer than the design's two lines (the folders that keep the user's
    // files) grows upward into the window's empty top, its last line where the design puts it.
    const QRect design = Platform::twipsRect(315, 720, 5295, 375);
    const int needed = Label1->heightForWidth(design.width());
    if (needed <= design.height()) {
        Label1->setGeometry(design);
        Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    const int top = std::max(design.bottom() + 1 - needed, Platform::twipsRect(0, 90, 0, 0).top());
    Label1->setGeometry(design.left(), top, design.width(), design.bottom() + 1 - top);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

void frmUninstall::setBarValue(int value)
{
    pbar1->setValue(value);
}

void frmUninstall::setPercentText(const QString &text)
{
    Label4->setText(text);
}

bool frmUninstall::yield()
{
    // Events are handled at most every 20 ms: a log of a million lines keeps the window
    // painted and Exit working without spending the run on the event loop.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= 20) {
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
    return !m_ended;
}

void frmUninstall::chkShared_Toggled(bool checked)
{
    if (!checked)
        return;
    const Platform::MsgResult answer =
        Platform::showMessage(this, Installer::SharedWarningText, Platform::MsgButtons::YesNo,
                              Platform::MsgIcon::Information, Installer::SharedWarningTitle);
    if (answer == Platform::MsgResult::No)
        chkShared->setChecked(false);
}

void frmUninstall::cmdYes_Click()
{
    if (!m_uninstaller || m_running || m_uninstaller->done())
        return;
    m_running = true;
    cmdYes->setEnabled(false);
    cmdNo->setCaption(QStringLiteral("Exit"));
    Label2->hide();
    chkShared->hide();
    Label4->show();
    pbar1->setMaximum(7);
    pbar1->show();
    m_uninstaller->RunUninstall(chkShared->isChecked());
    m_running = false;
    // The window says how many items were left; standard error says which and why.
    Installer::writeFailures(u"Uninstall", m_uninstaller->failures());
}

void frmUninstall::cmdNo_Click()
{
    if (m_uninstaller && m_uninstaller->done() && !m_running)
        WriteSelfDeleteBatch();
    end();
}

void frmUninstall::WriteSelfDeleteBatch()
{
    // The run never removes the uninstaller's own file and its log (so a stopped run can be
    // run again): the script removes them, and the folders only they kept, once the program
    // has ended.
    const QString folder = Platform::programFolder();
    const QString program = m_uninstaller->ownExecutable();
    if (!QFile::exists(program))
        return;
    const QString script = Installer::writeSelfDeleteScript(folder);
    if (script.isEmpty())
        return;
    Platform::shell().startProgram(QStringLiteral("/bin/sh"),
                                   Installer::selfDeleteArguments(script, QCoreApplication::applicationPid(),
                                                                  m_uninstaller->filesLeftForScript(),
                                                                  m_uninstaller->foldersLeftForScript()),
                                   QString());
}

void frmUninstall::end()
{
    m_ended = true;
    close();
    if (endProgram)
        endProgram();
}
