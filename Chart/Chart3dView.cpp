#include "Chart/Chart3dView.h"

#include "Chart/ChartLegend.h"

#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using ChartModel::chartFont;

// The screen geometry of the front plane and the depth direction.
struct Projection {
    double left = 0; // front plane, pixels
    double width = 1;
    double top = 0;
    double height = 1;
    int rows = 1;
    ChartModel::ValueScale scale;
    QPointF depth; // from the front to the back of the whole plot

    double x(double row) const { return left + (row - 0.5) / rows * width; }
    double y(double value) const
    {
        const double v = std::clamp(value, scale.min, scale.max);
        return top + height - (v - scale.min) / (scale.max - scale.min) * height;
    }
    QPointF at(double row, double value, double depthFraction) const
    {
        return QPointF(x(row), y(value)) + depth * depthFraction;
    }
};

void fillPolygon(QPainter &painter, const QList<QPointF> &points, const QColor &colour, bool outline)
{
    painter.setBrush(colour);
    painter.setPen(outline ? QPen(colour.darker(150), 0) : QPen(Qt::NoPen));
    painter.drawPolygon(points.constData(), int(points.size()));
}

// Where the raster engine puts the pixels of an aliased fill, worked out as its rasterizer does,
// so that a plain rectangle fill can stand in for a face with the same pixels. Device pixels.
struct RasterPixels {
    QRect clip;    // what the rasterizer clips to: the device and the system clip's bounds
    QPointF shift; // the painter's translation to the device

    // The painter's, or nothing where its fills are not the raster engine's aliased opaque ones
    // as worked out here (another engine, antialiasing, blending, scaling, a translation by
    // part of a pixel).
    static std::optional<RasterPixels> of(QPainter &painter)
    {
        const QPaintEngine *engine = painter.paintEngine();
        const QTransform transform = painter.deviceTransform();
        if (!engine || engine->type() != QPaintEngine::Raster ||
            painter.testRenderHint(QPainter::Antialiasing) || painter.opacity() != 1.0 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
            transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
            transform.dy() != std::floor(transform.dy()) || painter.hasClipping() || !engine->paintDevice())
            return std::nullopt;
        // The device painted on, which a redirected painter's device() is not.
        const QPaintDevice *device = engine->paintDevice();
        QRect clip(0, 0, device->width(), device->height());
        if (const QRegion system = engine->systemClip(); !system.isEmpty())
            clip &= system.boundingRect();
        return RasterPixels{clip, QPointF(transform.dx(), transform.dy())};
    }

    // The pixels of a rectangle's fill (drawPolygon takes four corners that make a rectangle
    // for one, and draws it as a thick horizontal line): rows and columns, inclusive; empty
    // when it draws nothing. Nothing when the rectangle reaches the clip, where the line is cut.
    std::optional<QRect> rectangle(QPointF topLeft, QPointF bottomRight) const
    {
        const QRectF rect = QRectF(topLeft, bottomRight).normalized();
        if (rect.isEmpty())
            return QRect();
        const QPointF a = (rect.topLeft() + rect.bottomLeft()) * 0.5f + shift;
        const QPointF b = (rect.topRight() + rect.bottomRight()) * 0.5f + shift;
        double width = rect.height() / rect.width();
        if (a == b || !(width > 0.0) || clip.isEmpty())
            return QRect();
        const QPointF offset = QPointF(std::abs(b.y() - a.y()), std::abs(b.x() - a.x())) * width * 0.5;
        const QRectF bounds(clip.topLeft() - offset, clip.bottomRight() + QPoint(1, 1) + offset);
        if (!bounds.contains(a) || !bounds.contains(b))
            return std::nullopt;
        auto same26Dot6 = [](double p1, double p2) { return int((p2 - p1) * 64.) == 0; };
        // The horizontal line turned upright, its width the rectangle's.
        const double x = (a.x() + b.x()) * 0.5f;
        const double dy = width * (std::abs(b.x() - a.x()) * 0.5f);
        double topY = a.y() - dy, bottomY = a.y() + dy;
        width = 1 / width;
        const double halfWidth = 0.5f * width * (bottomY - topY);
        const double left = std::clamp(x - halfWidth, double(clip.left()), double(clip.right() + 1));
        const double right = std::clamp(x + halfWidth, double(clip.left()), double(clip.right() + 1));
        topY = std::clamp(topY, double(clip.top()), double(clip.bottom() + 1));
        bottomY = std::clamp(bottomY, double(clip.top()), double(clip.bottom() + 1));
        if (same26Dot6(left, right) || same26Dot6(topY, bottomY))
            return QRect();
        const int top = int(topY + 0.5f);
        const int bottom = bottomY < 0.5f ? -1 : int(bottomY - 0.5f);
        const int first = int(left + 0.5f);
        const int last = right < 0.5f ? -1 : int(right - 0.5f);
        if (last < first || bottom < top)
            return QRect();
        return QRect(QPoint(first, top), QPoint(last, bottom));
    }

