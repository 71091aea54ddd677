/*
 * Checks how affiliate files feed the link list: fields are taken out by tag pair, and only some
 * file names count as affiliate files. loadLinkListRecord then merges each file's caption,
 * description, address, seminar address and logo into the stored or built-in list. Each test runs
 * in a fresh temporary folder with a help subfolder, made by init and removed by cleanup, which
 * serves as the program folder. affiliate() builds file content and load() reads the merged list
 * back. The last two data tables check which web addresses are opened and which logo paths are
 * accepted under the program folder.
 */
#include "Varnholt/shell/core/Affiliate.h"
#include "Varnholt/shell/tests/ShellTestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using ShellTest::hex;
using ShellTest::readAll;
using ShellTest::writeAll;
#include <memory>

namespace {

// A null caption, logo or seminar argument leaves out that tag pair entirely, while an empty but
// non-null one writes an empty pair.
QByteArray affiliate(const QByteArray &caption, const QByteArray &logo = "LOGO",
                     const QByteArray &seminar = "seminar.example.org")
{
    // Junk before and after the tags checks that fields are found anywhere in the content.
    QByteArray bytes = "GIF89a junk ";
    if (!caption.isNull())
        bytes += "<eM001>" + caption + "</eM001>";
    bytes += "<eM002>About " + caption + "</eM002><eM003>www." + caption.toLower() + ".example</eM003>";
    // The logo pair is written before the seminar pair, so the order of tags in the file does not
    // follow their numbers.
    if (!logo.isNull())
        bytes += "<eM005>" + logo + "</eM005>";
    if (!seminar.isNull())
        bytes += "<eM004>" + seminar + "</eM004>";
    return bytes + " trailer";
}

} // namespace

class TestAffiliate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fields_data();
    void fields();
    void fileNames_data();
    void fileNames();
    void fileNameOfPath_data();
    void fileNameOfPath();

    void knownCaptionRefreshesItsEntry();
    void newCaptionAddsAnEntry();
    void noCaptionTags();
    void noSeminarTag();
    void otherNamesAreNotAffiliates();
    void twoAffiliatesInNameOrder();
    void logoBytesPassThrough();
    void closeTagFirstGivesAnEmptyField();
    void controlCharactersInAddressesAreRefused();
    void unreadableFileIsSkipped();
    void bigFilesAreSkipped();
    void storedListIsMerged();

    void addresses_data();
    void addresses();
    void logoPaths_data();
    void logoPaths();

private:
    LinkListRecord load() const
    {
        // Most tests write no Af.dat and expect the merge to start from builtInLinkList. The
        // temporary folder is both where affiliate files are looked for and where the logo is
        // expected.
        return loadLinkListRecord(m_folder->filePath(QStringLiteral("Af.dat")), m_folder->path());
    }
    QString file(const QString &name) const { return m_folder->filePath(name); }
    // Where the tests expect the merge to write an affiliate's logo, under the help folder that
    // init creates.
    QString logoPath() const { return file(QStringLiteral("help/Mivo1Logo.jpg")); }

    // Held through a pointer so that init makes a new folder for each test and cleanup removes it
    // with all its files.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestAffiliate::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("help")));
}

void TestAffiliate::cleanup()
{
    m_folder.reset();
}

