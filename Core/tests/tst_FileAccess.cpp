/*
 * Tests the Core file functions against real entries built in a fresh temporary folder for each
 * run: regular files, links, named pipes, folders and devices. The functions are readRegularFile,
 * replaceFile, createEmptyFile, removeReplaceLeftovers, isSafePath and hasControlCharacter. init
 * makes the folder, cleanup removes it, and path() names entries inside it, so every test starts
 * empty. Calls that could meet a pipe run inside a FifoGuard. The test then checks that the guard
 * did not have to unblock, which its failure message reads as the call having waited on the pipe.
 * After each call the tests check both the result and what is left on disk. That means link
 * targets unchanged, old contents kept on failure, and no stray temporary names.
 */
#include "Core/FileAccess.h"
#include "TestSupport/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using Core::FileError;
using Core::Links;
using Core::OverLimit;
using TestSupport::kindAt;
using TestSupport::makeFifo;
using TestSupport::readAll;
using TestSupport::writeAll;

// These metatype declarations let the enums serve as QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(Core::FileError)
Q_DECLARE_METATYPE(Core::OverLimit)
Q_DECLARE_METATYPE(Core::Links)
Q_DECLARE_METATYPE(Core::Durability)

namespace Core {
// A failing compare names the errors (found by argument-dependent lookup).
char *toString(const FileError &error)
{
    // The error is wrapped in a FileStatus so that a failing QCOMPARE prints the status's own
    // text; QTest frees the string it gets back.
    FileStatus status;
    status.error = error;
    return QTest::toString(status.text());
}
} // namespace Core

class TestFileAccess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void sizeLimit_data();
    void sizeLimit();
    void controlCharactersAreRefused_data();
    void controlCharactersAreRefused();
    void controlCharactersAreUnicodesOwn();
    void replaceNeverWritesThroughALink_data();
    void replaceNeverWritesThroughALink();
    void replaceKeepsPermissions();
    void replaceWithOptions_data();
    void replaceWithOptions();
    void readOnlyFileIsLeftAlone();
    void folderAtThePlaceIsLeftAlone();
    void folderThatTakesNoNewFile_data();
    void folderThatTakesNoNewFile();
    void createEmptyFileNeverReplaces_data();
    void createEmptyFileNeverReplaces();
    void leftoversOfAKilledReplace();

private:
    // This is valid only between init and cleanup, while m_dir exists.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileAccess::init()
{
    // QtTest calls init before every run of a test function, each data row included, so no row
    // sees another row's files.
    m_dir = std::make_unique<QTemporaryDir>();
    // If no temporary folder can be made, the test fails here before it runs.
    QVERIFY(m_dir->isValid());
}

void TestFileAccess::cleanup()
{
    // Dropping the QTemporaryDir removes the folder with everything the test made in it.
    m_dir.reset();
}

void TestFileAccess::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Links>("links");
    QTest::addColumn<FileError>("error");

    // Under Links::Refuse, anything other than a regular file standing at the path is
    // NotRegularFile, even a link to one; only an absent entry is Missing.
    QTest::newRow("regular file") << "file" << Links::Refuse << FileError::None;
    QTest::newRow("empty file") << "empty" << Links::Refuse << FileError::None;
    QTest::newRow("nothing there") << "missing" << Links::Refuse << FileError::Missing;
    QTest::newRow("inside a missing folder") << "missing folder" << Links::Refuse << FileError::Missing;
    QTest::newRow("link to a regular file") << "link" << Links::Refuse << FileError::NotRegularFile;
    // A dangling link is NotRegularFile, not Missing, when links are refused, because the link
    // itself is there.
    QTest::newRow("link to nothing") << "dangling link" << Links::Refuse << FileError::NotRegularFile;
    QTest::newRow("named pipe") << "fifo" << Links::Refuse << FileError::NotRegularFile;
    QTest::newRow("folder") << "folder" << Links::Refuse << FileError::NotRegularFile;
    QTest::newRow("character device") << "device" << Links::Refuse << FileError::NotRegularFile;

    // Where links are followed, what the last link leads to counts, as if it stood there.
    QTest::newRow("followed: regular file") << "file" << Links::FollowToRegular << FileError::None;
    QTest::newRow("followed: link to a regular file") << "link" << Links::FollowToRegular << FileError::None;
    QTest::newRow("followed: link to a link to a file")
        << "link to link" << Links::FollowToRegular << FileError::None;
    QTest::newRow("followed: link to nothing")
        << "dangling link" << Links::FollowToRegular << FileError::Missing;
    QTest::newRow("followed: link to a pipe")
        << "link to fifo" << Links::FollowToRegular << FileError::NotRegularFile;
    QTest::newRow("followed: named pipe") << "fifo" << Links::FollowToRegular << FileError::NotRegularFile;
    QTest::newRow("followed: link to a folder")
        << "link to folder" << Links::FollowToRegular << FileError::NotRegularFile;
    QTest::newRow("followed: link to a device")
        << "link to device" << Links::FollowToRegular << FileError::NotRegularFile;
    // Two links pointing at each other never reach a file, and that case is reported as
    // CannotOpen.
    QTest::newRow("followed: link in a loop") << "loop" << Links::FollowToRegular << FileError::CannotOpen;
}