    // The first column right of a polygon's upright edge at `device` x, in whichever way the
    // outline's 26.6 points are rounded; nothing where the two ways differ or the edge is near
    // the clip.
    std::optional<int> uprightEdge(double device) const
    {
        const double fixed = device * 64;
        const int truncated = (int(fixed) + 32) >> 6, rounded = (qRound(fixed) + 32) >> 6;
        if (truncated != rounded || truncated <= clip.left() + 1 || truncated >= clip.right())
            return std::nullopt;
        return truncated;
    }
};

// A box's side on the screen: its two upright edges' columns and the rows where only they
// bound it (device pixels; rows inclusive, the right column exclusive).
struct SidePixels {
    int left = 0, right = 0;
    int firstRow = 0, lastRow = -1;
};

std::optional<SidePixels> sidePixels(const RasterPixels &raster, const BoxFront &box, QPointF back,
                                     bool outlined)
{
    // An outlined polygon's fill has its corners rounded to whole pixels first, so that it
    // meets its outline.
    auto rounded = [](double device) { return std::floor(device + (0.5 - 1.0 / 64)); };
    const double x = box.bottomRight.x() + raster.shift.x();
    const auto left = raster.uprightEdge(outlined ? rounded(x) : x);
    const auto right = raster.uprightEdge(outlined ? rounded(x + back.x()) : x + back.x());
    if (!left || !right)
        return std::nullopt;
    // Rows whose centres are clear of the slanting top and bottom edges by more than the
    // rasterizer's fixed-point steps.
    const double margin = 0.1;
    const double y[] = {box.topLeft.y() + raster.shift.y(), box.topLeft.y() + back.y() + raster.shift.y(),
                        box.bottomRight.y() + raster.shift.y(),
                        box.bottomRight.y() + back.y() + raster.shift.y()};
    const double top = outlined ? std::max(rounded(y[0]), rounded(y[1])) : std::max(y[0], y[1]);
    const double bottom = outlined ? std::min(rounded(y[2]), rounded(y[3])) : std::min(y[2], y[3]);
    SidePixels side{*left, *right, int(std::floor(top + margin - 0.5)) + 1,
                    int(std::ceil(bottom - margin - 0.5)) - 1};
    side.firstRow = std::max(side.firstRow, raster.clip.top());
    side.lastRow = std::min(side.lastRow, raster.clip.bottom());
    return side;
}

void drawFace(QPainter &painter, QPointF a, QPointF b, QPointF c, QPointF d)
{
    const QPointF points[] = {a, b, c, d};
    painter.drawPolygon(points, 4);
}

// The front of a box from `from` to `to` rows wide, between the value and the base, at a depth.
BoxFront boxFront(const Projection &p, double from, double to, double value, double depth)
{
    const double base = std::clamp(0.0, p.scale.min, p.scale.max);
    return {p.at(from, std::max(value, base), depth), p.at(to, std::min(value, base), depth)};
}

// Whether boxes from `from` to `to` rows wide are wide enough to be told apart by outlines.
bool outlinedBoxes(const Projection &p, double from, double to)
{
    return p.x(to) - p.x(from) >= 4;
}

