#include "Platform/Shell.h"

#include "Platform/Environment.h"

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

bool DesktopShell::openDocument(QWidget *, const QString &pathOrAddress)
{
    return QDesktopServices::openUrl(documentUrl(pathOrAddress));
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments,
                                const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

} // namespace Platform
