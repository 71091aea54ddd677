#include "Chart/BarRows.h"

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace BarRows {

namespace {

// A bar in device pixels, its corners in the series' order.
struct Bar {
    double left, right, base, value; // device coordinates
    double top() const { return std::min(base, value); }
    double bottom() const { return std::max(base, value); }
    int firstRow() const { return int(std::floor(top())); }
    int lastRow() const { return int(std::ceil(bottom())) - 1; }
    int firstColumn() const { return int(std::floor(left)); }
    int endColumn() const { return int(std::ceil(right)); }
    double towardsBase() const { return base > value ? 1 : -1; } // down the screen, or up
};

// The painter's device and where pictures are laid on it, where the raster engine paints
// smoothed in plain source-over, moved by a translation only.
struct Device {
    QTransform toDevice;
    QPoint window; // the painter's offset to the device without its own transform
    QRect rect;
    QRect visible; // what the painter's clip and the system's (a repaint's region) leave of it

    static std::optional<Device> of(const QPainter &painter)
    {
        const QPaintEngine *engine = painter.paintEngine();
        const QTransform toDevice = painter.deviceTransform();
        if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
            !painter.testRenderHint(QPainter::Antialiasing) || painter.opacity() != 1.0 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
            toDevice.type() > QTransform::TxTranslate)
            return std::nullopt;
        const QPointF window = toDevice.map(QPointF()) - painter.worldTransform().map(QPointF());
        if (QPointF(window.toPoint()) != window) // pictures are laid on whole pixels
            return std::nullopt;
        const QPaintDevice *device = engine->paintDevice();
        const QRect rect(0, 0, device->width(), device->height());
        QRect visible = rect;
        if (const QRegion system = engine->systemClip(); !system.isEmpty())
            visible &= system.boundingRect();
        if (painter.hasClipping())
            visible &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
        return Device{toDevice, window.toPoint(), rect, visible};
    }

    // The bars as the rasterizer sees them: the painter's translation added to each corner.
    std::vector<Bar> bars(const QPolygonF &corners) const
    {
        std::vector<Bar> bars;
        bars.reserve(corners.size() / 4);
        for (qsizetype c = 0; c + 3 < corners.size(); c += 4) {
            const QPointF base = toDevice.map(corners.at(c)), value = toDevice.map(corners.at(c + 1));
            bars.push_back({base.x(), toDevice.map(corners.at(c + 2)).x(), base.y(), value.y()});
        }
        return bars;
    }

    // A picture of device pixels `box` laid over the device in one blend.
    void lay(QPainter &painter, const QImage &picture, QPoint at) const
    {
        painter.save();
        painter.setWorldTransform(QTransform());
        painter.drawImage(at - window, picture);
        painter.restore();
    }
};

bool usable(const Bar &bar)
{
    return bar.left < bar.right && std::isfinite(bar.top()) && std::isfinite(bar.bottom());
}

// Fill: the rows of the picture the rasterizer fills: each bar's first row, one of its full rows
// and its last row (a bar within one row has only the first).
enum Row { FirstRow, FullRow, LastRow, Rows };

// The part of `bar` within device rows `from` to `to`, moved up to picture row `row`, its
// corners in the bar's own order: the rasterizer's coverage keeps the sign of the turn, and
// rounds the two turns apart.
void addSlab(QPainterPath &path, const Bar &bar, double from, double to, Row row, int originX)
{
    const double shift = std::floor(from) - int(row); // whole pixels: the subtraction is exact
    auto y = [&](double v) { return std::clamp(v, from, to) - shift; };
    const double left = bar.left - originX, right = bar.right - originX;
    path.moveTo(left, y(bar.base));
    path.lineTo(left, y(bar.value));
    path.lineTo(right, y(bar.value));
    path.lineTo(right, y(bar.base));
    path.closeSubpath();
}

// Outline: a bar's rows from its value end to this row boundary, and from the base end to
// this one, are stroked as they are (whole rows past any row the bar's top or the base line
// touches); the rows between meet only the bar's two upright edges.
struct EndRows {
    int value, base; // row boundaries, towards the middle
    bool hasMiddle(const Bar &bar) const { return bar.value < bar.base ? value < base : base < value; }
    int firstMiddle(const Bar &bar) const { return bar.value < bar.base ? value : base; }
    int lastMiddle(const Bar &bar) const { return (bar.value < bar.base ? base : value) - 1; }
};

EndRows endRowsOf(const Bar &bar)
{
    const int valueRow = int(std::floor(bar.value)), baseRow = int(std::floor(bar.base));
    return bar.value < bar.base ? EndRows{valueRow + 3, baseRow - 2} : EndRows{valueRow - 2, baseRow + 3};
}

// The pixel columns a smoothed one-pixel line at device x touches (two, a third where x could
// round either way).
std::pair<int, int> edgeColumns(double x)
{
    const double fixed = std::floor(x * 64);
    return {int(std::floor((fixed - 1 - 32) / 64)), int(std::floor((fixed + 1 - 32) / 64)) + 1};
}

} // namespace

