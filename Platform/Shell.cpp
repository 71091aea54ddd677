#include "Platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Platform {

namespace {
Shell *installedShell = nullptr;
}

Shell &shell()
{
    static DesktopShell desktop;
    return installedShell ? *installedShell : desktop;
}

void setShell(Shell *replacement)
{
    installedShell = replacement;
}

bool DesktopShell::openDocument(QWidget *, const QString &pathOrAddress)
{
    // A bare path is a local file; anything with a scheme (http:, mailto:) is an address.
    const QUrl url = QFileInfo(pathOrAddress).isAbsolute() ? QUrl::fromLocalFile(pathOrAddress)
                                                           : QUrl::fromUserInput(pathOrAddress);
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments,
                                const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

} // namespace Platform
