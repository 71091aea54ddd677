/*
 * Unit tests for the ChartModel helpers: parsing a table cell into a number, turning a
 * VariantTable into per-series data, grouping repeated row labels into runs, choosing which axis
 * labels to print, rounding value scales, building a pie per row, formatting pie values and laying
 * pies out in a grid. Most tests come in pairs, where a _data slot declares columns and rows and
 * the matching slot reads one row with QFETCH or QTEST. QTest runs that slot once per row. Labels
 * are built as " YYYY" with a leading space, and the runs are expected to carry the trimmed text
 * and 1-based row numbers.
 */
#include "Chart/ChartModel.h"

#include "TestSupport/TestSupport.h"

#include <QTest>

#include <cmath>

using namespace ChartModel;

class ChartModelTest : public QObject {
    Q_OBJECT
private slots:
    void cellNumber_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << QVariant() << false << 0.0;
        QTest::newRow("double") << QVariant(400000.5) << true << 400000.5;
        QTest::newRow("integer") << QVariant(-3) << true << -3.0;
        QTest::newRow("numeric text") << QVariant(QStringLiteral("12.5")) << true << 12.5;
        // A leading space does not stop text from parsing, so " 2004" gives 2004.
        QTest::newRow("year label") << QVariant(QStringLiteral(" 2004")) << true << 2004.0;
        QTest::newRow("words") << QVariant(QStringLiteral("% Growth")) << false << 0.0;
        QTest::newRow("blank text") << QVariant(QString()) << false << 0.0;
        // Infinity and NaN are doubles, yet cellNumber must reject them so they never reach a
        // scale.
        QTest::newRow("infinity") << QVariant(qInf()) << false << 0.0;
        QTest::newRow("not a number") << QVariant(qQNaN()) << false << 0.0;
        // A list whose only item is numeric text is still not a number.
        QTest::newRow("list") << QVariant(QStringList{QStringLiteral("1")}) << false << 0.0;
    }

    void cellNumber()
    {
        QFETCH(QVariant, cell);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        // cellNumber returns an optional, so the value is compared only when one is expected.
        const auto number = ChartModel::cellNumber(cell);
        QCOMPARE(number.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*number, value);
    }

    void fromTableLeavesOutTrailingEmptyRows()
    {
        // Cells are 1-based. Column 1 holds labels and columns 2 and 3 hold the two series. Row 3
        // is left empty so that it counts as a trailing empty row.
        VariantTable table(3, 3);
        table.setCell(1, 1, QStringLiteral(" 2004"));
        table.setCell(1, 2, 5.0);
        table.setCell(2, 3, -2.0);
        const Data data = fromTable(table);
        QCOMPARE(data.rows, 2);
        QCOMPARE(data.series.size(), 2);
        QCOMPARE(data.series.at(0).at(0), std::optional<double>(5.0));
        // Row 2 of series 1 has no cell, so it stays a gap (nullopt) rather than 0.
        QCOMPARE(data.series.at(0).at(1), std::nullopt);
        // The minimum comes from cell (2,3), the second series, so minValue and maxValue span
        // every series.
        QCOMPARE(data.minValue, -2.0);
        QCOMPARE(data.maxValue, 5.0);
        // A table with no numbers at all still reports its full 240 rows, and hasNumbers is false.
        QCOMPARE(fromTable(VariantTable(240, 3)).rows, 240);
        QVERIFY(!fromTable(VariantTable(240, 3)).hasNumbers);
    }

    void labelRuns()
    {
        QStringList labels;
        for (int year = 2004; year < 2006; ++year)
            for (int month = 0; month < 12; ++month)
                labels << QStringLiteral(" %1").arg(year);
        // With 24 monthly labels plus this one, the expected runs are rows 1–12 for 2004, rows
        // 13–24 for 2005 and row 25 for 2004 again.
        labels << QStringLiteral(" 2004"); // a later run of an earlier text stays its own
        const auto runs = ChartModel::labelRuns(labels);
        QCOMPARE(runs.size(), 3);
        QCOMPARE(runs.at(0).first, 1);
        QCOMPARE(runs.at(0).last, 12);
        QCOMPARE(runs.at(0).text, QStringLiteral("2004"));
        QCOMPARE(runs.at(1).first, 13);
        QCOMPARE(runs.at(1).last, 24);
        QCOMPARE(runs.at(2).first, 25);
    }

    // Printed year labels never overlap, however many years and however narrow the plot.
    void axisLabelsDoNotOverlap_data()
    {
        QTest::addColumn<int>("rowsPerYear");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("centred");
        QTest::newRow("monthly 20 years, wide window") << 12 << 20 << 900 << true;
        QTest::newRow("monthly 50 years, strip") << 12 << 50 << 640 << false;
        QTest::newRow("biweekly 50 years, strip") << 26 << 50 << 640 << false;
        QTest::newRow("biweekly 50 years, narrow") << 26 << 50 << 200 << false;
        QTest::newRow("every row its own label") << 1 << 240 << 640 << false;
    }

    void axisLabelsDoNotOverlap()
    {
        QFETCH(int, rowsPerYear);
        QFETCH(int, years);
        QFETCH(int, width);
        QFETCH(bool, centred);
        QStringList labels;
        for (int y = 0; y < years; ++y)
            for (int m = 0; m < rowsPerYear; ++m)
                labels << QStringLiteral(" %1").arg(2004 + y);
        // A fixed font means the widths that axisLabels measures are the same ones this check
        // measures.
        const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 8));
        const int rows = int(labels.size());
        const auto axis = axisLabels(ChartModel::labelRuns(labels), rows, width, metrics);
        // Only the 20-year case in a wide window expects the labels centred on their runs.
        QCOMPARE(axis.centred, centred);
        QVERIFY(!axis.labels.isEmpty());
        QCOMPARE(axis.labels.first().text, QStringLiteral("2004"));
        double lastRight = -1e9;
        for (const auto &label : axis.labels) {
            // Maps a 1-based category position to its pixel centre. For example, with 240 rows in
            // 640 pixels, position 12.5 gives 12 × 640 / 240 = 32.
            const double x = (label.position - 0.5) * width / rows;
            const double half = metrics.horizontalAdvance(label.text) / 2.0;
            // Each label's left edge must lie strictly right of the previous label's right edge.
            // lastRight starts far to the left, so the first label always passes.
            QVERIFY2(x - half > lastRight, qPrintable(label.text));
            lastRight = x + half;
        }
    }

    // A schedule that starts late in a year has a short first year; the printed years still
    // step evenly (not 2026, 2030, 2032).
    void axisLabelsStepEvenly_data()
    {
        QTest::addColumn<int>("firstYearRows");
        QTest::addColumn<int>("rowsPerYear");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::newRow("monthly from December, strip") << 1 << 12 << 240 << 700;
        QTest::newRow("monthly from December, 30 years, strip") << 1 << 12 << 360 << 700;
        QTest::newRow("monthly from November, chart window") << 2 << 12 << 240 << 560;
        QTest::newRow("monthly from October, narrow") << 3 << 12 << 240 << 300;
        QTest::newRow("monthly from July, strip") << 6 << 12 << 240 << 700;
        QTest::newRow("monthly from January, strip") << 12 << 12 << 600 << 700;
        QTest::newRow("biweekly from December, strip") << 2 << 26 << 521 << 700;
    }

    void axisLabelsStepEvenly()
    {
        QFETCH(int, firstYearRows);
        QFETCH(int, rowsPerYear);
        QFETCH(int, rows);
        QFETCH(int, width);
        QStringList labels;
        for (int row = 0; row < rows; ++row) {
            // The first firstYearRows rows fall in year 0, then each block of rowsPerYear rows in
            // the next year. With 1 and 12, row 0 is 2026, rows 1–12 are 2027 and row 13 is 2028.
            const int year = row < firstYearRows ? 0 : 1 + (row - firstYearRows) / rowsPerYear;
            labels << QStringLiteral(" %1").arg(2026 + year);
        }
        const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 8));
        const auto axis = axisLabels(ChartModel::labelRuns(labels), rows, width, metrics);
        QVERIFY(!axis.centred);
        QVERIFY(axis.labels.size() >= 3);
        QStringList printed;
        for (const auto &label : axis.labels)
            printed << label.text;
        // The step is taken from the first two printed labels, and every later pair must match it.
        const int step = axis.labels.at(1).text.toInt() - axis.labels.at(0).text.toInt();
        // The first printed year may sit at most one step past the schedule's first year.
        QVERIFY2(axis.labels.first().text.toInt() - 2026 <= step, qPrintable(printed.join(u' ')));
        for (qsizetype i = 1; i < axis.labels.size(); ++i)
            QVERIFY2(axis.labels.at(i).text.toInt() - axis.labels.at(i - 1).text.toInt() == step,
                     qPrintable(printed.join(u' ')));
    }

    void niceScale_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("intervals");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::newRow("balance") << 0.0 << 400000.0 << 5 << 0.0 << 400000.0 << 100000.0;
        // 587321.4 rounds up to 600000. Only a step of 200000 keeps it within 5 intervals, using
        // 3.
        QTest::newRow("interest") << 0.0 << 587321.4 << 5 << 0.0 << 600000.0 << 200000.0;
        QTest::newRow("growth") << 0.0 << 21.5 << 10 << 0.0 << 25.0 << 5.0;
        QTest::newRow("loss") << -3.2 << 21.5 << 10 << -5.0 << 25.0 << 5.0;
        // An all-zero range still gets a unit scale instead of a zero-width one.
        QTest::newRow("nothing") << 0.0 << 0.0 << 5 << 0.0 << 1.0 << 0.2;
    }

    void niceScale()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, intervals);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        const auto scale = ChartModel::niceScale(low, high, intervals);
        QCOMPARE(scale.min, min);
        QCOMPARE(scale.max, max);
        QCOMPARE(scale.step, step);
        // ticks() - 1 is the number of intervals, which may not exceed the number requested.
        QVERIFY(scale.ticks() - 1 <= intervals);
    }

    // Values at the ends of the double range: the axis still covers them with a finite,
    // positive step and a sane count of decimals.
    void niceScaleExtremes_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("intervals");
        QTest::newRow("both ends of the range") << -1e308 << 1e308 << 5;
        QTest::newRow("both ends, one interval") << -1.7e308 << 1.7e308 << 1;
        QTest::newRow("largest double") << 0.0 << 1.7976931348623157e308 << 10;
        QTest::newRow("most negative double") << -1.7976931348623157e308 << 0.0 << 10;
        QTest::newRow("one huge value") << 1e308 << 1e308 << 5;
        QTest::newRow("one negative value") << -7.5 << -7.5 << 5;
        QTest::newRow("subnormal") << 0.0 << 4.9e-324 << 5;
    }

    void niceScaleExtremes()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, intervals);
        const auto scale = ChartModel::niceScale(low, high, intervals);
        QVERIFY(std::isfinite(scale.min) && std::isfinite(scale.max) && std::isfinite(scale.step));
        QVERIFY(scale.step > 0);
        QVERIFY(scale.min <= low);
        QVERIFY(scale.max >= high);
        QVERIFY(scale.ticks() >= 2);
        // A request for one interval is allowed two, because covering both ends of the range takes
        // at least two.
        QVERIFY(scale.ticks() - 1 <= std::max(intervals, 2));
        // A subnormal value needs hundreds of decimals. The bound only keeps the count finite and
        // non-negative.
        QVERIFY(scale.decimals >= 0 && scale.decimals <= 400);
    }

    // One pie per row, labelled by its row; a slice per series with a number above 0.
    void piesOfEveryRow()
    {
        // Column 1 labels the rows, and columns 2–4 are three series.
        VariantTable table(4, 4);
        const QVariant cells[4][4] = {
            {QStringLiteral(" 2004"), 400000.0, 3892.01, QVariant()},
            {QStringLiteral(" 2004"), 0.0, 7700.5, -5.0},
            {QStringLiteral(" 2005"), QVariant(), QStringLiteral("x"), QVariant()},
            {QStringLiteral(" 2005"), 1.0, 2.0, 3.0},
        };
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                table.setCell(r + 1, c + 1, cells[r][c]);
        const QList<Pie> got = pies(fromTable(table));
        QCOMPARE(got.size(), 4);
        QCOMPARE(got.at(0).label, QStringLiteral("2004"));
        // Each slice pairs a 0-based series index with its value. The empty cell in row 1 gives no
        // slice.
        QCOMPARE(got.at(0).slices, (QList<QPair<int, double>>{{0, 400000.0}, {1, 3892.01}}));
        QCOMPARE(got.at(1).slices, (QList<QPair<int, double>>{{1, 7700.5}})); // no slice for 0 or a loss
        QCOMPARE(got.at(2).label, QStringLiteral("2005"));
        QVERIFY(got.at(2).slices.isEmpty()); // a row without numbers keeps its place
        // Row 4 has three positive values, so it gets one slice per series.
        QCOMPARE(got.at(3).slices.size(), 3);
    }

    void pieValuesInOneFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("cents") << 3892.01 << "3,892.01";
        QTest::newRow("whole rands") << 424093.0 << "424,093.00";
        QTest::newRow("a growth figure") << 11.1 << "11.10";
        QTest::newRow("millions") << 1234567.891 << "1,234,567.89";
    }

    void pieValuesInOneFormat()
    {
        QFETCH(double, value);
        // The guard switches to US English for this scope, so the thousands separator is ',' and
        // the decimal point is '.'. Every expected text has two decimals.
        TestSupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
        // QTEST compares the result with the row's "text" column.
        QTEST(pieValueText(value), "text");
    }

    void pieGrid_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QSize>("grid");
        QTest::newRow("one") << 1 << QSizeF(500, 300) << QSize(1, 1);
        QTest::newRow("five across a strip") << 5 << QSizeF(600, 120) << QSize(5, 1);
        // 16 columns by 15 rows makes exactly 240 cells for 240 pies in the 540 × 508 area.
        QTest::newRow("a schedule in the chart window") << 240 << QSizeF(540, 508) << QSize(16, 15);
        QTest::newRow("none") << 0 << QSizeF(500, 300) << QSize(0, 0);
        // With no width there is no room for any cell, so the grid is 0 × 0 even though the count
        // is positive.
        QTest::newRow("no room") << 3 << QSizeF(0, 300) << QSize(0, 0);
    }

    void pieGrid()
    {
        QFETCH(int, count);
        QFETCH(QSizeF, area);
        QTEST(ChartModel::pieGrid(count, area), "grid");
    }
};

// Creates the application and runs each private slot in turn. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ChartModelTest)
#include "tst_ChartModel.moc"
