#include "Platform/Shell.h"

#include "Platform/Environment.h"
#include "Platform/MessageBoxes.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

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

bool DesktopShell::openDocument(QWidget *owner, const QString &pathOrAddress)
{
    const QUrl url = documentUrl(pathOrAddress);
    if (launch(url))
        return true;
    showMessage(owner, noOpenerText(url), MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

bool DesktopShell::launch(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments,
                                const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

} // namespace Platform
