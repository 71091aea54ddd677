// Every window of the seven programs carries the suite's own icon, and the icon beside the
// programs is the one built into them.

#include "Brenvolt/window/frmMain.h"
#include "Installer/FileOps.h"
#include "Installer/Registration.h"
#include "Installer/SystemLayout.h"
#include "Kestrelle/window/frmDocReader.h"
#include "Kestrelle/window/frmPreinstall.h"
#include "Kestrelle/window/frmWelcome.h"
#include "Platform/Environment.h"
#include "Platform/SuiteIcon.h"
#include "Pollardine/window/frmPollardine.h"
#include "Spindlewick/window/frmSpindlewick.h"
#include "TestSupport/TestSupport.h"
#include "Uninstall/window/frmUninstall.h"
#include "Varnholt/chart/frmChart.h"
#include "Varnholt/shell/frmDisclaimer.h"
#include "Varnholt/shell/frmMain.h"
#include "Varnholt/tips/frmTips.h"
#include "Wendmoor/window/frmMain.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A window of one of the programs, made as its program makes it.
using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// Shared state for every test row, built once in initTestCase. dir is declared first, so the
// temporary folder exists before layout and ledger take paths under it, and it is removed only
// after they are destroyed.
struct Machine {
    QTemporaryDir dir;
    Installer::SystemLayout layout = Installer::SystemLayout::underRoot(dir.path());
    Installer::FileSystem disk;
    Installer::LedgerRegistrar ledger{dir.path() + "/ledger"};
    WizardServices services{&layout, &disk, &ledger, nullptr, nullptr};
    AppDataRecord settings;
    // Plain parent object handed to the tips window, so that window is made with an owner as its
    // program makes it.
    QObject owner;
    std::unique_ptr<frmWelcome> wizard; // the document viewer's owner
};

} // namespace

// QTest::addColumn and QFETCH need these types registered to carry a std::function and an icon
// mode in test rows.
Q_DECLARE_METATYPE(WindowMaker)
Q_DECLARE_METATYPE(QIcon::Mode)

class tst_SuiteIcon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void iconIsTheDrawnOne();
    void drawsAsItsPictures_data();
    void drawsAsItsPictures();
    void everyWindowCarriesTheIcon_data();
    void everyWindowCarriesTheIcon();

private:
    std::unique_ptr<Machine> m_machine;
};

void tst_SuiteIcon::initTestCase()
{
    m_machine = std::make_unique<Machine>();
    // Points the platform's program folder at the temporary directory for the whole run.
    Platform::setProgramFolder(m_machine->dir.path());
}

void tst_SuiteIcon::cleanupTestCase()
{
    // Clears the program folder before the machine, and with it the temporary directory, is
    // destroyed, so the setting never names a deleted folder.
    Platform::setProgramFolder(QString());
    m_machine.reset();
}

// The pictures built into the programs are the files that go beside them (and into the
// package), at every size.
void tst_SuiteIcon::iconIsTheDrawnOne()
{
    const QIcon icon = Platform::suiteIcon();
    QVERIFY(!icon.isNull());
    const QStringList files = Platform::suiteIconFileNames();
    QVERIFY(files.contains(QStringLiteral("Varnholt.svg")));
    QVERIFY(QFileInfo(QStringLiteral(SUITE_PROGRAM_DIR "/Varnholt.svg")).size() > 0);
    int pictures = 0;
    for (const QString &name : files) {
        // Only the PNG pictures are compared pixel by pixel; the SVG is checked above only for
        // being present and non-empty.
        if (!name.endsWith(QLatin1String(".png")))
            continue;
        // Both through a pixmap, as the icon keeps its pictures.
        const QImage beside = QPixmap(QStringLiteral(SUITE_PROGRAM_DIR "/") + name)
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!beside.isNull(), qPrintable(name));
        // The pictures are square, so one side names each size the icon is asked for.
        QCOMPARE(beside.width(), beside.height());
        // Both images are converted to ARGB32 so that a difference in storage format alone cannot
        // make the equality fail.
        const QImage built = icon.pixmap(beside.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        // On failure the message gives the file name and the size actually drawn, such as the name
        // followed by 48x48.
        QVERIFY2(built == beside,
                 qPrintable(name + QStringLiteral(" %1x%2").arg(built.width()).arg(built.height())));
        ++pictures;
    }
    // At least seven PNG sizes must have matched.
    QVERIFY(pictures >= 7);
    // The house is white on the suite's blue, not a blank or a theme's stand-in.
    const QImage large = icon.pixmap(256).toImage();
    // In a 256-pixel picture, point (128,100) lies inside the house and (20,128) lies near the
    // left edge on the background.
    QCOMPARE(large.pixelColor(128, 100), QColor(Qt::white));
    QCOMPARE(large.pixelColor(20, 128), QColor(0x3f, 0x3d, 0x86));
}

void tst_SuiteIcon::drawsAsItsPictures_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QIcon::Mode>("mode");
    // Between the picture sizes, above the largest, and the generated modes.
    QTest::newRow("20 normal") << 20 << QIcon::Normal;
    QTest::newRow("40 normal") << 40 << QIcon::Normal;
    QTest::newRow("100 normal") << 100 << QIcon::Normal;
    QTest::newRow("300 normal") << 300 << QIcon::Normal;
    QTest::newRow("8 normal") << 8 << QIcon::Normal;
    QTest::newRow("32 disabled") << 32 << QIcon::Disabled;
    QTest::newRow("50 disabled") << 50 << QIcon::Disabled;
    QTest::newRow("24 active") << 24 << QIcon::Active;
    QTest::newRow("64 selected") << 64 << QIcon::Selected;
}

