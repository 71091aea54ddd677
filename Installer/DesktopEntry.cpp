/*
 * Makes and removes desktop-entry launchers for the installer's shortcuts and tells its own apart
 * by a marker line naming the program. createDesktopEntry checks the name and target, refuses to
 * replace a file that lacks the marker, builds the text with desktopEntryText and writes it under
 * a hidden temporary name before renaming it into place; removeDesktopEntry deletes only an entry
 * that carries the marker. Values are escaped as desktop-entry strings, and Exec arguments are
 * quoted first and then escaped. resolveLinkFolder turns a Windows-style relative link folder into
 * the layout's desktop, programs or start menu folder.
 */
#include "Installer/DesktopEntry.h"

#include "Core/FileAccess.h"
#include "Installer/FileOps.h"
#include "Installer/Folders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Installer {

namespace {

// The general escapes of string values: backslash, line breaks and tabs.
QString escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    // Only the first character is changed, so a value such as " a b" is written as \sa b and inner
    // spaces stay.
    if (out.startsWith(u' '))
        out = QStringLiteral("\\s") + out.mid(1);
    return out;
}

bool acceptableName(const QString &name)
{
    // A slash, "." or ".." would name something other than a file directly in the folder; names
    // with control characters are refused too.
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") &&
           name != QStringLiteral("..") && !hasControlCharacter(name);
}

QByteArray markerLine(const QString &program)
{
    // isOurDesktopEntry compares whole lines, so the marker must be built the same way for writing
    // and for matching.
    return (DesktopEntryMarker + u'=' + escapeValue(program)).toUtf8();
}

bool entryExists(const QString &path)
{
    struct stat st {};
    const auto name = nativePath(path);
    // lstat does not follow links, so a symbolic link counts as an existing entry even when its
    // target is missing; a path with no native form counts as absent.
    return name && ::lstat(name->constData(), &st) == 0;
}