// A box from `from` to `to` rows wide, between the value and the base, over a depth lane.
void drawBox(QPainter &painter, const Projection &p, double from, double to, double value, double f0,
             double f1, const QColor &colour)
{
    drawBoxes(painter, {boxFront(p, from, to, value, f0)}, p.depth * (f1 - f0), colour,
              outlinedBoxes(p, from, to));
}

// What one series shows: a sample per row, or where many rows share a pixel column, one per
// column with the value furthest from the base (what the column would show of them all).
struct Sample {
    double row;  // where a point stands, in rows
    double from; // the rows the sample covers, edges in rows
    double to;
    std::optional<double> value; // none: a gap
};

// Calls `run(first, last)` for each run of samples that have values, left to right.
template <typename Run> void forEachRun(const QList<Sample> &samples, Run run)
{
    const qsizetype n = samples.size();
    for (qsizetype i = 0; i < n;) {
        if (!samples.at(i).value) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end + 1 < n && samples.at(end + 1).value)
            ++end;
        run(i, end);
        i = end + 1;
    }
}

QList<Sample> samplesOf(const QList<std::optional<double>> &values, const Projection &p)
{
    QList<Sample> samples;
    const int rows = int(values.size());
    const double perRow = p.width / std::max(1, p.rows);
    if (perRow >= 1.0) {
        samples.reserve(rows);
        for (int r = 1; r <= rows; ++r)
            samples.append({double(r), r - 0.5, r + 0.5, values.at(r - 1)});
        return samples;
    }
    const double base = std::clamp(0.0, p.scale.min, p.scale.max);
    int r = 1;
    while (r <= rows) {
        const int column = int(std::floor((r - 1) * perRow));
        Sample sample{double(r), r - 0.5, r + 0.5, std::nullopt};
        for (; r <= rows && int(std::floor((r - 1) * perRow)) == column; ++r) {
            const auto &v = values.at(r - 1);
            sample.to = r + 0.5;
            if (v && (!sample.value || std::fabs(*v - base) > std::fabs(*sample.value - base))) {
                sample.value = v;
                sample.row = r;
            }
        }
        samples.append(sample);
    }
    return samples;
}

// The outlines of `faces` with the painter's pen, as QPainter::drawPath strokes them.
void drawOutlines(QPainter &painter, const QPainterPath &faces)
{
    if (painter.pen().style() == Qt::NoPen)
        return;
    const QBrush brush = painter.brush();
    painter.setBrush(Qt::NoBrush);
    // A clip to the whole view changes no pixel, but where the painter has no clip of its
    // own, Qt's raster engine writes a thin outline a pixel at a time.
    const bool clipped = painter.hasClipping();
    if (!clipped)
        painter.setClipRect(painter.window());
    painter.drawPath(faces);
    if (!clipped)
        painter.setClipping(false);
    painter.setBrush(brush);
}

