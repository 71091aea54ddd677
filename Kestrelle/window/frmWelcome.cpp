#include "Kestrelle/window/frmWelcome.h"

#include "Common/AdvButton.h"
#include "Common/ClickLabel.h"
#include "Common/DesignWidgets.h"
#include "Installer/AddRem.h"
#include "Installer/FileOps.h"
#include "Installer/Folders.h"
#include "Installer/InstallPath.h"
#include "Kestrelle/window/FolderDialog.h"
#include "Kestrelle/window/frmDocReader.h"
#include "Platform/Colours.h"
#include "Platform/FixedWindow.h"
#include "Platform/MessageBoxes.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QStyle>
#include <algorithm>

#include <cstdlib>
#include <utility>

namespace {

// The progress is painted at most once in this time.
constexpr int FrameMs = 16;
// Events are handled during an install at most once in this time.
constexpr int EventsMs = 8;
const QColor PageColour(236, 233, 216);

QCheckBox *designCheck(QWidget *parent, const char *name, const QString &caption, double left, double top)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(Platform::twipsPoint(left, top));
    box->adjustSize();
    return box;
}

QLabel *designLabel(QWidget *parent, const char *name, const QString &text, double left, double top,
                    double width, double height)
{
    return ::designLabel(parent, QString::fromLatin1(name), text,
                         Platform::twipsRect(left, top, width, height));
}

// The design's font: Tahoma 8.25.
QFont tahoma()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

ClickLabel *designLink(QWidget *parent, const char *name, const QString &text, double left, double top)
{
    auto *link = new ClickLabel(text, parent);
    link->setObjectName(QString::fromLatin1(name));
    QFont font = tahoma();
    font.setBold(true);
    font.setUnderline(true);
    link->setFont(font);
    link->setStyleSheet(QStringLiteral("color: rgb(0,0,128); background: transparent;"));
    link->setCursor(Qt::PointingHandCursor);
    link->move(Platform::twipsPoint(left, top));
    link->adjustSize();
    link->hide();
    return link;
}

void setBackColour(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

} // namespace

frmWelcome::frmWelcome(const QString &installerFolder, WizardServices services, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowIcon(Platform::suiteIcon());
    setWindowTitle(QStringLiteral("Kestrelle"));
    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, &frmWelcome::paintProgress);
    setWindowFlags(Platform::FixedWindowFlags);
    setFont(tahoma());
    Platform::fixAndCentre(this, Platform::twipsSize(8085, 4935));

    PackageFolder = installerFolder;
    endProgram = [] { std::_Exit(0); };
    showModal = [](frmDocReader &reader) { reader.exec(); };
    browseForFolder = [this] {
        return chooseFolderLeavingNoSettings(this, QStringLiteral("Select installation folder:"));
    };

    // Pages first, so the banner and the footer lie above them.
    buildPages();
    buildBanner();
    buildFooter();
    wireHandlers();
}

// The five pages, one at a time in the same place under the banner.
void frmWelcome::buildPages()
{
    const QStringList titles = {
        QStringLiteral("Welcome"), QStringLiteral("Please choose a path to Install this program to.."),
        QStringLiteral("Would you like to setup menu groups?"), QStringLiteral("Installation in Progress.."),
        QStringLiteral("Installation Complete")};
    for (int index = 0; index < titles.size(); ++index) {
        auto *page = new QGroupBox(titles[index], this);
        page->setObjectName(QStringLiteral("Frame2_%1").arg(index));
        page->setGeometry(Platform::twipsRect(120, 3240, 7815, 975));
        Frame2.append(page);
    }

    buildWelcomePage();
    buildPathPage();
    buildOptionsPage();
    buildProgressPage();
    buildDonePage();
}

void frmWelcome::buildWelcomePage()
{
    Label2 = designLabel(Frame2[0], "Label2",
                         QStringLiteral("[Program Name] is about to be installed. This wizard will guide you "
                                        "through the installation. Please click 'next' to continue."),
                         240, 360, 7335, 375);
    Label2->setWordWrap(true);
}