void TestFileAccess::readsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(Links, links);
    QFETCH(FileError, error);

    // The length is given explicitly so the array keeps the NUL and the bytes after it, 19 in all;
    // the read must return them unchanged.
    const QByteArray bytes("bytes\0of the file\r\n", 19);
    // The target is written in every row: link rows point at it, and the end of the slot checks
    // that nothing altered it.
    writeAll(path("target"), bytes);
    QString file = path("file");
    // The pipe path defaults to the file path, so in the "fifo" row the guard watches the pipe at
    // the path itself.
    QString pipe = file;
    if (kind == "file")
        writeAll(file, bytes);
    else if (kind == "empty")
        writeAll(file, QByteArray());
    else if (kind == "missing folder")
        file = path("no/file");
    else if (kind == "link")
        QVERIFY(QFile::link(path("target"), file));
    else if (kind == "link to link")
        QVERIFY(QFile::link(path("target"), path("middle")) && QFile::link(path("middle"), file));
    else if (kind == "dangling link")
        QVERIFY(QFile::link(path("nowhere"), file));
    else if (kind == "fifo")
        QVERIFY(makeFifo(file));
    else if (kind == "link to fifo") {
        // For "link to fifo", the guard must watch the real pipe behind the link.
        pipe = path("pipe");
        QVERIFY(makeFifo(pipe) && QFile::link(pipe, file));
    } else if (kind == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir("file"));
    else if (kind == "link to folder")
        QVERIFY(QDir(m_dir->path()).mkdir("folder") && QFile::link(path("folder"), file));
    else if (kind == "device")
        file = QStringLiteral("/dev/null");
    else if (kind == "link to device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    else if (kind == "loop")
        QVERIFY(QFile::link(path("other"), file) && QFile::link(file, path("other")));

    // Declared outside the block so the guard is gone before the results are compared.
    Core::FileReadResult read;
    {
        const TestSupport::FifoGuard guard({pipe});
        // The 1024-byte limit is far above every file here, so only the kind of entry decides the
        // outcome.
        read = Core::readRegularFile(file, 1024, OverLimit::Refuse, links);
        QVERIFY2(!guard.unblocked(), "the read waited on the pipe");
    }
    QCOMPARE(read.error, error);
    QCOMPARE(read.ok(), error == FileError::None);
    // Data is expected only where the read reaches the 19 bytes. A row like "link to fifo" starts
    // with "link" and follows links, but it fails, so read.ok() selects empty data.
    const bool readsTarget = kind == "file" || (links == Links::FollowToRegular && kind.startsWith("link"));
    QCOMPARE(read.data, readsTarget && read.ok() ? bytes : QByteArray());
    QCOMPARE(read.cut, false);
    QCOMPARE(readAll(path("target")), bytes);
    // Reading through a link leaves the link itself in place.
    if (kind.startsWith("link"))
        QCOMPARE(kindAt(file), QStringLiteral("link"));
}

