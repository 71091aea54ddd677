#pragma once

#include "Chart/ChartModel.h"

#include <QWidget>

// The three-dimensional chart types, drawn in an oblique projection: bars and steps as
// boxes, lines as ribbons, areas as slabs, each series in its own depth lane (a few bars
// of several series stand side by side instead).
class Chart3dView : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Bar, Line, Area, Step, Combination };

    explicit Chart3dView(QWidget *parent = nullptr);

    void setContent(const ChartModel::Data &data, const QStringList &seriesLabels, Shape shape);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChartModel::Data m_data;
    QStringList m_labels;
    Shape m_shape = Shape::Bar;
};
