/*
 * Points the user-scope QSettings paths for both native and INI formats at a scratch folder while
 * the folder dialog runs, then at the user's generic configuration folder.
 */
#include "Kestrelle/window/FolderDialog.h"

#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

QString chooseFolderLeavingNoSettings(QWidget *owner, const QString &title)
{
    const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QTemporaryDir scratch;
    const auto settingsIn = [](const QString &folder) {
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder);
    };
    // If the scratch folder could not be made, the paths stay as they were and the dialog writes
    // wherever they lead.
    if (scratch.isValid())
        settingsIn(scratch.path());
    const QString folder = QFileDialog::getExistingDirectory(owner, title);
    settingsIn(userConfig);
    return folder;
}