void TestAffiliate::fields_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present"); // whether a logo file would be written

    const QByteArray all = "x<eM001>Cap</eM001><eM002>Line 1\r\nLine 2</eM002><eM003>www.a.example</eM003>"
                           "<eM004>seminar.example</eM004><eM005>PIC</eM005>y";
    QTest::newRow("caption") << all << 1 << "Cap" << true;
    QTest::newRow("description") << all << 2 << "Line 1\r\nLine 2" << true;
    QTest::newRow("address") << all << 3 << "www.a.example" << true;
    // Field numbers 4 and 5 are crossed over against the tag numbers: 4 reads the <eM005> pair and
    // 5 reads the <eM004> pair.
    QTest::newRow("field 4 is the <eM005> pair") << all << 4 << "PIC" << true;
    QTest::newRow("field 5 is the <eM004> pair") << all << 5 << "seminar.example" << true;
    // When no pair is found, the text is empty and affiliateFieldBytes has no value. An empty
    // pair, by contrast, still has a value.
    QTest::newRow("no open tag") << QByteArray("Cap</eM001>") << 1 << "" << false;
    QTest::newRow("no close tag") << QByteArray("<eM001>Cap") << 1 << "" << false;
    // The first close tag comes before the first open tag, and that alone gives an empty, absent
    // field even though a whole pair follows.
    QTest::newRow("close tag first") << QByteArray("</eM001>x<eM001>Cap</eM001>") << 1 << "" << false;
    QTest::newRow("first pair counts") << QByteArray("<eM001>A</eM001><eM001>B</eM001>") << 1 << "A" << true;
    QTest::newRow("empty field") << QByteArray("<eM005></eM005>") << 4 << "" << true;
    // Tag names must match in case.
    QTest::newRow("tags in another case") << QByteArray("<EM001>Cap</EM001>") << 1 << "" << false;
    // Bytes above 127 decode through code page 1252, so 0x99 becomes the trade mark sign.
    QTest::newRow("code page 1252") << QByteArray("<eM001>Caf\xe9\x99</eM001>") << 1 << "Caf\u00e9\u2122"
                                    << true;
    // Only fields 1 to 5 exist, and a number outside that range gives nothing.
    QTest::newRow("no field 0") << all << 0 << "" << false;
    QTest::newRow("no field 6") << all << 6 << "" << false;
}

void TestAffiliate::fields()
{
    QFETCH(QByteArray, content);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, present);
    QCOMPARE(ReadAffiliateField(content, field), text);
    QCOMPARE(affiliateFieldBytes(content, field).has_value(), present);
}

void TestAffiliate::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("affiliate");
    // The mark and ".gif" must appear in exactly this case, but each may sit anywhere in the name.
    QTest::newRow("plain") << "vUrurivu.gif" << true;
    QTest::newRow("anywhere in the name") << "a.gifb_vUrurivu_c" << true;
    QTest::newRow("with more after") << "x-vUrurivu.gif.bak" << true;
    QTest::newRow("capitals") << "VURURIVU.GIF" << false;
    QTest::newRow("small letters") << "vururivu.gif" << false;
    QTest::newRow("gif in capitals") << "vUrurivu.GIF" << false;
    QTest::newRow("gif without the mark") << "logo.gif" << false;
    QTest::newRow("mark without gif") << "vUrurivu.txt" << false;
}

void TestAffiliate::fileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, affiliate);
    QCOMPARE(isAffiliateFileName(name), affiliate);
}

void TestAffiliate::fileNameOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("backslashes") << "C:\\Program\\help\\Mivo1Logo.jpg"
                                 << "Mivo1Logo.jpg";
    QTest::newRow("slashes") << "/opt/suite/help/Mivo1Logo.jpg"
                             << "Mivo1Logo.jpg";
    QTest::newRow("bare") << "Mivo1Logo.jpg"
                          << "Mivo1Logo.jpg";
    // A trailing separator leaves nothing after it, so the name is empty.
    QTest::newRow("ends with a separator") << "help\\"
                                           << "";
}

void TestAffiliate::fileNameOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileNameOfPath(path), name);
}

