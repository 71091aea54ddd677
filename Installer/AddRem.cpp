/*
 * Builds the registry key of an Add/Remove Programs entry, writes its two values or deletes the
 * key through a RegistryStore, and forms the uninstall command from an install folder. Entries are
 * written and deleted in the local machine hive.
 */
#include "Installer/AddRem.h"

namespace Installer {

QString uninstallKey(const QString &displayName)
{
    return UninstallKeyPrefix + displayName;
}

void AddUninstallEntry(RegistryStore &store, const QString &displayName, const QString &uninstallCommand)
{
    if (displayName.isEmpty())
        return;
    store.setStrings(RegistryRoot::LocalMachine, uninstallKey(displayName),
                     {{QStringLiteral("DisplayName"), displayName},
                      {QStringLiteral("UninstallString"), uninstallCommand}});
}

void SetRegString(RegistryStore &store, RegistryRoot root, const QString &subkey, const QString &valueName,
                  const QString &value)
{
    store.setString(root, subkey, valueName, value);
}

void RemoveUninstallEntry(RegistryStore &store, const QString &displayName)
{
    if (displayName.isEmpty())
        return;
    DeleteRegKey(store, RegistryRoot::LocalMachine, uninstallKey(displayName));
}

long DeleteRegKey(RegistryStore &store, RegistryRoot root, const QString &subkey)
{
    return store.deleteKey(root, subkey);
}

QString uninstallCommand(const QString &installFolder)
{
    if (installFolder.endsWith(u'/') || installFolder.endsWith(u'\\'))
        return installFolder + UninstallerFileName;
    return installFolder + u'/' + UninstallerFileName;
}

} // namespace Installer
