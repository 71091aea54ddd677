/*
 * Checks the chart window through its controls, which it finds by object name, using a state that
 * calculatedState fills as a calculation would. Data-driven cases cover the opening per ChartKind,
 * the chart type of each list entry in 2-D and 3-D, the box keeping the list position, and the
 * buttons keeping the chart type. Other cases check the fixed window shape, zoom before any
 * schedule and while a window is open, and fitting to low screens by overriding the available
 * area. Tests that use zoom close the window and wait for openWindow to turn null, so the next
 * test gets a fresh window.
 */
#include "Varnholt/chart/frmChart.h"

#include "Chart/MSChart.h"
#include "Common/AdvButton.h"
#include "Platform/FixedWindow.h"
#include "Platform/Twips.h"
#include "TestSupport/Screenshots.h"

#include "TestSupport/WindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTest>

using Calculator::ChartState;

namespace {

// A small schedule's arrays and a filled comparison, as a calculation leaves them.
std::shared_ptr<ChartState> calculatedState(int kind)
{
    auto state = std::make_shared<ChartState>();
    state->BalanceChartData.resize(24, 3);
    state->PrincipalChartData.resize(24, 3);
    for (int r = 1; r <= 24; ++r) {
        // Rows 1 to 12 get the label " 2004" and rows 13 to 24 get " 2005", since (r - 1) / 12 is
        // 0, then 1.
        const QString year = QStringLiteral(" %1").arg(2004 + (r - 1) / 12);
        state->BalanceChartData.setCell(r, 1, year);
        // The balance falls from 11500 at row 1 to 0 at row 24; zoomWhileOpenBringsTheSameWindow
        // checks both ends.
        state->BalanceChartData.setCell(r, 2, 12000.0 - 500 * r);
        state->BalanceChartData.setCell(r, 3, 100.0 * r);
        state->PrincipalChartData.setCell(r, 1, year);
        state->PrincipalChartData.setCell(r, 2, 400.0 + r);
        state->PrincipalChartData.setCell(r, 3, 160.0 - r);
    }
    // Two rows but only row 1 is filled: a label and then five values, one for each of the five
    // comparison series.
    state->ComparisonChartData.resize(2, 6);
    const QVariant row[] = {QStringLiteral("% Growth"), -150.757, 11.1, 20.4, 21.5, 19.2};
    for (int c = 1; c <= 6; ++c)
        state->ComparisonChartData.setCell(1, c, row[c - 1]);
    state->ChartKind = kind;
    // PaymentCount matches the 24 rows, so zoom keeps these arrays at their size.
    state->PaymentCount = 24;
    return state;
}

QStringList listEntries(const QComboBox *combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

// This reads back the labels in the same way putOnChart writes them, column 1 first.
QStringList seriesLabels(MSChart *chart, int count)
{
    QStringList labels;
    for (int s = 1; s <= count; ++s) {
        chart->setColumn(s);
        labels << chart->ColumnLabel();
    }
    return labels;
}

// These are the captions the window must list. The 3-D list ends after Combination because Pie and
// X Y have no 3-D form.
const QStringList List2d = {"Bar", "Line", "Area", "Step", "Combination", "Pie", "X Y (scatter)"};
const QStringList List3d = {"Bar", "Line", "Area", "Step", "Combination"};

void saveScreenshot(QWidget &window, const QString &folder, const QString &name)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Pending events are handled before the grab, so the saved image shows the window fully laid
    // out.
    QCoreApplication::processEvents();
    QDir().mkpath(folder);
    QVERIFY(window.grab().save(QDir(folder).filePath(name)));
}

} // namespace

class tst_frmChart : public QObject {
    Q_OBJECT

private slots:
    void openingByChartKind_data();
    void openingByChartKind();
    void chartTypeOfEachEntry_data();
    void chartTypeOfEachEntry();
    void threeDBoxKeepsTheShape_data();
    void threeDBoxKeepsTheShape();
    void buttonsKeepTheChartType_data();
    void buttonsKeepTheChartType();
    void windowShape();
    void zoomBeforeAnySchedule();
    void zoomWhileOpenBringsTheSameWindow();
    void smallScreens_data();
    void smallScreens();
    void screenshots();
};