void frmWelcome::buildPathPage()
{
    txtPath = new QLineEdit(QStringLiteral("C:\\Program Files\\Corvath\\Lintrove\\"), Frame2[1]);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setGeometry(Platform::twipsRect(240, 360, 6375, 285));
    CmdBrowse = new AdvButton(QStringLiteral("Browse.."), Frame2[1]);
    CmdBrowse->setObjectName(QStringLiteral("CmdBrowse"));
    CmdBrowse->setTwipsGeometry(6720, 360, 855, 255);
}

void frmWelcome::buildOptionsPage()
{
    auto *shape2 = new QFrame(Frame2[2]);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setStyleSheet(QStringLiteral("#Shape2 { border: 1px dotted black; }"));
    chkMenus = designCheck(Frame2[2], "chkMenus", QStringLiteral("Setup Menus"), 360, 360);
    chkMenus->setChecked(true);
    chkDesktop =
        designCheck(Frame2[2], "chkDesktop", QStringLiteral("Add a shortcut to the desktop"), 360, 600);
    chkDesktop->setChecked(true);
    chkOverWrite =
        designCheck(Frame2[2], "chkOverWrite", QStringLiteral("Overwrite existing files?"), 3600, 280);
    chkOverWrite->setToolTip(QStringLiteral(
        "Overwrites existing files when installing. (Factory default is the recommended setting, "
        "it is normally not required that you change this option)."));
    chkOverwriteSystem =
        designCheck(Frame2[2], "chkOverwriteSystem", QStringLiteral("Overwrite system files?"), 3600, 520);
    chkOverwriteSystem->setToolTip(
        QStringLiteral("Overwrites system files (dll's ocx's tbls's etc) if they exist "
                       "(enable this option if you are doing an upgrade)."));

    // The design's panel border runs through its caption; ours lies under the caption, lower.
    // The dotted frame at the design's place would stick out over it: the frame and the two
    // boxes it groups go down by as much, and the frame ends inside the border.
    const QRect inside = Frame2[2]->contentsRect();
    QRect dotted = Platform::twipsRect(3360, 230, 4335, 615);
    const int down = std::max(0, inside.top() + 1 - dotted.top());
    dotted.translate(0, down);
    for (QCheckBox *box : {chkOverWrite, chkOverwriteSystem})
        box->move(box->x(), box->y() + down);
    dotted.setBottom(std::min(std::max(dotted.bottom(), chkOverwriteSystem->geometry().bottom() + 1),
                              inside.bottom() - 1));
    shape2->setGeometry(dotted);
}

void frmWelcome::buildProgressPage()
{
    auto *label3 = designLabel(Frame2[3], "Label3", QStringLiteral("Process:"), 240, 360, 800, 255);
    QFont bold = font();
    bold.setBold(true);
    label3->setFont(bold);
    lblTask = designLabel(Frame2[3], "lblTask", QStringLiteral("Task Name"), 1080, 360, 5535, 255);
    PBar1 = new QProgressBar(Frame2[3]);
    PBar1->setObjectName(QStringLiteral("PBar1"));
    PBar1->setGeometry(Platform::twipsRect(240, 600, 6495, 255));
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    PBar1->setTextVisible(false);
    lblPercent = designLabel(Frame2[3], "lblPercent", QStringLiteral("0%"), 6840, 600, 700, 255);
}

void frmWelcome::buildDonePage()
{
    QFont bold = font();
    bold.setBold(true);
    auto *image2 = new QLabel(Frame2[4]);
    image2->setObjectName(QStringLiteral("Image2"));
    image2->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    // At the design's place, but inside the page's border, which lies under the caption.
    const QPoint designed = Platform::twipsPoint(120, 170);
    image2->move(designed.x(), std::max(designed.y(), Frame2[4]->contentsRect().top() + 1));
    image2->adjustSize();
    Label4 = designLabel(Frame2[4], "Label4",
                         QStringLiteral("Congratulations! Installation has completed successfully!"), 1320,
                         240, 6400, 255);
    Label4->setFont(bold);
    lblViewReadme = designLink(Frame2[4], "lblViewReadme", QStringLiteral("View Readme"), 1320, 450);
    chkRunProgram = designCheck(Frame2[4], "chkRunProgram", QStringLiteral("Run program now!"), 1320, 680);
    chkRunProgram->setChecked(true);
}

