/*
 * Tests the shell window's link bar: the footer of link captions, the panel that shows the
 * selected entry's text, logo and link line, and the maker links that open fixed pages. Each test
 * starts the window fixture on a program folder "prog" that gets a "help" subfolder. It then
 * writes an affiliate file or a stored link list into that folder, loads the window, and checks
 * texts, positions in twips, palette colours and the addresses handed to the fixture's shell. The
 * helpers jpegPicture, affiliate and storedList build those inputs, so files must be written
 * before load() for the loaded window to see them. The helpers control, element and onClient reach
 * widgets by design name and place them relative to the client area.
 */
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/Twips.h"
#include "Varnholt/shell/LinkBar.h"
#include "Varnholt/shell/core/Affiliate.h"
#include "Varnholt/shell/core/LinkList.h"
#include "Varnholt/shell/frmMain.h"
#include "Varnholt/shell/tests/ShellTestFiles.h"
#include "Varnholt/shell/tests/ShellWindowFixture.h"

#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Platform::twipsToPixels;

namespace {

// A small real JPEG picture.
QByteArray jpegPicture()
{
    // A 48 by 40 picture with an inner rectangle, saved as JPG into memory; affiliateWithLogo
    // expects the shown pixmap to be 48 by 40, so changing the size here changes that check too.
    QImage image(48, 40, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QPainter painter(&image);
    painter.fillRect(8, 8, 32, 24, QColor(250, 200, 40));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The affiliate file's parts as the tests below read them back: eM001 is the caption, eM002 the
// panel text (its CRLF shows as one newline), eM003 the address, eM005 the raw logo bytes and
// eM004 the seminar entry's address.
QByteArray affiliate(const QByteArray &caption, const QByteArray &logo)
{
    return "GIF89a<eM001>" + caption + "</eM001><eM002>" + caption +
           " sells homes.\r\nAsk us.</eM002><eM003>www.hollow.example</eM003><eM005>" + logo +
           "</eM005><eM004>seminar.example.org</eM004>";
}

// Each caption is numbered by how many captions are already in the list, so {"a", "b"} gives
// "Entry 0" and "Entry 1", each with background "255"; selected defaults to the first entry.
LinkListRecord storedList(const QStringList &addresses, std::int16_t selected = 0)
{
    LinkListRecord list;
    for (const QString &address : addresses)
        list.append(QStringLiteral("Entry ") + QString::number(list.LinkCaption.size()),
                    QStringLiteral("Text"), address, QStringLiteral("255"));
    list.LinkCount = std::int16_t(addresses.size());
    list.SelectedLink = selected;
    return list;
}

} // namespace

class TestLinkBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstRunFooterAndPanel();
    void footerClicksAndClose();
    void footerLinksClickedAnywhereOnTheirText();
    void linkLineNeedsSevenCharacters_data();
    void linkLineNeedsSevenCharacters();
    void affiliateWithLogo();
    void affiliateWithNewCaptionAddsALink();
    void logoThatDoesNotLoad();
    void noSeminarTagHidesTheSeminarLine();
    void logoOutsideTheProgramFolder();
    void selectedLinkOutsideTheList();
    void colourThatIsNoNumberKeepsTheBackground();
    void linkAddresses_data();
    void linkAddresses();
    void makerLinks_data();
    void makerLinks();
    void closeWritesTheMergedList();

private:
    void load() { f.load(); }
    // findChild returns null when no child of that type has the name, so a missing control shows
    // up as a crash or a failed QVERIFY.
    template <typename T = QLabel> T *control(const char *name) const
    {
        return f.window->findChild<T *>(QString::fromLatin1(name));
    }
    QLabel *element(const char *name, int index) const { return f.element(name, index); }
    const LinkListRecord &linkList() const { return f.window->findChild<LinkBar *>()->linkList(); }
    // Mapping to the central widget measures from the client area below the menu bar, which is
    // where the twips positions in the checks are counted from.
    QPoint onClient(QWidget *widget) const { return widget->mapTo(f.window->centralWidget(), QPoint(0, 0)); }
    QString folderFile(const QString &name) const { return f.folder->filePath(name); }

    ShellTest::WindowFixture f;
};

void TestLinkBar::initTestCase()
{
    // At 96 dots per inch and 1440 twips to the inch a pixel is 15 twips, so the twips
    // expectations below map to whole pixels, for example 150 twips to 10 pixels.
    Platform::setLogicalDpiForTests(96);
}

void TestLinkBar::init()
{
    // The fixture is started on a folder called "prog" before the help folder is made, because the
    // program folder only exists after start.
    f.start(QStringLiteral("prog"));
    // The logo of an affiliate entry is written into this help folder; mkdir fails, and so does
    // the test, if the folder is already there.
    QVERIFY(QDir(Platform::programFolder()).mkdir(QStringLiteral("help")));
}

void TestLinkBar::cleanup()
{
    f.finish();
}

void TestLinkBar::firstRunFooterAndPanel()
{
    load();
    // With neither a stored list nor an affiliate file in the folder, loading gives exactly the
    // built-in list.
    QCOMPARE(linkList(), builtInLinkList());

    // "Marrowby", "|", "Brackenlow", "|" from 2040 twips.
    QLabel *link0 = element("lblURLLink", 0);
    QLabel *link1 = element("lblURLLink", 1);
    QLabel *div0 = element("lblURLLinkDiv", 0);
    QLabel *div1 = element("lblURLLinkDiv", 1);
    QVERIFY(link0 && link1 && div0 && div1);
    QVERIFY(!element("lblURLLink", 2));
    QCOMPARE(link0->text(), QStringLiteral("Marrowby"));
    QCOMPARE(link1->text(), QStringLiteral("Brackenlow"));
    QCOMPARE(div0->text(), QStringLiteral("|"));
    QCOMPARE(div1->text(), QStringLiteral("|"));
    // Each divider sits 150 twips past the right edge of its link and the next link 300 twips past
    // it, so the spacing does not depend on caption width.
    QCOMPARE(onClient(link0), Platform::twipsPoint(2040, 6060));
    QCOMPARE(onClient(div0), onClient(link0) + QPoint(link0->width() + twipsToPixels(150), 0));
    QCOMPARE(onClient(link1), onClient(link0) + QPoint(link0->width() + twipsToPixels(300), 0));
    QCOMPARE(onClient(div1), onClient(link1) + QPoint(link1->width() + twipsToPixels(150), 0));
    for (QLabel *link : {link0, link1}) {
        QVERIFY(!link->isHidden());
        QVERIFY(link->font().bold() && link->font().underline());
        // Links take the application's Highlight colour rather than a fixed one.
        QCOMPARE(link->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::Highlight));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
    QVERIFY(div0->font().bold() && !div0->font().underline());
    QCOMPARE(control("lblSendToFriend")->text(), QStringLiteral("Send to a Friend"));
    QCOMPARE(onClient(control("lblSendToFriend")), Platform::twipsPoint(10560, 6060));
    QCOMPARE(onClient(control("Image11")), Platform::twipsPoint(10080, 6000));
    QCOMPARE(onClient(control("Image14")), Platform::twipsPoint(7440, 0));
    QCOMPARE(control("Image14")->size(), Platform::twipsSize(4245, 705));

    // The panel shows entry 1 without logo, on the button face, with its link line.
    auto *panel = control<QGroupBox>("Frame3");
    auto *text = control<QPlainTextEdit>("txtUsefullInfo");
    QVERIFY(!panel->isHidden());
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Brackenlow"));
    QCOMPARE(control("lblTitle")->geometry(), Platform::twipsRect(120, 240, 11295, 255));
    QCOMPARE(control("Label76")->text(), QStringLiteral("Close"));
    // The Close label shares its top-left point with the title, so it sits over the title's left
    // end.
    QCOMPARE(control("Label76")->pos(), Platform::twipsPoint(120, 240));
    QCOMPARE(control("Label76")->palette().color(QPalette::WindowText), QColor(128, 128, 255));
    QCOMPARE(text->toPlainText(),
             QStringLiteral(
                 "Is it possible to invest less than R1000 and convert that in to R10 million in less than "
                 "5 years?\n\nCome and be part of a world first where you can learn in a real life "
                 "situation how Orlevant started this challenge with only 79 cents and converted it to "
                 "more than R503 582  in the first 23 weeks. \n\nIn the mentoring program he teaches "
                 "people how to turn an ordinary life into an extraordinary one by using his Pennacourt. "));
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    // Without a logo the text runs from 120 to 120 + 11295 = 11415 twips, the same right edge the
    // text keeps beside a logo below (1920 + 9495).
    QCOMPARE(text->geometry(), Platform::twipsRect(120, 480, 11295, 1455));
    QVERIFY(control("ImgLogo")->isHidden());
    QVERIFY(!control("lblLink")->isHidden());
    QCOMPARE(control("lblLink")->text(),
             QStringLiteral("For more information visit ") + linkList().LinkAddress.at(1));
    QCOMPARE(control("lblLink")->palette().color(QPalette::WindowText), QColor(128, 128, 255));

    f.screenshot(QStringLiteral("panel-without-logo.png"));
}

void TestLinkBar::footerClicksAndClose()
{
    load();
    // Closing hides the panel but leaves its contents in place.
    QTest::mouseClick(control("Label76"), Qt::LeftButton);
    QVERIFY(control<QGroupBox>("Frame3")->isHidden());
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Brackenlow")); // kept while hidden

    // A footer click reopens the panel and fills it from the clicked entry.
    QTest::mouseClick(element("lblURLLink", 0), Qt::LeftButton);
    QVERIFY(!control<QGroupBox>("Frame3")->isHidden());
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Marrowby"));
    QVERIFY(
        control<QPlainTextEdit>("txtUsefullInfo")->toPlainText().startsWith("Come and learn how Orlevant"));
    // The entry text holds a non-ASCII character (U+2122), so this also checks that the stored
    // text reaches the panel undamaged.
    QVERIFY(control<QPlainTextEdit>("txtUsefullInfo")->toPlainText().contains(u'\u2122'));
    QCOMPARE(control("lblLink")->text(), QStringLiteral("For more information visit www.marrowby.example"));
    QCOMPARE(linkList().SelectedLink, 1); // a click selects nothing for the next start
    QTest::mouseClick(control("lblLink"), Qt::LeftButton);
    QCOMPARE(f.shell->opened, QStringList{"http://www.marrowby.example"});
}

void TestLinkBar::footerLinksClickedAnywhereOnTheirText()
{
    // Clicks through the window at every pixel column of each footer link: no "|" divider
    // takes one of them.
    load();
    // The window must be exposed because these clicks go through the window handle, so whichever
    // widget lies on top at that point receives them.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    for (int index : {0, 1}) {
        QLabel *link = element("lblURLLink", index);
        // Only the text's advance is walked, since the label itself may be wider than its text.
        const int textWidth = link->fontMetrics().horizontalAdvance(link->text());
        for (int x = 0; x < textWidth; ++x) {
            // Clearing the title first means a click that lands on a divider or on nothing leaves
            // it empty, and the check fails at that column.
            control("lblTitle")->setText(QString());
            const QPoint at = link->mapTo(f.window.get(), QPoint(x, link->height() / 2));
            QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            QVERIFY2(control("lblTitle")->text() == link->text(),
                     qPrintable(QStringLiteral("column %1").arg(x)));
        }
    }
}

