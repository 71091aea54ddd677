#pragma once

#include <QString>

class QWidget;

// Asks the user for a folder with Qt's folder dialog. The dialog keeps its history in the
// user's QtProject.conf; an installer must leave no file of its own behind, so while the
// dialog is open that history goes to a temporary folder. Empty when the user cancels.
QString chooseFolderLeavingNoSettings(QWidget *owner, const QString &title);
