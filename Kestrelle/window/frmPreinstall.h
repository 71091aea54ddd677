#pragma once

#include "Installer/FileOps.h"
#include "Installer/Registration.h"

#include <QWidget>

#include <functional>

class QLabel;

// A component the installer's own windows need in the system folder.
struct SetupComponent {
    QString name; // the file name in the installer's folder and in the system folder
};

// The components of this platform: none, since the run-time comes from the system's
// packages. Tests hand the window a table of their own.
QList<SetupComponent> setupComponents();

// The first window: puts the setup components in the system folder, then opens the wizard.
class frmPreinstall final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmPreinstall)

public:
    frmPreinstall(const QString &installerFolder, const QString &windowsFolder,
                  QList<SetupComponent> components, Installer::FileSystem &files,
                  Installer::ComponentRegistrar &registrar, QWidget *parent = nullptr);

    // The whole pre-install; runs once when the window is first shown.
    void RunPreinstall();
    void CopyAndRegister(const QString &source, const QString &target, bool overwrite);

    // Shows the wizard without waiting for it; the program sets it.
    std::function<void()> showWizard;
    // Ends the program at once; tests replace it.
    std::function<void()> endProgram;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fail(int code, const QString &description);
    void clearFailure();

    QString m_installerFolder;
    QString m_windowsFolder;
    QList<SetupComponent> m_components;
    Installer::FileSystem &m_files;
    Installer::ComponentRegistrar &m_registrar;
    bool m_started = false;
    int m_stage = 0;
    int m_failureCode = 0;
    QString m_failureText;
    QLabel *Label1 = nullptr;
};