// The link line shows only for an address of at least seven characters: "a.b.cd" has six and stays
// hidden, "ab.cd.e" has seven and shows; an empty address opens nothing.
void TestLinkBar::linkLineNeedsSevenCharacters_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("opened"); // by the link line, hidden or not
    QTest::newRow("none") << "" << false << QStringList();
    QTest::newRow("six") << "a.b.cd" << false << QStringList{"http://a.b.cd"};
    QTest::newRow("seven") << "ab.cd.e" << true << QStringList{"http://ab.cd.e"};
}

void TestLinkBar::linkLineNeedsSevenCharacters()
{
    QFETCH(QString, address);
    QFETCH(bool, shown);
    QFETCH(QStringList, opened);
    // One stored entry, selected index 0, so the panel opens on "Entry 0".
    ShellTest::writeAll(folderFile(QStringLiteral("prog/Af.dat")), encodeLinkList(storedList({address})));
    load();
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Entry 0"));
    QCOMPARE(control("lblLink")->isHidden(), !shown);
    QCOMPARE(control("lblLink")->text(), QStringLiteral("For more information visit ") + address);
    // The shown address follows the entry even when its line is hidden.
    QTest::mouseClick(control("lblLink"), Qt::LeftButton);
    QCOMPARE(f.shell->opened, opened);
}