// A run of steps as one solid: the tops, the risers that show and the front, each face one
// path, so that neighbouring boxes leave no seams. Boxes to the right stand nearer the viewer
// than those to their left, so tops go first, then the risers, then the front over both; a
// riser shows only where the next box does not cover it.
void drawSteps(QPainter &painter, const Projection &p, const QList<Sample> &samples, double f0, double f1,
               const QColor &colour)
{
    const double base = std::clamp(0.0, p.scale.min, p.scale.max);
    const QPointF back = p.depth * (f1 - f0);
    bool outline = true; // boxes wide enough to be told apart keep their edges
    bool fine = false;   // steps narrower than two pixels: the tops and risers between them blend
    for (const Sample &sample : samples) {
        const double width = p.x(sample.to) - p.x(sample.from);
        outline = outline && (!sample.value || width >= 4);
        fine = fine || (sample.value && width < 2);
    }
    QPainterPath tops, sides;
    for (QPainterPath *path : {&tops, &sides})
        path->setFillRule(Qt::WindingFill);
    auto face = [](QPainterPath &path, QPointF a, QPointF b, QPointF c, QPointF d) {
        path.moveTo(a);
        path.lineTo(b);
        path.lineTo(c);
        path.lineTo(d);
        path.closeSubpath();
    };
    QList<QList<BoxFront>> fronts; // each run's boxes
    forEachRun(samples, [&](qsizetype i, qsizetype end) {
        QList<BoxFront> &run = fronts.emplace_back();
        for (qsizetype k = i; k <= end; ++k)
            run.append(boxFront(p, samples.at(k).from, samples.at(k).to, *samples.at(k).value, f0));
        if (fine) {
            // The top as one band along the run's upper edge, its risers included; the run's
            // last side as it is.
            QPolygonF band;
            band.reserve(4 * (end - i + 1));
            for (qsizetype k = i; k <= end; ++k) {
                const double upper = std::max(*samples.at(k).value, base);
                band << p.at(samples.at(k).from, upper, f0) << p.at(samples.at(k).to, upper, f0);
            }
            for (qsizetype k = band.size() - 1; k >= 0; --k)
                band.append(band.at(k) + back);
            tops.addPolygon(band);
            tops.closeSubpath();
            const Sample &last = samples.at(end);
            const QPointF top = p.at(last.to, std::max(*last.value, base), f0);
            const QPointF bottom = p.at(last.to, std::min(*last.value, base), f0);
            face(sides, top, bottom, bottom + back, top + back);
            return;
        }
        for (qsizetype k = i; k <= end; ++k) {
            const Sample &sample = samples.at(k);
            const double upper = std::max(*sample.value, base);
            const double lower = std::min(*sample.value, base);
            const QPointF a = p.at(sample.from, upper, f0), b = p.at(sample.to, upper, f0);
            face(tops, a, b, b + back, a + back);
            // The right side, less what the next box covers.
            auto riser = [&](double from, double to) {
                const QPointF top = p.at(sample.to, to, f0), bottom = p.at(sample.to, from, f0);
                face(sides, top, bottom, bottom + back, top + back);
            };
            if (k == end) {
                riser(lower, upper);
            } else {
                const double next = *samples.at(k + 1).value;
                const double nextUpper = std::max(next, base), nextLower = std::min(next, base);
                if (upper > nextUpper)
                    riser(nextUpper, upper);
                if (lower < nextLower)
                    riser(lower, nextLower);
            }
        }
    });
    const QPen edge = outline ? QPen(colour.darker(150), 0) : QPen(Qt::NoPen);
    painter.setPen(edge);
    painter.setBrush(colour.lighter(135));
    drawFaces(painter, tops);
    painter.setBrush(colour.darker(135));
    drawFaces(painter, sides);
    painter.setBrush(colour);
    drawStepFronts(painter, fronts, p.y(base) + p.depth.y() * f0, outline);
}

// A label in its box, unless the box lies outside the part being painted: shaping the text
// would cost more than the boxes there.
void drawLabel(QPainter &painter, const QRectF &box, int flags, const QString &text, const QRectF &exposed)
{
    if (box.intersects(exposed))
        painter.drawText(box, flags, text);
}

// The back, left and floor walls, with the value grid and its labels on the back and left
// walls, and the front edges.
void drawWalls(QPainter &painter, const Projection &p, const QRect &area, int labelWidth, int lineHeight,
               const QRectF &exposed)
{
    const QLocale locale;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF fl = p.at(0.5, p.scale.min, 0), fr = p.at(p.rows + 0.5, p.scale.min, 0);
    const QPointF tl = p.at(0.5, p.scale.max, 0);
    const QPointF D = p.depth;
    fillPolygon(painter, {tl + D, QPointF(fr.x(), tl.y()) + D, fr + D, fl + D}, QColor(246, 247, 250), false);
    fillPolygon(painter, {tl, tl + D, fl + D, fl}, QColor(232, 234, 240), false);
    fillPolygon(painter, {fl, fl + D, fr + D, fr}, QColor(220, 222, 230), false);
    for (int i = 0; i < p.scale.ticks(); ++i) {
        const double value = p.scale.min + i * p.scale.step;
        const QPointF front = p.at(0.5, value, 0);
        painter.setPen(QColor(190, 192, 200));
        painter.drawLine(front, front + D);
        painter.drawLine(front + D, p.at(p.rows + 0.5, value, 1));
        painter.setPen(Qt::black);
        const QString text = locale.toString(value, 'f', p.scale.decimals);
        drawLabel(painter, QRectF(area.left(), front.y() - lineHeight / 2.0, labelWidth, lineHeight),
                  Qt::AlignRight | Qt::AlignVCenter, text, exposed);
    }
    painter.setPen(QColor(120, 120, 130));
    painter.drawLine(tl, fl);
    painter.drawLine(fl, fr);
}

