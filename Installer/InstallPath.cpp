#include "Installer/InstallPath.h"

#include "Installer/Folders.h"
#include "Installer/SystemLayout.h"

namespace Installer {

QString defaultInstallPath(const QString &defPath, const SystemLayout *layout)
{
    if (defPath.startsWith(QLatin1String("~/")) && layout)
        return layout->root + defPath.mid(1);
    return defPath;
}

std::variant<QString, InstallPathRefused> checkInstallPath(const QString &typed)
{
    if (typed.isEmpty())
        return InstallPathRefused{NoInstallPathText};
    if (!withSlashes(typed).startsWith(u'/'))
        return InstallPathRefused{NotFullInstallPathText};
    if (!typed.endsWith(u'/') && !typed.endsWith(u'\\'))
        return typed + u'/';
    return typed;
}

} // namespace Installer
