/*
 * Exercises FileSystem and the free helpers copyFolder, makeFolderPath, isExecutableFile and
 * nativePath against real files in a QTemporaryDir, one fresh folder per test or row. Most tests
 * build a small tree with the local write helper, call one operation, then check both the returned
 * FileError and what is on disk afterwards, including entries that must be left untouched.
 * Data-driven slots pair a _data method that declares columns and rows with a body that reads them
 * through QFETCH. FailingCopy overrides copyFile so a folder copy can be driven past one chosen
 * failure without a real full disk.
 */
#include "Installer/FileOps.h"
#include "TestSupport/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Installer;

// QTest runs each private slot as one test; a slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TestFileOps : public QObject {
    Q_OBJECT

private slots:
    void copyKeepsModeAndTimes_data();
    void copyKeepsModeAndTimes();
    void failedOverwriteKeepsOldFile_data();
    void failedOverwriteKeepsOldFile();
    void keepsExistingWithoutOverwrite();
    void listsInNameOrder();
    void failureKinds_data();
    void failureKinds();
    void permissionDenied();
    void removeTreeNeverFollowsLinks();
    void pathWithNulRefused();
    void removeTreeKeepsWhatItIsTold();
    void folderCopyGoesOnPastFailures();
    void wayToAnEntry_data();
    void wayToAnEntry();
    void folderPathMade_data();
    void folderPathMade();
    void nativePathAsTheSystemNamesIt_data();
    void nativePathAsTheSystemNamesIt();
};

namespace {
// Makes every missing parent folder first, so callers may name nested paths such as
// "sub/inner.txt" directly; a failed open ends only this helper, with the test already marked as
// failed.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns "<missing>" rather than empty bytes when the file cannot be opened, so a comparison can
// tell a missing file from an empty one.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Fails the copy of one chosen file name.
class FailingCopy : public FileSystem {
public:
    QString failName;
    // Answers DiskFull without touching the disk when the source's file name, not its folder,
    // equals failName; any other name falls through to the real copy.
    FileResult copyFile(const QString &source, const QString &target, bool overwrite) override
    {
        if (QFileInfo(source).fileName() == failName)
            return FileError::DiskFull;
        return FileSystem::copyFile(source, target, overwrite);
    }
};
} // namespace

// Three rows: copying to a free name with overwrite off, the same with overwrite on, and copying
// over an existing shorter file, which must end up fully replaced.
void TestFileOps::copyKeepsModeAndTimes_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("oldTarget"); // a file at the target before
    QTest::newRow("new file") << false << false;
    QTest::newRow("new file, overwrite allowed") << true << false;
    QTest::newRow("over an old file") << true << true;
}

void TestFileOps::copyKeepsModeAndTimes()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, oldTarget);
    QTemporaryDir dir;
    const QString source = dir.filePath("src.bin");
    // Just over 200000 bytes, so a copy that stops early or keeps the tail of the old, shorter
    // target shows up in the content comparison.
    write(source, QByteArray(200000, 'x') + "end");
    // Mode 0751 is not a usual creation mode, so the target has it only if copyFile carries the
    // mode over.
    QVERIFY(::chmod(QFile::encodeName(source).constData(), 0751) == 0);
    // Access and modification times with nanosecond parts; the modification time is later checked
    // to the nanosecond, tv_sec 1100000000 and tv_nsec 123456789.
    const timespec times[2] = {{1000000000, 5}, {1100000000, 123456789}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0) == 0);

    FileSystem files;
    const QString target = dir.filePath("dst.bin");
    if (oldTarget)
        write(target, "an old and shorter file");
    QCOMPARE(files.copyFile(source, target, overwrite), FileError::None);
    QCOMPARE(read(target), read(source));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(target).constData(), &st) == 0);
    // Only the permission bits are compared; the mask 07777 drops the file type bits from st_mode.
    QCOMPARE(st.st_mode & 07777, mode_t(0751));
    QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1100000000));
    QCOMPARE(qint64(st.st_mtim.tv_nsec), qint64(123456789));
    // modifiedTime must also agree for source and target, in whatever form it returns the time.
    QCOMPARE(files.modifiedTime(target), files.modifiedTime(source));
    // Only the two named files may remain, hidden ones included, so any temporary file used during
    // the copy must be gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"dst.bin", "src.bin"}));
}