// The category labels under the front edge of the floor (at `floorY`).
void drawCategoryLabels(QPainter &painter, const Projection &p, const ChartModel::Data &data,
                        const QFontMetrics &metrics, double floorY, const QRectF &exposed)
{
    const auto labels =
        ChartModel::axisLabels(ChartModel::labelRuns(data.rowLabels), data.rows, p.width, metrics);
    painter.setPen(Qt::black);
    for (const auto &label : labels.labels) {
        const double x = p.x(label.position);
        const int w = metrics.horizontalAdvance(label.text) + 4;
        if (!labels.centred)
            painter.drawLine(QPointF(x, floorY), QPointF(x, floorY + 3));
        drawLabel(painter, QRectF(x - w / 2.0, floorY + 2, w, metrics.height()), Qt::AlignCenter, label.text,
                  exposed);
    }
}

// A series as ribbons between depths f0 and f1 (for areas with the slab below them), one per
// contiguous run of numbers; a lone number is a thin box.
void drawRibbons(QPainter &painter, const Projection &p, const QList<Sample> &samples, double f0, double f1,
                 const QColor &colour, bool area)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double base = std::clamp(0.0, p.scale.min, p.scale.max);
    forEachRun(samples, [&](qsizetype i, qsizetype end) {
        auto at = [&](qsizetype k, double depth) {
            return p.at(samples.at(k).row, *samples.at(k).value, depth);
        };
        if (end == i) {
            const double row = samples.at(i).row;
            drawBox(painter, p, row - 0.15, row + 0.15, *samples.at(i).value, f0, f1, colour);
        } else {
            const QPointF back = p.depth * (f1 - f0);
            // The ribbon's top: segments facing up are lit, those facing down shaded; a
            // run of segments facing one way is one band.
            auto facesUp = [&](qsizetype k) {
                const QPointF a = at(k, f0), b = at(k + 1, f0);
                return (b.x() - a.x()) * back.y() - (b.y() - a.y()) * back.x() < 0;
            };
            for (qsizetype k = i; k < end;) {
                const bool up = facesUp(k);
                qsizetype last = k + 1;
                while (last < end && facesUp(last) == up)
                    ++last;
                QPolygonF band;
                band.reserve(2 * (last - k + 1));
                for (qsizetype j = k; j <= last; ++j)
                    band << at(j, f0);
                for (qsizetype j = last; j >= k; --j)
                    band << at(j, f0) + back;
                const QColor face = up ? colour.lighter(125) : colour.darker(140);
                painter.setBrush(face);
                painter.setPen(QPen(face, 0));
                painter.drawPolygon(band);
                k = last;
            }
            QPolygonF edge;
            for (qsizetype k = i; k <= end; ++k)
                edge << at(k, f0);
            if (area) {
                QPolygonF slab = edge;
                slab << p.at(samples.at(end).row, base, f0) << p.at(samples.at(i).row, base, f0);
                painter.setBrush(colour);
                painter.setPen(QPen(colour.darker(130), 0));
                painter.drawPolygon(slab);
                const QPointF top = at(end, f0), bottom = p.at(samples.at(end).row, base, f0);
                const QPointF cap[] = {top, bottom, bottom + back, top + back};
                painter.setBrush(colour.darker(135));
                painter.drawPolygon(cap, 4);
            } else {
                painter.setPen(QPen(colour.darker(150), 1.2));
                painter.drawPolyline(edge);
            }
        }
    });
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// The room a box leaves on each side of its row, a share of the row.
constexpr double BoxGap = 0.15;

// Where a series' boxes stand: in depth from `front` to `rear`, and across the row what the
// gaps leave, or where the bars of several series stand side by side, `share` of a row
// `offset` rows past the gap.
struct BoxLane {
    double front, rear;
    bool sideBySide = false;
    double share = 0, offset = 0;
};

