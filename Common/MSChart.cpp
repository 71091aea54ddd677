/*
 * Draws a table of values as a chart of one of twelve kinds. The five 3D kinds are handed to a
 * Chart3dView; the others are built as series on one QChart, with a category axis for rows and a
 * value axis. Setters store data, labels or type and call scheduleRebuild, which queues one
 * rebuild however many changes arrive before the event loop runs. rebuild converts the table with
 * ChartModel, shows the matching view in the stacked layout, and for 2D kinds clears the old
 * series, fits both axes to the widget's size, then calls buildSeries for each series or
 * buildPies.
 */
#include "Common/MSChart.h"

#include "Common/Chart3dView.h"
#include "Common/ChartModel.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPieSeries>
#include <QScatterSeries>
#include <QSet>
#include <QStackedLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

using ChartModel::chartFont;

// setChartType accepts only these twelve values; any other number leaves the type unchanged.
bool isKnownType(int type)
{
    switch (type) {
    case MSChart::Bar3d:
    case MSChart::Bar2d:
    case MSChart::Line3d:
    case MSChart::Line2d:
    case MSChart::Area3d:
    case MSChart::Area2d:
    case MSChart::Step3d:
    case MSChart::Step2d:
    case MSChart::Combination3d:
    case MSChart::Combination2d:
    case MSChart::Pie2d:
    case MSChart::XY2d: return true;
    default: return false;
    }
}

// These five kinds are drawn by the Chart3dView page of the stack instead of the QChart.
bool isThreeD(int type)
{
    return type == MSChart::Bar3d || type == MSChart::Line3d || type == MSChart::Area3d ||
           type == MSChart::Step3d || type == MSChart::Combination3d;
}

// Called only for 3D kinds; Bar3d falls to the default and gets the bar shape.
Chart3dView::Shape shapeOf(int type)
{
    switch (type) {
    case MSChart::Line3d: return Chart3dView::Shape::Line;
    case MSChart::Area3d: return Chart3dView::Shape::Area;
    case MSChart::Step3d: return Chart3dView::Shape::Step;
    case MSChart::Combination3d: return Chart3dView::Shape::Combination;
    default: return Chart3dView::Shape::Bar;
    }
}

// Category labels of one axis must differ; an invisible mark keeps equal texts apart.
QString uniqueLabel(QString text, QSet<QString> &used)
{
    // Zero-width spaces are appended until the text is unused, so a third "Total" gets two marks
    // yet looks the same on screen.
    while (used.contains(text))
        text += QChar(0x200B);
    used.insert(text);
    return text;
}

} // namespace

// labels is indexed from 0 while column counts from 1; rebuildPending stays true from
// scheduleRebuild until the queued rebuild starts.
struct MSChart::Private {
    VariantTable table;
    QStringList labels; // series labels, series 1 first
    int column = 1;
    int type = Line2d;
    bool rebuildPending = false;

    QStackedLayout *stack = nullptr;
    QChartView *view = nullptr;
    QChart *chart = nullptr;
    QCategoryAxis *axisX = nullptr;
    QValueAxis *axisY = nullptr;
    Chart3dView *view3d = nullptr;
};

MSChart::MSChart(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setFont(chartFont(8.25));
    d->stack = new QStackedLayout(this);
    d->stack->setContentsMargins(0, 0, 0, 0);

    d->chart = new QChart;
    d->chart->setBackgroundRoundness(0);
    d->chart->setMargins(QMargins(2, 4, 2, 2));
    d->chart->layout()->setContentsMargins(0, 0, 0, 0);
    d->chart->setLocalizeNumbers(true);
    d->chart->legend()->setAlignment(Qt::AlignRight);
    d->chart->legend()->setFont(chartFont(8));
    d->axisX = new QCategoryAxis;
    d->axisY = new QValueAxis;
    for (QAbstractAxis *axis :
         {static_cast<QAbstractAxis *>(d->axisX), static_cast<QAbstractAxis *>(d->axisY)}) {
        axis->setLabelsFont(chartFont(7.5));
        axis->setGridLineColor(QColor(215, 217, 224));
    }
    d->axisX->setGridLineVisible(true);
    d->chart->addAxis(d->axisX, Qt::AlignBottom);
    d->chart->addAxis(d->axisY, Qt::AlignLeft);

    d->view = new QChartView(d->chart, this);
    d->view->setRenderHint(QPainter::Antialiasing, true);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view3d = new Chart3dView(this);
    d->stack->addWidget(d->view);
    d->stack->addWidget(d->view3d);
    // Queued, so the first build runs only once control is back in the event loop, after the
    // caller has set data and type.
    scheduleRebuild();
}

