#pragma once

// A package folder, a temporary machine and the wizard over them, with the viewer and the
// end of the program recorded instead of shown or done.

#include "Common/AdvButton.h"
#include "Common/ClickLabel.h"
#include "Installer/RegistryStore.h"
#include "Installer/tests/InstallFixture.h"
#include "Kestrelle/window/frmDocReader.h"
#include "Kestrelle/window/frmWelcome.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace WizardTest {

struct Wizard {
    QTemporaryDir dir;
    QString pkg = dir.path() + "/pkg";
    Installer::SystemLayout layout = Installer::SystemLayout::underRoot(dir.path() + "/home");
    Installer::FileSystem disk;
    Installer::LedgerRegistrar ledger{layout.ledgerFile};
    Installer::FileRegistryStore registry{layout.registryFile};
    InstallTest::RecordingLauncher launcher;
    std::unique_ptr<frmWelcome> window;
    int ends = 0;
    // What each modal viewer showed when it opened: the heading, then the document.
    QStringList viewerHeadings;
    QStringList viewerTexts;
    bool windowVisibleAtViewer = false;
    // What to do in each modal viewer; by default the user agrees (or closes the readme).
    std::function<void(frmDocReader &)> inViewer = [](frmDocReader &reader) {
        auto *agree = reader.findChild<AdvButton *>("cmdAgree");
        if (!agree->isHidden())
            agree->click();
        else
            reader.findChild<AdvButton *>("cmdClose")->click();
    };

    void package(const QString &relative, const QByteArray &bytes = "x")
    {
        InstallTest::writeFile(pkg + "/" + relative, bytes);
    }

    // Writes the script (unless null) and runs the load handler.
    bool load(const QByteArray &script)
    {
        QDir().mkpath(pkg);
        if (!script.isNull())
            package("InstallLog.dat", script);
        WizardServices services;
        services.layout = &layout;
        services.files = &disk;
        services.registrar = &ledger;
        services.launcher = &launcher;
        services.registry = &registry;
        window = std::make_unique<frmWelcome>(pkg + "/", services);
        window->endProgram = [this] { ++ends; };
        window->showModal = [this](frmDocReader &reader) {
            windowVisibleAtViewer = window->isVisible();
            viewerHeadings.append(reader.findChild<QLabel *>("Label1")->text());
            viewerTexts.append(reader.findChild<QPlainTextEdit *>("txtDoc")->toPlainText());
            inViewer(reader);
        };
        return window->Form_Load();
    }

    template <typename T> T *get(const char *name) const
    {
        T *child = window->findChild<T *>(QString::fromLatin1(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }
    AdvButton *button(const char *name) const { return get<AdvButton>(name); }
    void next() { button("cmdNext")->click(); }
    void previous() { button("cmdPrevious")->click(); }
    QCheckBox *check(const char *name) const { return get<QCheckBox>(name); }
    QLineEdit *path() const { return get<QLineEdit>("txtPath"); }
};

} // namespace WizardTest
