#pragma once

#include "Core/FileAccess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace Installer {

// The install log's file name in the install folder and its line prefixes.
inline const QString UninstallLogName = QStringLiteral("uninstall.log");
namespace LogPrefix {
inline const QString Dir = QStringLiteral("DIR=");
inline const QString File = QStringLiteral("FILE=");
inline const QString Dat = QStringLiteral("DAT=");
inline const QString SharedDll = QStringLiteral("SHAREDDLL=");
inline const QString SharedOcx = QStringLiteral("SHAREDOCX=");
inline const QString Shortcut = QStringLiteral("SHORTCUT:");
inline const QString ProgramName = QStringLiteral("PROGRAMNAME=");
// The files the installed programs write beside themselves: a path whose last part may hold
// '*' and '?'. Older uninstallers ignore the line.
inline const QString Written = QStringLiteral("WRITTEN=");
} // namespace LogPrefix

// The install log of one install: InstallFolder + "uninstall.log", one entry per line, each
// line ended by CR LF, in the system's code page (UTF-8 here). While it is open every line
// goes to the open file; otherwise each line opens the file for appending, is written and
// the file is closed again. Every line reaches the disk before the call returns, so a run
// that stops leaves the lines written so far. The file is never followed through a
// symbolic link.
class InstallLog {
public:
    InstallLog() = default;
    ~InstallLog();
    InstallLog(const InstallLog &) = delete;
    InstallLog &operator=(const InstallLog &) = delete;

    // The install folder, with or without its closing '/'.
    void setInstallFolder(const QString &installFolder);
    QString path() const { return m_path; }

    // Empties an existing log; creates nothing when the folder does not exist yet.
    void empty();
    // Opens the log for appending (created when missing); false when it cannot be opened.
    bool open();
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Writes prefix + payload. A payload holding a line break is refused (it would make
    // lines of its own); false when the line did not reach the file.
    bool writeLine(QStringView prefix, const QString &payload);

private:
    bool writeAll(int fd, const QByteArray &bytes);

    QString m_path;
    int m_fd = -1;
};

// What the uninstaller takes from a log, each list in log order.
struct UninstallLogContents {
    QString programName;
    QStringList dirs;
    QStringList files;
    QStringList sharedDlls;
    QStringList dats;
    QStringList shortcuts;
    QStringList written; // WRITTEN=
    int refused = 0; // lines of a known kind whose payload holds a control character
};

// Sorts the lines of a log (CR LF, LF or CR ends a line) by their prefixes, tested in the
// order PROGRAMNAME=, SHAREDDLL=, DAT=, DIR=, SHORTCUT:, FILE=, WRITTEN=, exactly and with case;
// every other line is ignored. A line of a known kind whose payload holds a NUL or another
// control character is refused and counted, never listed.
UninstallLogContents parseUninstallLog(const QByteArray &bytes);
// A log larger than this is not one an install wrote.
inline constexpr qint64 MaxUninstallLogSize = qint64(1) << 30;
// A log as read: its contents when ok(), else why it could not be read, as the shared reader
// says it (not a regular file: a link or a pipe; missing; too big; a failed read).
struct UninstallLogRead : Core::FileStatus {
    UninstallLogContents contents;
};
UninstallLogRead ReadUninstallLog(const QString &path);

} // namespace Installer