// At any size and mode the icon gives what an icon made from its pictures gives: the same
// size offered, the same pixels drawn, the same sizes listed for the desktop.
void tst_SuiteIcon::drawsAsItsPictures()
{
    QFETCH(int, side);
    QFETCH(QIcon::Mode, mode);
    // A reference icon built directly from the same PNG files, which the suite's icon must match
    // in every respect below.
    QIcon files;
    for (const QString &name : Platform::suiteIconFileNames()) {
        if (name.endsWith(QLatin1String(".png")))
            files.addFile(QStringLiteral(SUITE_PROGRAM_DIR "/") + name);
    }
    const QIcon icon = Platform::suiteIcon();
    const QSize size(side, side);
    QCOMPARE(icon.availableSizes(), files.availableSizes());
    QCOMPARE(icon.actualSize(size, mode), files.actualSize(size, mode));
    // A non-square request must be fitted the same way as well; side 20 asks for 20x10.
    QCOMPARE(icon.actualSize(QSize(side, side / 2), mode), files.actualSize(QSize(side, side / 2), mode));
    QCOMPARE(icon.pixmap(size, mode).toImage(), files.pixmap(size, mode).toImage());
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    // The copy shares data with drawn until the fill below detaches it, and both start fully
    // transparent so that only painted pixels can differ.
    QImage expected = drawn;
    drawn.fill(Qt::transparent);
    expected.fill(Qt::transparent);
    {
        // Each painter lives in its own block so painting has ended before the images are
        // compared.
        QPainter painter(&drawn);
        icon.paint(&painter, drawn.rect(), Qt::AlignCenter, mode);
    }
    {
        QPainter painter(&expected);
        files.paint(&painter, expected.rect(), Qt::AlignCenter, mode);
    }
    QCOMPARE(drawn, expected);
}

void tst_SuiteIcon::everyWindowCarriesTheIcon_data()
{
    QTest::addColumn<WindowMaker>("make");
    // Raw pointer captured by the makers; initTestCase runs before this data function and the
    // machine lives until cleanupTestCase, after every row.
    Machine *m = m_machine.get();
    QTest::newRow("Varnholt") << WindowMaker([] { return std::make_unique<frmMain>(); });
    QTest::newRow("Varnholt disclaimer") << WindowMaker([] { return std::make_unique<frmDisclaimer>(); });
    QTest::newRow("Varnholt tips") << WindowMaker(
        [m] { return std::make_unique<Tips::frmTips>(m->settings, &m->owner); });
    QTest::newRow("Varnholt chart") << WindowMaker(
        [] { return std::make_unique<frmChart>(std::make_shared<Calculator::ChartState>()); });
    QTest::newRow("Wendmoor") << WindowMaker([] { return std::make_unique<Wendmoor::frmMain>(); });
    QTest::newRow("Pollardine") << WindowMaker([] { return std::make_unique<frmPollardine>(); });
    QTest::newRow("Brenvolt") << WindowMaker([] { return std::make_unique<Brenvolt::frmMain>(); });
    QTest::newRow("Spindlewick") << WindowMaker([] { return std::make_unique<frmSpindlewick>(); });
    QTest::newRow("Uninstall") << WindowMaker([] { return std::make_unique<frmUninstall>(); });
    QTest::newRow("Kestrelle pre-install") << WindowMaker([m] {
        // The installer folder is given with a trailing slash, while the wizard rows below pass
        // the path without one.
        return std::make_unique<frmPreinstall>(m->dir.path() + "/", m->layout.windowsFolder,
                                               QList<SetupComponent>(), m->disk, m->ledger);
    });
    QTest::newRow("Kestrelle wizard")
        << WindowMaker([m] { return std::make_unique<frmWelcome>(m->dir.path(), m->services); });
    // The viewer needs a wizard as its owner. One wizard is made on first use and kept in the
    // machine, so it outlives each viewer, which is destroyed at the end of its row.
    QTest::newRow("Kestrelle document viewer") << WindowMaker([m] {
        if (!m->wizard)
            m->wizard = std::make_unique<frmWelcome>(m->dir.path(), m->services);
        return std::make_unique<frmDocReader>(m->wizard.get(),
                                              DocumentRequest{m->dir.path(), "TERMS", false});
    });
}

void tst_SuiteIcon::everyWindowCarriesTheIcon()
{
    QFETCH(WindowMaker, make);
    // Without the program's own application icon, so only the window's own counts.
    QVERIFY(QApplication::windowIcon().cacheKey() != Platform::suiteIcon().cacheKey());
    const std::unique_ptr<QWidget> window = make();
    // Only a top-level window shows its own icon in a title bar or task list.
    QVERIFY(window->isWindow());
    // Equal cache keys hold only when suiteIcon hands out copies of one icon and the window keeps
    // such a copy, not just a picture that looks the same.
    QCOMPARE(window->windowIcon().cacheKey(), Platform::suiteIcon().cacheKey());
}

// Creates the application object the widgets need, then runs each slot in order with its data
// rows.
QTEST_MAIN(tst_SuiteIcon)
#include "tst_SuiteIcon.moc"
