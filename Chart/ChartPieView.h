#pragma once

#include "Chart/ChartCanvas.h"
#include "Chart/ChartModel.h"

#include <QColor>
#include <QVarLengthArray>
#include <QWidget>

class QImage;

// The 2-D pie type: one pie per row of the data, in a grid, each labelled by its row's text
// when there is room; a slice per series; the slice values, all in one number format, when the
// pies are large enough to carry them.
class ChartPieView : public ChartCanvas {
    Q_OBJECT
public:
    explicit ChartPieView(QWidget *parent = nullptr);

    void setContent(const ChartModel::Data &data, const QStringList &seriesLabels);

    // One small pie written pixel by pixel into `image` (device pixels on a white ground) as the
    // painter's antialiased drawPie of each slice with a white edge of `edgeOpacity` shows it:
    // the slices start at the clockwise angles `starts` (degrees from twelve o'clock, rising;
    // the last ends at the first + 360) and take `colours`. Up to eight slices.
    static void writeSmallPie(QImage &image, const QPointF &centre, double radius,
                              const QVarLengthArray<double, 8> &starts,
                              const QVarLengthArray<QColor, 8> &colours, float edgeOpacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ChartModel::Pie> m_pies;
    int m_seriesCount = 0;
    QStringList m_labels;
};
