#pragma once

#include "Chart/ChartModel.h"

#include <QWidget>

class QPainter;
class QPainterPath;

// Faces of one look, each a closed subpath of `faces` and all turning the same way, drawn with
// the painter's brush and pen (no antialiasing) to the pixel as QPainter::drawPath draws the
// whole path under the winding rule: each face filled on its own, then every outline at once.
// Where the faces are many and tall, filling them as one path costs several times as much.
void drawFaces(QPainter &painter, const QPainterPath &faces);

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