// The banner at the top: the picture and the program's name under it.
void frmWelcome::buildBanner()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Platform::twipsRect(0, 0, 8175, 3135));
    setBackColour(Frame1, QApplication::palette().color(QPalette::HighlightedText));
    Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Platform::twipsRect(-120, 0, 8205, 2850));
    // The picture shows at its own size from the box's top left corner, never stretched.
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *image4 = new QFrame(Frame1);
    image4->setObjectName(QStringLiteral("Image4"));
    image4->setGeometry(Platform::twipsRect(0, 2850, 8085, 285));
    image4->setStyleSheet(QStringLiteral("#Image4 { border-top: 1px solid rgb(160,160,160); }"));
    Label1 =
        designLabel(Frame1, "Label1", QStringLiteral("[Program Name] Installation.."), 120, 2880, 7695, 255);
    Label1->setStyleSheet(QStringLiteral("background: transparent;"));
}

// The white footer with the terms link and the three buttons.
void frmWelcome::buildFooter()
{
    auto *shape1 = new QFrame(this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(Platform::twipsRect(-120, 4320, 8325, 615));
    setBackColour(shape1, Qt::white);
    lblTerms = designLink(this, "lblTerms", QStringLiteral("Terms and Conditions"), 360, 4500);

    cmdExit = new AdvButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setTwipsGeometry(3720, 4440, 1335, 375);
    cmdPrevious = new AdvButton(QStringLiteral("&Previous"), this);
    cmdPrevious->setObjectName(QStringLiteral("cmdPrevious"));
    cmdPrevious->setTwipsGeometry(5160, 4440, 1335, 375);
    cmdNext = new AdvButton(QStringLiteral("&Next"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setTwipsGeometry(6600, 4440, 1335, 375);
}

void frmWelcome::wireHandlers()
{
    connect(cmdNext, &AdvButton::Click, this, &frmWelcome::cmdNext_Click);
    connect(cmdPrevious, &AdvButton::Click, this, &frmWelcome::cmdPrevious_Click);
    connect(cmdExit, &AdvButton::Click, this, &frmWelcome::cmdExit_Click);
    connect(CmdBrowse, &AdvButton::Click, this, &frmWelcome::CmdBrowse_Click);
    connect(lblTerms, &ClickLabel::Click, this, &frmWelcome::lblTerms_Click);
    connect(lblViewReadme, &ClickLabel::Click, this, &frmWelcome::lblViewReadme_Click);
    connect(chkOverWrite, &QCheckBox::stateChanged, this, &frmWelcome::chkOverWrite_Changed);
    // Only the window preparation can set the grayed state; a click leaves a plain box.
    connect(chkOverWrite, &QCheckBox::clicked, this, [this] { chkOverWrite->setTristate(false); });
}

frmWelcome::~frmWelcome() = default;

bool frmWelcome::Form_Load()
{
    while (PackageFolder.size() > 1 && (PackageFolder.endsWith(u'/') || PackageFolder.endsWith(u'\\')))
        PackageFolder.chop(1);

    TermsAgreed = false;
    DocKind = QStringLiteral("TERMS");
    Installer::FileFailure unread;
    m_script = Installer::LoadSetupScript(PackageFolder, &unread);
    if (!m_script) {
        // The message names no reason; standard error does.
        Installer::writeFailures(u"Kestrelle", {unread});
        Platform::showMessage(this, Installer::ScriptMissingText, Platform::MsgButtons::Ok,
                              Platform::MsgIcon::Critical, Installer::ScriptMissingTitle);
        end();
        return false;
    }
    Installer::InstallServices services;
    services.layout = m_services.layout;
    services.files = m_services.files;
    services.registrar = m_services.registrar;
    services.launcher = m_services.launcher;
    services.ui = this;
    m_engine = std::make_unique<Installer::InstallEngine>(*m_script, PackageFolder, services);
    prepareWindow();

    m_engine->ShowBannerImage(-1);
    for (QWidget *page : std::as_const(Frame2)) {
        setBackColour(page, PageColour);
        page->hide();
    }
    Frame2[0]->show();
    for (QWidget *widget : {static_cast<QWidget *>(chkRunProgram), static_cast<QWidget *>(chkMenus),
                            static_cast<QWidget *>(chkDesktop), static_cast<QWidget *>(chkOverWrite),
                            static_cast<QWidget *>(this)})
        setBackColour(widget, PageColour);

    lblViewReadme->setVisible(m_script->readme != QLatin1String("NO"));
    if (m_script->terms != QLatin1String("NO")) {
        lblTerms->show();
        cmdNext->setEnabled(false);
        DocKind = QStringLiteral("TERMS");
        showReader(true);
    }
    return !m_ended;
}

void frmWelcome::prepareWindow()
{
    Frame1->raise();
    for (QWidget *page : std::as_const(Frame2)) {
        page->hide();
        page->move(Platform::twipsPoint(120, 3250));
    }
    Frame2[0]->show();
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(110, 110, 110));
    Label1->setPalette(palette);
    Label1->setGeometry(0, Label1->y(), Frame1->width(), Label1->height());
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setText(m_script->programName + QStringLiteral(" Installation"));
    Label2->setText(m_script->programName +
                    QStringLiteral(" is about to be installed. This wizard will guide you through the "
                                   "installation. Please click 'next' to continue."));

    const QString &overwrite = m_script->defOverwrite;
    if (overwrite == QLatin1String("YES")) {
        chkOverWrite->setCheckState(Qt::Checked);
        chkOverWrite_Changed();
        chkOverwriteSystem->setCheckState(Qt::Checked);
    } else if (overwrite == QLatin1String("DEFAULT")) {
        chkOverWrite->setTristate(true);
        chkOverWrite->setCheckState(Qt::PartiallyChecked);
        chkOverWrite_Changed();
    } else {
        chkOverWrite->setCheckState(Qt::Unchecked);
        chkOverWrite_Changed();
    }
}

void frmWelcome::chkOverWrite_Changed()
{
    if (chkOverWrite->checkState() == Qt::Checked) {
        chkOverwriteSystem->setEnabled(true);
    } else {
        chkOverwriteSystem->setCheckState(Qt::Unchecked);
        chkOverwriteSystem->setEnabled(false);
    }
}

int frmWelcome::currentPage() const
{
    for (int index = 0; index < Frame2.size(); ++index) {
        if (!Frame2[index]->isHidden())
            return index;
    }
    return -1;
}

void frmWelcome::showPage(int page)
{
    for (QWidget *frame : std::as_const(Frame2))
        frame->hide();
    if (page >= 0 && page < Frame2.size())
        Frame2[page]->show();
}

void frmWelcome::cmdNext_Click()
{
    if (!m_script)
        return;
    switch (currentPage()) {
    case 0: {
        showPage(1);
        txtPath->setText(Installer::defaultInstallPath(m_script->defPath, m_services.layout));
        txtPath->selectAll();
        txtPath->setFocus();
        break;
    }
    case 1: {
        const auto checked = Installer::checkInstallPath(txtPath->text(), m_services.layout);
        if (const auto *refused = std::get_if<Installer::InstallPathRefused>(&checked)) {
            Platform::showMessage(this, refused->text, Platform::MsgButtons::Ok,
                                  Platform::MsgIcon::Information);
            txtPath->setFocus();
            return;
        }
        const QString &path = std::get<QString>(checked);
        if (path != txtPath->text())
            txtPath->setText(path);
        showPage(2);
        break;
    }
    case 2: {
        holdProgressPage();
        showPage(3);
        Installer::InstallOptions options;
        options.pathText = txtPath->text();
        options.overwriteExisting = chkOverWrite->checkState() == Qt::Checked            ? 1
                                    : chkOverWrite->checkState() == Qt::PartiallyChecked ? 2
                                                                                         : 0;
        options.overwriteSystem = chkOverwriteSystem->isChecked();
        options.menus = chkMenus->isChecked();
        options.desktop = chkDesktop->isChecked();
        m_outcome = m_engine->RunInstall(options);
        // The controls show the run's last state at once; the frame's timer paints it.
        takeProgress();
        // The last page names only how many failed; which ones and why go to standard error.
        Installer::writeFailures(u"Kestrelle", m_outcome->failed);
        RegisterUninstallEntry();
        break;
    }
    case 3:
        showPage(4);
        // After a run with failures the page says what went wrong instead of congratulating.
        if (m_outcome && m_outcome->failures() > 0)
            Label4->setText(QStringLiteral("Installation has completed, but %1 of its operations failed.")
                                .arg(m_outcome->failures()));
        cmdNext->setCaption(QStringLiteral("&Finished!"));
        m_engine->ShowBannerImage(101);
        break;
    case 4: FinishAndRun(); break;
    default: break;
    }
}

void frmWelcome::cmdPrevious_Click()
{
    const int page = currentPage();
    if (page >= 1 && page <= 3) {
        showPage(page - 1);
    } else if (page == 4) {
        showPage(3);
        cmdNext->setCaption(QStringLiteral("&Next"));
    }
}

void frmWelcome::cmdExit_Click()
{
    if (Platform::showMessage(this, QStringLiteral("Are you sure you want to exit?"),
                              Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                              QStringLiteral("Are you sure?")) == Platform::MsgResult::Yes)
        end();
}

QString frmWelcome::BrowseForInstallFolder()
{
    return browseForFolder ? browseForFolder() : QString();
}

void frmWelcome::CmdBrowse_Click()
{
    const QString folder = BrowseForInstallFolder();
    if (!folder.isEmpty())
        txtPath->setText(folder);
}

void frmWelcome::RegisterUninstallEntry()
{
    // Only a completed install gets an entry: an entry for a run that stopped part-way
    // would promise an uninstall that has no complete log behind it.
    if (!m_outcome || !m_outcome->completed || !m_services.registry)
        return;
    Installer::AddUninstallEntry(*m_services.registry, m_script->programName,
                                 Installer::uninstallCommand(m_engine->context().installFolder));
}

void frmWelcome::FinishAndRun()
{
    if (chkRunProgram->checkState() == Qt::Checked) {
        QString exePath = m_script->exePath;
        if (!exePath.isEmpty() && !exePath.endsWith(u'\\') && !exePath.endsWith(u'/'))
            exePath += u'\\';
        const std::optional<QString> folder =
            Installer::ExpandPathMacro(m_engine->context(), exePath, Installer::MacroUse::ProgramFolder);
        if (folder && m_services.launcher)
            m_services.launcher->startProgram(*folder + m_script->appName, {}, *folder);
    }
    end();
}

void frmWelcome::showReader(bool modal)
{
    if (m_reader) {
        if (!modal)
            return; // the terms viewer is open already and simply stays
        m_reader->close();
        delete m_reader;
        m_reader = nullptr;
    }
    auto *reader = new frmDocReader(this, DocumentRequest{PackageFolder, DocKind, TermsAgreed});
    connect(reader, &frmDocReader::termsAgreed, this, &frmWelcome::termsAgreedInViewer);
    connect(reader, &frmDocReader::termsDeclined, this, &frmWelcome::end);
    m_reader = reader;
    reader->Form_Load();
    if (modal) {
        reader->setModal(true);
        showModal(*reader);
        if (m_reader == reader) {
            m_reader = nullptr;
            delete reader;
        }
        return;
    }
    connect(reader, &QDialog::finished, this, [this, reader] {
        if (m_reader == reader)
            m_reader = nullptr;
        reader->deleteLater();
    });
    reader->show();
}

void frmWelcome::lblTerms_Click()
{
    DocKind = QStringLiteral("TERMS");
    showReader(false);
}

void frmWelcome::lblViewReadme_Click()
{
    DocKind = QStringLiteral("README");
    showReader(true);
}

void frmWelcome::termsAgreedInViewer()
{
    cmdNext->setEnabled(true);
    TermsAgreed = true;
}

void frmWelcome::end()
{
    m_ended = true;
    // The log must be whole on the disk before the program goes.
    if (m_engine)
        m_engine->log().close();
    if (endProgram)
        endProgram();
}

void frmWelcome::setTask(const QString &text)
{
    if (m_task.value_or(lblTask->text()) != text) {
        m_task = text;
        changeProgress();
    }
}

void frmWelcome::setBar(int value)
{
    value = qBound(0, value, 100);
    if (m_bar.value_or(PBar1->value()) != value) {
        m_bar = value;
        changeProgress();
    }
}

void frmWelcome::setPercentText(const QString &text)
{
    if (m_percent.value_or(lblPercent->text()) != text) {
        m_percent = text;
        changeProgress();
    }
}

// The bar, the task and the percentage change once a file, and a bar repaints itself at once
// on every visible step (several times the copying itself): the changes are kept and given to
// the controls when they are painted, at most once a frame, and at the end of the run.
void frmWelcome::changeProgress()
{
    if (!m_progressPainted.isValid() || m_progressPainted.hasExpired(FrameMs))
        paintProgress();
    else if (!m_progressTimer.isActive())
        m_progressTimer.start(FrameMs);
}

// The controls take the kept changes with their updates held; paintProgress lets them paint.
void frmWelcome::takeProgress()
{
    if (m_task) {
        lblTask->setUpdatesEnabled(false);
        lblTask->setText(*std::exchange(m_task, std::nullopt));
    }
    if (m_bar) {
        PBar1->setUpdatesEnabled(false);
        PBar1->setValue(*std::exchange(m_bar, std::nullopt));
    }
    if (m_percent) {
        lblPercent->setUpdatesEnabled(false);
        lblPercent->setText(*std::exchange(m_percent, std::nullopt));
    }
}

// The page, its disabled buttons and the first progress are painted together once the
// click's frame has passed, not the empty page first and its progress again moments later:
// an install shorter than a frame (the usual one) shows its page once, complete, and its
// files are not kept waiting for a picture no one could see.
void frmWelcome::holdProgressPage()
{
    setUpdatesEnabled(false);
    m_progressPainted.start();
    m_progressTimer.start(FrameMs);
    // The click's events have just been handled: the next ones wait as long as any.
    m_sinceEvents.start();
}

void frmWelcome::paintProgress()
{
    m_progressTimer.stop();
    takeProgress();
    setUpdatesEnabled(true);
    // Updates enabled again ask for a paint, which the next pass of the event loop does.
    for (QWidget *shown :
         {static_cast<QWidget *>(PBar1), static_cast<QWidget *>(lblTask), static_cast<QWidget *>(lblPercent)})
        shown->setUpdatesEnabled(true);
    m_progressPainted.start();
}

void frmWelcome::setNextEnabled(bool enabled)
{
    cmdNext->setEnabled(enabled);
}

void frmWelcome::setPreviousEnabled(bool enabled)
{
    cmdPrevious->setEnabled(enabled);
}

bool frmWelcome::askYesNo(const QString &title, const QString &text)
{
    return Platform::showMessage(this, text, Platform::MsgButtons::YesNo, Platform::MsgIcon::Information,
                                 title) == Platform::MsgResult::Yes;
}

void frmWelcome::showError(const QString &title, const QString &text)
{
    Platform::showMessage(this, text, Platform::MsgButtons::Ok, Platform::MsgIcon::Critical, title);
}

bool frmWelcome::loadBanner(const QString &path)
{
    // Read as a file of the package: a pipe there is no picture, and nothing waits on it.
    const Core::FileReadResult bytes = Installer::readPackageFile(path, PackageFolder);
    QPixmap picture;
    if (!bytes.ok() || (!picture.loadFromData(bytes.data) &&
                        !picture.loadFromData(bytes.data, QFileInfo(path).suffix().toLatin1().constData())))
        return false;
    Image1->setPixmap(picture);
    return true;
}

bool frmWelcome::yield()
{
    // The engine yields after every file and folder; events are handled at most once in
    // that time, so Exit and the painting keep up without the run waiting on the event loop.
    if (!m_sinceEvents.isValid() || m_sinceEvents.hasExpired(EventsMs)) {
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
    return !m_ended;
}