void TestLinkBar::affiliateWithLogo()
{
    const QByteArray logo = jpegPicture();
    // The affiliate caption matches the first built-in caption, so the entry is replaced in place:
    // the count stays 2 and the first entry stays selected.
    ShellTest::writeAll(folderFile(QStringLiteral("prog/vUrurivu.gif")), affiliate("Marrowby", logo));
    load();
    QCOMPARE(linkList().LinkCount, 2);
    QCOMPARE(linkList().SelectedLink, 0);
    QCOMPARE(element("lblURLLink", 0)->text(), QStringLiteral("Marrowby"));
    QVERIFY(!element("lblURLLink", 2));

    QFile written(folderFile(QStringLiteral("prog/help/Mivo1Logo.jpg")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The logo file in the help folder holds the logo bytes followed by a CRLF.
    QCOMPARE(written.readAll(), logo + "\r\n");

    auto *text = control<QPlainTextEdit>("txtUsefullInfo");
    QLabel *picture = control("ImgLogo");
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Marrowby"));
    QCOMPARE(text->toPlainText(), QStringLiteral("Marrowby sells homes.\nAsk us."));
    // An affiliate entry gets a white text background rather than the button face.
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 255));
    QVERIFY(!picture->isHidden());
    QVERIFY(!picture->pixmap().isNull());
    QCOMPARE(picture->pixmap().size(), QSize(48, 40));
    // The logo takes the left 1695 twips of the panel and the text moves right to start at 1920.
    QCOMPARE(picture->geometry(), Platform::twipsRect(120, 480, 1695, 1455));
    QCOMPARE(text->geometry(), Platform::twipsRect(1920, 480, 9495, 1455));
    QCOMPARE(control("lblLink")->text(), QStringLiteral("For more information visit www.hollow.example"));

    // The seminar entry: its address from the file, no logo.
    QTest::mouseClick(element("lblURLLink", 1), Qt::LeftButton);
    QVERIFY(picture->isHidden());
    QCOMPARE(text->geometry(), Platform::twipsRect(120, 480, 11295, 1455));
    QCOMPARE(control("lblLink")->text(), QStringLiteral("For more information visit seminar.example.org"));
    // Going back to the affiliate entry puts the logo in the screenshot.
    QTest::mouseClick(element("lblURLLink", 0), Qt::LeftButton);

    f.screenshot(QStringLiteral("panel-with-logo.png"));
}

