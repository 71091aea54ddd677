#pragma once

// A main window in a temporary program folder, with the message-box and shell doubles and
// hooks that neither open windows nor end the test.

#include "Platform/Environment.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"
#include "Varnholt/shell/frmMain.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace ShellTest {

struct WindowFixture {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<TestSupport::ScriptedMessageBoxes> boxes;
    std::unique_ptr<TestSupport::RecordingShell> shell;
    std::unique_ptr<frmMain> window;

    // The program folder is `programFolder` inside the temporary folder ("" for itself).
    void start(const QString &programFolder = QString())
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        const QString path = programFolder.isEmpty() ? folder->path() : folder->filePath(programFolder);
        QVERIFY(QDir().mkpath(path));
        Platform::setProgramFolder(path);
        boxes = std::make_unique<TestSupport::ScriptedMessageBoxes>();
        shell = std::make_unique<TestSupport::RecordingShell>();
    }

    void finish()
    {
        window.reset();
        shell.reset();
        boxes.reset();
        Platform::setProgramFolder(QString());
        folder.reset();
    }

    // A new main window through its start-up.
    void load()
    {
        window = std::make_unique<frmMain>();
        window->showDisclaimer = [] {};
        window->showTipsWindow = [] { return QString(); };
        window->endProgram = [] {};
        window->Form_Load();
    }

    // Element `index` of a control array (the element number is the property "Index").
    QLabel *element(const char *name, int index) const
    {
        for (QLabel *label : window->findChildren<QLabel *>(QString::fromLatin1(name)))
            if (label->property("Index").toInt() == index)
                return label;
        return nullptr;
    }

    // With SUITE_SCREENSHOTS set to a folder, the window shown and saved there.
    void screenshot(const QString &name) const
    {
        const QString folder = TestSupport::screenshotFolder();
        if (folder.isEmpty())
            return;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        window->grab().save(folder + u'/' + name);
    }
};

} // namespace ShellTest
