/*
 * Starts programs and opens documents as detached processes that run on after the installer,
 * programs by argument list and documents through xdg-open.
 */
#include "Installer/InstallUi.h"

#include <QProcess>

namespace Installer {

bool DetachedLauncher::startProgram(const QString &program, const QStringList &arguments,
                                    const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool DetachedLauncher::openDocument(const QString &path)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

} // namespace Installer
