/*
 * Starts the installer as a Qt application carrying the suite's icon, and gathers the system
 * layout, the ledger, the registry, the launcher and the disk file system into one services
 * record. The pre-install window shows first. The welcome wizard is made only when that window
 * calls its showWizard callback, and it is shown only when its Form_Load returns true.
 */
#include "Installer/FileOps.h"
#include "Installer/Folders.h"
#include "Installer/InstallUi.h"
#include "Installer/Registration.h"
#include "Installer/RegistryStore.h"
#include "Installer/SystemLayout.h"
#include "Kestrelle/window/frmPreinstall.h"
#include "Kestrelle/window/frmWelcome.h"
#include "Platform/SuiteIcon.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Message boxes and dialogs carry the suite's icon as the program's windows do.
    QApplication::setWindowIcon(Platform::suiteIcon());
    QApplication::setApplicationName(QStringLiteral("Kestrelle"));

    const Installer::SystemLayout layout = Installer::SystemLayout::current();
    Installer::LedgerRegistrar ledger(layout.ledgerFile);
    Installer::FileRegistryStore registry(layout.registryFile);
    Installer::DetachedLauncher launcher;
    // The package is the folder the installer runs from.
    const QString installerFolder = QCoreApplication::applicationDirPath();

    WizardServices services;
    services.layout = &layout;
    services.files = &Installer::diskFileSystem();
    services.registrar = &ledger;
    services.launcher = &launcher;
    services.registry = &registry;
    std::unique_ptr<frmWelcome> wizard;

    frmPreinstall preinstall(installerFolder, Installer::GetWindowsFolder(layout), setupComponents(),
                             Installer::diskFileSystem(), ledger);
    // Captures by reference, which works because the layout, the stores and the services are
    // locals of main that live until exec returns. The unique_ptr keeps the wizard alive after the
    // callback returns.
    preinstall.showWizard = [&] {
        wizard = std::make_unique<frmWelcome>(installerFolder, services);
        if (wizard->Form_Load())
            wizard->show();
    };
    preinstall.show();
    return app.exec();
}
