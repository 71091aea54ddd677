#pragma once

#include "Installer/RegistryStore.h"

#include <QString>

namespace Installer {

// The Add/Remove Programs entry, shared by the installer (writing half) and the
// uninstaller (deleting half).
inline const QString UninstallKeyPrefix =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// The key of a program's entry: the prefix followed by the display name.
QString uninstallKey(const QString &displayName);

// Writes "DisplayName" and "UninstallString" under the entry's key in the local machine
// hive, in one change of the store; an empty name does nothing, so the Uninstall key itself
// is never written.
void AddUninstallEntry(RegistryStore &store, const QString &displayName, const QString &uninstallCommand);
// Creates or opens the key and sets the string value; the result is not examined.
void SetRegString(RegistryStore &store, RegistryRoot root, const QString &subkey, const QString &valueName,
                  const QString &value);
// Deletes the entry's key; an empty name does nothing.
void RemoveUninstallEntry(RegistryStore &store, const QString &displayName);
// Deletes the key; the registry's result code.
long DeleteRegKey(RegistryStore &store, RegistryRoot root, const QString &subkey);

// The uninstall command of an install folder: the folder followed by the uninstaller's
// file name, with a separator between them only when the folder lacks one.
QString uninstallCommand(const QString &installFolder);
inline const QString UninstallerFileName = QStringLiteral("Uninstall");

} // namespace Installer
