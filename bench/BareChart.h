#pragma once

// The bare side of the chart targets: Qt Charts alone, a line series per column.

#include "Chart/MSChart.h"
#include "Target.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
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

// A bare Qt Charts chart of `size` with the table's columns 2 and 3 as lines, and the axes of
// `like` (a 2-D line of our chart drawn from the same table): the same category labels at the
// same places, the same value range and ticks. Axes and legend are set once.
struct BareLineChart {
    QChart *chart = new QChart;
    std::unique_ptr<QChartView> view;
    QLineSeries *series[2] = {new QLineSeries, new QLineSeries};

    BareLineChart(const VariantTable &table, const MSChart &like, QSize size)
    {
        const QChart *likeChart = like.findChild<QChartView *>()->chart();
        auto *likeX = qobject_cast<QCategoryAxis *>(likeChart->axes(Qt::Horizontal).value(0));
        auto *likeY = qobject_cast<QValueAxis *>(likeChart->axes(Qt::Vertical).value(0));
        if (!likeX || !likeY)
            qFatal("the chart has no axes to copy");
        view = std::make_unique<QChartView>(chart);
        view->setRenderHint(QPainter::Antialiasing, true);
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        chart->legend()->setAlignment(Qt::AlignRight);
        auto *axisX = new QCategoryAxis;
        auto *axisY = new QValueAxis;
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        for (int c = 0; c < 2; ++c) {
            series[c]->setName(c == 0 ? QStringLiteral("Balance") : QStringLiteral("Accumulative interest"));
            series[c]->setPen(QPen(c == 0 ? QColor(52, 93, 170) : QColor(214, 96, 48), 2));
            series[c]->replace(column(table, c + 2));
            chart->addSeries(series[c]);
            series[c]->attachAxis(axisX);
            series[c]->attachAxis(axisY);
        }
        axisX->setStartValue(likeX->startValue());
        axisX->setLabelsPosition(likeX->labelsPosition());
        for (const QString &label : likeX->categoriesLabels())
            axisX->append(label, likeX->endValue(label));
        axisX->setRange(likeX->min(), likeX->max());
        axisY->setRange(likeY->min(), likeY->max());
        axisY->setTickCount(likeY->tickCount());
        axisY->setLabelFormat(likeY->labelFormat());
        view->resize(size);
        Bench::showExposed(*view);
    }
};

} // namespace Bench
