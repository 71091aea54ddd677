#pragma once

// A package, a temporary machine and recording doubles for the install engine's tests.

#include "Installer/InstallEngine.h"

#include <QDir>
#include <QFile>
#include <QQueue>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Installer {
// How QCOMPARE shows a failure of a run.
inline char *toString(const FileFailure &failure)
{
    return QTest::toString(failure.path + QStringLiteral(": ") + failure.reason);
}
} // namespace Installer

namespace InstallTest {

class RecordingUi : public Installer::InstallUi {
public:
    QStringList tasks;
    QStringList percents;
    QList<int> bars;
    QStringList questions;
    QStringList errors;
    QStringList banners;
    QQueue<bool> answers; // Yes when empty
    QList<int> pages;
    bool nextEnabled = true;
    bool previousEnabled = true;
    int yields = 0;
    int cancelAtYield = 0; // the n-th yield reports the user's end; 0 never

    void setTask(const QString &text) override { tasks.append(text); }
    void setBar(int value) override { bars.append(value); }
    void setPercentText(const QString &text) override { percents.append(text); }
    void setNextEnabled(bool enabled) override { nextEnabled = enabled; }
    void setPreviousEnabled(bool enabled) override { previousEnabled = enabled; }
    void showPage(int page) override { pages.append(page); }
    bool askYesNo(const QString &title, const QString &text) override
    {
        questions.append(title + "|" + text);
        return answers.isEmpty() ? true : answers.dequeue();
    }
    void showError(const QString &title, const QString &text) override { errors.append(title + "|" + text); }
    bool loadBanner(const QString &path) override
    {
        banners.append(path);
        return QFile::exists(path);
    }
    bool yield() override
    {
        ++yields;
        return cancelAtYield == 0 || yields < cancelAtYield;
    }
};

class RecordingLauncher : public Installer::Launcher {
public:
    QStringList calls;
    bool startProgram(const QString &program, const QStringList &arguments, const QString &) override
    {
        calls.append("start:" + program + (arguments.isEmpty() ? QString() : " " + arguments.join(' ')));
        return true;
    }
    bool openDocument(const QString &path) override
    {
        calls.append("open:" + path);
        return true;
    }
};

inline void writeFile(const QString &path, const QByteArray &bytes, int mode = 0644, qint64 mtime = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
    file.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    if (mtime != 0) {
        const timespec times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    }
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The disk, where the process ends at once (as when it is killed) just before, or just
// after, its n-th operation that changes something. Used in a child process (stopped()).
class StoppingFileSystem : public Installer::FileSystem {
public:
    int stopAt = 0;     // the n-th changing operation; 0 never
    bool after = false; // end right after that operation instead of before it
    int operations = 0;

    Installer::FileResult createFolder(const QString &path) override
    {
        return changing([&] { return FileSystem::createFolder(path); });
    }
    Installer::FileResult copyFile(const QString &source, const QString &target, bool overwrite) override
    {
        return changing([&] { return FileSystem::copyFile(source, target, overwrite); });
    }
    Installer::FileResult removeFile(const QString &path) override
    {
        return changing([&] { return FileSystem::removeFile(path); });
    }
    Installer::FileResult removeTreeKeeping(const QString &path, const QStringList &keep) override
    {
        return changing([&] { return FileSystem::removeTreeKeeping(path, keep); });
    }
    Installer::FileResult removeFolder(const QString &path) override
    {
        return changing([&] { return FileSystem::removeFolder(path); });
    }

private:
    template <typename Operation> auto changing(const Operation &operation) -> decltype(operation())
    {
        ++operations;
        if (stopAt != 0 && operations == stopAt && !after)
            ::_exit(3);
        const auto result = operation();
        if (stopAt != 0 && operations == stopAt && after)
            ::_exit(3);
        return result;
    }
};

// Runs `body` in a child process and waits for it: true when the child was stopped (3),
// false when it ran to its end (0).
inline bool stopped(const std::function<void()> &body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 3;
}

// Copies the tree at `from` to `to`, which must not exist, as it is: files by their bytes,
// links by their text, files and folders with their modes and modification times. Fails on
// anything else (a device, a pipe, a file with a second name).
inline bool copyTree(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    struct stat st {};
    if (::lstat(source.constData(), &st) != 0)
        return false;
    bool copied = false;
    if (S_ISLNK(st.st_mode)) {
        QByteArray text(qsizetype(st.st_size) + 1, '\0');
        const ssize_t size = ::readlink(source.constData(), text.data(), size_t(text.size()));
        copied = size >= 0 && ::symlink(text.left(size).constData(), target.constData()) == 0;
    } else if (S_ISREG(st.st_mode) && st.st_nlink == 1) {
        QFile in(from);
        QFile out(to);
        copied = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                 out.write(in.readAll()) == st.st_size && out.flush();
    } else if (S_ISDIR(st.st_mode)) {
        copied = ::mkdir(target.constData(), 0700) == 0;
        const QStringList names =
            QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names)
            copied = copied && copyTree(from + '/' + name, to + '/' + name);
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    return copied && (S_ISLNK(st.st_mode) || ::chmod(target.constData(), st.st_mode & 07777) == 0) &&
           ::utimensat(AT_FDCWD, target.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

struct Fixture {
    Fixture() = default;
    // A machine in a folder its caller keeps, instead of a temporary one of its own.
    explicit Fixture(const QString &home) : root(home) {}

    QTemporaryDir dir;
    QString root = dir.path();
    Installer::SystemLayout layout = Installer::SystemLayout::underRoot(root);
    Installer::FileSystem disk;
    Installer::FileSystem *files = &disk;
    Installer::LedgerRegistrar ledger{layout.ledgerFile};
    RecordingUi ui;
    RecordingLauncher launcher;
    QString pkg = root + "/pkg";
    QString inst = root + "/Apps/Bond/";
    QString sys = layout.windowsFolder + "/system32/";
    std::unique_ptr<Installer::InstallEngine> engine;

    void package(const QString &relative, const QByteArray &bytes = "x", int mode = 0644, qint64 mtime = 0)
    {
        writeFile(pkg + "/" + relative, bytes, mode, mtime);
    }
    // Writes the setup script and makes the engine for it.
    Installer::InstallEngine &script(const QByteArray &text)
    {
        writeFile(pkg + "/InstallLog.dat", text);
        Installer::InstallServices services;
        services.layout = &layout;
        services.files = files;
        services.registrar = &ledger;
        services.launcher = &launcher;
        services.ui = &ui;
        engine = std::make_unique<Installer::InstallEngine>(
            Installer::parseSetupScript(Installer::decodeScriptText(text)), pkg, services);
        return *engine;
    }
    Installer::InstallOutcome run(int overwrite = 0, bool system = false, bool menus = false,
                                  bool desktop = false)
    {
        Installer::InstallOptions options;
        options.pathText = inst;
        options.overwriteExisting = overwrite;
        options.overwriteSystem = system;
        options.menus = menus;
        options.desktop = desktop;
        return engine->RunInstall(options);
    }
    // Prepares the engine's state as a run would have it after making the install folder.
    void prepare(bool menus, bool desktop)
    {
        QDir().mkpath(inst);
        engine->context().installFolder = inst;
        engine->setCheckBoxes(menus, desktop);
        engine->log().setInstallFolder(inst);
    }
    QString log() const
    {
        return QFile::exists(inst + "uninstall.log") ? QString::fromUtf8(readFile(inst + "uninstall.log"))
                                                     : QString();
    }
};

} // namespace InstallTest
