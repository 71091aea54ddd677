#include "Chart/AreaStrips.h"

#include "Chart/RasterDevice.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace AreaStrips {

namespace {

// An edge of the polygon, from point `from` to the next, and the device rows it spans.
struct Edge {
    qsizetype from;
    double top, bottom; // device y
    bool upright;
};

// The fill of one strip, device rows [y0, y1): the edges that reach into those rows, joined by
// paths through rows outside them (across, then up or down: a level line adds nothing to any
// row, an upright one a single cell to each). Consecutive edges left out all lie above the
// strip or all below it, as each starts where the one before ends, so each join stays there.
class StripPath {
public:
    StripPath(const QPolygonF &polygon, double dy) : m_polygon(polygon), m_dy(dy) {}

    QPainterPath of(const std::vector<const Edge *> &edges, int y0, int y1)
    {
        m_path.clear();
        m_begun = false;
        const double top = y0 - m_dy, bottom = y1 - m_dy; // in the painter's coordinates
        for (const Edge *edge : edges) {
            QPointF a = m_polygon.at(edge->from), b = m_polygon.at((edge->from + 1) % m_polygon.size());
            if (edge->upright) { // cut at the strip's rows: the part within adds the same to each
                a.setY(std::clamp(a.y(), top, bottom));
                b.setY(std::clamp(b.y(), top, bottom));
                if (a.y() == b.y())
                    continue;
            }
            add(a, b);
        }
        if (m_begun) {
            const QPointF start = m_path.elementAt(0);
            if (m_current != start)
                m_path.lineTo(start.x(), m_current.y());
            m_path.closeSubpath();
        }
        return m_path;
    }

private:
    void add(QPointF a, QPointF b)
    {
        if (!m_begun) {
            m_path.moveTo(a);
            m_begun = true;
        } else if (a != m_current) {
            m_path.lineTo(a.x(), m_current.y());
            m_path.lineTo(a);
        }
        m_path.lineTo(b);
        m_current = b;
    }

    const QPolygonF &m_polygon;
    const double m_dy;
    QPainterPath m_path;
    bool m_begun = false;
    QPointF m_current;
};

} // namespace

bool fill(QPainter &painter, const QPolygonF &polygon)
{
    const std::optional<RasterDevice> device = RasterDevice::of(painter);
    const qsizetype count = polygon.size();
    if (!device || count < 3)
        return false;
    const double dy = device->toDevice.dy();
    std::vector<Edge> edges;
    edges.reserve(count);
    double top = INFINITY, bottom = -INFINITY;
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF a = polygon.at(i), b = polygon.at((i + 1) % count);
        // As the painter maps them: the painter's coordinates plus its translation.
        const double ya = a.y() + dy, yb = b.y() + dy;
        if (!(std::abs(ya) < 1e7 && std::abs(yb) < 1e7 && std::isfinite(a.x()) && std::isfinite(b.x())))
            return false;
        const bool upright = a.x() == b.x();
        if (!upright && std::abs(ya - yb) > MaxEdgeRows)
            return false;
        edges.push_back({i, std::min(ya, yb), std::max(ya, yb), upright});
        top = std::min(top, ya);
        bottom = std::max(bottom, ya);
    }
    // Only the rows a paint can reach.
    const int first = std::max(int(std::floor(top)), device->visible.top());
    const int end = std::min(int(std::ceil(bottom)), device->visible.bottom() + 1);
    if (end <= first)
        return true;
    // Each strip's rows must be whole device rows in the painter's coordinates too.
    for (int y = first;; y = std::min(end, y + StripRows)) {
        if ((y - dy) + dy != y)
            return false;
        if (y == end)
            break;
    }
    // The edges that reach into each strip, in the polygon's order.
    const int strips = (end - first + StripRows - 1) / StripRows;
    std::vector<std::vector<const Edge *>> byStrip(strips);
    for (const Edge &edge : edges) {
        // Rows [floor(top), ceil(bottom)) hold the edge; an edge ending on a row's boundary
        // adds nothing to that row.
        const int from = std::max(0, int(std::floor(edge.top)) - first) / StripRows;
        const int to = std::min(strips - 1, (int(std::ceil(edge.bottom)) - 1 - first) / StripRows);
        if (edge.bottom <= first || edge.top >= end)
            continue;
        for (int s = from; s <= to; ++s)
            byStrip[s].push_back(&edge);
    }
    StripPath strip(polygon, dy);
    for (int s = 0; s < strips; ++s) {
        if (byStrip[s].empty())
            continue;
        const int y0 = first + s * StripRows, y1 = std::min(end, y0 + StripRows);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setClipRect(QRectF(-1e6, y0 - dy, 2e6, y1 - y0), Qt::IntersectClip);
        painter.drawPath(strip.of(byStrip[s], y0, y1));
        painter.restore();
    }
    return true;
}

} // namespace AreaStrips