// A series' boxes, in runs of one kind, outlined or not, so that each is drawn knowing the box
// after it. A box wholly outside the part being painted (with a pixel's margin for its edges)
// is left out; its run ends there, so the box before it is drawn whole.
void drawBoxLane(QPainter &painter, const Projection &p, const QList<Sample> &samples, const BoxLane &lane,
                 const QColor &colour, const QRectF &exposed)
{
    const QPointF back = p.depth * (lane.rear - lane.front);
    QList<BoxFront> run;
    bool outlined = false;
    auto drawRun = [&] {
        drawBoxes(painter, run, back, colour, outlined);
        run.clear();
    };
    for (const Sample &sample : samples) {
        if (!sample.value)
            continue;
        const double span = sample.to - sample.from;
        const double from = sample.from + BoxGap * span + lane.offset;
        const double to = lane.sideBySide ? from + lane.share : sample.to - BoxGap * span;
        if (const bool wide = outlinedBoxes(p, from, to); wide != outlined) {
            drawRun();
            outlined = wide;
        }
        const BoxFront box = boxFront(p, from, to, *sample.value, lane.front);
        const QRectF face(box.topLeft, box.bottomRight);
        if (!face.united(face.translated(back)).adjusted(-2, -2, 2, 2).intersects(exposed)) {
            drawRun();
            continue;
        }
        run.append(box);
    }
    drawRun();
}

} // namespace

void drawFaces(QPainter &painter, const QPainterPath &faces)
{
    const QPen pen = painter.pen();
    painter.setPen(Qt::NoPen);
    QVarLengthArray<QPointF, 8> face;
    auto fill = [&] {
        if (face.size() > 2)
            painter.drawPolygon(face.constData(), int(face.size()), Qt::WindingFill);
        face.clear();
    };
    for (int i = 0; i < faces.elementCount(); ++i) {
        const QPainterPath::Element element = faces.elementAt(i);
        if (element.isMoveTo())
            fill();
        face.append(element);
    }
    fill();
    painter.setPen(pen);
    drawOutlines(painter, faces);
}

void drawStepFronts(QPainter &painter, const QList<QList<BoxFront>> &runs, double baseY, bool outlined)
{
    // Each run filled as one staircase, then outlined box by box: the outlines cover where the
    // staircase's fill and the boxes' fills part, and one fill costs far less than one a box. A
    // box's left edge that the box before it outlines already, as its right edge, is left out.
    QPainterPath staircases, outlines;
    staircases.setFillRule(Qt::WindingFill);
    for (const QList<BoxFront> &run : runs) {
        if (run.isEmpty())
            continue;
        staircases.moveTo(run.constFirst().topLeft.x(), baseY);
        const BoxFront *before = nullptr;
        for (const BoxFront &box : run) {
            const double top = box.topLeft.y(), bottom = box.bottomRight.y();
            const double value = top == baseY ? bottom : top;
            staircases.lineTo(box.topLeft.x(), value);
            staircases.lineTo(box.bottomRight.x(), value);
            if (outlined) {
                const bool shared = before && before->topLeft.y() <= top && before->bottomRight.y() >= bottom;
                outlines.moveTo(box.topLeft);
                outlines.lineTo(box.bottomRight.x(), top);
                outlines.lineTo(box.bottomRight);
                outlines.lineTo(box.topLeft.x(), bottom);
                if (!shared)
                    outlines.closeSubpath();
            }
            before = &box;
        }
        staircases.lineTo(run.constLast().bottomRight.x(), baseY);
        staircases.closeSubpath();
    }
    const QPen pen = painter.pen();
    painter.setPen(Qt::NoPen);
    drawFaces(painter, staircases);
    painter.setPen(pen);
    if (outlined)
        drawOutlines(painter, outlines);
}

