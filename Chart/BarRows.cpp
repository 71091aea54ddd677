#include "Chart/BarRows.h"

#include "Chart/RasterDevice.h"

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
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
};

// The painter's device (RasterDevice) and where pictures are laid on it.
struct Device : RasterDevice {
    static std::optional<Device> of(const QPainter &painter)
    {
        if (std::optional<RasterDevice> device = RasterDevice::of(painter))
            return Device{*device};
        return std::nullopt;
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

    // A picture laid over the device with its corner at device pixel `at`, in one blend.
    void lay(QPainter &painter, const QImage &picture, QPoint at) const
    {
        painter.save();
        painter.setWorldTransform(QTransform());
        painter.drawImage(at - window, picture);
        painter.restore();
    }
};

// Rows of a picture `width` pixels wide laid at once: small enough for the allocator to hand
// the same memory back each time (a fresh page costs more than its pixels), and fewer than the
// painter hands to its thread pool.
int stripRowsFor(int width)
{
    return std::clamp(int((128 * 1024 - 4096) / (4 * qsizetype(std::max(1, width)))), 1, 64);
}

bool usable(const Bar &bar)
{
    return bar.left < bar.right && std::isfinite(bar.top()) && std::isfinite(bar.bottom());
}

// Fill: the part of `bar` within device row `y`, moved to picture row `row`, its corners in
// the bar's own order: the rasterizer's coverage keeps the sign of the turn, and rounds the two
// turns apart. Nothing where the bar does not reach the row.
void addRow(QPainterPath &path, const Bar &bar, int y, int row, int originX)
{
    if (y < bar.firstRow() || y > bar.lastRow())
        return;
    const double from = std::max(bar.top(), double(y)), to = std::min(bar.bottom(), double(y + 1));
    const double shift = y - row; // whole pixels: the subtraction is exact
    auto at = [&](double v) { return std::clamp(v, from, to) - shift; };
    const double left = bar.left - originX, right = bar.right - originX;
    path.moveTo(left, at(bar.base));
    path.lineTo(left, at(bar.value));
    path.lineTo(right, at(bar.value));
    path.lineTo(right, at(bar.base));
    path.closeSubpath();
}

// A bar's part in a device row.
enum class State { Out, First, Last, Full };

State stateOf(const Bar &bar, int y)
{
    const int first = bar.firstRow(), last = bar.lastRow();
    return y < first || y > last ? State::Out
           : y == first          ? State::First
           : y == last           ? State::Last
                                 : State::Full;
}

// The rows of the picture the rasterizer fills: every bar's full row; the full rows of every
// other bar, from the first and from the second; then for each bar its first and its last
// row, with its neighbours as they stand in that row. A pixel's value then stands in one of
// them, whatever the one or two bars that reach its column. A bar's own rows are shared by
// every third bar: a pixel has only what reaches it, and three bars apart no two of those
// rows' bars reach a column the other's are read at.
// A device row where many bars end (the base) has a row of its own with every bar in it.
constexpr int AllFull = 0, EvenFull = 1, OddFull = 2, ByBar = 3, Common = ByBar + 6, RowCount = Common + 1;
int firstRowOf(size_t bar)
{
    return ByBar + 2 * int(bar % 3);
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

// The bars of a fill by rows (none on a row boundary, no pixel column reached by three), and
// the part of the device that shows them.
class RowFill {
public:
    RowFill(std::vector<Bar> bars, const QRect &box) : m_bars(std::move(bars)), m_box(box)
    {
        // Whole bars in the picture, from the first column of the first that shows or reaches
        // one that does: the rasterizer rounds a coordinate below nought another way.
        size_t firstShown = m_bars.size(), lastShown = 0;
        for (size_t b = 0; b < m_bars.size(); ++b) {
            if (shows(b)) {
                firstShown = std::min(firstShown, b);
                lastShown = b;
            }
        }
        if (firstShown == m_bars.size())
            return;
        m_low = firstShown > 0 ? firstShown - 1 : 0;
        m_high = std::min(m_bars.size() - 1, lastShown + 1);
        m_origin = m_bars[m_low].firstColumn();
        // The device row where the most bars end, if more than a few do.
        std::map<int, int> ends;
        for (size_t b = m_low; b <= m_high; ++b) {
            ++ends[m_bars[b].firstRow()];
            if (m_bars[b].lastRow() != m_bars[b].firstRow())
                ++ends[m_bars[b].lastRow()];
        }
        const auto most = std::max_element(ends.begin(), ends.end(),
                                           [](const auto &a, const auto &b) { return a.second < b.second; });
        if (most->second > 3)
            m_common = most->first;
    }

    bool empty() const { return m_high < m_low; }

    // The rows, bars right to left: the rasterizer keeps a row's edges sorted from the left, so
    // each new edge then takes one step. Only bars that share a column with a neighbour need
    // the neighbour beside them, and the rows of every other bar.
    QImage rasterize(const QColor &colour) const
    {
        QPainterPath path;
        const bool commonShows = m_common && *m_common >= m_box.top() && *m_common <= m_box.bottom();
        for (size_t b = m_high + 1; b-- > m_low;) {
            const Bar &bar = m_bars[b];
            addRow(path, bar, bar.firstRow() + 1, AllFull, m_origin);
            if ((b > 0 && sharesWith(b, b - 1)) || sharesWith(b, b + 1))
                addRow(path, bar, bar.firstRow() + 1, b % 2 ? OddFull : EvenFull, m_origin);
            if (commonShows)
                addRow(path, bar, *m_common, Common, m_origin);
        }
        for (size_t b = m_high + 1; b-- > m_low;) {
            if (!shows(b))
                continue;
            for (int end = 0; end < 2; ++end) {
                const int y = end ? m_bars[b].lastRow() : m_bars[b].firstRow();
                if (y == m_common || y < m_box.top() || y > m_box.bottom())
                    continue; // in the common row, or not shown
                if (b < m_high && sharesWith(b, b + 1))
                    addRow(path, m_bars[b + 1], y, firstRowOf(b) + end, m_origin);
                addRow(path, m_bars[b], y, firstRowOf(b) + end, m_origin);
                if (b > m_low && sharesWith(b, b - 1))
                    addRow(path, m_bars[b - 1], y, firstRowOf(b) + end, m_origin);
            }
        }
        QImage rows(m_bars[m_high].endColumn() - m_origin, RowCount, QImage::Format_ARGB32_Premultiplied);
        rows.fill(Qt::transparent);
        QPainter rasterizer(&rows);
        rasterizer.setRenderHint(QPainter::Antialiasing);
        rasterizer.setPen(Qt::NoPen);
        rasterizer.setBrush(colour);
        rasterizer.drawPath(path);
        rasterizer.end();
        return rows;
    }

    // The picture laid over the device: each pixel from the row that holds the bars reaching its
    // column as they stand in its row. A column is a bar's own, or the one it shares with the
    // next; its pixels change only at the rows where its bars start or end, so each row is
    // built from the one above. Laid in strips, as the outline's middle rows are.
    void lay(QPainter &painter, const Device &device, const QImage &rows) const
    {
        const auto *from = reinterpret_cast<const QRgb *>(rows.constBits());
        const qsizetype fromLine = rows.bytesPerLine() / 4;
        std::vector<QRgb> row(size_t(m_box.width()), 0);
        // A bar's own columns (`shared` false) or its shared one, from row `y` on.
        auto set = [&](size_t b, bool shared, int y) {
            const Bar &bar = m_bars[b];
            std::optional<int> source;
            int first = bar.endColumn() - 1, last = first;
            if (shared) {
                source = rowFor(b, y);
            } else {
                first = std::max(bar.firstColumn(), b > 0 ? m_bars[b - 1].endColumn() : INT_MIN);
                last = bar.endColumn() - 1 - (sharesWith(b, b + 1) ? 1 : 0);
                const int top = bar.firstRow(), bottom = bar.lastRow();
                if (y >= top && y <= bottom)
                    source = y == top ? endRow(b, 0) : y == bottom ? endRow(b, 1) : AllFull;
            }
            for (int x = std::max(first, m_box.left()); x <= std::min(last, m_box.right()); ++x)
                row[size_t(x - m_box.left())] = source ? from[*source * fromLine + (x - m_origin)] : 0;
        };
        struct Change {
            int y;
            size_t bar;
            bool shared;
        };
        std::vector<Change> changes;
        for (size_t b = 0; b < m_bars.size(); ++b) {
            if (!shows(b))
                continue;
            const Bar &bar = m_bars[b];
            for (int y : {bar.firstRow(), bar.firstRow() + 1, bar.lastRow(), bar.lastRow() + 1})
                changes.push_back({y, b, false});
            if (!sharesWith(b, b + 1))
                continue;
            const Bar &next = m_bars[b + 1];
            for (int y : {bar.firstRow(), bar.firstRow() + 1, bar.lastRow(), bar.lastRow() + 1,
                          next.firstRow(), next.firstRow() + 1, next.lastRow(), next.lastRow() + 1})
                changes.push_back({y, b, true});
        }
        std::stable_sort(changes.begin(), changes.end(),
                         [](const Change &a, const Change &b) { return a.y < b.y; });
        auto change = changes.cbegin();
        const int stripRows = stripRowsFor(m_box.width());
        for (int top = m_box.top(); top <= m_box.bottom(); top += stripRows) {
            QImage picture(m_box.width(), std::min(stripRows, m_box.bottom() + 1 - top),
                           QImage::Format_ARGB32_Premultiplied);
            for (int y = top; y < top + picture.height(); ++y) {
                for (; change != changes.cend() && change->y <= y; ++change)
                    set(change->bar, change->shared, std::max(change->y, m_box.top()));
                std::memcpy(picture.scanLine(y - top), row.data(), row.size() * sizeof(QRgb));
            }
            device.lay(painter, picture, QPoint(m_box.left(), top));
        }
    }

private:
    bool shows(size_t b) const
    {
        return m_bars[b].endColumn() > m_box.left() && m_bars[b].firstColumn() <= m_box.right();
    }
    bool sharesWith(size_t b, size_t n) const
    {
        return n < m_bars.size() && (n < b ? m_bars[b].firstColumn() < m_bars[n].endColumn()
                                           : m_bars[n].firstColumn() < m_bars[b].endColumn());
    }
    // The picture row of bar b's first (end 0) or last row.
    int endRow(size_t b, int end) const
    {
        const int y = end ? m_bars[b].lastRow() : m_bars[b].firstRow();
        return y == m_common ? Common : firstRowOf(b) + end;
    }
    // The picture row of device row y in the column bar b shares with the next.
    std::optional<int> rowFor(size_t b, int y) const
    {
        std::optional<int> full;
        for (size_t bar : {b, b + 1}) {
            switch (stateOf(m_bars[bar], y)) {
            case State::First: return endRow(bar, 0);
            case State::Last: return endRow(bar, 1);
            case State::Full: full = full ? AllFull : (bar % 2 ? OddFull : EvenFull); break;
            case State::Out: break;
            }
        }
        return full;
    }

    std::vector<Bar> m_bars;
    QRect m_box;
    size_t m_low = 1, m_high = 0;
    int m_origin = 0;
    std::optional<int> m_common;
};

} // namespace

bool fill(QPainter &painter, const QPolygonF &corners, const QColor &colour)
{
    const std::optional<Device> device = Device::of(painter);
    if (!device || colour.alpha() != 255 || corners.size() < 4)
        return false;
    std::vector<Bar> bars;
    QRect box;
    for (const Bar &bar : device->bars(corners)) {
        if (!usable(bar))
            return false;
        if (bar.lastRow() < bar.firstRow())
            continue; // on a row boundary: nothing to fill
        // No pixel column reached by three bars.
        if (bars.size() >= 2 && bar.firstColumn() < bars[bars.size() - 2].endColumn())
            return false;
        bars.push_back(bar);
        box |= QRect(QPoint(bar.firstColumn(), bar.firstRow()), QPoint(bar.endColumn() - 1, bar.lastRow()));
    }
    if (!device->rect.contains(box))
        return false;
    // Only what can show is worked out: pixels past the clip are never painted.
    box &= device->visible;
    if (box.isEmpty())
        return true;
    const RowFill rows(std::move(bars), box);
    if (!rows.empty())
        rows.lay(painter, *device, rows.rasterize(colour));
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

namespace {

// An upright edge of the outline, in the outline's order: drawn at device x from y `from` to
// `to`, touching pixel columns `firstColumn` to `lastColumn`. Edges whose columns meet form a
// group; the rows where every edge of the group is between its bar's end rows (`middleTop` to
// `middleBottom`, none when top > bottom) are left to pictures.
struct Edge {
    double x, from, to;
    int firstColumn, lastColumn;
    int middleTop = 1, middleBottom = 0;
    bool hasMiddle() const { return middleTop <= middleBottom; }
};

std::vector<Edge> edgesOf(const std::vector<Bar> &bars)
{
    std::vector<Edge> edges;
    edges.reserve(bars.size() * 2);
    for (const Bar &bar : bars) {
        const EndRows rows = endRowsOf(bar);
        for (const bool right : {false, true}) {
            const double x = right ? bar.right : bar.left;
            const auto [first, last] = edgeColumns(x);
            Edge edge{x, right ? bar.value : bar.base, right ? bar.base : bar.value, first, last};
            if (rows.hasMiddle(bar)) {
                edge.middleTop = rows.firstMiddle(bar);
                edge.middleBottom = rows.lastMiddle(bar);
            }
            edges.push_back(edge);
        }
    }
    // Edges stand left to right, so a group is a run of them.
    for (size_t group = 0; group < edges.size();) {
        size_t end = group + 1;
        int top = edges[group].middleTop, bottom = edges[group].middleBottom;
        for (int reach = edges[group].lastColumn; end < edges.size() && edges[end].firstColumn <= reach;
             ++end) {
            reach = std::max(reach, edges[end].lastColumn);
            top = std::max(top, edges[end].middleTop);
            bottom = std::min(bottom, edges[end].middleBottom);
        }
        for (size_t e = group; e < end; ++e) {
            edges[e].middleTop = top;
            edges[e].middleBottom = bottom;
        }
        group = end;
    }
    return edges;
}

// The outline in the window's pixels, in the outline's order, each upright edge leaving out
// its group's picture rows: pieces that end on row boundaries, stroked without caps, give every
// pixel of their rows the lines it meets in the whole outline, in the same order.
QPainterPath outlineEnds(const std::vector<Bar> &bars, const std::vector<Edge> &edges, QPointF window,
                         const QRect &visible)
{
    auto at = [&](double x, double y) { return QPointF(x, y) - window; };
    QPainterPath ends;
    auto stroke = [&](const Edge &edge) {
        if (edge.hasMiddle()) {
            const bool up = edge.to < edge.from;
            ends.lineTo(at(edge.x, up ? edge.middleBottom + 1 : edge.middleTop));
            ends.moveTo(at(edge.x, up ? edge.middleTop : edge.middleBottom + 1));
        }
        ends.lineTo(at(edge.x, edge.to));
    };
    // Only the bars that can show, from the last whose left edge is wholly left of what shows
    // to the first whose right edge is wholly right of it, with a few pixels to spare: where
    // the outline is cut, the pixels within a pixel of the cut change.
    constexpr int Margin = 4;
    size_t first = 0, last = bars.size() - 1;
    while (first < last && edges[2 * (first + 1)].lastColumn < visible.left() - Margin)
        ++first;
    while (last > first && edges[2 * (last - 1) + 1].firstColumn > visible.right() + Margin)
        --last;
    ends.moveTo(at(bars[first].left, bars[first].base));
    for (size_t b = first; b <= last; ++b) {
        ends.lineTo(at(bars[b].left, bars[b].base));
        stroke(edges[2 * b]); // up to the value
        ends.lineTo(at(bars[b].right, bars[b].value));
        stroke(edges[2 * b + 1]); // down to the base
    }
    if (last + 1 < bars.size())
        ends.moveTo(at(bars.back().right, bars.back().base));
    ends.lineTo(at(bars.front().left, bars.front().base)); // back along the base
    return ends;
}

// The most upright edges the outline may have on one pixel column to be drawn by rows.
constexpr int MostEdges = 4;

bool fewEdgesOnEachColumn(const std::vector<Edge> &edges)
{
    // Edges stand left to right: those on an edge's first column are the last few before it.
    for (size_t e = 0; e < edges.size(); ++e) {
        size_t before = e;
        while (before > 0 && edges[before - 1].lastColumn >= edges[e].firstColumn)
            --before;
        if (e - before + 1 > MostEdges)
            return false;
    }
    return true;
}

// The picture rows within `box`, as pictures to lay in turn: a pixel blended by several edges
// takes the first in the first picture, the second in the next, in the outline's order. Each
// edge is stroked once through a few rows of a picture of its own slot (edges in one slot touch
// no column in common), in the outline's direction; a column's middle row there is copied to
// its group's picture rows. Each picture row is built from the one above: a group's columns
// change only where its rows start and end. No column has more than MostEdges.
void outlineMiddles(const std::vector<Edge> &edges, const QRect &box, const QPen &pen, const Device &device,
                    QPainter &painter)
{
    constexpr int Height = 11, Middle = Height / 2;
    std::vector<const Edge *> shown;
    int origin = box.right(), end = box.left();
    for (const Edge &edge : edges) {
        if (edge.hasMiddle() && edge.lastColumn >= box.left() && edge.firstColumn <= box.right() &&
            edge.middleBottom >= box.top() && edge.middleTop <= box.bottom()) {
            shown.push_back(&edge);
            origin = std::min(origin, edge.firstColumn);
            end = std::max(end, edge.lastColumn + 1);
        }
    }
    // Per picture column, the edges that touch it in order, and the slot each is stroked in.
    struct Touch {
        size_t slot;
        const Edge *edge;
    };
    const size_t columns = size_t(std::max(0, end - origin));
    std::vector<std::array<Touch, MostEdges>> touches(columns);
    std::vector<int> depth(columns, 0), slotEnds;
    std::vector<QPainterPath> slotLines;
    for (const Edge *edge : shown) {
        size_t slot = 0;
        while (slot < slotEnds.size() && slotEnds[slot] >= edge->firstColumn)
            ++slot;
        if (slot == slotEnds.size()) {
            slotEnds.push_back(0);
            slotLines.emplace_back();
        }
        slotEnds[slot] = edge->lastColumn;
        const bool up = edge->to < edge->from;
        slotLines[slot].moveTo(edge->x - origin, up ? Height - 1 : 0);
        slotLines[slot].lineTo(edge->x - origin, up ? 0 : Height - 1);
        for (int x = edge->firstColumn; x <= edge->lastColumn; ++x) {
            const size_t c = size_t(x - origin);
            touches[c][size_t(depth[c]++)] = {slot, edge};
        }
    }
    std::vector<QImage> strokes;
    for (const QPainterPath &lines : slotLines) {
        QImage rows(std::max(1, end - origin), Height, QImage::Format_ARGB32_Premultiplied);
        rows.fill(Qt::transparent);
        QPainter stroker(&rows);
        stroker.setRenderHint(QPainter::Antialiasing);
        stroker.setPen(pen);
        stroker.drawPath(lines);
        stroker.end();
        strokes.push_back(std::move(rows));
    }
    // Where a column's group's picture rows start, its pixels; where they end, none.
    std::vector<std::pair<int, size_t>> changes; // device row, picture column
    for (size_t c = 0; c < columns; ++c) {
        const int x = int(c) + origin;
        if (depth[c] > 0 && x >= box.left() && x <= box.right()) {
            const Edge &edge = *touches[c][0].edge; // its group's rows
            changes.push_back({std::max(edge.middleTop, box.top()), c});
            changes.push_back({edge.middleBottom + 1, c});
        }
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    const int layers = depth.empty() ? 0 : *std::max_element(depth.begin(), depth.end());
    // Strips of rows (stripRowsFor), each layer's picture of a strip laid before the next strip's.
    const int stripRows = stripRowsFor(box.width());
    std::vector<std::vector<QRgb>> rows(size_t(layers), std::vector<QRgb>(size_t(box.width()), 0));
    std::vector<decltype(changes)::const_iterator> next(size_t(layers), changes.cbegin());
    for (int top = box.top(); top <= box.bottom(); top += stripRows) {
        const int height = std::min(stripRows, box.bottom() + 1 - top);
        for (int layer = 0; layer < layers; ++layer) {
            QImage picture(box.width(), height, QImage::Format_ARGB32_Premultiplied);
            std::vector<QRgb> &row = rows[size_t(layer)];
            auto &change = next[size_t(layer)];
            for (int y = top; y < top + height; ++y) {
                for (; change != changes.cend() && change->first <= y; ++change) {
                    const size_t c = change->second;
                    QRgb &pixel = row[size_t(int(c) + origin - box.left())];
                    pixel = 0;
                    if (layer < depth[c] && y <= touches[c][size_t(layer)].edge->middleBottom) {
                        const size_t slot = touches[c][size_t(layer)].slot;
                        pixel = reinterpret_cast<const QRgb *>(strokes[slot].constScanLine(Middle))[c];
                    }
                }
                std::memcpy(picture.scanLine(y - top), row.data(), row.size() * sizeof(QRgb));
            }
            device.lay(painter, picture, QPoint(box.left(), top));
        }
    }
}

} // namespace

bool outline(QPainter &painter, const QPolygonF &corners, const QPen &pen)
{
    const std::optional<Device> device = Device::of(painter);
    if (!device || pen.style() != Qt::SolidLine || pen.widthF() != 1 || pen.isCosmetic() ||
        pen.color().alpha() != 255 || pen.brush().style() != Qt::SolidPattern || corners.size() < 4)
        return false;
    const std::vector<Bar> bars = device->bars(corners);
    if (!std::all_of(bars.begin(), bars.end(), usable))
        return false;
    const std::vector<Edge> edges = edgesOf(bars);
    if (!fewEdgesOnEachColumn(edges))
        return false;
    QRect middle;
    for (const Edge &edge : edges) {
        if (edge.hasMiddle())
            middle |=
                QRect(QPoint(edge.firstColumn, edge.middleTop), QPoint(edge.lastColumn, edge.middleBottom));
    }
    if (!middle.isEmpty() && !device->rect.contains(middle))
        return false;
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.setPen(flat);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outlineEnds(bars, edges, device->window, device->visible));
    painter.restore();
    middle &= device->visible; // only what can show is worked out
    if (!middle.isEmpty()) {
        outlineMiddles(edges, middle, pen, *device, painter);
    }
    return true;
}

} // namespace BarRows
