#pragma once

#include "Core/VariantTable.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <optional>

// The chart's data as both renderers read it: plain functions, no widgets.
namespace ChartModel {

// A cell as a number: numbers and numeric text; anything else (Empty, words, infinities)
// is a gap.
std::optional<double> cellNumber(const QVariant &cell);

struct Data {
    int rows = 0;          // rows drawn: trailing rows without label or number are left out
    QStringList rowLabels; // column 1 of each drawn row, as text
    QList<QList<std::optional<double>>> series; // [series][row], series 1 first
    double minValue = 0;                        // over every number, 0 included
    double maxValue = 0;
    bool hasNumbers = false;
};
Data fromTable(const VariantTable &table);

// Rows that share one label in a row (" 2004" twelve times) form one run.
struct LabelRun {
    int first = 1; // rows, from 1
    int last = 1;
    QString text; // trimmed
};
QList<LabelRun> labelRuns(const QStringList &rowLabels);

// The labels printed under the category axis. Centred: one label in the middle of every
// run (the runs are wide enough). Otherwise each printed label marks where its run begins,
// and only as many as fit without overlapping are printed.
struct AxisLabel {
    double position; // in rows: 1.0 is the middle of row 1, 0.5 its left edge
    QString text;
};
struct AxisLabels {
    bool centred = true;
    QList<AxisLabel> labels;
};
AxisLabels axisLabels(const QList<LabelRun> &runs, int rows, double plotWidth, const QFontMetrics &metrics);

// A value axis with round steps (1, 2 or 5 times a power of ten).
struct ValueScale {
    double min = 0;
    double max = 1;
    double step = 0.2;
    int decimals = 1;
    int ticks() const;
};
ValueScale niceScale(double low, double high, int maxIntervals);

// The 2-D pie: one pie per row, as every type has one category per row, labelled by the row's
// text; a slice per series with a number above 0 (a slice cannot show a loss or nothing).
struct Pie {
    QString label;                    // trimmed
    QList<QPair<int, double>> slices; // series from 0, value
};
QList<Pie> pies(const Data &data);

// A slice's value in the one format every slice uses: the system's grouped number with two
// decimals ("3,892.01", "424,093.00").
QString pieValueText(double value);

// Columns and rows of the grid that gives `count` pies the largest square cells in `area`.
QSize pieGrid(int count, const QSizeF &area);

QColor seriesColour(int series); // from 1

// The chart's lettering: Arial at the given size.
QFont chartFont(double points);

} // namespace ChartModel