// Each row names one way for the copy to fail; all but the last start with an old target that must
// survive byte for byte.
void TestFileOps::failedOverwriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("oldTarget"); // a file at the target before
    QTest::newRow("source missing") << "missing" << true;
    QTest::newRow("source is a folder") << "folder" << true;
    QTest::newRow("source not a regular file") << "device" << true;
    QTest::newRow("write fails") << "write fails" << true;
    QTest::newRow("write fails, nothing there before") << "write fails" << false;
}

void TestFileOps::failedOverwriteKeepsOldFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, oldTarget);
    QTemporaryDir dir;
    const QString target = dir.filePath("t/old.txt");
    if (oldTarget)
        write(target, "old content");
    else
        QVERIFY(QDir().mkpath(dir.filePath("t")));
    QString source = dir.filePath("s/new.txt");
    if (kind == "folder")
        QVERIFY(QDir().mkpath(source));
    if (kind == "device") {
        source = "/dev/zero"; // endless: refused before anything is written
    }
    if (kind == "write fails")
        write(source, QByteArray(100000, 'n'));
    FileSystem files;
    {
        // A disk that fills up part-way through the copy.
        const TestSupport::FileSizeLimit limit(kind == "write fails" ? 4096 : RLIM_INFINITY);
        // For the write fails rows the limit is 4096 bytes, so the 100000-byte source cannot be
        // written in full; other rows use RLIM_INFINITY, so only the source causes the failure.
        // The block ends the limit object's lifetime before the checks below.
        QVERIFY(limit.set());
        QVERIFY(files.copyFile(source, target, true) != FileError::None);
    }
    // With no old target the file must not exist at all afterwards: a partly written copy would
    // read as something other than "<missing>".
    QCOMPARE(read(target), oldTarget ? QByteArray("old content") : QByteArray("<missing>"));
    // The folder must hold only the old file, or nothing, so no partial or temporary file may be
    // left beside it.
    QCOMPARE(QDir(dir.filePath("t")).entryList(QDir::Files | QDir::Hidden),
             oldTarget ? QStringList{"old.txt"} : QStringList());
}

void TestFileOps::keepsExistingWithoutOverwrite()
{
    QTemporaryDir dir;
    write(dir.filePath("a"), "new");
    write(dir.filePath("b"), "old");
    FileSystem files;
    // With overwrite off an existing target is reported as AlreadyExists and its content stays
    // "old"; the next copy with overwrite on replaces it.
    QCOMPARE(files.copyFile(dir.filePath("a"), dir.filePath("b"), false), FileError::AlreadyExists);
    QCOMPARE(read(dir.filePath("b")), QByteArray("old"));
    QCOMPARE(files.copyFile(dir.filePath("a"), dir.filePath("b"), true), FileError::None);
    QCOMPARE(read(dir.filePath("b")), QByteArray("new"));
    // A symbolic link at the target is replaced, never written through.
    write(dir.filePath("decoy"), "decoy");
    // The link named link leads to decoy; copying onto it must succeed, leave decoy's content as
    // it was, and leave link as a plain file.
    QVERIFY(QFile::link(dir.filePath("decoy"), dir.filePath("link")));
    QCOMPARE(files.copyFile(dir.filePath("a"), dir.filePath("link"), true), FileError::None);
    QCOMPARE(read(dir.filePath("decoy")), QByteArray("decoy"));
    QVERIFY(!QFileInfo(dir.filePath("link")).isSymLink());
}

void TestFileOps::listsInNameOrder()
{
    QTemporaryDir dir;
    // Names are written out of order and with mixed case, and one lies in a subfolder that must
    // not appear in the top-level lists.
    for (const char *name : {"b.txt", "a.txt", "C.txt", "sub/inner.txt", ".hidden"})
        write(dir.filePath(name), "x");
    QVERIFY(QDir().mkpath(dir.filePath("emptysub")));
    // A link counts as the file it leads to; a link to a folder, a dangling link and a pipe
    // are neither a file nor a folder.
    QVERIFY(QFile::link("a.txt", dir.filePath("d-link")));
    QVERIFY(QFile::link("sub", dir.filePath("e-link")));
    QVERIFY(QFile::link("missing", dir.filePath("f-link")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("g-pipe")).constData(), 0600), 0);
    FileSystem files;
    // The expected order puts ".hidden" and the upper-case "C.txt" before the lower-case names,
    // and hidden entries are listed. d-link counts as a file because it leads to a.txt; e-link,
    // f-link and g-pipe appear in neither list.
    const QStringList expectedFiles{".hidden", "C.txt", "a.txt", "b.txt", "d-link"};
    const QStringList expectedFolders{"emptysub", "sub"};
    QCOMPARE(files.listFiles(dir.path()), expectedFiles);
    QCOMPARE(files.listFolders(dir.path()), expectedFolders);
    // listEntries must return the same two lists as the separate listFiles and listFolders calls.
    const FolderEntries entries = files.listEntries(dir.path());
    QCOMPARE(entries.files, expectedFiles);
    QCOMPARE(entries.folders, expectedFolders);
    // A missing folder yields empty lists rather than a failure.
    QVERIFY(files.listFiles(dir.filePath("missing")).isEmpty());
    QVERIFY(files.listEntries(dir.filePath("missing")).folders.isEmpty());
}