void TestFileAccess::sizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<OverLimit>("overLimit");
    QTest::addColumn<FileError>("error");
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("cut");

    // The limit here is 100 bytes. A file of exactly 100 bytes fits, while 101 bytes is refused as
    // TooBig with no data.
    QTest::newRow("at the limit") << 100 << OverLimit::Refuse << FileError::None << 100 << false;
    QTest::newRow("one over the limit") << 101 << OverLimit::Refuse << FileError::TooBig << 0 << false;
    // ReadPrefix returns the first 100 of 250 bytes and sets cut; a file of exactly 100 bytes is
    // not cut.
    QTest::newRow("prefix of a bigger file")
        << 250 << OverLimit::ReadPrefix << FileError::None << 100 << true;
    QTest::newRow("prefix, file at the limit")
        << 100 << OverLimit::ReadPrefix << FileError::None << 100 << false;
    QTest::newRow("prefix, small file") << 7 << OverLimit::ReadPrefix << FileError::None << 7 << false;
}

void TestFileAccess::sizeLimit()
{
    QFETCH(int, size);
    QFETCH(OverLimit, overLimit);
    QFETCH(FileError, error);
    QFETCH(int, read);
    QFETCH(bool, cut);

    QByteArray bytes;
    // The bytes cycle through a to z, so comparing the prefix checks order and offset, not just
    // length.
    for (int i = 0; i < size; ++i)
        bytes += char('a' + i % 26);
    writeAll(path("file"), bytes);
    const Core::FileReadResult got = Core::readRegularFile(path("file"), 100, overLimit);
    QCOMPARE(got.error, error);
    // For the refused row, left(0) is empty, matching the empty data.
    QCOMPARE(got.data, bytes.left(read));
    QCOMPARE(got.cut, cut);
}

void TestFileAccess::controlCharactersAreRefused_data()
{
    QTest::addColumn<QString>("tail");

    // Each row is appended to the path of an existing file "Af.dat": the system would cut the
    // text at a NUL and work on that file.
    QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("/../x");
    QTest::newRow("line feed") << QStringLiteral("\nx");
    QTest::newRow("carriage return") << QStringLiteral("\r");
    QTest::newRow("tab") << QStringLiteral("\tx");
    QTest::newRow("escape") << QStringLiteral("\x1b[0m");
    QTest::newRow("delete") << QStringLiteral("\x7f");
    // U+0085 is a C1 control, category Cc like the ASCII controls.
    QTest::newRow("C1 next line") << QString(QChar(0x85));
    // A lone surrogate is category Cs, not Cc, so hasControlCharacter passes it, as the next test
    // shows; isSafePath must still refuse it.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
}

void TestFileAccess::controlCharactersAreRefused()
{
    QFETCH(QString, tail);
    const QString file = path("Af.dat");
    const QByteArray bytes("stored list");
    writeAll(file, bytes);
    const QString bad = file + tail;

    // Every entry point refuses the path before touching the disk, and removeReplaceLeftovers
    // removes nothing.
    QVERIFY(!Core::isSafePath(bad));
    QCOMPARE(Core::readRegularFile(bad, 1024).error, FileError::BadPath);
    QCOMPARE(Core::replaceFile(bad, "new").error, FileError::BadPath);
    QCOMPARE(Core::createEmptyFile(bad).error, FileError::BadPath);
    QCOMPARE(Core::removeReplaceLeftovers(bad, std::chrono::seconds(0)), 0);

    // The file that a NUL cut would reach keeps its bytes, and no entry such as one with a
    // trailing carriage return was created.
    QCOMPARE(readAll(file), bytes);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"Af.dat"});
    QVERIFY(Core::isSafePath(file));
    // An empty path is not safe either, though it contains no control character.
    QVERIFY(!Core::isSafePath(QString()));
}

void TestFileAccess::controlCharactersAreUnicodesOwn()
{
    // Every UTF-16 unit alone, at the start and in the middle of a path: a control
    // character is exactly one of Unicode's category Cc.
    for (char32_t code = 0; code <= 0xffff; ++code) {
        const QChar c{char16_t(code)};
        const bool control = c.category() == QChar::Other_Control;
        // Each unit is checked alone and also inside a path, so a check that looks only at the
        // first character or only at whole components fails.
        if (Core::hasControlCharacter(QString(c)) != control ||
            Core::hasControlCharacter(QStringLiteral("/home/") + c + QStringLiteral("/x")) != control)
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0'))));
    }
    QVERIFY(!Core::hasControlCharacter(QString()));
}