void tst_frmChart::openingByChartKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<QStringList>("labels");

    // Type 5 is the 2-D Area entry, as the table in chartTypeOfEachEntry_data shows. Kind 0 puts
    // no array on the chart, so it has no rows and no labels.
    QTest::newRow("no chart yet") << 0 << "Balance VS Accumulative interest" << List2d << "Area" << false << 5
                                  << 0 << QStringList();
    QTest::newRow("balance") << 1 << "Balance VS Accumulative interest" << List2d << "Area" << false << 5
                             << 24 << QStringList{"Balance", "Accumulative interest"};
    QTest::newRow("principal") << 2 << "Interest VS Principal" << List2d << "Area" << false << 5 << 24
                               << QStringList{"Principal", "Interest"};
    // The comparison opens on the 3-D list with Bar, type 0, and shows its two-row array.
    QTest::newRow("comparison") << 3 << "Property Investment vs Other Investments" << List3d << "Bar" << true
                                << 0 << 2
                                << QStringList{"Property Investments", "Fixed Deposits", "Bonds",
                                               "Property Unit Trusts", "Kruger Rands"};
}

void tst_frmChart::openingByChartKind()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected);
    QFETCH(bool, threeD);
    QFETCH(int, type);
    QFETCH(int, dataRows);
    QFETCH(QStringList, labels);

    const auto state = calculatedState(kind);
    frmChart window(state);
    QCOMPARE(TestSupport::control<QLabel>(&window, "Label1")->text(), title);
    QCOMPARE(listEntries(TestSupport::control<QComboBox>(&window, "Combo1")), entries);
    QCOMPARE(TestSupport::control<QComboBox>(&window, "Combo1")->currentText(), selected);
    QCOMPARE(TestSupport::control<QCheckBox>(&window, "Check1")->isChecked(), threeD);
    // In every case the box stays usable, because both Area and Bar have a 3-D form.
    QVERIFY(TestSupport::control<QCheckBox>(&window, "Check1")->isEnabled());
    QCOMPARE(TestSupport::control<MSChart>(&window, "MSChart1")->ChartType(), type);
    QCOMPARE(TestSupport::control<MSChart>(&window, "MSChart1")->ChartData().rows(), dataRows);
    // Kind 0 has no array of its own to compare with.
    if (kind != 0)
        QCOMPARE(TestSupport::control<MSChart>(&window, "MSChart1")->ChartData(),
                 Calculator::chartData(*state, kind));
    QCOMPARE(seriesLabels(TestSupport::control<MSChart>(&window, "MSChart1"), labels.size()), labels);
    // The window reads the shared state, never writes it.
    QCOMPARE(state->ChartKind, kind);
}

void tst_frmChart::chartTypeOfEachEntry_data()
{
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("boxEnabled");
    // These are the 2-D type values in list order. For the first five entries, each 3-D value
    // below is one less.
    const int types2d[] = {1, 3, 5, 7, 9, 14, 16};
    for (int p = 0; p < 7; ++p)
        QTest::addRow("2-D %s", qPrintable(List2d[p])) << false << p << types2d[p] << (p <= 4);
    const int types3d[] = {0, 2, 4, 6, 8};
    for (int p = 0; p < 5; ++p)
        QTest::addRow("3-D %s", qPrintable(List3d[p])) << true << p << types3d[p] << true;
}

void tst_frmChart::chartTypeOfEachEntry()
{
    QFETCH(bool, threeD);
    QFETCH(int, position);
    QFETCH(int, type);
    QFETCH(bool, boxEnabled);
    frmChart window(calculatedState(1));
    // Unchecking a box that is already unchecked emits nothing. Checking it runs Check1_Click
    // while Area is selected, so the 3-D Area row passes even without a later index change.
    TestSupport::control<QCheckBox>(&window, "Check1")->setChecked(threeD);
    TestSupport::control<QComboBox>(&window, "Combo1")->setCurrentIndex(position);
    QCOMPARE(TestSupport::control<MSChart>(&window, "MSChart1")->ChartType(), type);
    QCOMPARE(TestSupport::control<QCheckBox>(&window, "Check1")->isEnabled(), boxEnabled);
    // Back to a type with a 3-D form: the box is usable again.
    TestSupport::control<QComboBox>(&window, "Combo1")->setCurrentIndex(0);
    QVERIFY(TestSupport::control<QCheckBox>(&window, "Check1")->isEnabled());
}

void tst_frmChart::threeDBoxKeepsTheShape_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("type3d");
    QTest::addColumn<int>("type2d");
    QTest::newRow("Bar") << 0 << 0 << 1;
    QTest::newRow("Line") << 1 << 2 << 3;
    QTest::newRow("Area") << 2 << 4 << 5;
    QTest::newRow("Step") << 3 << 6 << 7;
    QTest::newRow("Combination") << 4 << 8 << 9;
}