void TestFileOps::failureKinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    // The error column holds createFolder's error as an int; each row's name says which case its
    // number is expected for, and the "made" row expects 0.
    QTest::newRow("exists") << "existing" << 58;
    QTest::newRow("parent missing") << "missing/new" << 76;
    QTest::newRow("parent is a file") << "file/new" << 76;
    QTest::newRow("made") << "new" << 0;
}

void TestFileOps::failureKinds()
{
    QFETCH(QString, path);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("existing"));
    write(dir.filePath("file"), "x");
    FileSystem files;
    // The result's error member is converted to int to compare with the row's number.
    QCOMPARE(int(files.createFolder(dir.filePath(path)).error), error);
}

void TestFileOps::permissionDenied()
{
    // Permission bits do not stop root, so the test is skipped when the effective user id is 0.
    if (::geteuid() == 0)
        QSKIP("root may write anywhere");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    // Owner read and execute only: entries inside can be looked up but none can be added.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    FileSystem files;
    QCOMPARE(files.createFolder(dir.filePath("locked/new")), FileError::PermissionDenied);
    // Write permission is restored so QTemporaryDir can remove the folder when the test ends.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestFileOps::pathWithNulRefused()
{
    // Each path names the decoy once cut at its NUL: no operation may reach it.
    QTemporaryDir dir;
    write(dir.filePath("decoy/precious.txt"), "keep");
    write(dir.filePath("source.txt"), "source");
    // A QString can hold a NUL character, which a C path string cannot; each call below must
    // reject such a path rather than act on the text before the NUL.
    const QString nul(QChar(0));
    const QString folder = dir.filePath("decoy") + nul + "/x";
    const QString file = dir.filePath("decoy/precious.txt") + nul + ".bak";
    FileSystem files;
    QVERIFY(!files.folderExists(folder));
    QVERIFY(!files.fileExists(file));
    QVERIFY(!files.entryExists(file));
    QVERIFY(!files.modifiedTime(file));
    QVERIFY(!files.isWritableFolder(folder));
    QVERIFY(files.listFiles(folder).isEmpty());
    // Each removal and copy reports PathNotFound for such a path, whichever side of a copy holds
    // the NUL.
    QCOMPARE(files.removeTree(folder), FileError::PathNotFound);
    QCOMPARE(files.removeTreeKeeping(folder, {}), FileError::PathNotFound);
    QCOMPARE(files.removeFolder(folder), FileError::PathNotFound);
    QCOMPARE(files.removeFile(file), FileError::PathNotFound);
    QCOMPARE(files.copyFile(dir.filePath("source.txt"), file, true), FileError::PathNotFound);
    QCOMPARE(files.copyFile(file, dir.filePath("copy.txt"), true), FileError::PathNotFound);
    QCOMPARE(files.createFolder(dir.filePath("new") + nul + "x"), FileError::PathNotFound);
    // The refused create must not make the folder named by the text before the NUL.
    QVERIFY(!QFileInfo::exists(dir.filePath("new")));
    QVERIFY(!isExecutableFile(file));
    QCOMPARE(read(dir.filePath("decoy/precious.txt")), QByteArray("keep"));
    // nativePath returns an empty optional for a path with a NUL, while for an ordinary path,
    // blank included, it returns the same bytes as QFile::encodeName.
    QVERIFY(!nativePath(file));
    QCOMPARE(*nativePath(dir.filePath("a b")), QFile::encodeName(dir.filePath("a b")));
}

void TestFileOps::removeTreeKeepsWhatItIsTold()
{
    QTemporaryDir dir;
    write(dir.filePath("app/Uninstall"), "u");
    write(dir.filePath("app/uninstall.log"), "log");
    write(dir.filePath("app/help/a.htm"), "a");
    write(dir.filePath("app/b.txt"), "b");
    FileSystem files;
    // removeTreeKeeping gets the full paths of the entries to keep; everything else under app
    // goes, the help subfolder included, and app itself stays because it still holds the kept
    // files.
    QCOMPARE(files.removeTreeKeeping(dir.filePath("app"),
                                     {dir.filePath("app/Uninstall"), dir.filePath("app/uninstall.log")}),
             FileError::None);
    QCOMPARE(QDir(dir.filePath("app")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"Uninstall", "uninstall.log"}));
    QCOMPARE(files.removeFolder(dir.filePath("app")), FileError::AlreadyExists); // not empty
    QVERIFY(files.removeFile(dir.filePath("app/Uninstall")) == FileError::None);
    QVERIFY(files.removeFile(dir.filePath("app/uninstall.log")) == FileError::None);
    // Once both kept files are removed, removeFolder succeeds on the now empty folder.
    QCOMPARE(files.removeFolder(dir.filePath("app")), FileError::None);
}