void TestFileAccess::replaceNeverWritesThroughALink_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("link to a file") << "link";
    QTest::newRow("link to nothing") << "dangling link";
    QTest::newRow("named pipe") << "fifo";
    // A hard link shares its data with the target, so writing in place through it would change the
    // target's bytes too.
    QTest::newRow("second name of a file") << "hard link";
    QTest::newRow("regular file") << "file";
    QTest::newRow("nothing") << "missing";
}

void TestFileAccess::replaceNeverWritesThroughALink()
{
    QFETCH(QString, kind);
    const QByteArray targetBytes("the target's own bytes");
    const QString target = path("elsewhere/target");
    // The target sits in its own folder so that anything created beside it can be seen.
    QVERIFY(QDir(m_dir->path()).mkdir("elsewhere"));
    writeAll(target, targetBytes);
    const QString file = path("Af.dat");
    if (kind == "link")
        QVERIFY(QFile::link(target, file));
    else if (kind == "dangling link")
        QVERIFY(QFile::link(path("elsewhere/nothing"), file));
    else if (kind == "fifo")
        QVERIFY(makeFifo(file));
    else if (kind == "hard link")
        QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()), 0);
    else if (kind == "file")
        writeAll(file, "old contents, longer than the new");

    {
        // In the "fifo" row, opening the pipe for writing would wait for a reader; the guard
        // catches that.
        const TestSupport::FifoGuard guard({file});
        const Core::FileStatus status = Core::replaceFile(file, "new");
        QVERIFY2(status.ok(), qPrintable(status.text()));
        QVERIFY2(!guard.unblocked(), "the replace waited on the pipe");
    }
    // After the replace, the path holds a regular file of its own: a link is replaced rather than
    // followed, and a hard link is separated from its target.
    QCOMPARE(kindAt(file), QStringLiteral("file"));
    // The old contents are longer than "new", so this also checks that no old tail remains.
    QCOMPARE(readAll(file), QByteArray("new"));
    QCOMPARE(readAll(target), targetBytes);
    // Nothing appears beside the target; for example, the dangling link row does not create
    // "nothing".
    QCOMPARE(QDir(path("elsewhere")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"target"});
    // No temporary file stays behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"Af.dat", "elsewhere"}));
}

void TestFileAccess::replaceKeepsPermissions()
{
    const QString file = path("QVINI.ini");
    writeAll(file, "old");
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    QVERIFY(Core::replaceFile(file, "new").ok());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
    // Masking with 07777 keeps the permission bits and the setuid, setgid and sticky bits, and
    // drops the file-type bits.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));

    // A new file gets the permissions the user's mask leaves, as any new file.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    QVERIFY(Core::replaceFile(path("new"), "x").ok());
    QCOMPARE(::stat(QFile::encodeName(path("new")).constData(), &info), 0);
    // umask can be read only by setting it, so the test sets 022 and then restores the old mask. A
    // new file then gets 0666 without the mask's bits; with mask 022 that is 0644.
    QCOMPARE(info.st_mode & 07777, mode_t(0666 & ~mask));
}

void TestFileAccess::replaceWithOptions_data()
{
    QTest::addColumn<int>("oldMode"); // -1: nothing at the path before
    QTest::addColumn<Core::Durability>("durability");
    QTest::addColumn<bool>("writeFails");

    using Core::Durability;
    QTest::newRow("new file, unsynced") << -1 << Durability::Unsynced << false;
    QTest::newRow("0640 file, unsynced") << 0640 << Durability::Unsynced << false;
    QTest::newRow("0644 file, synced") << 0644 << Durability::Synced << false;
    QTest::newRow("write fails, unsynced") << 0640 << Durability::Unsynced << true;
    QTest::newRow("write fails, synced") << 0640 << Durability::Synced << true;
    QTest::newRow("write fails, nothing before") << -1 << Durability::Unsynced << true;
}