MSChart::~MSChart() = default;

void MSChart::setChartData(const VariantTable &data)
{
    d->table = data;
    scheduleRebuild();
}

VariantTable MSChart::ChartData() const
{
    return d->table;
}

int MSChart::Column() const
{
    return d->column;
}

void MSChart::setColumn(int series)
{
    // Values below 1 are ignored; the column only picks the label that ColumnLabel reads and
    // writes, and queues no rebuild.
    if (series < 1)
        return;
    d->column = series;
}

QString MSChart::ColumnLabel() const
{
    return d->column <= d->labels.size() ? d->labels.at(d->column - 1) : QString();
}

void MSChart::setColumnLabel(const QString &label)
{
    // Pads with empty labels up to the column: with column 3 and no labels, three empty ones are
    // added and the third is set.
    while (d->labels.size() < d->column)
        d->labels.append(QString());
    d->labels[d->column - 1] = label;
    scheduleRebuild();
}

int MSChart::ChartType() const
{
    return d->type;
}

void MSChart::setChartType(int type)
{
    if (!isKnownType(type) || type == d->type)
        return;
    d->type = type;
    scheduleRebuild();
}

void MSChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleRebuild(); // the category labels thin out to the width
}

void MSChart::scheduleRebuild()
{
    // Coalesces changes: however many setters run before the event loop does, only one rebuild
    // happens.
    if (d->rebuildPending)
        return;
    d->rebuildPending = true;
    QMetaObject::invokeMethod(this, &MSChart::rebuild, Qt::QueuedConnection);
}

void MSChart::rebuild()
{
    // Cleared first, so a change made during or after this build queues another one.
    d->rebuildPending = false;
    const ChartModel::Data data = ChartModel::fromTable(d->table);
    if (isThreeD(d->type)) {
        // For 3D kinds the QChart is left as it was; its old series are removed only when a 2D
        // kind is built.
        d->view3d->setContent(data, d->labels, shapeOf(d->type));
        d->stack->setCurrentWidget(d->view3d);
        return;
    }
    d->stack->setCurrentWidget(d->view);
    QChart *chart = d->chart;
    chart->removeAllSeries();
    const int seriesCount = int(data.series.size());
    auto labelOf = [&](int s) { return s < d->labels.size() ? d->labels.at(s) : QString(); };

    if (d->type == Pie2d) {
        d->axisX->setVisible(false);
        d->axisY->setVisible(false);
        buildPies(data);
        return;
    }
    d->axisX->setVisible(true);
    d->axisY->setVisible(true);

    // Value axis with round steps, as many as the height allows.
    const QFontMetrics labelMetrics(chartFont(7.5));
    // With a height of 300 and a label height of 12, plotHeight is 300 - 24 - 10 = 266, and 266 /
    // 28 = 9 steps are asked for, within 1 to 10.
    const int plotHeight = std::max(20, height() - 2 * labelMetrics.height() - 10);
    const auto scale =
        ChartModel::niceScale(data.minValue, data.maxValue, std::clamp(plotHeight / 28, 1, 10));
    d->axisY->setRange(scale.min, scale.max);
    d->axisY->setTickCount(scale.ticks());
    d->axisY->setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals));

    // Category axis on the row index: row r spans r - 0.5 to r + 0.5, so equal labels of
    // many rows never merge rows.
    const int rows = std::max(1, data.rows);
    QCategoryAxis *axisX = d->axisX;
    // The axis keeps its categories across rebuilds, so the old ones are removed first.
    for (const QString &label : axisX->categoriesLabels())
        axisX->remove(label);
    // Row r sits at r, so the range 0.5 to rows + 0.5 gives every row an equal span.
    axisX->setRange(0.5, rows + 0.5);
    int legendWidth = 0;
    const QFontMetrics legendMetrics(chartFont(8));
    for (int s = 0; s < seriesCount; ++s)
        legendWidth = std::max(legendWidth, legendMetrics.horizontalAdvance(labelOf(s)));
    // The room for category labels is the width minus the widest legend label and 90 pixels;
    // axisLabels uses it to thin the labels.
    const double plotWidth = width() - legendWidth - 90;
    const auto runs = ChartModel::labelRuns(data.rowLabels);
    const auto labels = ChartModel::axisLabels(runs, data.rows, plotWidth, labelMetrics);
    QSet<QString> used;
    // Centred: one label per run of equal row labels, ending at run.last + 0.5, so a run over rows
    // 2 to 4 spans up to 4.5.
    if (labels.centred) {
        axisX->setStartValue(0.5);
        axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        for (const auto &run : runs)
            axisX->append(uniqueLabel(run.text, used), run.last + 0.5);
    } else {
        axisX->setStartValue(0.5 - 1e-6);
        axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (const auto &label : labels.labels)
            axisX->append(uniqueLabel(label.text, used), label.position);
    }

    // An empty series label hides that series' legend entry.
    for (int s = 0; s < seriesCount; ++s)
        buildSeries(data, s, labelOf(s));
}