void TestAffiliate::knownCaptionRefreshesItsEntry()
{
    writeAll(file(QStringLiteral("vUrurivu.gif")), affiliate("Marrowby", "LOGO", "seminar.example.org"));
    const LinkListRecord list = load();
    const LinkListRecord builtIn = builtInLinkList();
    // The caption matches the first built-in entry, so no entry is added and that entry is
    // refreshed and selected.
    QCOMPARE(list.LinkCount, 2);
    QCOMPARE(list.LinkCaption, builtIn.LinkCaption);
    QCOMPARE(list.SelectedLink, 0);
    QCOMPARE(list.LinkDescription.at(0), QStringLiteral("About Marrowby"));
    QCOMPARE(list.LinkAddress.at(0), QStringLiteral("www.marrowby.example"));
    // The back colour and the logo location come from the merge, not from the file.
    QCOMPARE(list.LinkBackColor.at(0), QStringLiteral("16777215"));
    QCOMPARE(list.LinkLogoFile.at(0), QStringLiteral("Mivo1Logo.jpg"));
    QCOMPARE(list.LinkLogoFolder.at(0), QStringLiteral("help"));
    // The seminar entry keeps its text and takes the file's seminar address.
    QCOMPARE(list.LinkDescription.at(1), builtIn.LinkDescription.at(1));
    // The seminar entry takes the file's <eM004> address.
    QCOMPARE(list.LinkAddress.at(1), QStringLiteral("seminar.example.org"));
    QCOMPARE(list.LinkLogoFile.at(1), QString());
    // The logo field's bytes are written with CR LF appended.
    QCOMPARE(readAll(logoPath()), QByteArray("LOGO\r\n"));
}

void TestAffiliate::newCaptionAddsAnEntry()
{
    writeAll(file(QStringLiteral("vUrurivu.gif")), affiliate("Hollow Homes"));
    const LinkListRecord list = load();
    // An unknown caption appends a third entry at index 2, which becomes the selected one.
    QCOMPARE(list.LinkCount, 3);
    QCOMPARE(list.LinkCaption, (QStringList{"Marrowby", "Brackenlow", "Hollow Homes"}));
    QCOMPARE(list.SelectedLink, 2);
    QCOMPARE(list.LinkDescription.at(2), QStringLiteral("About Hollow Homes"));
    QCOMPARE(list.LinkAddress.at(2), QStringLiteral("www.hollow homes.example"));
    QCOMPARE(list.LinkBackColor.at(2), QStringLiteral("16777215"));
    QCOMPARE(list.LinkLogoFile.at(2), QStringLiteral("Mivo1Logo.jpg"));
    QCOMPARE(list.LinkLogoFolder.at(2), QStringLiteral("help"));
    QCOMPARE(list.LinkAddress.at(1), QStringLiteral("seminar.example.org"));
    // Every array grew with the count.
    for (const QStringList *array : {&list.LinkCaption, &list.LinkDescription, &list.LinkAddress,
                                     &list.LinkBackColor, &list.LinkLogoFile, &list.LinkLogoFolder})
        QCOMPARE(array->size(), 3);
}

void TestAffiliate::noCaptionTags()
{
    // Without a caption pair nothing is added or refreshed, yet the seminar address and the logo
    // are still taken from the file.
    writeAll(file(QStringLiteral("vUrurivu.gif")), affiliate(QByteArray(), "PIC", "seminar.example.org"));
    const LinkListRecord list = load();
    LinkListRecord expected = builtInLinkList();
    expected.LinkAddress[1] = QStringLiteral("seminar.example.org");
    QCOMPARE(list, expected);
    QCOMPARE(readAll(logoPath()), QByteArray("PIC\r\n"));
}

void TestAffiliate::noSeminarTag()
{
    writeAll(file(QStringLiteral("vUrurivu.gif")), affiliate("Hollow", "PIC", QByteArray()));
    const LinkListRecord list = load();
    // A readable file without the seminar pair empties the seminar address rather than keeping the
    // built-in one.
    QCOMPARE(list.LinkAddress.at(1), QString());
    QCOMPARE(list.LinkAddress.at(0), builtInLinkList().LinkAddress.at(0));
}