void TestLinkBar::affiliateWithNewCaptionAddsALink()
{
    // A file by this other name is read as well; its caption is new, so a third link is appended
    // and selected.
    ShellTest::writeAll(folderFile(QStringLiteral("prog/x_vUrurivu.gif")),
                        affiliate("Hollow Homes", jpegPicture()));
    load();
    QLabel *link1 = element("lblURLLink", 1);
    QLabel *link2 = element("lblURLLink", 2);
    QVERIFY(link2);
    QCOMPARE(link2->text(), QStringLiteral("Hollow Homes"));
    // The appended link follows the same 300-twip spacing, and the divider before it is shown.
    QCOMPARE(onClient(link2), onClient(link1) + QPoint(link1->width() + twipsToPixels(300), 0));
    QVERIFY(!element("lblURLLinkDiv", 2)->isHidden());
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Hollow Homes"));
    QVERIFY(!control("ImgLogo")->isHidden());
}

void TestLinkBar::logoThatDoesNotLoad()
{
    // Logo bytes that are no picture leave the logo hidden and the text at full width.
    ShellTest::writeAll(folderFile(QStringLiteral("prog/vUrurivu.gif")),
                        affiliate("Hollow", "not a picture"));
    load();
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Hollow"));
    QVERIFY(control("ImgLogo")->isHidden());
    QCOMPARE(control<QPlainTextEdit>("txtUsefullInfo")->geometry(),
             Platform::twipsRect(120, 480, 11295, 1455));
}