// The permissions asked for are on the file when it takes the path, whatever the old file
// had and whatever the user's mask; a failed write leaves the old file and no temporary one.
void TestFileAccess::replaceWithOptions()
{
    QFETCH(int, oldMode);
    QFETCH(Core::Durability, durability);
    QFETCH(bool, writeFails);
    const QString file = path("entry.desktop");
    const QByteArray oldBytes("old contents");
    if (oldMode >= 0) {
        writeAll(file, oldBytes);
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(oldMode)) == 0);
    }
    // Under mask 077, 0755 would become 0700, so finding 0755 later shows the bits were set
    // explicitly; the old mask is restored after the call.
    const mode_t mask = ::umask(077); // a mask that would cut the bits asked for
    Core::FileStatus status;
    {
        // The new contents are 29 bytes, so a limit of 4 makes the write fail. The limit is scoped
        // so that it is lifted before the checks read files.
        const TestSupport::FileSizeLimit limit(writeFails ? 4 : RLIM_INFINITY);
        // If the limit cannot be set, the row would prove nothing, so the test stops.
        QVERIFY(limit.set());
        status = Core::replaceFile(file, "[Desktop Entry]\nnew contents\n",
                                   {.durability = durability, .permissions = 0755});
    }
    ::umask(mask);

    // With nothing there before, a failed write leaves the folder empty; otherwise only the file
    // remains, and no temporary name is left either way.
    const QStringList expectedNames =
        writeFails && oldMode < 0 ? QStringList() : QStringList{"entry.desktop"};
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             expectedNames);
    struct stat info {};
    if (writeFails) {
        QCOMPARE(status.error, FileError::CannotWrite);
        // A failed write keeps both the old bytes and the old mode.
        if (oldMode >= 0) {
            QCOMPARE(readAll(file), oldBytes);
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
            QCOMPARE(info.st_mode & 07777, mode_t(oldMode));
        }
        return;
    }
    QVERIFY2(status.ok(), qPrintable(status.text()));
    QCOMPARE(readAll(file), QByteArray("[Desktop Entry]\nnew contents\n"));
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
    // The result is 0755 whatever the old file had (0640 or 0644) and despite mask 077.
    QCOMPARE(info.st_mode & 07777, mode_t(0755));
}

void TestFileAccess::readOnlyFileIsLeftAlone()
{
    // Read-only for everyone; the test runs as root too, whose rights would ignore it.
    const QString file = path("Af.dat");
    writeAll(file, "kept");
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Root could open the file for writing, so the ReadOnly refusal must come from the permission
    // bits themselves.
    QCOMPARE(Core::replaceFile(file, "new").error, FileError::ReadOnly);
    QCOMPARE(readAll(file), QByteArray("kept"));
    // No temporary file is left beside the kept one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Af.dat"});
}

void TestFileAccess::folderAtThePlaceIsLeftAlone()
{
    QVERIFY(QDir(m_dir->path()).mkpath("Af.dat/inside"));
    // A folder at the path, here one with something inside it, is reported and not replaced.
    QCOMPARE(Core::replaceFile(path("Af.dat"), "new").error, FileError::NotRegularFile);
    QCOMPARE(kindAt(path("Af.dat/inside")), QStringLiteral("folder"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"Af.dat"});
}

void TestFileAccess::folderThatTakesNoNewFile_data()
{
    QTest::addColumn<bool>("writeInPlace");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("written in place") << true << QByteArray("new");
    QTest::newRow("in-place write refused") << false << QByteArray("old contents, longer than the new");
}

void TestFileAccess::folderThatTakesNoNewFile()
{
    QFETCH(bool, writeInPlace);
    QFETCH(QByteArray, after);
    // Root ignores the missing write bit on the folder, so the case cannot arise for root.
    if (::geteuid() == 0)
        QSKIP("folder permissions do not stop root");
    QVERIFY(QDir(m_dir->path()).mkdir("locked"));
    const QString file = path("locked/Af.dat");
    writeAll(file, "old contents, longer than the new");
    // The folder keeps read and search rights but loses write, so the existing file stays writable
    // while no new entry can be created next to it.
    QVERIFY(QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    Core::ReplaceOptions options;
    options.writeInPlace = writeInPlace;
    const Core::FileStatus status = Core::replaceFile(file, "new", options);
    // Write rights are restored before any check can fail, so cleanup can still remove the folder.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writeInPlace)
        QVERIFY2(status.ok(), qPrintable(status.text()));
    else
        QCOMPARE(status.error, FileError::CannotWrite);
    // With writeInPlace, the longer old contents are cut to "new"; without it, CannotWrite leaves
    // them whole.
    QCOMPARE(readAll(file), after);
}

void TestFileAccess::createEmptyFileNeverReplaces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("created");

    QTest::newRow("nothing there") << "missing" << true;
    // The dangling link is not followed: creating through it would make "target", which is checked
    // further down.
    QTest::newRow("link to nothing") << "dangling link" << false;
    QTest::newRow("regular file") << "file" << false;
    QTest::newRow("named pipe") << "fifo" << false;
}