bool fill(QPainter &painter, const QPolygonF &corners, const QColor &colour)
{
    const std::optional<Device> device = Device::of(painter);
    if (!device || colour.alpha() != 255 || corners.size() < 4)
        return false;
    const std::vector<Bar> bars = device->bars(corners);
    QRect box;
    for (size_t b = 0; b < bars.size(); ++b) {
        const Bar &bar = bars[b];
        if (!usable(bar) || (b > 0 && bar.firstColumn() < bars[b - 1].endColumn()))
            return false;
        if (bar.lastRow() >= bar.firstRow())
            box |=
                QRect(QPoint(bar.firstColumn(), bar.firstRow()), QPoint(bar.endColumn() - 1, bar.lastRow()));
    }
    if (!device->rect.contains(box))
        return false;
    // Only what can show is worked out: pixels past the clip are never painted.
    box &= device->visible;
    if (box.isEmpty())
        return true;

    // The rows the rasterizer fills, bars right to left: it keeps a row's edges sorted from the
    // left, so each new edge then takes one step. Whole bars, from the first column of the
    // first that shows: the rasterizer rounds a coordinate below nought another way.
    auto shows = [&](const Bar &bar) {
        return bar.lastRow() >= bar.firstRow() && bar.endColumn() > box.left() &&
               bar.firstColumn() <= box.right();
    };
    int origin = box.right(), end = box.left();
    for (const Bar &bar : bars) {
        if (shows(bar)) {
            origin = std::min(origin, bar.firstColumn());
            end = std::max(end, bar.endColumn());
        }
    }
    QPainterPath path;
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        const int first = bar->firstRow(), last = bar->lastRow();
        if (!shows(*bar))
            continue;
        if (first == last) {
            addSlab(path, *bar, bar->top(), bar->bottom(), FirstRow, origin);
            continue;
        }
        addSlab(path, *bar, bar->top(), first + 1, FirstRow, origin);
        if (last > first + 1)
            addSlab(path, *bar, first + 1, first + 2, FullRow, origin);
        addSlab(path, *bar, last, bar->bottom(), LastRow, origin);
    }
    QImage rows(std::max(1, end - origin), Rows, QImage::Format_ARGB32_Premultiplied);
    rows.fill(Qt::transparent);
    {
        QPainter rasterizer(&rows);
        rasterizer.setRenderHint(QPainter::Antialiasing);
        rasterizer.setPen(Qt::NoPen);
        rasterizer.setBrush(colour);
        rasterizer.drawPath(path);
    }

    // Each bar's rows copied into place, then the whole laid over the device.
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    uchar *to = picture.bits();
    const qsizetype toLine = picture.bytesPerLine(), fromLine = rows.bytesPerLine();
    const uchar *from = rows.constBits();
    for (const Bar &bar : bars) {
        if (!shows(bar))
            continue;
        const int first = bar.firstRow(), last = bar.lastRow();
        const int left = std::max(bar.firstColumn(), box.left());
        const int right = std::min(bar.endColumn() - 1, box.right());
        const qsizetype toOffset = qsizetype(left - box.left()) * 4,
                        fromOffset = qsizetype(left - origin) * 4;
        const size_t bytes = size_t(right - left + 1) * 4;
        for (int y = std::max(first, box.top()); y <= std::min(last, box.bottom()); ++y) {
            const Row row = y == first ? FirstRow : y == last ? LastRow : FullRow;
            std::memcpy(to + (y - box.top()) * toLine + toOffset, from + row * fromLine + fromOffset, bytes);
        }
    }
    device->lay(painter, picture, box.topLeft());
    return true;
}

QPainterPath outlineOf(const QPolygonF &corners)
{
    QPainterPath path;
    if (corners.isEmpty())
        return path;
    path.addPolygon(corners);
    QPainterPath base;
    base.moveTo(corners.first());
    base.lineTo(corners.last());
    path.connectPath(base.toReversed());
    path.closeSubpath();
    return path;
}

