/*
 * Drives the shell window's welcome tab through a fixture that builds it in a temporary program
 * folder, with logical DPI fixed at 96 so that 15 twips make a pixel. Each test may write
 * PluginDat.dat and then loads the window. It then checks the layout, colours, the calculator list
 * built from that file or the built-in one, the two filters, scrolling by bar and wheel, and what
 * a click does: select a tab, start a program, or nothing. Starts and opened documents are
 * recorded by the fixture's shell, except in the last test, which drops it to run a real script.
 */
#include "Common/Tabrill.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/Twips.h"
#include "Varnholt/shell/WelcomePage.h"
#include "Varnholt/shell/frmMain.h"
#include "Varnholt/shell/tests/ShellTestFiles.h"
#include "Varnholt/shell/tests/ShellWindowFixture.h"

#include "TestSupport/WindowTest.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

using Platform::twipsToPixels;

namespace {

// One list line: name, help page, program and description joined by "-@-" and ended with CRLF. A
// name with a leading '*' is shown without it and counts as new for the Whats New filter.
QByteArray item(const QByteArray &name, const QByteArray &program, const QByteArray &description = "About it")
{
    return name + "-@-Help.htm-@-" + program + "-@-" + description + "\r\n";
}

// Sent straight to the widget, so it works on a window that was never shown; a move with no button
// is enough to bring up the entry's name and description.
void hover(QWidget *widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

class TestWelcomePage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageDesign();
    void pagePicture();
    void builtInListWithoutFile();
    void builtInEntrySelectsItsTab();
    void filtersOnTheBuiltInList();
    void filterClickedAnywhereOnItsText_data();
    void filterClickedAnywhereOnItsText();
    void newEntryWithLineBreak();
    void commaSplitsAnEntry();
    void entryWithoutProgramDoesNothing();
    void otherCaseOfBuiltInNameIsAProgram_data();
    void otherCaseOfBuiltInNameIsAProgram();
    void unsafeProgramNamesStartNothing_data();
    void unsafeProgramNamesStartNothing();
    void nineEntriesScroll();
    void wheelScrollsTheList_data();
    void wheelScrollsTheList();
    void helpLink();
    void launcherStartsTheProgramInItsFolder();

private:
    void load(const QByteArray &pluginDat = QByteArray());
    // Indexes follow the sorted list: menu(0) is the first name alphabetically, whatever its line
    // in the file.
    QLabel *menu(int index) const { return f.element("lblMenu", index); }
    QStringList shownNames() const; // the shown labels, top to bottom
    template <typename T = QLabel> T *control(const char *name) const
    {
        return f.window->findChild<T *>(QString::fromLatin1(name));
    }
    QLabel *filter(int index) const { return f.element("LblFilter", index); }
    // A control's top left in the tab strip, in whole pixels.
    QPoint inStrip(QWidget *widget) const
    {
        return widget->mapTo(TestSupport::control<Tabrill>(f.window.get(), "Tabrill1"), QPoint(0, 0));
    }

    // Started in init and finished in cleanup, so each test gets a fresh folder and window; its
    // shell records what would be started or opened until it is reset.
    ShellTest::WindowFixture f;
};

void TestWelcomePage::initTestCase()
{
    // Every twipsToPixels, twipsPoint and twipsSize expectation relies on 15 twips a pixel.
    Platform::setLogicalDpiForTests(96);
}

void TestWelcomePage::init()
{
    f.start();
}

void TestWelcomePage::cleanup()
{
    f.finish();
}

void TestWelcomePage::load(const QByteArray &pluginDat)
{
    // Only a null array skips the write; an empty but non-null one would still create an empty
    // file. With no file the program writes its built-in list, which builtInListWithoutFile
    // checks.
    if (!pluginDat.isNull())
        ShellTest::writeAll(f.folder->filePath(QStringLiteral("PluginDat.dat")), pluginDat);
    f.load();
}

QStringList TestWelcomePage::shownNames() const
{
    QList<QLabel *> shown;
    for (QLabel *label : f.window->findChildren<QLabel *>(QStringLiteral("lblMenu")))
        if (!label->isHidden())
            shown.append(label);
    // Sorted by y, which scrolling changes, so the order is the one on screen; labels moved above
    // the area still count as shown.
    std::stable_sort(shown.begin(), shown.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
    QStringList names;
    for (QLabel *label : shown)
        names.append(label->text());
    return names;
}

// The page picture: the design's gradient from white down to a pale blue-grey, the same in
// every column, with the filters' band at the top right; whole when only a part is redrawn.
void TestWelcomePage::pagePicture()
{
    load();
    QWidget *picture = control<QWidget>("Image12");
    QVERIFY(picture);
    QPixmap expected(picture->size());
    {
        QPainter painter(&expected);
        QLinearGradient fill(0, 0, 0, expected.height());
        fill.setColorAt(0, QColor(255, 255, 255));
        fill.setColorAt(1, QColor(232, 233, 240));
        painter.fillRect(expected.rect(), fill);
        // The band's top of 1600 − 330 = 1270 twips is its place in the strip less the picture's
        // own top of 330; its width is 11745 − 6480 = 5265 twips.
        painter.fillRect(Platform::twipsRect(6480, 1600 - 330, 11745 - 6480, 400), QColor(109, 107, 168));
    }
    // Both sides go to RGB32 so that only colour is compared, not alpha or pixel format.
    const QImage want = expected.toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture->grab().toImage().convertToFormat(QImage::Format_RGB32), want);
    // The part spans x 100 to 250 px, left of the band's start at 6480 twips (432 px), so it holds
    // gradient only.
    const QRect part(100, 20, 150, 60);
    QCOMPARE(picture->grab(part).toImage().convertToFormat(QImage::Format_RGB32), want.copy(part));
}

void TestWelcomePage::pageDesign()
{
    load();
    // A fresh window opens on the welcome tab.
    QCOMPARE(TestSupport::control<Tabrill>(f.window.get(), "Tabrill1")->ActiveTab(),
             int(frmMain::TabWelcome));

    // Places in the tab strip, in twips.
    const struct {
        const char *name;
        double left, top;
    } places[] = {
        {"Image12", 10, 330},        {"Image13", 360, 1080},      {"lblMenuName", 360, 1680},
        {"lblMenuHelp", 5040, 1680}, {"lblMenuDesc", 360, 2040},  {"lblNew", 120, 1440},
        {"Label13", 7940, 1680},     {"PictureMenu", 6600, 2040}, {"FlatScrollBar1", 11220, 2060},
    };
    // Each control's top left relative to Tabrill1 must equal its design place converted at 15
    // twips a pixel; a missing control fails with its name.
    for (const auto &place : places) {
        QWidget *widget = control<QWidget>(place.name);
        QVERIFY2(widget, place.name);
        QCOMPARE(inStrip(widget), Platform::twipsPoint(place.left, place.top));
    }
    // The two filters sit either side of the "|" label at 7940 twips.
    QCOMPARE(inStrip(filter(0)), Platform::twipsPoint(6960, 1680));
    QCOMPARE(inStrip(filter(1)), Platform::twipsPoint(8040, 1680));
    QCOMPARE(control<QWidget>("PictureMenu")->size(), Platform::twipsSize(4575, 1335));
    QCOMPARE(control<QWidget>("FlatScrollBar1")->size(), Platform::twipsSize(255, 1360));
    QCOMPARE(control<QWidget>("lblMenuDesc")->size(), Platform::twipsSize(4935, 1335));

    // Texts, colours and the look of the links.
    QCOMPARE(control("lblMenuName")->text(), QStringLiteral("Getting Started!"));
    QCOMPARE(control("lblMenuDesc")->text(),
             QStringLiteral(
                 "The Quillmark Software Suite is a platform for a whole host of bond investment "
                 "calculators. We frequently add new calculators to this suite, in the form of Plug-ins, "
                 "quickly and easy downloadable from our website.\nUse the menu on the right to open a "
                 "calculator. Moving the mouse over the list, will give you more information about a "
                 "calculator."));
    QVERIFY(control("lblMenuName")->font().bold());
    QCOMPARE(control("lblMenuHelp")->text(), QStringLiteral("[Help]"));
    QCOMPARE(filter(0)->text(), QStringLiteral("Whats New"));
    QCOMPARE(filter(1)->text(), QStringLiteral("All"));
    QCOMPARE(control("Label13")->text(), QStringLiteral("|"));
    QCOMPARE(control("Label13")->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    // Filters, help link and list entries share the link look: bold, underlined, pointing hand.
    for (QLabel *link : {filter(0), filter(1), control("lblMenuHelp"), menu(0), menu(3)}) {
        QVERIFY(link->font().bold());
        QVERIFY(link->font().underline());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(filter(0)->palette().color(QPalette::WindowText), QColor(224, 224, 224));
    QCOMPARE(filter(1)->palette().color(QPalette::WindowText), QColor(224, 224, 224));
    QCOMPARE(menu(0)->palette().color(QPalette::WindowText), QColor(109, 107, 168));
    QCOMPARE(menu(6)->palette().color(QPalette::WindowText), QColor(109, 107, 168));
    QCOMPARE(control<QWidget>("PictureMenu")->palette().color(QPalette::Window), QColor(239, 239, 236));
    // The new-entry mark stays hidden until a new entry is hovered.
    QVERIFY(control("lblNew")->isHidden());
    QCOMPARE(menu(0)->x(), twipsToPixels(120));
    QCOMPARE(menu(0)->height(), twipsToPixels(210));

    // The screenshot records the page with a built-in entry's text in place of the welcome text.
    hover(menu(2));
    f.screenshot(QStringLiteral("welcome.png"));
}

void TestWelcomePage::builtInListWithoutFile()
{
    // With no PluginDat.dat the seven built-in entries are shown and the file is written. They
    // stand 220 twips apart from 0. The bar's maximum of 1 is the one entry beyond the six
    // 220-twip rows that fit in the 1335-twip list area, just as nine entries give 3 and two give
    // 0.
    load();
    QVERIFY(QFile::exists(f.folder->filePath(QStringLiteral("PluginDat.dat"))));
    QCOMPARE(shownNames(), (QStringList{"Bond Monthly Payback Breakdown", "Bond Optimization",
                                        "Bond Payback Breakdown", "Bond and Transfer Costs", "Monthly Return",
                                        "Return on Investment", "Target Year Analysis"}));
    for (int i = 0; i < 7; ++i)
        QCOMPARE(menu(i)->y(), twipsToPixels(220 * i));
    QCOMPARE(control<QScrollBar>("FlatScrollBar1")->maximum(), 1);
    QCOMPARE(control<QScrollBar>("FlatScrollBar1")->minimum(), 0);
    // Loading alone starts nothing.
    QVERIFY(f.shell->started.isEmpty());
}

void TestWelcomePage::builtInEntrySelectsItsTab()
{
    load();
    // The spy is made before the click, so it counts only the tab change that the click causes.
    QSignalSpy changes(TestSupport::control<Tabrill>(f.window.get(), "Tabrill1"), &Tabrill::TabChange);
    QCOMPARE(menu(3)->text(), QStringLiteral("Bond and Transfer Costs"));
    // A built-in entry selects its own tab instead of starting a program; the shell records
    // nothing.
    QTest::mouseClick(menu(3), Qt::LeftButton);
    QCOMPARE(TestSupport::control<Tabrill>(f.window.get(), "Tabrill1")->ActiveTab(), int(frmMain::TabCosts));
    QCOMPARE(changes.count(), 1); // the chart strip follows the tab change
    QTest::mouseClick(menu(0), Qt::LeftButton);
    QCOMPARE(TestSupport::control<Tabrill>(f.window.get(), "Tabrill1")->ActiveTab(),
             int(frmMain::TabMonthlyPayback));
    QVERIFY(f.shell->started.isEmpty());
    QVERIFY(f.shell->opened.isEmpty());
}

void TestWelcomePage::filtersOnTheBuiltInList()
{
    load();
    auto *bar = control<QScrollBar>("FlatScrollBar1");
    // Value 1 moves every entry up one row, so index 1 is at the top.
    bar->setValue(1);
    QCOMPARE(menu(1)->y(), 0);

    // The built-in list has no new entries, so Whats New shows none, and the bar goes back to 0
    // with nothing to scroll.
    QTest::mouseClick(filter(0), Qt::LeftButton);
    QVERIFY(shownNames().isEmpty());
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->maximum(), 0);

    // All shows the seven again from the top and restores the bar's range.
    QTest::mouseClick(filter(1), Qt::LeftButton);
    QCOMPARE(shownNames().size(), 7);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(menu(i)->y(), twipsToPixels(220 * i));
    QCOMPARE(bar->maximum(), 1);
}

void TestWelcomePage::filterClickedAnywhereOnItsText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("shown"); // entries shown after the click
    QTest::newRow("Whats New") << 0 << 0;
    QTest::newRow("All") << 1 << 7;
}

void TestWelcomePage::filterClickedAnywhereOnItsText()
{
    // Clicks through the window at every pixel column of the link's text, as a user makes
    // them: the "|" between the two links overlaps "All" and must not swallow them.
    QFETCH(int, index);
    QFETCH(int, shown);
    load();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QLabel *link = filter(index);
    // Every column from 0 to the text's advance width is tried; requiring more than 10 pixels
    // makes sure there is text to click.
    const int textWidth = link->fontMetrics().horizontalAdvance(link->text());
    QVERIFY(textWidth > 10);
    for (int x = 0; x < textWidth; ++x) {
        // Start from the other filter's result, so each click shows its own effect.
        index == 0 ? f.window->findChild<WelcomePage *>()->ShowAllCalculators()
                   : f.window->findChild<WelcomePage *>()->ShowNewCalculators();
        const QPoint at = link->mapTo(f.window.get(), QPoint(x, link->height() / 2));
        // The click goes through the window handle, so Qt picks whatever widget lies under the
        // point, as for a real click; a click sent to the label itself would bypass the overlap.
        QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY2(shownNames().size() == shown, qPrintable(QStringLiteral("column %1").arg(x)));
    }
}

void TestWelcomePage::newEntryWithLineBreak()
{
    // Sorted by name with the '*' dropped: Alpha, Fresh, Newer, Zeta, whatever their order in the
    // file.
    load(item("Zeta", "Zeta.exe") + item("*Fresh", "Fresh.exe", "First line<BR>Second line") +
         item("Alpha", "Alpha.exe") + item("*Newer", "Newer.exe"));
    QCOMPARE(shownNames(), (QStringList{"Alpha", "Fresh", "Newer", "Zeta"}));

    hover(menu(1));
    QCOMPARE(control("lblMenuName")->text(), QStringLiteral("Fresh"));
    // "<BR>" in a description becomes a line break.
    QCOMPARE(control("lblMenuDesc")->text(), QStringLiteral("First line\nSecond line"));
    QVERIFY(!control("lblNew")->isHidden());
    // The mark is drawn when it first shows.
    QCOMPARE(control("lblNew")->pixmap().size(), control("lblNew")->size());
    hover(menu(0));
    QCOMPARE(control("lblMenuName")->text(), QStringLiteral("Alpha"));
    QCOMPARE(control("lblMenuDesc")->text(), QStringLiteral("About it"));
    QVERIFY(control("lblNew")->isHidden());
    hover(menu(2));
    QVERIFY(!control("lblNew")->isHidden());
    // Moving onto the picture brings back the welcome name and text and hides the mark.
    hover(control("Image12"));
    QCOMPARE(control("lblMenuName")->text(), QStringLiteral("Getting Started!"));
    QVERIFY(control("lblMenuDesc")->text().startsWith("The Quillmark Software Suite"));
    QVERIFY(control("lblNew")->isHidden());

    // Whats New keeps only the starred entries, moved to the top rows: Fresh (index 1) to 0 and
    // Newer (index 2) to 220 twips; two entries need no scrolling.
    QTest::mouseClick(filter(0), Qt::LeftButton);
    QCOMPARE(shownNames(), (QStringList{"Fresh", "Newer"}));
    QCOMPARE(menu(1)->y(), 0);
    QCOMPARE(menu(2)->y(), twipsToPixels(220));
    QCOMPARE(control<QScrollBar>("FlatScrollBar1")->maximum(), 0);
}

void TestWelcomePage::commaSplitsAnEntry()
{
    load(item("Alpha", "Alpha.exe", "Rent, levies and rates"));
    // The rest of the line is an entry of its own without separators: blank, sorted first.
    QCOMPARE(shownNames(), (QStringList{"", "Alpha"}));
    hover(menu(1));
    // Alpha's description keeps only what came before the comma.
    QCOMPARE(control("lblMenuDesc")->text(), QStringLiteral("Rent"));
    // The blank entry has neither program nor tab: clicking it starts nothing and leaves the
    // welcome tab.
    QTest::mouseClick(menu(0), Qt::LeftButton);
    QVERIFY(f.shell->started.isEmpty());
    QCOMPARE(TestSupport::control<Tabrill>(f.window.get(), "Tabrill1")->ActiveTab(),
             int(frmMain::TabWelcome));
}

void TestWelcomePage::entryWithoutProgramDoesNothing()
{
    ShellTest::writeAll(f.folder->filePath(QStringLiteral("Alpha.exe")), "#!/bin/sh\n");
    // A line of three fields that ends after the program name: the entry is listed, but a click
    // starts nothing, though Alpha.exe exists.
    load("Alpha-@-Help.htm-@-Alpha.exe\r\n");
    QCOMPARE(shownNames(), QStringList{"Alpha"});
    QTest::mouseClick(menu(0), Qt::LeftButton);
    QVERIFY(f.shell->started.isEmpty());
    QVERIFY(f.shell->opened.isEmpty());
    QCOMPARE(TestSupport::control<Tabrill>(f.window.get(), "Tabrill1")->ActiveTab(),
             int(frmMain::TabWelcome));
}

void TestWelcomePage::otherCaseOfBuiltInNameIsAProgram_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("file"); // in the program folder
    QTest::newRow("small letters, file with .exe") << QByteArray("varnholt.exe") << "varnholt.exe";
    QTest::newRow("small letters, file without .exe") << QByteArray("varnholt.exe") << "varnholt";
    QTest::newRow("capitals") << QByteArray("VARNHOLT.EXE") << "VARNHOLT";
}

