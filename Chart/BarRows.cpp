#include "Chart/BarRows.h"

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BarRows {

namespace {

// Rows of the picture the rasterizer fills: each bar's first row, one of its full rows and its
// last row (a bar within one row has only the first).
enum Row { FirstRow, FullRow, LastRow, Rows };

// A bar in device pixels, its corners in the series' order.
struct Bar {
    double left, right, base, value; // device coordinates
    double top() const { return std::min(base, value); }
    double bottom() const { return std::max(base, value); }
    int firstRow() const { return int(std::floor(top())); }
    int lastRow() const { return int(std::ceil(bottom())) - 1; }
    int firstColumn() const { return int(std::floor(left)); }
    int endColumn() const { return int(std::ceil(right)); }
};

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

} // namespace

bool fill(QPainter &painter, const QPolygonF &corners, const QColor &colour)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QTransform toDevice = painter.deviceTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        !painter.testRenderHint(QPainter::Antialiasing) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || colour.alpha() != 255 ||
        toDevice.type() > QTransform::TxTranslate || corners.size() < 4)
        return false;
    // Where the picture is laid: the painter's offset to the device without its own transform
    // (the window's, for a widget), which must be whole pixels.
    const QPointF window = toDevice.map(QPointF()) - painter.worldTransform().map(QPointF());
    if (QPointF(window.toPoint()) != window)
        return false;

    // The bars as the rasterizer sees them: the painter's translation added to each corner.
    std::vector<Bar> bars;
    bars.reserve(corners.size() / 4);
    for (qsizetype c = 0; c + 3 < corners.size(); c += 4) {
        const QPointF base = toDevice.map(corners.at(c)), value = toDevice.map(corners.at(c + 1));
        const double right = toDevice.map(corners.at(c + 2)).x();
        bars.push_back({base.x(), right, base.y(), value.y()});
    }
    const QPaintDevice *device = engine->paintDevice();
    QRect box;
    for (size_t b = 0; b < bars.size(); ++b) {
        const Bar &bar = bars[b];
        if (!(bar.left < bar.right) || !std::isfinite(bar.top()) || !std::isfinite(bar.bottom()) ||
            (b > 0 && bar.firstColumn() < bars[b - 1].endColumn()))
            return false;
        if (bar.lastRow() >= bar.firstRow())
            box |=
                QRect(QPoint(bar.firstColumn(), bar.firstRow()), QPoint(bar.endColumn() - 1, bar.lastRow()));
    }
    if (box.isEmpty())
        return true;
    if (!QRect(0, 0, device->width(), device->height()).contains(box))
        return false;

    // The rows the rasterizer fills, bars right to left: it keeps a row's edges sorted from the
    // left, so each new edge then takes one step.
    QPainterPath path;
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        const int first = bar->firstRow(), last = bar->lastRow();
        const int origin = box.left();
        if (last < first)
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
    QImage rows(box.width(), Rows, QImage::Format_ARGB32_Premultiplied);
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
        const int first = bar.firstRow(), last = bar.lastRow();
        const qsizetype offset = qsizetype(bar.firstColumn() - box.left()) * 4;
        const size_t bytes = size_t(bar.endColumn() - bar.firstColumn()) * 4;
        for (int y = first; y <= last; ++y) {
            const Row row = y == first ? FirstRow : y == last ? LastRow : FullRow;
            std::memcpy(to + (y - box.top()) * toLine + offset, from + row * fromLine + offset, bytes);
        }
    }
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.drawImage(box.topLeft() - window.toPoint(), picture);
    painter.restore();
    return true;
}

} // namespace BarRows