void tst_frmChart::threeDBoxKeepsTheShape()
{
    QFETCH(int, position);
    QFETCH(int, type3d);
    QFETCH(int, type2d);
    frmChart window(calculatedState(1));
    TestSupport::control<QComboBox>(&window, "Combo1")->setCurrentIndex(position);
    // This is a real click, so the box goes through toggled just as a user's would.
    QTest::mouseClick(TestSupport::control<QCheckBox>(&window, "Check1"), Qt::LeftButton);
    QVERIFY(TestSupport::control<QCheckBox>(&window, "Check1")->isChecked());
    QCOMPARE(listEntries(TestSupport::control<QComboBox>(&window, "Combo1")), List3d);
    // The refill keeps the position, so the entry has the same shape in both lists.
    QCOMPARE(TestSupport::control<QComboBox>(&window, "Combo1")->currentIndex(), position);
    QCOMPARE(TestSupport::control<MSChart>(&window, "MSChart1")->ChartType(), type3d);
    QTest::mouseClick(TestSupport::control<QCheckBox>(&window, "Check1"), Qt::LeftButton);
    QCOMPARE(listEntries(TestSupport::control<QComboBox>(&window, "Combo1")), List2d);
    QCOMPARE(TestSupport::control<QComboBox>(&window, "Combo1")->currentIndex(), position);
    QCOMPARE(TestSupport::control<MSChart>(&window, "MSChart1")->ChartType(), type2d);
}

void tst_frmChart::buttonsKeepTheChartType_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::newRow("Prop vs Other") << "AdvButton4" << 3;
    QTest::newRow("Bal vs Acc Int") << "AdvButton2" << 1;
    QTest::newRow("Int vs Principal") << "AdvButton3" << 2;
}

void tst_frmChart::buttonsKeepTheChartType()
{
    QFETCH(QString, button);
    QFETCH(int, kind);
    const auto state = calculatedState(1);
    frmChart window(state);
    TestSupport::control<QComboBox>(&window, "Combo1")->setCurrentIndex(1); // "Line"
    // The comparison button also keeps 2-D Line, even though opening on that kind gives 3-D Bar.
    window.findChild<AdvButton *>(button)->click();
    QCOMPARE(TestSupport::control<MSChart>(&window, "MSChart1")->ChartType(), int(MSChart::Line2d));
    QCOMPARE(TestSupport::control<QComboBox>(&window, "Combo1")->currentText(), QStringLiteral("Line"));
    QVERIFY(!TestSupport::control<QCheckBox>(&window, "Check1")->isChecked());
    QCOMPARE(TestSupport::control<QLabel>(&window, "Label1")->text(), Calculator::chartTitle(kind));
    QCOMPARE(TestSupport::control<MSChart>(&window, "MSChart1")->ChartData(),
             Calculator::chartData(*state, kind));
    const QStringList labels = Calculator::seriesLabels(kind);
    QCOMPARE(seriesLabels(TestSupport::control<MSChart>(&window, "MSChart1"), labels.size()), labels);
    // None of the buttons writes the shared ChartKind.
    QCOMPARE(state->ChartKind, 1);
}

void tst_frmChart::windowShape()
{
    frmChart window(calculatedState(1));
    QCOMPARE(window.size(), Platform::twipsSize(10590, 8415));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.windowTitle().isEmpty());
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.windowModality(), Qt::NonModal);
    for (const char *name :
         {"Label1", "Combo1", "Check1", "MSChart1", "AdvButton1", "AdvButton2", "AdvButton3", "AdvButton4"})
        QVERIFY2(window.findChild<QWidget *>(QString::fromLatin1(name)), name);
    QCOMPARE(TestSupport::control<AdvButton>(&window, "AdvButton1")->text(), QStringLiteral("Close"));
    QCOMPARE(TestSupport::control<QCheckBox>(&window, "Check1")->text(), QStringLiteral("3D Chart"));
}

// Before the first schedule PaymentCount is 0: the arrays keep the size start-up gave them and
// the window opens all the same.
void tst_frmChart::zoomBeforeAnySchedule()
{
    auto state = std::make_shared<ChartState>();
    state->BalanceChartData.resize(240, 3);
    state->PrincipalChartData.resize(240, 3);
    state->ComparisonChartData.resize(1, 5);
    // PaymentCount stays at 0 here, so zoom must leave the 240-row arrays as they are.
    frmChart *window = frmChart::zoom(state);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(state->BalanceChartData.rows(), 240);
    QCOMPARE(state->PrincipalChartData.rows(), 240);
    QCOMPARE(TestSupport::control<QComboBox>(window, "Combo1")->currentText(), QStringLiteral("Area"));
    TestSupport::control<AdvButton>(window, "AdvButton1")->click();
    // Close deletes the window later, on the event loop. QTRY_VERIFY waits until s_open has turned
    // null.
    QTRY_VERIFY(!frmChart::openWindow());
}