void TestWelcomePage::otherCaseOfBuiltInNameIsAProgram()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, file);
    ShellTest::writeAll(f.folder->filePath(file), "#!/bin/sh\n");
    // A built-in entry's name, but with a program of its own, so the click starts that program
    // rather than selecting the Costs tab.
    load(item("Bond and Transfer Costs", program));
    QTest::mouseClick(menu(0), Qt::LeftButton);
    QCOMPARE(TestSupport::control<Tabrill>(f.window.get(), "Tabrill1")->ActiveTab(),
             int(frmMain::TabWelcome));
    QCOMPARE(f.shell->started.size(), 1);
    // Started by absolute path with no arguments and the program folder as working folder; when no
    // file with .exe exists, the name without it is used.
    QCOMPARE(f.shell->started.at(0).program, QFileInfo(f.folder->filePath(file)).absoluteFilePath());
    QCOMPARE(f.shell->started.at(0).arguments, QStringList());
    QCOMPARE(f.shell->started.at(0).workingFolder, f.folder->path());
    QVERIFY(f.shell->opened.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void TestWelcomePage::unsafeProgramNamesStartNothing_data()
{
    QTest::addColumn<QByteArray>("program");
    // Each names a file that exists, so only the name check keeps it from starting.
    QTest::newRow("parent folder") << QByteArray("../%DIR%/sub/Tool");
    QTest::newRow("subfolder") << QByteArray("sub/Tool");
    QTest::newRow("backslash") << QByteArray("sub\\Tool");
    QTest::newRow("absolute") << QByteArray("/bin/sh");
    QTest::newRow("missing") << QByteArray("Missing.exe");
    QTest::newRow("absolute in the folder") << QByteArray("%PATH%/sub/Tool");
}

void TestWelcomePage::unsafeProgramNamesStartNothing()
{
    QFETCH(QByteArray, program);
    QDir(f.folder->path()).mkdir(QStringLiteral("sub"));
    ShellTest::writeAll(f.folder->filePath(QStringLiteral("sub/Tool")), "#!/bin/sh\n");
    // On Unix a backslash is an ordinary file-name character, so this file exists too, and the
    // backslash case fails on its name alone.
    ShellTest::writeAll(f.folder->filePath(QStringLiteral("sub\\Tool")), "#!/bin/sh\n");
    // %DIR% becomes the folder's own name, so "../<name>/sub/Tool" leads back into the folder;
    // %PATH% becomes its absolute path.
    program.replace("%DIR%", QFileInfo(f.folder->path()).fileName().toLocal8Bit());
    program.replace("%PATH%", f.folder->path().toLocal8Bit());
    load(item("Tool", program));
    QTest::mouseClick(menu(0), Qt::LeftButton);
    // Neither started nor opened as a document, and no override cursor is left set.
    QVERIFY(f.shell->started.isEmpty());
    QVERIFY(f.shell->opened.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void TestWelcomePage::nineEntriesScroll()
{
    QByteArray list;
    for (char c = 'A'; c <= 'I'; ++c)
        list += item(QByteArray("Calc ") + c, "x.exe");
    load(list);
    auto *bar = control<QScrollBar>("FlatScrollBar1");
    QCOMPARE(bar->maximum(), 3);
    bar->setValue(3);
    // At value v each entry stands 220·v twips higher: at 3, 660 twips, so index 3 is at 0.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(menu(i)->y(), twipsToPixels(220 * i - 660));
    QCOMPARE(shownNames().first(), QStringLiteral("Calc A")); // moved, not hidden
    bar->setValue(1);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(menu(i)->y(), twipsToPixels(220 * i - 220));
    bar->setValue(0);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(menu(i)->y(), twipsToPixels(220 * i));
}

void TestWelcomePage::wheelScrollsTheList_data()
{
    QTest::addColumn<bool>("overEntry"); // else over the list's area beside the entries
    QTest::newRow("over an entry") << true;
    QTest::newRow("over the list's area") << false;
}

// The wheel over the list moves it as the scroll bar does, one way and back.
void TestWelcomePage::wheelScrollsTheList()
{
    QFETCH(bool, overEntry);
    QByteArray list;
    for (char c = 'A'; c <= 'I'; ++c)
        list += item(QByteArray("Calc ") + c, "x.exe");
    load(list);
    auto *bar = control<QScrollBar>("FlatScrollBar1");
    auto *area = control<QWidget>("PictureMenu");
    // One notch is 120 units, sent either to the entry on the second visible row (index value + 1)
    // or to a corner of the list area clear of entries. The two checks make sure the point really
    // lies on that widget.
    auto turn = [&](int notches) {
        QWidget *target = overEntry ? static_cast<QWidget *>(menu(bar->value() + 1)) : area;
        const QPointF at = overEntry ? QPointF(2, 2) : QPointF(area->width() - 2, area->height() - 2);
        QVERIFY(!overEntry || area->childAt(target->mapTo(area, at.toPoint())) == target);
        QVERIFY(overEntry || area->childAt(at.toPoint()) == nullptr);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &wheel);
    };
    // Only the direction is checked, not the step, so the positions are compared against whatever
    // value the bar took.
    turn(-1); // towards the user: down the list
    QVERIFY(bar->value() > 0);
    const int moved = bar->value();
    for (int i = 0; i < 9; ++i)
        QCOMPARE(menu(i)->y(), twipsToPixels(220 * (i - moved)));
    // One notch back returns the bar to 0.
    turn(1);
    QCOMPARE(bar->value(), 0);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(menu(i)->y(), twipsToPixels(220 * i));
}

void TestWelcomePage::helpLink()
{
    load();
    QTest::mouseClick(control("lblMenuHelp"), Qt::LeftButton);
    // The help link is opened as a document, not started: the program folder's help/Help.htm.
    QCOMPARE(f.shell->opened, QStringList{f.folder->filePath(QStringLiteral("help/Help.htm"))});
}

void TestWelcomePage::launcherStartsTheProgramInItsFolder()
{
    // The real desktop shell: a script in the program folder notes its working folder and
    // its arguments.
    f.shell.reset();
    const QString script = f.folder->filePath(QStringLiteral("Probe"));
    // The script writes to a temporary name and then renames, so the wait below sees started.txt
    // only once it is complete.
    ShellTest::writeAll(script,
                        "#!/bin/sh\n{ pwd; echo \"$#\"; } > started.tmp && mv started.tmp started.txt\n");
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // "Probe.exe" reaches the script named Probe; "../Probe" names the same script through a path
    // and must be refused.
    load(item("Probe", "Probe.exe") + item("Sneaky", "../Probe"));
    QCOMPARE(shownNames(), (QStringList{"Probe", "Sneaky"}));

    QTest::mouseClick(menu(1), Qt::LeftButton); // a path: nothing starts
    QTest::mouseClick(menu(0), Qt::LeftButton);
    const QString result = f.folder->filePath(QStringLiteral("started.txt"));
    // Waits up to 10 s, as the script runs as a separate process.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(result), 10000);
    QFile file(result);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // Compared as canonical paths, since pwd may print the folder through a link that the
    // temporary path does not use.
    QCOMPARE(QFileInfo(lines.at(0)).canonicalFilePath(), QFileInfo(f.folder->path()).canonicalFilePath());
    // "$#" printed 0: no arguments were passed.
    QCOMPARE(lines.at(1), QStringLiteral("0"));
}

QTEST_MAIN(TestWelcomePage)
#include "tst_welcomepage.moc"