bool outline(QPainter &painter, const QPolygonF &corners, const QPen &pen)
{
    const std::optional<Device> device = Device::of(painter);
    if (!device || pen.style() != Qt::SolidLine || pen.widthF() != 1 || pen.isCosmetic() ||
        pen.color().alpha() != 255 || pen.brush().style() != Qt::SolidPattern || corners.size() < 4)
        return false;
    const std::vector<Bar> bars = device->bars(corners);
    // No pixel column met by two upright edges, which would blend it twice.
    int lastColumn = std::numeric_limits<int>::min();
    for (const Bar &bar : bars) {
        if (!usable(bar))
            return false;
        for (double x : {bar.left, bar.right}) {
            const auto [first, last] = edgeColumns(x);
            if (first <= lastColumn)
                return false;
            lastColumn = last;
        }
    }

    // The outline in the window's pixels, in the outline's order, each long bar's upright edges
    // stopping at its end rows: pieces that end on row boundaries, stroked without caps, give
    // every pixel of their rows the lines it meets in the whole outline, in the same order.
    const QPointF window = device->window;
    auto at = [&](double x, double y) { return QPointF(x, y) - window; };
    QPainterPath ends;
    QRect box; // the middle rows' pixels
    ends.moveTo(at(bars.front().left, bars.front().base));
    for (const Bar &bar : bars) {
        const EndRows rows = endRowsOf(bar);
        ends.lineTo(at(bar.left, bar.base));
        if (!rows.hasMiddle(bar)) {
            ends.lineTo(at(bar.left, bar.value));
            ends.lineTo(at(bar.right, bar.value));
            ends.lineTo(at(bar.right, bar.base));
            continue;
        }
        ends.lineTo(at(bar.left, rows.base));
        ends.moveTo(at(bar.right, rows.base));
        ends.lineTo(at(bar.right, bar.base));
        box |= QRect(QPoint(edgeColumns(bar.left).first, rows.firstMiddle(bar)),
                     QPoint(edgeColumns(bar.right).second, rows.lastMiddle(bar)));
    }
    ends.lineTo(at(bars.front().left, bars.front().base)); // back along the base
    for (const Bar &bar : bars) {
        const EndRows rows = endRowsOf(bar);
        if (!rows.hasMiddle(bar))
            continue;
        ends.moveTo(at(bar.left, rows.value));
        ends.lineTo(at(bar.left, bar.value));
        ends.lineTo(at(bar.right, bar.value));
        ends.lineTo(at(bar.right, rows.value));
    }
    if (!box.isEmpty() && !device->rect.contains(box))
        return false;
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.setPen(flat);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ends);
    painter.restore();
    box &= device->visible; // only what can show is worked out
    if (box.isEmpty())
        return true;

    // The middle rows: each long bar's upright edges stroked once through a few rows of a
    // picture of their own, in the outline's directions, and one full row of it copied down.
    // Whole bars, from the first column of the first that shows (as for the fill).
    auto columnsOf = [](const Bar &bar) {
        return std::pair{edgeColumns(bar.left).first, edgeColumns(bar.right).second};
    };
    auto shows = [&](const Bar &bar) {
        const EndRows rows = endRowsOf(bar);
        const auto [first, last] = columnsOf(bar);
        return rows.hasMiddle(bar) && last >= box.left() && first <= box.right() &&
               rows.lastMiddle(bar) >= box.top() && rows.firstMiddle(bar) <= box.bottom();
    };
    int origin = box.right(), end = box.left();
    for (const Bar &bar : bars) {
        if (shows(bar)) {
            origin = std::min(origin, columnsOf(bar).first);
            end = std::max(end, columnsOf(bar).second + 1);
        }
    }
    constexpr int Height = 11, Middle = Height / 2;
    QImage rows(std::max(1, end - origin), Height, QImage::Format_ARGB32_Premultiplied);
    rows.fill(Qt::transparent);
    QPainterPath edges;
    for (const Bar &bar : bars) {
        if (!shows(bar))
            continue;
        const double left = bar.left - origin, right = bar.right - origin;
        const double base = bar.value < bar.base ? Height - 1 : 0, value = Height - 1 - base;
        edges.moveTo(left, base);
        edges.lineTo(left, value);
        edges.moveTo(right, value);
        edges.lineTo(right, base);
    }
    {
        QPainter stroker(&rows);
        stroker.setRenderHint(QPainter::Antialiasing);
        stroker.setPen(pen);
        stroker.drawPath(edges);
    }
    QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    uchar *to = picture.bits();
    const qsizetype toLine = picture.bytesPerLine();
    const uchar *from = rows.constScanLine(Middle);
    for (const Bar &bar : bars) {
        if (!shows(bar))
            continue;
        const EndRows rows = endRowsOf(bar);
        const auto [first, last] = columnsOf(bar);
        const int left = std::max(first, box.left()), right = std::min(last, box.right());
        const qsizetype toOffset = qsizetype(left - box.left()) * 4,
                        fromOffset = qsizetype(left - origin) * 4;
        const size_t bytes = size_t(right - left + 1) * 4;
        const int top = std::max(rows.firstMiddle(bar), box.top());
        const int bottom = std::min(rows.lastMiddle(bar), box.bottom());
        for (int y = top; y <= bottom; ++y)
            std::memcpy(to + (y - box.top()) * toLine + toOffset, from + fromOffset, bytes);
    }
    device->lay(painter, picture, box.topLeft());
    return true;
}

} // namespace BarRows