void TestAffiliate::otherNamesAreNotAffiliates()
{
    // Each name breaks one rule shown in fileNames_data, and a matching name inside a subfolder is
    // not looked at either.
    for (const char *name : {"VURURIVU.GIF", "vururivu.gif", "vUrurivu.GIF", "logo.gif", "vUrurivu.txt"})
        writeAll(file(QString::fromLatin1(name)), affiliate("Intruder"));
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("sub")));
    writeAll(file(QStringLiteral("sub/vUrurivu.gif")), affiliate("Nested"));
    // The list is untouched and no logo is written.
    QCOMPARE(load(), builtInLinkList());
    QVERIFY(!QFile::exists(logoPath()));
}

void TestAffiliate::twoAffiliatesInNameOrder()
{
    // Written in the other order, so the directory's own order would differ.
    writeAll(file(QStringLiteral("b_vUrurivu.gif")), affiliate("Beta", "LOGO-B", "b.example.org"));
    writeAll(file(QStringLiteral("a_vUrurivu.gif")), affiliate("Alpha", "LOGO-A", "a.example.org"));
    const LinkListRecord list = load();
    // Files are merged in name order, and the last one sets the seminar address, the logo and
    // SelectedLink.
    QCOMPARE(list.LinkCaption, (QStringList{"Marrowby", "Brackenlow", "Alpha", "Beta"}));
    QCOMPARE(list.SelectedLink, 3);
    QCOMPARE(list.LinkCount, 4);
    QCOMPARE(list.LinkLogoFile.at(2), QStringLiteral("Mivo1Logo.jpg"));
    QCOMPARE(list.LinkLogoFile.at(3), QStringLiteral("Mivo1Logo.jpg"));
    QCOMPARE(list.LinkAddress.at(1), QStringLiteral("b.example.org"));
    QCOMPARE(readAll(logoPath()), QByteArray("LOGO-B\r\n"));
}

void TestAffiliate::logoBytesPassThrough()
{
    QByteArray logo;
    // Every byte value, NUL included, must reach the logo file unchanged.
    for (int i = 0; i < 256; ++i)
        logo += char(i);
    // The explicit length keeps the bytes that follow the embedded NULs.
    logo += QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00\r\n\x80\x81\x8d\x8f\x90\x9d", 20);
    writeAll(file(QStringLiteral("vUrurivu.gif")), affiliate("Hollow", logo));
    load();
    QCOMPARE(readAll(logoPath()), logo + "\r\n");
}

void TestAffiliate::closeTagFirstGivesAnEmptyField()
{
    writeAll(file(QStringLiteral("a_vUrurivu.gif")), affiliate("Alpha"));
    writeAll(file(QStringLiteral("b_vUrurivu.gif")),
             "<eM001>Beta</eM001></eM002>x<eM002>About Beta</eM002><eM003>www.beta.example</eM003>");
    // The second file's description has its close tag before its open tag and so reads empty,
    // while its caption and address are kept.
    const LinkListRecord list = load();
    QCOMPARE(list.LinkCaption, (QStringList{"Marrowby", "Brackenlow", "Alpha", "Beta"}));
    QCOMPARE(list.LinkDescription.at(3), QString()); // not Alpha's
    QCOMPARE(list.LinkAddress.at(3), QStringLiteral("www.beta.example"));
}

void TestAffiliate::controlCharactersInAddressesAreRefused()
{
    // The NUL is appended as a char so that it stays in the content. The address carries a NUL and
    // the seminar address a \x01.
    writeAll(file(QStringLiteral("a_vUrurivu.gif")),
             QByteArray("<eM001>Alpha</eM001><eM002>Line one\r\nline two</eM002><eM003>www.a.example") +
                 '\0' + "/../x</eM003><eM004>seminar.example\x01</eM004>");
    const LinkListRecord list = load();
    QCOMPARE(list.LinkCaption, (QStringList{"Marrowby", "Brackenlow", "Alpha"}));
    // Both addresses are emptied, but the entry is still added.
    QCOMPARE(list.LinkAddress.at(2), QString());
    QCOMPARE(list.LinkAddress.at(1), QString()); // the seminar entry's
    // Text fields keep their line breaks.
    QCOMPARE(list.LinkDescription.at(2), QStringLiteral("Line one\r\nline two"));
}