void TestLinkBar::noSeminarTagHidesTheSeminarLine()
{
    // A file without the leading marker, eM002, eM004 and eM005 still gives the caption and
    // address; with eM004 missing, the second entry's address is empty, so its line stays hidden.
    ShellTest::writeAll(folderFile(QStringLiteral("prog/vUrurivu.gif")),
                        "<eM001>Hollow</eM001><eM003>www.hollow.example</eM003>");
    load();
    QVERIFY(!control("lblLink")->isHidden());
    QTest::mouseClick(element("lblURLLink", 1), Qt::LeftButton);
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Brackenlow"));
    QCOMPARE(control("lblLink")->text(), QStringLiteral("For more information visit "));
    QVERIFY(control("lblLink")->isHidden());
}

void TestLinkBar::logoOutsideTheProgramFolder()
{
    // A real picture beside the program folder, named by a stored entry.
    ShellTest::writeAll(folderFile(QStringLiteral("outside.jpg")), jpegPicture());
    ShellTest::writeAll(folderFile(QStringLiteral("prog/help/inside.jpg")), jpegPicture());
    LinkListRecord list = storedList({QStringLiteral("www.a.example"), QStringLiteral("www.b.example")});
    // The first entry's logo folder ".." lies outside the program folder and its logo is never
    // shown, while the second entry's "help" logo is.
    list.LinkLogoFolder = QStringList{QStringLiteral(".."), QStringLiteral("help")};
    list.LinkLogoFile = QStringList{QStringLiteral("outside.jpg"), QStringLiteral("inside.jpg")};
    ShellTest::writeAll(folderFile(QStringLiteral("prog/Af.dat")), encodeLinkList(list));
    load();
    QVERIFY(control("ImgLogo")->isHidden());
    QTest::mouseClick(element("lblURLLink", 1), Qt::LeftButton);
    QVERIFY(!control("ImgLogo")->isHidden());
    QTest::mouseClick(element("lblURLLink", 0), Qt::LeftButton);
    QVERIFY(control("ImgLogo")->isHidden());
}

void TestLinkBar::selectedLinkOutsideTheList()
{
    // A selected index of 5 with one entry shows the panel with the placeholder title, no text, no
    // logo and no link line, and the index is kept rather than clamped.
    ShellTest::writeAll(folderFile(QStringLiteral("prog/Af.dat")),
                        encodeLinkList(storedList({"www.a.example"}, 5)));
    load();
    QVERIFY(!control<QGroupBox>("Frame3")->isHidden());
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Title"));
    QCOMPARE(control<QPlainTextEdit>("txtUsefullInfo")->toPlainText(), QString());
    QVERIFY(control("ImgLogo")->isHidden());
    QVERIFY(control("lblLink")->isHidden());
    QCOMPARE(linkList().SelectedLink, 5); // kept as stored
}

