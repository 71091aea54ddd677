/*
 * Paints a colour box and label at the right edge of `bounds` for each series that has a non-empty
 * label, centred in height, and returns the width taken so callers can narrow their plot.
 */
#include "Chart/ChartLegend.h"

#include "Chart/ChartModel.h"

#include <QPainter>

#include <algorithm>

int paintLegend(QPainter &painter, const QRect &bounds, const QStringList &labels, int seriesCount)
{
    const QFontMetrics metrics(painter.font());
    QList<int> legendSeries;
    int legendWidth = 0;
    for (int s = 0; s < seriesCount; ++s) {
        if (s < labels.size() && !labels.at(s).isEmpty()) {
            legendSeries.append(s);
            legendWidth = std::max(legendWidth, metrics.horizontalAdvance(labels.at(s)));
        }
    }
    if (legendSeries.isEmpty())
        return 0;
    legendWidth += 30;
    const int lineHeight = metrics.height() + 3;
    // For example, three labels 17 pixels apart in bounds 200 high start at top + (200 − 51) / 2 =
    // top + 74.
    int y = bounds.top() + (bounds.height() - int(legendSeries.size()) * lineHeight) / 2;
    const int x = bounds.right() + 1 - legendWidth + 6;
    for (int s : legendSeries) {
        // `s` counts from 0, but seriesColour counts from 1.
        painter.fillRect(QRect(x, y + 3, 10, metrics.height() - 5), ChartModel::seriesColour(s + 1));
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + 15, y, legendWidth - 20, lineHeight), Qt::AlignVCenter, labels.at(s));
        y += lineHeight;
    }
    return legendWidth;
}
