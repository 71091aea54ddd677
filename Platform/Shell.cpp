#include "Platform/Shell.h"

#include "Platform/Environment.h"
#include "Platform/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace Platform {

namespace {
Shell *replacementShell = nullptr;
}

Shell &shell()
{
    static DesktopShell desktop;
    return replacementShell ? *replacementShell : desktop;
}

void setShell(Shell *replacement)
{
    replacementShell = replacement;
}

Shell *installedShell()
{
    return replacementShell;
}

QUrl DesktopShell::documentUrl(const QString &pathOrAddress)
{
    // A scheme is two or more letters (with digits, '+', '-', '.') before a colon, so that a
    // drive letter ("C:") never counts as one.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const QString text = pathOrAddress.trimmed();
    if (scheme.match(text).hasMatch())
        return QUrl(text, QUrl::TolerantMode);
    const QString file = QFileInfo(text).isAbsolute() ? text : programFile(text);
    return QUrl::fromLocalFile(QDir::cleanPath(file));
}

QString noOpenerText(const QUrl &url)
{
    return QStringLiteral("No program was found to open \"%1\".\n\n"
                          "Documents and web addresses are opened with xdg-open (package xdg-utils) "
                          "and the desktop's browser or viewer; please install them.")
        .arg(url.toDisplayString(QUrl::PreferLocalFile));
}

QString openerFailureText(const QUrl &url, int status)
{
    // The reasons follow xdg-open's exit statuses.
    QString reason;
    switch (status) {
    case 0: return QString();
    case DesktopShell::NoOpener: return noOpenerText(url);
    case 1: reason = QStringLiteral("the opener did not accept the request"); break;
    case 2: reason = QStringLiteral("the file does not exist"); break;
    case 3: {
        // A required tool is missing: for web pages, the help pages among them, the browser.
        const QString scheme = url.scheme().toLower();
        const QString suffix = QFileInfo(url.path()).suffix().toLower();
        if (scheme == QStringLiteral("mailto"))
            reason = QStringLiteral("no mail program was found");
        else if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
                 suffix == QStringLiteral("htm") || suffix == QStringLiteral("html"))
            reason = QStringLiteral("no web browser was found");
        else
            reason = QStringLiteral("no program was found to open it");
        break;
    }
    case 4: reason = QStringLiteral("the desktop could not open it"); break;
    case DesktopShell::OpenerCrashed: reason = QStringLiteral("the opener stopped unexpectedly"); break;
    default: reason = QStringLiteral("the opener ended with status %1").arg(status); break;
    }
    return QStringLiteral("Could not open \"%1\": %2.")
        .arg(url.toDisplayString(QUrl::PreferLocalFile), reason);
}

bool DesktopShell::openDocument(QWidget *owner, const QString &pathOrAddress)
{
    const QUrl url = documentUrl(pathOrAddress);
    // The owner may be gone by the time the opener ends.
    const QPointer<QWidget> window(owner);
    const bool started = launch(url, [window, url](int status) {
        if (status != 0)
            showMessage(window, openerFailureText(url, status), MsgButtons::Ok, MsgIcon::Exclamation);
    });
    if (!started)
        showMessage(owner, noOpenerText(url), MsgButtons::Ok, MsgIcon::Exclamation);
    return started;
}

QString DesktopShell::opener() const
{
    return QStringLiteral("xdg-open");
}

bool DesktopShell::launch(const QUrl &url, OpenerFinished finished)
{
    const QString program = QStandardPaths::findExecutable(opener());
    if (program.isEmpty())
        return false;
    // Not owned by anything: an opener that runs the browser until it closes must not be
    // ended with the program. It deletes itself once it has ended.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    // Nothing reads its output, so a talkative browser must not fill a pipe and stall.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, finished](int exitCode, QProcess::ExitStatus exitStatus) {
                         process->deleteLater();
                         finished(exitStatus == QProcess::NormalExit ? exitCode : OpenerCrashed);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finished](QProcess::ProcessError error) {
                         // Any other error ends in `finished` as well.
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         finished(NoOpener);
                     });
    process->start();
    return true;
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments,
                                const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

} // namespace Platform