void TestFileOps::removeTreeNeverFollowsLinks()
{
    QTemporaryDir dir;
    write(dir.filePath("decoy/precious.txt"), "keep");
    write(dir.filePath("app/sub/a.txt"), "a");
    // A link to a folder sits inside the tree; removing the tree must delete the link itself, not
    // descend into decoy.
    QVERIFY(QFile::link(dir.filePath("decoy"), dir.filePath("app/sub/link-to-decoy")));
    // A link to a file inside the tree is likewise removed as a link, leaving its target alone.
    QVERIFY(QFile::link(dir.filePath("decoy/precious.txt"), dir.filePath("app/file-link")));
    FileSystem files;
    QCOMPARE(files.removeTree(dir.filePath("app")), FileError::None);
    QVERIFY(!QFileInfo::exists(dir.filePath("app")));
    QCOMPARE(read(dir.filePath("decoy/precious.txt")), QByteArray("keep"));
    // A link given as the folder itself is unlinked.
    QVERIFY(QFile::link(dir.filePath("decoy"), dir.filePath("dirlink")));
    QCOMPARE(files.removeTree(dir.filePath("dirlink")), FileError::None);
    QCOMPARE(read(dir.filePath("decoy/precious.txt")), QByteArray("keep"));
    // A path that does not exist gives PathNotFound.
    QCOMPARE(files.removeTree(dir.filePath("gone")), FileError::PathNotFound);
}

void TestFileOps::folderCopyGoesOnPastFailures()
{
    QTemporaryDir dir;
    // Each file's content is its own relative name, so a read after the copy shows which source it
    // came from.
    for (const char *name : {"a.txt", "b.txt", "c.txt", "sub/d.txt"})
        write(dir.filePath(QString("pkg/Prog/") + name), name);
    // An older c.txt already at the target, which a copy with overwrite off must keep.
    write(dir.filePath("inst/Prog/c.txt"), "old c");
    FailingCopy files;
    files.failName = "b.txt";
    const FolderCopyResult result =
        copyFolder(files, dir.filePath("pkg/Prog"), dir.filePath("inst/Prog"), false);
    // a.txt and sub/d.txt are copied, c.txt is kept and b.txt fails: 2 copied, 1 kept and one
    // failure recorded under the target path.
    QCOMPARE(result.copied, 2);
    QCOMPARE(result.kept, 1);
    // The failed file with its reason: a failure without an errno says its kind.
    const QList<FileFailure> failed{{dir.filePath("inst/Prog/b.txt"), "Disk full"}};
    QCOMPARE(result.failed, failed);
    QCOMPARE(read(dir.filePath("inst/Prog/a.txt")), QByteArray("a.txt"));
    QCOMPARE(read(dir.filePath("inst/Prog/c.txt")), QByteArray("old c"));
    // The failure on b.txt did not stop the copy from reaching the subfolder.
    QCOMPARE(read(dir.filePath("inst/Prog/sub/d.txt")), QByteArray("sub/d.txt"));
}