void MSChart::buildSeries(const ChartModel::Data &data, int s, const QString &label)
{
    QChart *chart = d->chart;
    // Colours are numbered from 1, so series 0 takes colour 1.
    const QColor colour = ChartModel::seriesColour(s + 1);
    const auto &values = data.series.at(s);
    const int seriesCount = int(data.series.size());
    bool first = true;
    // Each piece is attached to both axes; only the first piece of a series, and only one with a
    // label, shows a legend entry.
    auto add = [&](QAbstractSeries *series) {
        chart->addSeries(series);
        series->attachAxis(d->axisX);
        series->attachAxis(d->axisY);
        // One legend entry per labelled series, whatever pieces draw it.
        for (QLegendMarker *marker : chart->legend()->markers(series)) {
            marker->setVisible(first && !label.isEmpty());
            marker->setLabel(label);
        }
        first = false;
    };
    // The lower edge of an area: a line at 0 from `from` to `to`, owned by the area so it is
    // deleted with it.
    auto baseline = [](double from, double to, QObject *owner) {
        auto *lower = new QLineSeries(owner);
        lower->replace(QList<QPointF>{{from, 0}, {to, 0}});
        return lower;
    };

    // In a combination chart only the first series is drawn as bars; the rest fall through to
    // lines.
    const bool bars = d->type == Bar2d || (d->type == Combination2d && s == 0);
    if (bars) {
        // Each row a box from the base to its value; the series of a row stand side by side.
        const int sideBySide = d->type == Bar2d ? std::max(1, seriesCount) : 1;
        // With Bar2d and two series, share is 0.4: row 3 spans 2.6 to 3.0 for series 0 and 3.0 to
        // 3.4 for series 1; a combination bar spans 2.6 to 3.4.
        const double share = 0.8 / sideBySide;
        const double offset = d->type == Bar2d ? s * share : 0;
        QList<QPointF> outline;
        outline.reserve(data.rows * 4);
        for (int r = 1; r <= data.rows; ++r) {
            // A row with no number gets no box; the outline runs along the baseline to the next
            // box.
            if (!values.at(r - 1))
                continue;
            const double from = r - 0.4 + offset, to = from + share;
            outline << QPointF(from, 0) << QPointF(from, *values.at(r - 1)) << QPointF(to, *values.at(r - 1))
                    << QPointF(to, 0);
        }
        // All bars of a series are one area series whose upper line traces every box.
        auto *area = new QAreaSeries;
        auto *upper = new QLineSeries(area);
        upper->replace(outline);
        area->setUpperSeries(upper);
        area->setLowerSeries(baseline(outline.isEmpty() ? 0 : outline.first().x(),
                                      outline.isEmpty() ? 0 : outline.last().x(), area));
        area->setBrush(colour);
        area->setPen(QPen(colour.darker(125), 1));
        add(area);
        return;
    }

    // Lines, steps, areas and points: one piece per run of rows that have numbers.
    const bool markers = data.rows <= 40;
    int r = 1;
    do {
        while (r <= data.rows && !values.at(r - 1))
            ++r;
        QList<QPointF> points;
        for (; r <= data.rows && values.at(r - 1); ++r) {
            const double v = *values.at(r - 1);
            // Step2d gives each row a flat segment from r - 0.5 to r + 0.5, so neighbouring rows
            // join in vertical steps.
            if (d->type == Step2d)
                points << QPointF(r - 0.5, v) << QPointF(r + 0.5, v);
            else
                points << QPointF(r, v);
        }
        // The first piece is added even when empty, so a series with no numbers still gets its
        // legend entry; a later empty piece (a trailing gap) ends the loop.
        if (points.isEmpty() && !first)
            break;
        if (d->type == XY2d) {
            auto *scatter = new QScatterSeries;
            scatter->setMarkerSize(markers ? 9 : 5);
            scatter->setColor(colour);
            scatter->setBorderColor(colour.darker(130));
            scatter->replace(points);
            add(scatter);
        } else if (d->type == Area2d) {
            auto *area = new QAreaSeries;
            auto *upper = new QLineSeries(area);
            upper->replace(points);
            area->setUpperSeries(upper);
            area->setLowerSeries(baseline(points.isEmpty() ? 0 : points.first().x(),
                                          points.isEmpty() ? 0 : points.last().x(), area));
            QColor fill = colour;
            // Partly transparent, so a later series' area does not hide an earlier one.
            fill.setAlpha(150);
            area->setBrush(fill);
            area->setPen(QPen(colour.darker(120), 1.5));
            area->setPointsVisible(markers);
            add(area);
        } else {
            auto *line = new QLineSeries;
            line->setPen(QPen(colour, 2));
            line->setPointsVisible(markers);
            line->setMarkerSize(8);
            line->replace(points);
            add(line);
        }
    } while (r <= data.rows);
}

