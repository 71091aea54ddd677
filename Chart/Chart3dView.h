#pragma once

#include "Chart/ChartCanvas.h"
#include "Chart/ChartModel.h"

#include <QWidget>

class QPainter;
class QPainterPath;

// Faces of one look, each a closed subpath of `faces` and all turning the same way, drawn with
// the painter's brush and pen (no antialiasing) to the pixel as QPainter::drawPath draws the
// whole path under the winding rule: each face filled on its own, then every outline at once.
// Where the faces are many and tall, filling them as one path costs several times as much.
void drawFaces(QPainter &painter, const QPainterPath &faces);

// A box's front on the screen, from its top-left to its bottom-right corner.
struct BoxFront {
    QPointF topLeft;
    QPointF bottomRight;
};

// Runs of step fronts standing on a base line at `baseY`, each run's boxes touching left to
// right, each run filled with the painter's brush as one staircase and, where `outlined`, each
// box outlined with its pen (no antialiasing): outlined, to the pixel as drawFaces draws a path
// of the boxes' fronts.
void drawStepFronts(QPainter &painter, const QList<QList<BoxFront>> &runs, double baseY, bool outlined);

// Boxes of one colour standing left to right in one depth lane, each drawn as its front, its
// lit top and its shaded right side (reaching `back` deep) filled in turn with drawPolygon, each
// face outlined a shade darker or not at all, without antialiasing: to the pixel that picture.
// Where the raster engine's pixels can be worked out, a front's fill is a plain rectangle, and
// of the rows of a side that the next box covers only the columns that show between the two
// fronts are filled, a plain rectangle too (and outlined).
void drawBoxes(QPainter &painter, const QList<BoxFront> &boxes, QPointF back, const QColor &colour,
               bool outlined);

// The three-dimensional chart types, drawn in an oblique projection: bars and steps as
// boxes, lines as ribbons, areas as slabs, each series in its own depth lane (a few bars
// of several series stand side by side instead).
class Chart3dView : public ChartCanvas {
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