void TestLinkBar::colourThatIsNoNumberKeepsTheBackground()
{
    LinkListRecord list = storedList({"www.a.example", "www.b.example", "www.c.example"});
    // "blue" is not a number, so choosing that entry keeps the red left by the first; the third
    // value turns the background back to the button face.
    list.LinkBackColor =
        QStringList{QStringLiteral("255"), QStringLiteral("blue"), QStringLiteral("-2147483633")};
    ShellTest::writeAll(folderFile(QStringLiteral("prog/Af.dat")), encodeLinkList(list));
    load();
    auto *text = control<QPlainTextEdit>("txtUsefullInfo");
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 0, 0)); // red in the low byte
    QTest::mouseClick(element("lblURLLink", 1), Qt::LeftButton);
    QCOMPARE(control("lblTitle")->text(), QStringLiteral("Entry 1"));
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 0, 0));
    QTest::mouseClick(element("lblURLLink", 2), Qt::LeftButton);
    QCOMPARE(text->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
}

void TestLinkBar::linkAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("http") << "http://www.example.org/page" << QStringList{"http://www.example.org/page"};
    QTest::newRow("https") << "https://www.example.org" << QStringList{"https://www.example.org"};
    QTest::newRow("bare host") << "www.example.org" << QStringList{"http://www.example.org"};
    QTest::newRow("file address") << "file:///etc/passwd" << QStringList();
    QTest::newRow("program path") << "/bin/sh" << QStringList();
    QTest::newRow("script") << "javascript:alert(1)" << QStringList();
}

void TestLinkBar::linkAddresses()
{
    QFETCH(QString, address);
    QFETCH(QStringList, opened);
    ShellTest::writeAll(folderFile(QStringLiteral("prog/Af.dat")), encodeLinkList(storedList({address})));
    load();
    QVERIFY(!control("lblLink")->isHidden());
    QTest::mouseClick(control("lblLink"), Qt::LeftButton);
    QCOMPARE(f.shell->opened, opened);
    // Besides opening nothing, a rejected address starts no program and shows no message box.
    QVERIFY(f.shell->started.isEmpty());
    QVERIFY(f.boxes->shown().isEmpty());
}

void TestLinkBar::makerLinks_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("opened");
    // The banner opens the site itself; the label, the picture and the menu item all open the
    // friend page.
    const QString site = QStringLiteral("http://www.marrowby.example");
    const QString friendPage = site + QStringLiteral("/TellAFriend.asp?SendWhat=QK");
    QTest::newRow("banner") << "Image14" << site;
    QTest::newRow("label") << "lblSendToFriend" << friendPage;
    QTest::newRow("picture") << "Image11" << friendPage;
    QTest::newRow("menu") << "mnuTAF" << friendPage;
}

void TestLinkBar::makerLinks()
{
    QFETCH(QString, control);
    QFETCH(QString, opened);
    load();
    // The menu entry is an action, not a label, so it is checked to be on the menu bar with its
    // mnemonic text and then triggered directly.
    if (control == QStringLiteral("mnuTAF")) {
        auto *action = f.window->findChild<QAction *>(control);
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("&Send to a Friend"));
        QVERIFY(f.window->menuBar()->actions().contains(action));
        action->trigger();
    } else {
        QTest::mouseClick(f.window->findChild<QLabel *>(control), Qt::LeftButton);
    }
    QCOMPARE(f.shell->opened, QStringList{opened});
}

void TestLinkBar::closeWritesTheMergedList()
{
    // A new caption "Hollow" makes the merged list three entries long.
    ShellTest::writeAll(folderFile(QStringLiteral("prog/vUrurivu.gif")), affiliate("Hollow", jpegPicture()));
    load();
    const LinkListRecord merged = linkList();
    QCOMPARE(merged.LinkCount, 3);
    // Closing the window writes the merged list to Af.dat, and reading it back must give the same
    // list.
    f.window->close();
    QCOMPARE(ReadLinkList(folderFile(QStringLiteral("prog/Af.dat"))), merged);

    // The next start finds the stored entry by its caption: nothing is added.
    f.window.reset();
    load();
    QCOMPARE(linkList(), merged);
}

QTEST_MAIN(TestLinkBar)
#include "tst_linkbar.moc"
