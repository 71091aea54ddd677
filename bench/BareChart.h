#pragma once

// The bare side of the chart targets: Qt Charts alone, a line series per column.

#include "Chart/MSChart.h"
#include "Target.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDataStream>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <memory>

namespace Bench {

// Column c as points over the row index.
inline QList<QPointF> column(const VariantTable &table, int c)
{
    QList<QPointF> points;
    for (int r = 1; r <= table.rows(); ++r)
        points << QPointF(r, table.cell(r, c).toDouble());
    return points;
}

// The axes of a 2-D chart of ours as drawn: the category labels and where each ends, the value
// range, ticks and label format; streamed to a child process that draws the bare side.
struct Axes {
    QList<QPair<QString, double>> categories;
    double start = 0;
    int labelsPosition = 0;
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    int ticks = 5;
    QString labelFormat;

    static Axes of(const MSChart &chart)
    {
        const QChart *drawn = chart.findChild<QChartView *>()->chart();
        auto *x = qobject_cast<QCategoryAxis *>(drawn->axes(Qt::Horizontal).value(0));
        auto *y = qobject_cast<QValueAxis *>(drawn->axes(Qt::Vertical).value(0));
        if (!x || !y)
            qFatal("the chart has no axes to copy");
        Axes axes;
        for (const QString &label : x->categoriesLabels())
            axes.categories.append({label, x->endValue(label)});
        axes.start = x->startValue();
        axes.labelsPosition = int(x->labelsPosition());
        axes.minX = x->min();
        axes.maxX = x->max();
        axes.minY = y->min();
        axes.maxY = y->max();
        axes.ticks = y->tickCount();
        axes.labelFormat = y->labelFormat();
        return axes;
    }
    friend QDataStream &operator<<(QDataStream &out, const Axes &a)
    {
        return out << a.categories << a.start << a.labelsPosition << a.minX << a.maxX << a.minY << a.maxY
                   << a.ticks << a.labelFormat;
    }
    friend QDataStream &operator>>(QDataStream &in, Axes &a)
    {
        return in >> a.categories >> a.start >> a.labelsPosition >> a.minX >> a.maxX >> a.minY >> a.maxY >>
               a.ticks >> a.labelFormat;
    }
};

// A bare Qt Charts chart of `size` with two line series (balance and interest) on a category
// and a value axis, legend on the right; shown (a window of its own, or a child of the shown
// `window`, which must outlive it), empty or with the table's columns 2 and 3 and the axes of a
// 2-D line of ours drawn from the same table.
struct BareLineChart {
    QChart *chart = new QChart;
    std::unique_ptr<QChartView> view;
    QLineSeries *series[2] = {new QLineSeries, new QLineSeries};
    QCategoryAxis *axisX = new QCategoryAxis;
    QValueAxis *axisY = new QValueAxis;

    explicit BareLineChart(QSize size, QWidget *window = nullptr)
    {
        view = std::make_unique<QChartView>(chart, window);
        view->setRenderHint(QPainter::Antialiasing, true);
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        for (int c = 0; c < 2; ++c)
            addSeries(c);
        view->resize(size);
        if (window)
            view->show();
        else
            Bench::showExposed(*view);
    }
    BareLineChart(const VariantTable &table, const MSChart &like, QSize size, QWidget *window = nullptr)
        : BareLineChart(size, window)
    {
        series[0]->replace(column(table, 2));
        series[1]->replace(column(table, 3));
        setAxes(Axes::of(like));
        QCoreApplication::processEvents();
    }

    // Series c (0: balance, 1: interest) on both axes.
    void addSeries(int c)
    {
        series[c]->setName(c == 0 ? QStringLiteral("Balance") : QStringLiteral("Accumulative interest"));
        series[c]->setPen(QPen(c == 0 ? QColor(52, 93, 170) : QColor(214, 96, 48), 2));
        chart->addSeries(series[c]);
        series[c]->attachAxis(axisX);
        series[c]->attachAxis(axisY);
    }

    // Both series taken out of the chart and new ones put in with the same points, as a change
    // of chart type rebuilds them.
    void rebuildSeries()
    {
        for (int c = 0; c < 2; ++c) {
            const QList<QPointF> points = series[c]->points();
            chart->removeSeries(series[c]);
            delete series[c];
            series[c] = new QLineSeries;
            series[c]->replace(points);
            addSeries(c);
        }
    }

    void setAxes(const Axes &axes)
    {
        for (const QString &label : axisX->categoriesLabels())
            axisX->remove(label);
        axisX->setStartValue(axes.start);
        axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPosition(axes.labelsPosition));
        for (const auto &[label, end] : axes.categories)
            axisX->append(label, end);
        axisX->setRange(axes.minX, axes.maxX);
        axisY->setRange(axes.minY, axes.maxY);
        axisY->setTickCount(axes.ticks);
        axisY->setLabelFormat(axes.labelFormat);
    }
};

} // namespace Bench
