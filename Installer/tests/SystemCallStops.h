#pragma once

// Ends the process at once (as when it is killed) just before, or just after, its n-th call
// that changes a file or folder: creat or open with O_CREAT, write to a regular file, mkdir,
// rmdir, unlink, rename and link, in whichever of their forms the program, Qt or the C
// library's callers use. The calls are taken over here, in the test program, and handed on
// to the C library; they are counted only while `SystemCallStops::armed` is set (in a child
// process, see InstallFixture.h's stopped()), and listed in `SystemCallStops::trace` when set.
//
// Include in one source file of a test program only: it defines the C library's names.

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace SystemCallStops {

inline bool armed = false;
inline int stopAt = 0;     // the n-th changing call; 0 never
inline bool after = false; // end right after that call instead of before it
inline int calls = 0;
// Ends the process just before it renames a file to a path ending with this text.
inline const char *beforeRenameTo = nullptr;
// When set, each counted call is added to it: its name and the path it changes, one a line.
inline std::string *trace = nullptr;

template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The path an open file descriptor stands for (a write's file).
inline std::string pathOf(int fd)
{
    char text[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    return ::readlink(link.c_str(), text, sizeof text - 1) < 0 ? std::string("?") : std::string(text);
}

template <typename Call> auto changing(const char *name, std::string_view path, Call call)
{
    if (!armed)
        return call();
    ++calls;
    if (trace)
        trace->append(name).append(" ").append(path).append("\n");
    if (calls == stopAt && !after)
        ::_exit(3);
    const auto result = call();
    if (calls == stopAt && after)
        ::_exit(3);
    return result;
}

template <typename Call> auto changingIf(bool change, const char *name, std::string_view path, Call call)
{
    return change ? changing(name, path, call) : call();
}

inline bool creates(int flags)
{
    return (flags & O_CREAT) != 0;
}

inline int modeOf(int flags, va_list arguments)
{
    return creates(flags) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, int) : 0;
}

} // namespace SystemCallStops

extern "C" {

int open(const char *path, int flags, ...)
{
    static const auto real = SystemCallStops::next<int (*)(const char *, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const int mode = SystemCallStops::modeOf(flags, arguments);
    va_end(arguments);
    return SystemCallStops::changingIf(SystemCallStops::creates(flags), "open", path,
                                       [&] { return real(path, flags, mode); });
}

int open64(const char *path, int flags, ...)
{
    static const auto real = SystemCallStops::next<int (*)(const char *, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const int mode = SystemCallStops::modeOf(flags, arguments);
    va_end(arguments);
    return SystemCallStops::changingIf(SystemCallStops::creates(flags), "open", path,
                                       [&] { return real(path, flags, mode); });
}

int openat(int folder, const char *path, int flags, ...)
{
    static const auto real = SystemCallStops::next<int (*)(int, const char *, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const int mode = SystemCallStops::modeOf(flags, arguments);
    va_end(arguments);
    return SystemCallStops::changingIf(SystemCallStops::creates(flags), "open", path,
                                       [&] { return real(folder, path, flags, mode); });
}

int openat64(int folder, const char *path, int flags, ...)
{
    static const auto real = SystemCallStops::next<int (*)(int, const char *, int, ...)>("openat64");
    va_list arguments;
    va_start(arguments, flags);
    const int mode = SystemCallStops::modeOf(flags, arguments);
    va_end(arguments);
    return SystemCallStops::changingIf(SystemCallStops::creates(flags), "open", path,
                                       [&] { return real(folder, path, flags, mode); });
}

int creat(const char *path, mode_t mode)
{
    static const auto real = SystemCallStops::next<int (*)(const char *, mode_t)>("creat");
    return SystemCallStops::changing("creat", path, [&] { return real(path, mode); });
}

int creat64(const char *path, mode_t mode)
{
    static const auto real = SystemCallStops::next<int (*)(const char *, mode_t)>("creat64");
    return SystemCallStops::changing("creat", path, [&] { return real(path, mode); });
}

ssize_t write(int fd, const void *buffer, size_t size)
{
    static const auto real = SystemCallStops::next<ssize_t (*)(int, const void *, size_t)>("write");
    struct stat st {};
    // Writes to the terminal or a pipe change no file.
    const bool toFile = SystemCallStops::armed && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    return SystemCallStops::changingIf(toFile, "write",
                                       SystemCallStops::trace ? SystemCallStops::pathOf(fd) : std::string(),
                                       [&] { return real(fd, buffer, size); });
}

int mkdir(const char *path, mode_t mode) noexcept
{
    static const auto real = SystemCallStops::next<int (*)(const char *, mode_t)>("mkdir");
    return SystemCallStops::changing("mkdir", path, [&] { return real(path, mode); });
}

int mkdirat(int folder, const char *path, mode_t mode) noexcept
{
    static const auto real = SystemCallStops::next<int (*)(int, const char *, mode_t)>("mkdirat");
    return SystemCallStops::changing("mkdir", path, [&] { return real(folder, path, mode); });
}

int rmdir(const char *path) noexcept
{
    static const auto real = SystemCallStops::next<int (*)(const char *)>("rmdir");
    return SystemCallStops::changing("rmdir", path, [&] { return real(path); });
}

int unlink(const char *path) noexcept
{
    static const auto real = SystemCallStops::next<int (*)(const char *)>("unlink");
    return SystemCallStops::changing("unlink", path, [&] { return real(path); });
}

int unlinkat(int folder, const char *path, int flags) noexcept
{
    static const auto real = SystemCallStops::next<int (*)(int, const char *, int)>("unlinkat");
    return SystemCallStops::changing("unlink", path, [&] { return real(folder, path, flags); });
}

int rename(const char *from, const char *to) noexcept
{
    static const auto real = SystemCallStops::next<int (*)(const char *, const char *)>("rename");
    if (SystemCallStops::armed && SystemCallStops::beforeRenameTo &&
        std::string_view(to).ends_with(SystemCallStops::beforeRenameTo))
        ::_exit(3);
    return SystemCallStops::changing("rename", to, [&] { return real(from, to); });
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    static const auto real = SystemCallStops::next<int (*)(int, const char *, int, const char *)>("renameat");
    return SystemCallStops::changing("rename", to, [&] { return real(fromFolder, from, toFolder, to); });
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags) noexcept
{
    static const auto real =
        SystemCallStops::next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return SystemCallStops::changing("rename", to,
                                     [&] { return real(fromFolder, from, toFolder, to, flags); });
}

int link(const char *from, const char *to) noexcept
{
    static const auto real = SystemCallStops::next<int (*)(const char *, const char *)>("link");
    return SystemCallStops::changing("link", to, [&] { return real(from, to); });
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    static const auto real =
        SystemCallStops::next<int (*)(int, const char *, int, const char *, int)>("linkat");
    return SystemCallStops::changing("link", to, [&] { return real(fromFolder, from, toFolder, to, flags); });
}

} // extern "C"
