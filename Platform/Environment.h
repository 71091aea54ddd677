#pragma once

#include <QDate>
#include <QString>

namespace Platform {

// The folder of the running program: where its settings, lists and help pages live.
// No trailing separator. Tests point it at a temporary folder.
QString programFolder();
void setProgramFolder(const QString &folder); // empty restores the executable's folder

// A file name inside the program folder ("help/Help.htm" style relative paths).
QString programFile(const QString &relativePath);

// Today's date; tests fix it.
QDate today();
void setToday(const QDate &date); // invalid date restores the clock

} // namespace Platform