void drawBoxes(QPainter &painter, const QList<BoxFront> &boxes, QPointF back, const QColor &colour,
               bool outlined)
{
    if (boxes.isEmpty())
        return;
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    const QColor front = colour, top = colour.lighter(135), side = colour.darker(135);
    auto edge = [outlined](const QColor &face) {
        return outlined ? QPen(face.darker(150), 0) : QPen(Qt::NoPen);
    };
    const QPen frontEdge = edge(front), topEdge = edge(top), sideEdge = edge(side);
    const std::optional<RasterPixels> raster =
        colour.alpha() == 255 ? RasterPixels::of(painter) : std::nullopt;
    // Each box's front and side pixels, where they can be worked out.
    QVarLengthArray<std::optional<QRect>, 64> fronts;
    QVarLengthArray<std::optional<SidePixels>, 64> sides;
    for (const BoxFront &box : boxes) {
        fronts.append(raster ? raster->rectangle(box.topLeft, box.bottomRight) : std::nullopt);
        sides.append(raster ? sidePixels(*raster, box, back, outlined) : std::nullopt);
    }
    const QPoint shift = raster ? raster->shift.toPoint() : QPoint();
    auto toLogical = [&](const QRect &pixels) { return pixels.translated(-shift); };
    auto clipTo = [&](int left, int top, int right, int bottom) {
        painter.setClipRect(toLogical(QRect(QPoint(left, top), QPoint(right, bottom))));
    };
    // Outlines are drawn clipped to what the raster engine clips to anyway, which changes no
    // pixel: with a clip of its own the engine writes an outline's pixels straight to the device
    // rather than as spans of one pixel each.
    auto clipToAll = [&] {
        if (!raster)
            return;
        if (outlined)
            clipTo(raster->clip.left(), raster->clip.top(), raster->clip.right(), raster->clip.bottom());
        else
            painter.setClipping(false);
    };
    clipToAll();
    for (qsizetype k = 0; k < boxes.size(); ++k) {
        const QPointF a = boxes.at(k).topLeft, c = boxes.at(k).bottomRight;
        const QPointF b(c.x(), a.y()), d(a.x(), c.y());
        painter.setPen(frontEdge);
        if (fronts.at(k)) {
            // The fill as its pixels, then the outline alone.
            if (!fronts.at(k)->isEmpty())
                painter.fillRect(toLogical(*fronts.at(k)), front);
            if (outlined) {
                painter.setBrush(Qt::NoBrush);
                drawFace(painter, a, b, c, d);
            }
        } else {
            painter.setBrush(front);
            drawFace(painter, a, b, c, d);
        }
        painter.setPen(topEdge);
        painter.setBrush(top);
        drawFace(painter, a, b, b + back, a + back);
        painter.setPen(sideEdge);
        painter.setBrush(side);
        // The rows of this side where the next box's front and side, drawn after it, cover all
        // of it right of the next front: there only the columns between the fronts are filled
        // (and outlined). An outline's slanting edges stay clear of those rows.
        int firstRow = 0, lastRow = -1, gapEnd = 0;
        if (k + 1 < boxes.size() && sides.at(k) && sides.at(k + 1) && fronts.at(k + 1) &&
            !fronts.at(k + 1)->isEmpty()) {
            const SidePixels &own = *sides.at(k), &next = *sides.at(k + 1);
            const QRect &nextFront = *fronts.at(k + 1);
            const int outlineRoom = outlined ? 2 : 0;
            if (next.left <= nextFront.right() + 1 && next.right >= own.right + outlineRoom &&
                nextFront.left() < own.right) {
                firstRow = std::max({own.firstRow, next.firstRow, nextFront.top()}) + outlineRoom;
                lastRow = std::min({own.lastRow, next.lastRow, nextFront.bottom()}) - outlineRoom;
                gapEnd = nextFront.left();
            }
        }
        if (lastRow - firstRow < 8) {
            drawFace(painter, b, c, c + back, b + back);
            continue;
        }
        const SidePixels &own = *sides.at(k);
        const QRect &clip = raster->clip;
        clipTo(clip.left(), clip.top(), clip.right(), firstRow - 1);
        drawFace(painter, b, c, c + back, b + back);
        clipTo(clip.left(), lastRow + 1, clip.right(), clip.bottom());
        drawFace(painter, b, c, c + back, b + back);
        clipToAll();
        if (gapEnd > own.left)
            painter.fillRect(toLogical(QRect(QPoint(own.left, firstRow), QPoint(gapEnd - 1, lastRow))), side);
        if (outlined) {
            clipTo(clip.left(), firstRow, gapEnd - 1, lastRow);
            painter.setBrush(Qt::NoBrush);
            drawFace(painter, b, c, c + back, b + back);
            clipToAll();
        }
    }
    if (raster)
        painter.setClipping(false);
    painter.setPen(pen);
    painter.setBrush(brush);
}

