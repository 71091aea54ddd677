#pragma once

#include "Installer/InstallEngine.h"
#include "Installer/InstallUi.h"
#include "Installer/RegistryStore.h"
#include "Kestrelle/window/frmDocReader.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AdvButton;
class ClickLabel;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;

// The machine an install works on; the program passes the real one, tests their doubles.
struct WizardServices {
    const Installer::SystemLayout *layout = nullptr;
    Installer::FileSystem *files = nullptr;
    Installer::ComponentRegistrar *registrar = nullptr;
    Installer::Launcher *launcher = nullptr;
    Installer::RegistryStore *registry = nullptr;
};

// The setup wizard: five pages under a banner with Exit, Previous and Next, driving the
// install engine from the options page.
class frmWelcome final : public QWidget, public Installer::InstallUi {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmWelcome)

public:
    frmWelcome(const QString &installerFolder, WizardServices services, QWidget *parent = nullptr);
    ~frmWelcome() override;

    // The load handler. False when the setup script is missing: its message has been
    // shown and the program has been ended.
    bool Form_Load();

    // The page shown now, found by testing the pages in order; -1 when none is.
    int currentPage() const;

    // Program-wide values the viewer is shown with.
    QString PackageFolder;
    bool TermsAgreed = false;
    QString DocKind;

    // Ends the program at once (the install log is closed first); tests replace it.
    std::function<void()> endProgram;
    // Shows the viewer and waits for it; tests replace it to drive the viewer.
    std::function<void(frmDocReader &)> showModal;
    // The folder browser: a folder or nothing; tests replace it.
    std::function<QString()> browseForFolder;

    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdExit_Click();
    void CmdBrowse_Click();
    void lblTerms_Click();
    void lblViewReadme_Click();
    // Ends the program at once.
    void end();

    // The viewer that is open now, if any.
    frmDocReader *docReader() const { return m_reader.data(); }
    Installer::InstallEngine *engine() const { return m_engine.get(); }
    const std::optional<Installer::SetupScript> &script() const { return m_script; }
    bool ended() const { return m_ended; }

    // The install's questions and progress (page 3).
    void setTask(const QString &text) override;
    void setBar(int value) override;
    void setPercentText(const QString &text) override;
    void setNextEnabled(bool enabled) override;
    void setPreviousEnabled(bool enabled) override;
    void showPage(int page) override;
    bool askYesNo(const QString &title, const QString &text) override;
    void showError(const QString &title, const QString &text) override;
    bool loadBanner(const QString &path) override;
    bool yield() override;

private:
    // The constructor's parts, in its order.
    void buildPages();
    void buildWelcomePage();
    void buildPathPage();
    void buildOptionsPage();
    void buildProgressPage();
    void buildDonePage();
    void buildBanner();
    void buildFooter();
    void wireHandlers();

    void prepareWindow();
    void chkOverWrite_Changed();
    void RegisterUninstallEntry();
    void FinishAndRun();
    void showReader(bool modal);
    // The viewer's "I AGREE": Next is enabled and the agreement kept for the run.
    void termsAgreedInViewer();
    QString BrowseForInstallFolder();

    WizardServices m_services;
    std::optional<Installer::SetupScript> m_script;
    std::unique_ptr<Installer::InstallEngine> m_engine;
    std::optional<Installer::InstallOutcome> m_outcome;
    QPointer<frmDocReader> m_reader;
    bool m_ended = false;
    // The bar, the task and the percentage change once a file: given to the controls and
    // painted at most once a frame, and the last change always, through the event loop.
    void changeProgress();
    void takeProgress();
    std::optional<QString> m_task;
    std::optional<int> m_bar;
    std::optional<QString> m_percent;
    // The install page with its buttons, held until a frame after the click.
    void holdProgressPage();
    void paintProgress();
    QElapsedTimer m_progressPainted;
    QElapsedTimer m_sinceEvents;
    QTimer m_progressTimer;

    QFrame *Frame1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QList<QGroupBox *> Frame2;
    QLabel *Label2 = nullptr;
    QLineEdit *txtPath = nullptr;
    AdvButton *CmdBrowse = nullptr;
    QCheckBox *chkMenus = nullptr;
    QCheckBox *chkDesktop = nullptr;
    QCheckBox *chkOverWrite = nullptr;
    QCheckBox *chkOverwriteSystem = nullptr;
    QLabel *lblTask = nullptr;
    QProgressBar *PBar1 = nullptr;
    QLabel *lblPercent = nullptr;
    QLabel *Label4 = nullptr;
    ClickLabel *lblViewReadme = nullptr;
    QCheckBox *chkRunProgram = nullptr;
    ClickLabel *lblTerms = nullptr;
    AdvButton *cmdExit = nullptr;
    AdvButton *cmdPrevious = nullptr;
    AdvButton *cmdNext = nullptr;
};