void TestAffiliate::unreadableFileIsSkipped()
{
    writeAll(file(QStringLiteral("a_vUrurivu.gif")), affiliate("Alpha", "LOGO-A", "a.example.org"));
    // A name that cannot be opened: a link to nothing.
    QVERIFY(QFile::link(file(QStringLiteral("nowhere")), file(QStringLiteral("b_vUrurivu.gif"))));
    const LinkListRecord list = load();
    QCOMPARE(list.LinkCaption, (QStringList{"Marrowby", "Brackenlow", "Alpha"}));
    // A skipped file leaves the seminar address alone, unlike a readable file without the pair.
    QCOMPARE(list.LinkAddress.at(1), QStringLiteral("a.example.org")); // kept
    QCOMPARE(list.SelectedLink, 2);
}

void TestAffiliate::bigFilesAreSkipped()
{
    // resize pads the written content out to the exact size, so each file holds a whole affiliate
    // followed by zero bytes.
    const auto makeFile = [this](const QString &name, const QByteArray &content, qint64 size) {
        QFile big(file(name));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(content);
        QVERIFY(big.resize(size));
    };
    makeFile(QStringLiteral("a_vUrurivu.gif"), affiliate("AtTheLimit", "A", "a.example.org"),
             MaxAffiliateFileSize);
    makeFile(QStringLiteral("b_vUrurivu.gif"), affiliate("TooBig", "B", "b.example.org"),
             MaxAffiliateFileSize + 1);
    // A file of exactly 4 MiB is read, and one byte more makes the file skipped whole.
    QCOMPARE(MaxAffiliateFileSize, 4 * 1024 * 1024);
    const LinkListRecord list = load();
    QCOMPARE(list.LinkCaption, (QStringList{"Marrowby", "Brackenlow", "AtTheLimit"}));
    QCOMPARE(list.LinkAddress.at(1), QStringLiteral("a.example.org"));
    QCOMPARE(readAll(logoPath()), QByteArray("A\r\n"));
}

void TestAffiliate::storedListIsMerged()
{
    // A stored list from an earlier run: no built-in entries are added, the stored affiliate
    // entry is found by its caption, and every seminar entry gets the address.
    LinkListRecord stored;
    stored.append(QStringLiteral("Brackenlow"), QStringLiteral("s"), QStringLiteral("old.example.org"),
                  QStringLiteral("255"));
    stored.append(QStringLiteral("Hollow"), QStringLiteral("old"), QStringLiteral("old.example.org"),
                  QStringLiteral("255"));
    stored.append(QStringLiteral("Brackenlow"), QStringLiteral("t"), QString(), QStringLiteral("255"));
    stored.SelectedLink = 0;
    stored.LinkCount = 3;
    // Af.dat holds the encoded list, so load starts from it instead of the built-in list.
    writeAll(file(QStringLiteral("Af.dat")), encodeLinkList(stored));
    writeAll(file(QStringLiteral("vUrurivu.gif")), affiliate("Hollow", "PIC", "new.example.org"));
    const LinkListRecord list = load();
    QCOMPARE(list.LinkCount, 3);
    // The entry refreshed by caption, at index 1, becomes selected, and the count stays 3.
    QCOMPARE(list.SelectedLink, 1);
    QCOMPARE(list.LinkDescription.at(1), QStringLiteral("About Hollow"));
    // Both seminar entries take new.example.org, and the refreshed entry takes the address the
    // helper builds from its caption.
    QCOMPARE(list.LinkAddress, (QStringList{"new.example.org", "www.hollow.example", "new.example.org"}));
}