Chart3dView::Chart3dView(QWidget *parent) : ChartCanvas(parent)
{
}

void Chart3dView::setContent(const ChartModel::Data &data, const QStringList &seriesLabels, Shape shape)
{
    m_data = data;
    m_labels = seriesLabels;
    m_shape = shape;
    update();
}

void Chart3dView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QFont font = chartFont(8);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int seriesCount = int(m_data.series.size());

    // Legend on the right, one entry per labelled series.
    const int legendWidth = paintLegend(painter, rect(), m_labels, seriesCount);
    const int lineHeight = metrics.height() + 3;

    // Plot area: value labels on the left, category labels below.
    const QRect area = rect().adjusted(6, 6, -6 - legendWidth, -(metrics.height() + 6));
    const double depthLength = std::clamp(std::min(area.width(), area.height()) * 0.22, 10.0, 70.0);
    Projection p;
    p.depth = QPointF(depthLength * 0.8, -depthLength * 0.6);
    p.rows = std::max(1, m_data.rows);
    const double plotHeight = area.height() - (-p.depth.y());
    p.scale =
        ChartModel::niceScale(m_data.minValue, m_data.maxValue, std::clamp(int(plotHeight / 28), 1, 10));
    QLocale locale;
    int labelWidth = 0;
    for (int i = 0; i < p.scale.ticks(); ++i)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(locale.toString(
                                              p.scale.min + i * p.scale.step, 'f', p.scale.decimals)));
    p.left = area.left() + labelWidth + 6;
    p.width = std::max(10.0, area.right() - p.left - p.depth.x());
    p.top = area.top() - p.depth.y();
    p.height = std::max(10.0, plotHeight);
    if (area.width() < 40 || area.height() < 30)
        return;

    const QRectF exposed = event->rect();
    drawWalls(painter, p, area, labelWidth, lineHeight, exposed);
    const QPointF fl = p.at(0.5, p.scale.min, 0);

    drawCategoryLabels(painter, p, m_data, metrics, fl.y(), exposed);

    if (seriesCount == 0 || m_data.rows == 0)
        return;

    // Lanes in depth, the back one first. Combination: the bars stand in the back lane.
    const bool clustered = m_shape == Shape::Bar && m_data.rows <= 24 && seriesCount > 1;
    const int lanes = clustered ? 1 : seriesCount;
    auto laneOf = [&](int s) {
        if (clustered)
            return 0;
        if (m_shape == Shape::Combination)
            return s == 0 ? lanes - 1 : s - 1;
        return s;
    };
    for (int lane = lanes - 1; lane >= 0; --lane) {
        const double f0 = (lane + 0.15) / lanes, f1 = (lane + 0.85) / lanes;
        for (int s = 0; s < seriesCount; ++s) {
            if (laneOf(s) != lane)
                continue;
            const QList<Sample> samples = samplesOf(m_data.series.at(s), p);
            const QColor colour = ChartModel::seriesColour(s + 1);
            const bool boxes = m_shape == Shape::Bar || (m_shape == Shape::Combination && s == 0);
            if (m_shape == Shape::Step) {
                drawSteps(painter, p, samples, f0, f1, colour);
                continue;
            }
            if (boxes) {
                const double share = (1 - 2 * BoxGap) / seriesCount;
                const BoxLane lane = clustered ? BoxLane{0.1, 0.9, true, share, s * share} : BoxLane{f0, f1};
                drawBoxLane(painter, p, samples, lane, colour, exposed);
                continue;
            }
            drawRibbons(painter, p, samples, f0, f1, colour, m_shape == Shape::Area);
        }
    }
}