void TestFileAccess::createEmptyFileNeverReplaces()
{
    QFETCH(QString, kind);
    QFETCH(bool, created);
    const QString file = path("Af.dat");
    if (kind == "dangling link")
        QVERIFY(QFile::link(path("target"), file));
    else if (kind == "file")
        writeAll(file, "kept");
    else if (kind == "fifo")
        QVERIFY(makeFifo(file));
    // The kind is recorded first so that refusing rows can show the entry unchanged.
    const QString before = kindAt(file);

    QCOMPARE(Core::createEmptyFile(file).ok(), created);
    if (created) {
        QCOMPARE(kindAt(file), QStringLiteral("file"));
        QCOMPARE(readAll(file), QByteArray());
    } else {
        QCOMPARE(kindAt(file), before);
    }
    // kindAt reports "nothing" for an absent entry, so this proves no file appeared behind the
    // dangling link.
    QCOMPARE(kindAt(path("target")), QStringLiteral("nothing")); // never created through the link
    if (kind == "file")
        QCOMPARE(readAll(file), QByteArray("kept"));
}

void TestFileAccess::leftoversOfAKilledReplace()
{
    QVERIFY(QDir(m_dir->path()).mkdir("elsewhere"));
    writeAll(path("elsewhere/target"), "target");
    // A leftover is the file's name, a dot and exactly six letters or digits.
    const QStringList old = {"Af.dat.Ab12Cd", "Af.dat.zzzzzz", "Af.dat.000000"};
    const QStringList kept = {
        "Af.dat",
        "Af.dat.bak",        // not six characters
        "Af.dat.Ab12Cd7",    // seven
        "Af.dat.Ab_2Cd",     // not letters or digits
        "Af.dat.Ab12Cd.jpg", // more after it
        "xAf.dat.Ab12Cd",    // another file's name
        "QVINI.ini.Ab12Cd",  // another file's leftover
        "Af.dat.Fresh1",     // too new: a replace under way in another process
    };
    for (const QString &name : old + kept) {
        writeAll(path(name), name.toUtf8());
        // Ages are in seconds. 3600 is past the 60-second threshold given below, while 5 seconds
        // makes the Fresh1 entry too new to remove.
        QVERIFY(TestSupport::setAge(path(name), name == "Af.dat.Fresh1" ? 5 : 3600));
    }
    // Not regular files: never removed, whatever their names.
    QVERIFY(QFile::link(path("elsewhere/target"), path("Af.dat.Link12")));
    QVERIFY(QDir(m_dir->path()).mkpath("Af.dat.Fold12/inside"));
    QVERIFY(makeFifo(path("Af.dat.Pipe12")));

    // The return value counts only removed entries: the three old names.
    QCOMPARE(Core::removeReplaceLeftovers(path("Af.dat"), std::chrono::seconds(60)), old.size());

    // Both lists are sorted before comparing so that listing order cannot matter.
    QStringList expected = kept + QStringList{"Af.dat.Link12", "Af.dat.Fold12", "Af.dat.Pipe12", "elsewhere"};
    expected.sort();
    QStringList left =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    left.sort();
    QCOMPARE(left, expected);
    // Each kept file still holds its own name as contents, so a file rewritten rather than left
    // alone would show.
    for (const QString &name : kept)
        QCOMPARE(readAll(path(name)), name.toUtf8());
    // Removing the link named like a leftover would not reach its target; the target keeps its
    // bytes.
    QCOMPARE(readAll(path("elsewhere/target")), QByteArray("target"));
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_FileAccess.moc"
