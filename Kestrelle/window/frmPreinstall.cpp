/*
 * A small tool window that, once first shown, copies each listed setup component from the
 * installer's folder into the Windows system32 folder through the injected FileSystem and
 * registers it there. m_stage, m_failureCode and m_failureText carry the latest step and failure
 * between RunPreinstall and CopyAndRegister. A failure brings up Abort/Retry/Ignore. Abort calls
 * endProgram. Retry repeats every copy. Ignore, or success, calls showWizard and closes the
 * window.
 */
#include "Kestrelle/window/frmPreinstall.h"

#include "Platform/FixedWindow.h"
#include "Platform/MessageBoxes.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdlib>

namespace {
// The descriptions that go with the file operations' error numbers.
QString describe(int code)
{
    // Any other code gets the generic text, including 75, which registration failures use.
    switch (code) {
    case 53: return QStringLiteral("File not found");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 70: return QStringLiteral("Permission denied");
    case 76: return QStringLiteral("Path not found");
    default: return QStringLiteral("Path/File access error");
    }
}
} // namespace

QList<SetupComponent> setupComponents()
{
    // An empty table, so RunPreinstall copies nothing and goes straight on to the wizard.
    return {};
}

frmPreinstall::frmPreinstall(const QString &installerFolder, const QString &windowsFolder,
                             QList<SetupComponent> components, Installer::FileSystem &files,
                             Installer::ComponentRegistrar &registrar, QWidget *parent)
    : QWidget(parent), m_installerFolder(installerFolder), m_windowsFolder(windowsFolder),
      m_components(std::move(components)), m_files(files), m_registrar(registrar)
{
    setObjectName(QStringLiteral("frmPreinstall"));
    setWindowIcon(Platform::suiteIcon());
    setWindowTitle(QStringLiteral("Installing setup componants"));
    setWindowFlags(Platform::FixedWindowFlags | Qt::Tool);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    Platform::fixAndCentre(this, Platform::twipsSize(5385, 705));
    Label1 = new QLabel(QStringLiteral("Please be patient, installing setup components.."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Platform::twipsRect(240, 240, 4335, 255));
    // std::_Exit ends the process at once, without running destructors or atexit handlers.
    endProgram = [] { std::_Exit(0); };
}

void frmPreinstall::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later show events do nothing. The zero-delay timer lets the window paint before the work
    // starts.
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, &frmPreinstall::RunPreinstall);
}

void frmPreinstall::fail(int code, const QString &description)
{
    m_failureCode = code;
    m_failureText = description;
}

void frmPreinstall::clearFailure()
{
    m_failureCode = 0;
    m_failureText.clear();
}

void frmPreinstall::RunPreinstall()
{
    for (;;) {
        QString source = m_installerFolder;
        // Only one trailing separator is removed.
        if (source.endsWith(u'/') || source.endsWith(u'\\'))
            source.chop(1);
        QCoreApplication::processEvents();
        m_stage = 1;
        clearFailure();
        QString system;
        // The loop still runs: each copy clears the failure and records 76 again for its empty
        // target. With no components, this 76 is what gets reported.
        if (m_windowsFolder.isEmpty())
            fail(76, describe(76));
        else
            system = m_windowsFolder + QStringLiteral("/system32/");
        for (int index = 0; index < m_components.size(); ++index) {
            // Stage 1 is the setup, and component i is stage i+2. For example, the second
            // component failing with 53 shows "3-X-53-File not found".
            m_stage = index + 2;
            const QString &name = m_components[index].name;
            CopyAndRegister(source + u'/' + name, system.isEmpty() ? QString() : system + name, false);
        }
        // Only the last component's result survives, because CopyAndRegister clears the failure
        // when it starts. 58 counts as success.
        if (m_failureCode == 0 || m_failureCode == 58)
            break;
        const QString text = QString::number(m_stage) + QStringLiteral("-X-") +
                             QString::number(m_failureCode) + u'-' + m_failureText +
                             QStringLiteral("\r\nKestrelle's preinstall did not complete successfully. What "
                                            "would you like to do?");
        const Platform::MsgResult answer =
            Platform::showMessage(this, text, Platform::MsgButtons::AbortRetryIgnore,
                                  Platform::MsgIcon::Critical, QStringLiteral("Error"));
        if (answer == Platform::MsgResult::Abort) {
            // Without endProgram the window stays open and the wizard is not shown.
            if (endProgram)
                endProgram();
            return;
        }
        // Ignore, or any unexpected answer, leaves the loop and goes on to the wizard.
        if (answer != Platform::MsgResult::Retry)
            break;
    }
    if (showWizard)
        showWizard();
    close();
}

void frmPreinstall::CopyAndRegister(const QString &source, const QString &target, bool overwrite)
{
    clearFailure();
    if (target.isEmpty()) {
        fail(76, describe(76));
        return;
    }
    // A missing target is no failure: it is what the copy is for.
    const bool exists = m_files.entryExists(target);
    // An existing target is kept as it is and is neither recopied nor registered.
    if (!overwrite && exists)
        return;
    if (!m_files.fileExists(source)) {
        fail(53, describe(53));
    } else if (const Installer::FileResult copied = m_files.copyFile(source, target, overwrite);
               !copied.ok()) {
        // The copy's error number serves as both the reported code and the key for its
        // description.
        fail(int(copied.error), describe(int(copied.error)));
    }
    // The failure stays recorded on return, so one with the last component is reported.
    if (m_failureCode == 0 && !m_registrar.registerComponent(target))
        fail(75, describe(75));
    QCoreApplication::processEvents();
}