void tst_frmChart::smallScreens_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("shrunk");
    // Screens with a 30 px panel along the top.
    QTest::newRow("1024x600") << QRect(0, 30, 1024, 570) << true;
    QTest::newRow("1280x720") << QRect(0, 30, 1280, 690) << false;
    QTest::newRow("1366x768") << QRect(0, 30, 1366, 738) << false;
}

// The window opens with its whole frame inside the screen area; where the area is too low the
// chart gives up what is missing, its buttons move up with its foot, and the window keeps the
// design's margin under the chart, no more.
void tst_frmChart::smallScreens()
{
    QFETCH(QRect, available);
    QFETCH(bool, shrunk);
    // This override is what FitScreen reads as the available area.
    Platform::setAvailableAreaForTests(available);
    frmChart *window = frmChart::zoom(calculatedState(1));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The window manager adds the frame some time after the window shows; until then frameGeometry
    // equals geometry and would hide the frame's height.
    QTRY_VERIFY(window->frameGeometry() != window->geometry());
    QCoreApplication::processEvents();
    const QRect frame = window->frameGeometry();
    // The override is reset before the checks. A failing QVERIFY returns at once, and a left-over
    // override would reach the later tests.
    Platform::setAvailableAreaForTests(QRect());
    QVERIFY2(available.contains(frame),
             qPrintable(QStringLiteral("frame from %1 to %2").arg(frame.top()).arg(frame.bottom())));
    auto *chart = TestSupport::control<MSChart>(window, "MSChart1");
    // Only the shrunk case is lower than the design height of 8415 twips.
    QCOMPARE(window->height() < Platform::twipsToPixels(8415), shrunk);
    const int chartBottom = chart->geometry().bottom() + 1;
    // The margin under the chart stays 120 twips: 8415 less the chart's top at 480 and its height
    // of 7815.
    QCOMPARE(window->height() - chartBottom, Platform::twipsToPixels(8415 - 480 - 7815));
    // The lowest button keeps its place over the chart's foot.
    auto *lowest = TestSupport::control<AdvButton>(window, "AdvButton3");
    // In the design the chart ends at 8295 (480 + 7815), and AdvButton3 ends at 7920 + 255, so the
    // gap is also 120 twips.
    QCOMPARE(chartBottom - (lowest->geometry().bottom() + 1), Platform::twipsToPixels(8295 - 7920 - 255));
    window->close();
    QTRY_VERIFY(!frmChart::openWindow());
}

void tst_frmChart::zoomWhileOpenBringsTheSameWindow()
{
    auto state = calculatedState(1);
    // Six rows more than PaymentCount; zoom must cut them off and keep the rest.
    state->BalanceChartData.resize(30, 3, true); // longer than the schedule
    frmChart *first = frmChart::zoom(state);
    QCOMPARE(state->BalanceChartData.rows(), 24);
    // At row 24 the balance is 12000 - 500 * 24 = 0, so the last scheduled row survived the trim
    // unchanged.
    QCOMPARE(state->BalanceChartData.cell(24, 2).toDouble(), 0.0);
    QCOMPARE(state->BalanceChartData.cell(1, 2).toDouble(), 11500.0);
    TestSupport::control<QComboBox>(first, "Combo1")->setCurrentIndex(1);

    // Once the window is open, zoom does not read ChartKind again; only a new window does.
    state->ChartKind = 3; // a later tab change does not reach the open window
    frmChart *second = frmChart::zoom(state);
    QCOMPARE(second, first);
    QCOMPARE(TestSupport::control<MSChart>(second, "MSChart1")->ChartType(), int(MSChart::Line2d));
    QCOMPARE(TestSupport::control<QLabel>(second, "Label1")->text(),
             QStringLiteral("Balance VS Accumulative interest"));
    second->close();
    QTRY_VERIFY(!frmChart::openWindow());

    frmChart *third = frmChart::zoom(state); // opened anew: reads the kind again
    // The new window reads kind 3, the comparison, which opens with the 3-D box checked.
    QVERIFY(TestSupport::control<QCheckBox>(third, "Check1")->isChecked());
    third->close();
    QTRY_VERIFY(!frmChart::openWindow());
}

void tst_frmChart::screenshots()
{
    const QString folder = TestSupport::screenshotFolder();
    // Screenshots are only taken when a folder is configured.
    if (folder.isEmpty())
        QSKIP(TestSupport::NoScreenshotFolder);
    // Kind 1 opens on 2-D Area and kind 3 on 3-D Bar, which the file names record.
    frmChart area(calculatedState(1));
    saveScreenshot(area, folder, QStringLiteral("frmChart-2d-area.png"));
    frmChart bars(calculatedState(3));
    saveScreenshot(bars, folder, QStringLiteral("frmChart-3d-bar.png"));
}

QTEST_MAIN(tst_frmChart)
#include "tst_frmchart.moc"