void MSChart::buildPies(const ChartModel::Data &data)
{
    // One pie per row that has numbers, at most four; a slice per series.
    QList<int> rows;
    // A row counts if any series has a positive value in it; the scan stops at four rows.
    for (int r = 1; r <= data.rows && rows.size() < 4; ++r) {
        for (const auto &values : data.series) {
            if (values.at(r - 1) && *values.at(r - 1) > 0) {
                rows.append(r);
                break;
            }
        }
    }
    QLocale locale;
    for (int i = 0; i < rows.size(); ++i) {
        auto *pie = new QPieSeries;
        const int r = rows.at(i);
        // With three pies the centres fall at 1/6, 1/2 and 5/6 of the width, and each takes
        // min(0.75, 1.1 / 3), about 0.37.
        pie->setHorizontalPosition((i + 0.5) / rows.size());
        pie->setPieSize(std::min(0.75, 1.1 / rows.size()));
        QList<int> sliceSeries;
        for (int s = 0; s < data.series.size(); ++s) {
            const auto value = data.series.at(s).at(r - 1);
            if (!value || *value <= 0)
                continue; // a slice cannot show a loss or nothing
            QPieSlice *slice = pie->append(locale.toString(*value, 'g', 6), *value);
            slice->setColor(ChartModel::seriesColour(s + 1));
            slice->setBorderColor(Qt::white);
            slice->setLabelVisible(true);
            slice->setLabelFont(chartFont(7.5));
            slice->setLabelArmLengthFactor(0.08);
            // Records which series each slice came from, since skipped series leave gaps between
            // slice and series indexes.
            sliceSeries.append(s);
        }
        d->chart->addSeries(pie);
        const auto markers = d->chart->legend()->markers(pie);
        // Markers come in slice order; only the first pie shows them, so each labelled series is
        // listed once.
        for (int m = 0; m < markers.size(); ++m) {
            const int s = sliceSeries.value(m);
            const QString label = s < d->labels.size() ? d->labels.at(s) : QString();
            markers.at(m)->setLabel(label);
            markers.at(m)->setVisible(i == 0 && !label.isEmpty());
        }
    }
}