void TestAffiliate::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened"); // empty: not opened
    QTest::newRow("http") << "http://www.example.org/page?a=1"
                          << "http://www.example.org/page?a=1";
    QTest::newRow("https") << "https://www.example.org"
                           << "https://www.example.org";
    QTest::newRow("scheme in capitals") << "HTTP://www.example.org/"
                                        << "http://www.example.org/";
    QTest::newRow("bare host") << "www.marrowby.example"
                               << "http://www.marrowby.example";
    QTest::newRow("bare host with a path") << "seminar.example.org/book"
                                           << "http://seminar.example.org/book";
    QTest::newRow("bare host with a port") << "example.org:8080"
                                           << "http://example.org:8080";
    // Any other scheme, a path, a host without a dot, a blank or a control character is refused.
    QTest::newRow("file address") << "file:///etc/passwd"
                                  << "";
    QTest::newRow("local path") << "/bin/sh"
                                << "";
    QTest::newRow("relative path") << "help/Help.htm"
                                   << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("mail") << "mailto:someone@example.org"
                          << "";
    QTest::newRow("drive path") << "C:\\Windows\\notepad.exe"
                                << "";
    QTest::newRow("http without a host") << "http:/etc/passwd"
                                         << "";
    QTest::newRow("blank inside") << "www.example.org evil"
                                  << "";
    QTest::newRow("single word") << "localhost"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("NUL in the path") << QStringLiteral("www.example.org/a") + QChar(0) + QStringLiteral("b")
                                     << "";
    QTest::newRow("line break after the host") << "www.example.org\r\n"
                                               << "";
}

void TestAffiliate::addresses()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    // A refused address is compared as an empty string.
    QCOMPARE(webAddressToOpen(address).value_or(QString()), opened);
}

void TestAffiliate::logoPaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path"); // under the program folder; empty: refused
    // Paths resolve under the program folder with backslashes taken as separators, and ".." is
    // accepted only while the result stays inside.
    QTest::newRow("affiliate logo") << "help"
                                    << "Mivo1Logo.jpg"
                                    << "help/Mivo1Logo.jpg";
    QTest::newRow("backslash folder") << "help\\logos"
                                      << "x.jpg"
                                      << "help/logos/x.jpg";
    QTest::newRow("no folder") << ""
                               << "x.jpg"
                               << "x.jpg";
    QTest::newRow("inside after all") << "help/.."
                                      << "x.jpg"
                                      << "x.jpg";
    // An absolute path, a drive, or a climb above the program folder, in the folder or in the file
    // part, is refused.
    QTest::newRow("absolute folder") << "/etc"
                                     << "passwd"
                                     << "";
    QTest::newRow("parent folder") << ".."
                                   << "x.jpg"
                                   << "";
    QTest::newRow("climbing out") << "help/../.."
                                  << "x.jpg"
                                  << "";
    QTest::newRow("drive") << "C:\\logos"
                           << "x.jpg"
                           << "";
    QTest::newRow("file climbing out") << "help"
                                       << "..\\..\\x.jpg"
                                       << "";
    QTest::newRow("absolute file") << ""
                                   << "/etc/passwd"
                                   << "";
    QTest::newRow("the folder itself") << "help"
                                       << ".."
                                       << "";
    // The system would cut the text at the NUL; the check would have seen another path.
    QTest::newRow("NUL in the folder")
        << QStringLiteral("file:///e") + QChar(0) + QStringLiteral("/../../tc") << "passwd"
        << "";
    QTest::newRow("NUL in the file") << "help"
                                     << QStringLiteral("x.jpg") + QChar(0) + QStringLiteral("/../../../x")
                                     << "";
    // A line feed is refused as well, not only NUL.
    QTest::newRow("line feed in the file") << "help"
                                           << "x\n.jpg"
                                           << "";
}

void TestAffiliate::logoPaths()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, path);
    const std::optional<QString> result = logoPicturePath(m_folder->path(), folder, file);
    // Expected paths are relative to the temporary folder, and an empty expected path means the
    // result must have no value.
    QCOMPARE(result.value_or(QString()), path.isEmpty() ? QString() : m_folder->filePath(path));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestAffiliate)
#include "tst_affiliate.moc"
