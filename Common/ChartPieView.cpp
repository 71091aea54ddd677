/*
 * Paints pie charts. setContent turns the chart data into pies, keeps the series count and labels,
 * and schedules a repaint. paintEvent draws the legend first, then lays the pies out in a grid
 * over the space left of it, sizing each pie from its cell.
 */
#include "Common/ChartPieView.h"

#include "Common/ChartLegend.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

using ChartModel::chartFont;

namespace {

// Below this diameter a pie has no room for its slices' values beside it.
constexpr double ValuesFromDiameter = 120;

} // namespace

ChartPieView::ChartPieView(QWidget *parent) : QWidget(parent)
{
}

void ChartPieView::setContent(const ChartModel::Data &data, const QStringList &seriesLabels)
{
    m_pies = ChartModel::pies(data);
    m_seriesCount = int(data.series.size());
    m_labels = seriesLabels;
    update();
}

void ChartPieView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chartFont(8));
    const int legendWidth = paintLegend(painter, rect(), m_labels, m_seriesCount);

    // A 6-pixel margin on every side, with the legend's width taken off the right.
    const QRectF area = QRectF(rect()).adjusted(6, 6, -6 - legendWidth, -6);
    const QSize grid = ChartModel::pieGrid(int(m_pies.size()), area.size());
    // With no grid no pies are drawn, but the legend is already painted.
    if (grid.isEmpty())
        return;
    const QFont labelFont = chartFont(7.5);
    const QFontMetricsF metrics(labelFont);
    painter.setFont(labelFont);
    const double cellWidth = area.width() / grid.width();
    const double cellHeight = area.height() / grid.height();
    // Row labels only where a pie keeps more than half its cell beside them.
    const bool rowLabels = cellHeight >= 2.5 * metrics.height() && cellWidth >= 4 * metrics.averageCharWidth();
    // Example: a 250 by 230 cell with 14-pixel label lines gives room min(250, 216) = 216. Since
    // 0.6 × 216 = 129.6 reaches 120, values show and the diameter is 129.6.
    const double room = std::min(cellWidth, cellHeight - (rowLabels ? metrics.height() : 0));
    const bool values = room * 0.6 >= ValuesFromDiameter;
    // Without values the pie takes 86% of the room instead of 60%, and never less than 2 pixels.
    const double diameter = std::max(2.0, room * (values ? 0.6 : 0.86));

    for (int i = 0; i < m_pies.size(); ++i) {
        const ChartModel::Pie &pie = m_pies.at(i);
        const QRectF cell(area.left() + (i % grid.width()) * cellWidth,
                          area.top() + (i / grid.width()) * cellHeight, cellWidth, cellHeight);
        const double pieTop =
            cell.top() + (cell.height() - (rowLabels ? metrics.height() : 0) - diameter) / 2;
        const QRectF circle(cell.center().x() - diameter / 2, pieTop, diameter, diameter);
        double total = 0;
        for (const auto &slice : pie.slices)
            total += slice.second;
        // A row whose slices sum to zero or less gets only a grey outline, and the slice loop
        // below draws nothing for it.
        if (total <= 0) {
            painter.setPen(QColor(200, 202, 210));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle);
        }
        // Slices clockwise from twelve o'clock, series 1 first.
        double start = 90;
        for (const auto &[series, value] : pie.slices) {
            if (total <= 0)
                break;
            // Qt measures angles counter-clockwise from three o'clock, so starting at 90 with
            // negative spans runs clockwise. drawPie takes sixteenths of a degree.
            const double span = -360.0 * value / total;
            painter.setPen(QPen(Qt::white, diameter >= 40 ? 1.0 : 0.5));
            painter.setBrush(ChartModel::seriesColour(series + 1));
            painter.drawPie(circle, qRound(start * 16), qRound(span * 16));
            if (values) {
                // The value sits 6 pixels beyond the rim at the slice's middle angle. The sine is
                // negated because screen y grows downward.
                const double middle = qDegreesToRadians(start + span / 2);
                const QPointF edge =
                    circle.center() + QPointF(std::cos(middle), -std::sin(middle)) * (diameter / 2 + 6);
                const QString text = ChartModel::pieValueText(value);
                const double width = metrics.horizontalAdvance(text);
                // On the right half the text starts at that point and on the left half it ends
                // there, so it extends away from the pie.
                const QRectF box(std::cos(middle) >= 0 ? edge.x() : edge.x() - width,
                                 edge.y() - metrics.height() / 2, width, metrics.height());
                painter.setPen(Qt::black);
                painter.drawText(box, Qt::AlignCenter, text);
            }
            start += span;
        }
        if (rowLabels) {
            painter.setPen(Qt::black);
            // The label line starts just below the circle and is cut with an ellipsis to the
            // cell's width.
            const QRectF line(cell.left(), circle.bottom() + 1, cell.width(), metrics.height());
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                             metrics.elidedText(pie.label, Qt::ElideRight, cell.width()));
        }
    }
}
