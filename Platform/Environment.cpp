/*
 * Keeps process-wide overrides for the program folder and today's date. Each getter returns its
 * override while one is set, else the executable's folder or the system clock.
 */
#include "Platform/Environment.h"

#include <QCoreApplication>
#include <QDir>

namespace Platform {

namespace {
QString folderOverride;
QDate todayOverride;
} // namespace

QString programFolder()
{
    if (!folderOverride.isEmpty())
        return folderOverride;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    // Cleaned so that a trailing separator or ".." parts never reach programFile.
    folderOverride = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString programFile(const QString &relativePath)
{
    return QDir(programFolder()).filePath(relativePath);
}

QDate today()
{
    return todayOverride.isValid() ? todayOverride : QDate::currentDate();
}

void setToday(const QDate &date)
{
    todayOverride = date;
}

} // namespace Platform