bool writeAll(int fd, const QByteArray &data)
{
    // Loops over partial writes and retries writes interrupted by a signal; a write of 0 bytes is
    // a failure rather than a reason to loop again.
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Writes `data` to a new file at `temporary` (never over anything there), gives it mode
// 0755 and renames it over `path`; on failure the temporary file is removed again.
bool writeThenRename(const QByteArray &temporary, const QByteArray &path, const QByteArray &data)
{
    // O_EXCL fails when anything is already at the temporary name and O_NOFOLLOW refuses a link;
    // that failure returns before the unlink, so nothing found there is removed.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // fchmod sets 0755 exactly, without the umask that applies to open's mode.
    bool ok = writeAll(fd, data) && ::fchmod(fd, 0755) == 0;
    // close runs even after a failed write so the descriptor is released, and its own result
    // counts too.
    ok = ::close(fd) == 0 && ok;
    // rename replaces any old entry in one step, so a reader sees the old file or the new one.
    if (ok && ::rename(temporary.constData(), path.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

const QString TemporarySuffix = QStringLiteral(".desktop.new");

} // namespace

std::optional<QString> resolveLinkFolder(const SystemLayout &layout, const QString &linkFolder)
{
    QString text = linkFolder;
    text.replace(u'\\', u'/');
    struct Base {
        QString prefix;
        QString folder;
    };
    // Longest first: "../../Desktop" and "../Programs" both begin with "..".
    const Base bases[] = {{QStringLiteral("../../Desktop"), layout.desktop},
                          {QStringLiteral("../Programs"), layout.programs},
                          {QStringLiteral(".."), layout.startMenu}};
    for (const Base &base : bases) {
        if (!text.startsWith(base.prefix))
            continue;
        QString rest = text.mid(base.prefix.size());
        if (!rest.isEmpty() && !rest.startsWith(u'/'))
            continue; // "..\Programmes" is no "..\Programs"
        while (rest.startsWith(u'/'))
            rest.remove(0, 1);
        while (rest.endsWith(u'/'))
            rest.chop(1);
        // The first matching prefix decides: an empty layout folder or a rest that leaves it gives
        // no folder, with no fall back to a shorter prefix.
        if (base.folder.isEmpty() || !staysInside(rest))
            return std::nullopt;
        return rest.isEmpty() ? base.folder : base.folder + u'/' + rest;
    }
    // A folder with none of the prefixes, such as Desktop, is not resolved.
    return std::nullopt;
}

QString quoteExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Quotes are needed only for an empty argument or one with a reserved character: /opt/my app
    // becomes "/opt/my app".
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString quoted = argument;
    // Percent signs are doubled whether quoted or not, so 50%off becomes 50%%off.
    quoted.replace(u'%', QStringLiteral("%%"));
    if (!needsQuotes)
        return quoted;
    QString inner;
    for (const QChar c : quoted) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            inner += u'\\';
        inner += c;
    }
    return u'"' + inner + u'"';
}

QString desktopEntryPath(const QString &folder, const QString &name)
{
    return folder + u'/' + name + QStringLiteral(".desktop");
}

QString desktopEntryTemporaryPath(const QString &folder, const QString &name)
{
    // A leading dot and the .desktop.new ending keep the temporary name apart from the name
    // desktopEntryPath builds.
    return folder + QStringLiteral("/.") + name + TemporarySuffix;
}

bool isDesktopEntryTemporaryPath(const QString &path)
{
    // Only the last path part counts, and it needs at least one character between the dot and the
    // suffix: .a.desktop.new matches, .desktop.new does not.
    const QString name = path.section(u'/', -1);
    return name.size() > 1 + TemporarySuffix.size() && name.startsWith(u'.') &&
           name.endsWith(TemporarySuffix);
}

QByteArray desktopEntryText(const QString &name, const QString &target, bool executable,
                            const QString &workingFolder, const QString &program,
                            const DesktopEntryLook &look)
{
    // A target that can be executed runs directly; anything else is opened through xdg-open with
    // the target as its argument.
    const QString exec =
        executable ? quoteExecArgument(target) : QStringLiteral("xdg-open ") + quoteExecArgument(target);
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + escapeValue(name) + u'\n';
    if (!look.comment.isEmpty())
        text += QStringLiteral("Comment=") + escapeValue(look.comment) + u'\n';
    if (!look.icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeValue(look.icon) + u'\n';
    if (!look.categories.isEmpty())
        text += QStringLiteral("Categories=") + escapeValue(look.categories) + u'\n';
    text += QStringLiteral("Exec=") + escapeValue(exec) + u'\n';
    if (!workingFolder.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(workingFolder) + u'\n';
    // Optional keys are left out when empty, and the marker line always closes the text.
    return text.toUtf8() + markerLine(program) + '\n';
}

bool isOurDesktopEntry(const QString &path, const std::optional<QString> &program)
{
    // The entries we write are a few hundred bytes; a larger file is not one of ours.
    constexpr qint64 MaxEntrySize = 1 << 20;
    const Core::FileReadResult read = Core::readRegularFile(path, MaxEntrySize);
    // A file that cannot be read within the size limit is treated as not ours.
    if (!read.ok())
        return false;
    // With a program, only its exact marker line matches; without one, a marker line for any
    // program does.
    const QByteArray marker = program ? markerLine(*program) : (DesktopEntryMarker + u'=').toUtf8();
    for (const QByteArray &line : read.data.split('\n')) {
        // Trimming lets a line with surrounding spaces or a carriage return still match.
        const QByteArray trimmed = line.trimmed();
        if (program ? trimmed == marker : trimmed.startsWith(marker))
            return true;
    }
    return false;
}

ShortcutResult createDesktopEntry(const QString &folder, const QString &name, const QString &target,
                                  const QString &program, const DesktopEntryLook &look)
{
    // Refused is returned for input or a situation the function declines; Failed only when writing
    // or renaming goes wrong.
    if (!acceptableName(name) || folder.isEmpty() || target.isEmpty() || hasControlCharacter(target))
        return ShortcutResult::Refused;
    const QString path = desktopEntryPath(folder, name);
    // An existing entry is replaced only when it carries this program's marker.
    if (entryExists(path) && !isOurDesktopEntry(path, program))
        return ShortcutResult::Refused;
    const qsizetype slash = target.lastIndexOf(u'/');
    // The target's folder becomes the working folder; a target at the root, such as /prog, or one
    // without a slash gets no Path line.
    const QString workingFolder = slash > 0 ? target.left(slash) : QString();
    // Desktops start only entries that may be executed; the bits are set before the entry
    // takes its name, so no menu ever reads a half-made one. Not synced: the program files
    // the install copies are not either, so a disk wait here would make no install durable.
    // Never written in place (a reader could see it half-made).
    const QString temporary = desktopEntryTemporaryPath(folder, name);
    const auto from = nativePath(temporary);
    const auto to = nativePath(path);
    // Both paths must have a native form and pass Core::isSafePath before anything is written.
    if (!from || !to || !Core::isSafePath(path) || !Core::isSafePath(temporary))
        return ShortcutResult::Refused;
    const QByteArray text =
        desktopEntryText(name, target, isExecutableFile(target), workingFolder, program, look);
    return writeThenRename(*from, *to, text) ? ShortcutResult::Made : ShortcutResult::Failed;
}

bool removeDesktopEntry(const QString &folder, const QString &name, const std::optional<QString> &program)
{
    if (!acceptableName(name) || folder.isEmpty())
        return false;
    const QString path = desktopEntryPath(folder, name);
    // A missing entry counts as removed.
    if (!entryExists(path))
        return true;
    // An entry without the matching marker is left in place and reported as not removed.
    if (!isOurDesktopEntry(path, program))
        return false;
    const auto native = nativePath(path);
    return native && ::unlink(native->constData()) == 0;
}

} // namespace Installer