void TestFileOps::wayToAnEntry_data()
{
    QTest::addColumn<QString>("path"); // under the temporary folder; "rel:" a relative path
    QTest::addColumn<int>("way");
    // Clear means no level above the entry is a link, though the entry itself may be one; a
    // missing level or a file used as a level still counts as Clear, any link above the entry
    // gives Link, and a relative path gives Unknown.
    QTest::newRow("real folders") << "real/inner/file.txt" << int(Way::Clear);
    QTest::newRow("the entry itself a link") << "real/link" << int(Way::Clear);
    QTest::newRow("a link on the way") << "link/inner/file.txt" << int(Way::Link);
    QTest::newRow("a link further down") << "real/link/inner/file.txt" << int(Way::Link);
    QTest::newRow("a missing level") << "real/gone/deeper/file.txt" << int(Way::Clear);
    QTest::newRow("a file as a level") << "real/inner/file.txt/below" << int(Way::Clear);
    QTest::newRow("a relative path") << "rel:real/inner/file.txt" << int(Way::Unknown);
}

void TestFileOps::wayToAnEntry()
{
    QFETCH(QString, path);
    QFETCH(int, way);
    QTemporaryDir dir;
    write(dir.filePath("real/inner/file.txt"), "x");
    QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("link")));
    QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("real/link")));
    // The "rel:" prefix is stripped, leaving a relative path instead of one under the temporary
    // folder.
    const QString full = path.startsWith("rel:") ? path.mid(4) : dir.filePath(path);
    QCOMPARE(int(FileSystem().wayTo(full)), way);
}

// Builds main for this test class with a QCoreApplication rather than a GUI application.
QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_FileOps.moc"

void TestFileOps::folderPathMade_data()
{
    // What is there before (folders, and "file" a regular file), the folder asked for, and
    // whether it is there afterwards.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("made");
    // Missing levels, a closing slash and a doubled slash all still yield the folder; a regular
    // file on the path, or at the folder itself, means it is not made.
    QTest::newRow("already there") << QStringList{"a/b"} << "a/b" << true;
    QTest::newRow("last level missing") << QStringList{"a"} << "a/b" << true;
    QTest::newRow("several levels missing") << QStringList{} << "a/b/c/d" << true;
    QTest::newRow("closing slash") << QStringList{"a"} << "a/b/c/" << true;
    QTest::newRow("doubled slash") << QStringList{"a"} << "a//b" << true;
    QTest::newRow("a file in the way") << QStringList{"file"} << "file/b/c" << false;
    QTest::newRow("a file at the folder") << QStringList{"file"} << "file" << false;
}

void TestFileOps::folderPathMade()
{
    QFETCH(QStringList, before);
    QFETCH(QString, folder);
    QFETCH(bool, made);
    QTemporaryDir dir;
    for (const QString &entry : before) {
        if (entry == "file")
            write(dir.filePath(entry), "not a folder");
        else
            QVERIFY(QDir().mkpath(dir.filePath(entry)));
    }
    FileSystem files;
    // Joined by hand so the row's text, doubled and closing slashes included, is passed to
    // makeFolderPath as written.
    const QString path = dir.path() + u'/' + folder;
    QCOMPARE(makeFolderPath(files, path), made);
    QCOMPARE(QFileInfo(path).isDir(), made);
    // When nothing is made, the blocking file must keep its content, so it was neither removed nor
    // replaced by a folder.
    if (!made)
        QCOMPARE(read(dir.filePath("file")), QByteArray("not a folder"));
    QVERIFY(!makeFolderPath(files, folder)); // a relative path is never made
}

void TestFileOps::nativePathAsTheSystemNamesIt_data()
{
    QTest::addColumn<QString>("path");
    // Rows cover plain ASCII, Latin-1 letters, another script, a character outside the basic plane
    // that QString stores as two UTF-16 units, and control characters.
    QTest::newRow("plain") << "/home/user/Varnholt/help/Tip01.htm";
    QTest::newRow("latin-1") << "/home/jos\u00e9/R\u00e9sum\u00e9";
    QTest::newRow("beyond latin-1") << "/home/\u0437\u0435\u043c\u043b\u044f/\u20ac";
    QTest::newRow("outside the basic plane") << "/tmp/\U0001F3E0";
    QTest::newRow("control character") << "/tmp/a\x7f\u0085b";
}

void TestFileOps::nativePathAsTheSystemNamesIt()
{
    QFETCH(QString, path);
    // nativePath must give exactly QFile::encodeName's bytes, wrapped in an optional.
    QCOMPARE(nativePath(path), std::optional(QFile::encodeName(path)));
    // A NUL anywhere in the path, or an empty string, yields no path at all.
    QVERIFY(!nativePath(path + QChar(0) + "x"));
    QVERIFY(!nativePath(QString()));
}
