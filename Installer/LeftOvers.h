#pragma once

#include "Installer/InstallRecord.h"
#include "Installer/SystemLayout.h"

namespace Installer {

// Removes the folders of the installer's own making that hold nothing any more, deepest
// first: the Windows folder stand-in with its system folder, the folder of the install
// records, the folder of the registry and the ledger, and every folder the record `made`
// shows the install made (the menu and desktop folders, the icon theme's folders, ~/.config,
// the levels of ~/.local in an account that had none). A folder with anything in it stays.
void removeEmptyInstallerFolders(const SystemLayout &layout, const InstallRecord &made);

} // namespace Installer
