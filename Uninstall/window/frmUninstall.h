#pragma once

#include "Installer/FileOps.h"
#include "Installer/Registration.h"
#include "Installer/RegistryStore.h"
#include "Installer/SystemLayout.h"
#include "Installer/Uninstaller.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>

class AdvButton;
class QCheckBox;
class QLabel;
class QProgressBar;

// The uninstaller's one window: reads uninstall.log from the program's own folder, asks,
// runs the removal and, on Exit, leaves the self-delete script behind when the
// uninstaller's file is still there. The close box does what Cancel or Exit does.
class frmUninstall final : public QWidget, public Installer::UninstallUi {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmUninstall)

public:
    explicit frmUninstall(QWidget *parent = nullptr);
    ~frmUninstall() override;

    // The load handler: false when the log cannot be read (after its message); the
    // program then ends without showing the window.
    bool Form_Load();

    // Ends the program at once; tests replace it.
    std::function<void()> endProgram;

    Installer::Uninstaller *uninstaller() const { return m_uninstaller.get(); }

    void setCaption(const QString &text) override;
    void setBarValue(int value) override;
    void setPercentText(const QString &text) override;
    bool yield() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdYes_Click();
    void cmdNo_Click();
    void chkShared_Toggled(bool checked);
    void WriteSelfDeleteBatch();
    void end();

    Installer::SystemLayout m_layout;
    Installer::FileSystem m_files;
    std::unique_ptr<Installer::FileRegistryStore> m_registry;
    std::unique_ptr<Installer::LedgerRegistrar> m_ledger;
    std::unique_ptr<Installer::Uninstaller> m_uninstaller;
    bool m_running = false;
    bool m_ended = false;
    QElapsedTimer m_sinceEvents;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QProgressBar *pbar1 = nullptr;
    QCheckBox *chkShared = nullptr;
    AdvButton *cmdYes = nullptr;
    AdvButton *cmdNo = nullptr;
    QLabel *lblYes = nullptr;
    QLabel *lblNo = nullptr;
};
