#include "Chart/ChartPieView.h"

#include "Chart/ChartLegend.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QVarLengthArray>
#include <QtMath>

#include <algorithm>
#include <cmath>

using ChartModel::chartFont;

namespace {

// Below this diameter a pie has no room for its slices' values beside it.
constexpr double ValuesFromDiameter = 120;

// Below this diameter in device pixels a pie is mostly rim and radii: it is written pixel by
// pixel (each pixel's share of every slice, then the white edges) into one picture for all
// pies, as a thousand path fills and strokes cost many times the rest of the chart.
constexpr double WrittenBelowDiameter = 24;
// Pies of more slices than this are drawn as paths at any size.
constexpr int MostSlices = 8;

// A step of a loop the compiler is to copy into the loop, not call.
#define InlinedStep __attribute__((always_inline))

// Whole-number floor and ceiling without the library calls.
int below(float v)
{
    const int i = int(v);
    return i > v ? i - 1 : i;
}
int above(float v)
{
    const int i = int(v);
    return i < v ? i + 1 : i;
}

// What the painter's antialiased edges give a pixel: the part of the pixel on the inner side of
// an edge at signed distance `d` from its centre (a ramp one pixel across, wider for slanted
// edges), and the part a one-pixel line at distance `d` covers (spread along the line's minor
// axis).
float sideShare(float d, float perSlant)
{
    return std::clamp(0.5f + d * perSlant, 0.0f, 1.0f);
}
float lineShare(float d, float perMajor)
{
    return std::max(0.0f, 1.0f - std::abs(d) * perMajor);
}

// A pseudo-angle of the direction (dx, dy) (y down), clockwise from twelve o'clock, in [0, 4):
// one per quarter turn, rising with the angle, without trigonometry.
float turnOf(float dx, float dy)
{
    const float up = -dy;
    if (dx >= 0 && up > 0)
        return dx / (dx + up);
    if (dx > 0)
        return 1 + -up / (dx - up);
    if (up < 0)
        return 2 + -dx / (-dx - up);
    return (dx == 0 && up == 0) ? 0 : 3 + up / (up - dx);
}

// A small pie's slices as the pixels see them: each slice's starting radius as a unit vector
// (y down) and what a pixel near it needs, and the slice's colour.
struct Ray {
    float x, y;     // unit vector, y down
    float turn;     // turnOf(x, y) less the first ray's, in [0, 4)
    float perSlant; // 1 / (|x| + |y|): a pixel's width across the ray
    float major;    // max(|x|, |y|)
    float perMajor; // its inverse
    float r, g, b;  // the colour of the slice that starts here
    float rest[3];  // 255 less each of them
};

struct SmallPie {
    Ray rays[MostSlices] = {};
    bool wide[MostSlices];  // the slice spans over half the pie
    QRgb solid[MostSlices]; // a pixel wholly inside slice k, away from its edges
    float firstTurn = 0;
    float r = 0, reach = 0, cx = 0;
    double cy = 0;
    float edgeOpacity = 0;
};

// The pixels of one small pie of N slices (N known when compiled, so that the loops over the
// slices unroll): each row's pixels wholly inside a slice as runs of its colour, the others from
// their share of each slice and of the white edges.
template <int N> class PieRowWriter {
public:
    // The writer lives here alone and only steps copied into this function see it, so that the
    // compiler keeps the pie's figures in registers rather than reading them back after a call.
    static void write(QImage &image, const SmallPie &pie)
    {
        const PieRowWriter writer(image, pie);
        writer.writeRows();
    }

private:
    PieRowWriter(QImage &image, const SmallPie &pie)
        : m_image(image), m_pie(pie), rays(pie.rays), firstTurn(pie.firstTurn), r(pie.r), reach(pie.reach),
          cx(pie.cx), edgeOpacity(pie.edgeOpacity)
    {
    }

    InlinedStep void writeRows() const
    {
        const int top = std::max(0, int(std::floor(m_pie.cy - reach)));
        const int bottom = std::min(m_image.height() - 1, int(std::ceil(m_pie.cy + reach)));
        uchar *const bits = m_image.bits(); // once: scanLine() would check for sharing on every row
        const qsizetype stride = m_image.bytesPerLine();
        for (int y = top; y <= bottom; ++y)
            writeRow(reinterpret_cast<QRgb *>(bits + y * stride), y);
    }

    static constexpr int n = N;

    // The colour a pixel takes from its shares of the slices.
    struct Shade {
        float red = 0, green = 0, blue = 0;
        void add(const Ray &slice, float share)
        {
            red += share * slice.r;
            green += share * slice.g;
            blue += share * slice.b;
        }
    };

    // A row's terms of each radius: at the pixel (`across`, `along`) and at the centre's
    // column, which do not change along the row. Kept per row, so that they can live in registers.
    struct Terms {
        float across[n], along[n];
        float acrossAtCentre[n], alongAtCentre[n];
    };

    InlinedStep int sliceOf(float dx, float dy) const { return sliceAt(rays, firstTurn, dx, dy); }
    // Called, not copied (it serves the rare pixels no radius places): given what it needs
    // rather than the writer, which would then have to live in memory.
    static int sliceAt(const Ray *rays, float firstTurn, float dx, float dy)
    {
        float turn = turnOf(dx, dy) - firstTurn;
        if (turn < 0)
            turn += 4;
        int k = 0;
        while (k + 1 < n && turn >= rays[k + 1].turn)
            ++k;
        return k;
    }

    // The slice of a pixel from its sides of the radii (`across`, positive clockwise of a
    // radius): inside both of a slice's radii, or either for a slice over half the pie.
    InlinedStep int sliceAcross(const Terms &t, float dx, float dy) const
    {
        for (int k = 0; k < n; ++k) {
            const bool afterStart = t.across[k] >= 0, beforeEnd = t.across[(k + 1) % n] < 0;
            if (m_pie.wide[k] ? (afterStart || beforeEnd) : (afterStart && beforeEnd))
                return k;
        }
        return sliceOf(dx, dy);
    }

    // A pixel wholly inside a slice, or on the rim away from the radii: the slice's colour as
    // far as the pixel is inside, under the rim's white edge.
    InlinedStep QRgb insideOrRim(const Terms &t, float dx, float dy, float rho) const
    {
        const int k = n == 1 ? 0 : sliceAcross(t, dx, dy);
        if (rho < r - 1)
            return m_pie.solid[k];
        const float inside = std::min(1.0f, r + 0.5f - rho);
        const float clear = 1 - edgeOpacity * lineShare(rho - r, rho / std::max(std::abs(dx), std::abs(dy)));
        const float cover = inside * clear;
        return qRgb(int(255.5f - cover * rays[k].rest[0]), int(255.5f - cover * rays[k].rest[1]),
                    int(255.5f - cover * rays[k].rest[2]));
    }

    // The slices' shares of a pixel near a radius or the centre, `inside` the rim.
    InlinedStep Shade sliceShares(const Terms &t, float dx, float dy, float rho, float inside) const
    {
        Shade shade;
        if (rho < 1) {
            // Where the radii meet, a pixel's direction says little: 4 x 4 samples.
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx)
                    shade.add(rays[sliceOf(dx + (sx - 1.5f) / 4, dy + (sy - 1.5f) / 4)], inside / 16);
            }
        } else if (n == 1) {
            shade.add(rays[0], inside);
        } else {
            const int k = sliceAcross(t, dx, dy);
            const int next = (k + 1) % n;
            const Ray &start = rays[k], &end = rays[next], &before = rays[(k + n - 1) % n];
            // Signed distances to the slice's two radii, positive inside the slice;
            // a radius a quarter turn or more away leaves the pixel whole.
            const float toStart = t.across[k];
            const float toEnd = -t.across[next];
            const float fromStart = (t.along[k] > 0 && toStart >= 0) ? sideShare(toStart, start.perSlant) : 1;
            const float fromEnd = (t.along[next] > 0 && toEnd >= 0) ? sideShare(toEnd, end.perSlant) : 1;
            const float share = std::max(0.0f, fromStart + fromEnd - 1);
            const float outBefore = 1 - fromStart, outAfter = 1 - fromEnd;
            if (outBefore + outAfter > 0) {
                const float rest = inside * (1 - share) / (outBefore + outAfter);
                shade.add(before, rest * outBefore);
                shade.add(end, rest * outAfter);
            }
            shade.add(start, inside * share);
        }
        return shade;
    }

    // How much of a pixel the white edges leave: the rim once, each radius twice.
    InlinedStep float edgesClear(const Terms &t, float dx, float dy, float rho) const
    {
        float clear = 1;
        if (rho > r - 1)
            clear -= edgeOpacity * lineShare(rho - r, rho / std::max(std::abs(dx), std::abs(dy)));
        for (int k = 0; k < n; ++k) {
            const Ray &u = rays[k];
            float d;
            if (t.along[k] < 0)
                d = rho;
            else if (t.along[k] > r)
                d = std::sqrt((dx - u.x * r) * (dx - u.x * r) + (dy - u.y * r) * (dy - u.y * r));
            else
                d = t.across[k];
            if (std::abs(d) >= u.major)
                continue;
            const float once = 1 - edgeOpacity * lineShare(d, u.perMajor);
            clear *= once * once;
        }
        return clear;
    }

    // One pixel of the rim or of a radius (or the centre), from its share of each slice and of
    // the white edges; `across` is the pixel's.
    InlinedStep void writePixel(Terms &t, QRgb *line, int x, float dx, float dy, float rho2,
                                bool nearRay) const
    {
        const float rho = std::sqrt(rho2);
        if (!(nearRay || rho < 1)) {
            line[x] = insideOrRim(t, dx, dy, rho);
            return;
        }
        for (int k = 0; k < n; ++k)
            t.along[k] = rays[k].x * dx + t.alongAtCentre[k];
        const float inside = std::clamp(r + 0.5f - rho, 0.0f, 1.0f);
        Shade shade;
        if (inside > 0)
            shade = sliceShares(t, dx, dy, rho, inside);
        const float clear = edgesClear(t, dx, dy, rho);
        // Over the white ground.
        const auto channel = [&](float value) {
            return std::clamp(int(255.5f - clear * (inside * 255 - value)), 0, 255);
        };
        line[x] = qRgb(channel(shade.red), channel(shade.green), channel(shade.blue));
    }

    // A pixel near a radius: less than a pixel across from it, on its side of the centre.
    InlinedStep bool nearARay(Terms &t, float dx) const
    {
        bool near = false;
        for (int k = 0; k < n; ++k) {
            t.across[k] = t.acrossAtCentre[k] - rays[k].y * dx;
            near = near || (std::abs(t.across[k]) < 1 && rays[k].x * dx + t.alongAtCentre[k] > 0);
        }
        return near;
    }

    // The rim's pixels, each from its shares; beyond half a pixel past the rim only the rim's
    // white edge shows, on the white ground.
    InlinedStep void writeRim(Terms &t, QRgb *line, float dy, int from, int to) const
    {
        for (int x = from; x <= to; ++x) {
            const float dx = x + 0.5f - cx;
            const float rho2 = dx * dx + dy * dy;
            if (rho2 >= reach * reach)
                continue;
            const bool nearRay = nearARay(t, dx);
            writePixel(t, line, x, dx, dy, rho2, nearRay);
        }
    }

    InlinedStep void writeRow(QRgb *line, int y) const
    {
        const float dy = float(y + 0.5 - m_pie.cy);
        Terms t;
        for (int k = 0; k < n; ++k) {
            t.acrossAtCentre[k] = rays[k].x * dy;
            t.alongAtCentre[k] = rays[k].y * dy;
        }
        const float halfWidth = std::sqrt(std::max(0.0f, reach * reach - dy * dy));
        const int left = std::max(0, below(cx - halfWidth));
        const int right = std::min(m_image.width() - 1, above(cx + halfWidth));
        // The pixels wholly inside one slice: within the rim's inner pixel, more than a pixel
        // from every radius and from the centre. Each run of them takes one slice's colour.
        const float inner = (r - 1) * (r - 1) - dy * dy;
        int first = right + 1, last = right;
        if (inner > 0 && right - left < 64) {
            const float innerHalf = std::sqrt(inner) - 1e-3f;
            first = std::max(left, above(cx - innerHalf - 0.5f));
            last = std::min(right, below(cx + innerHalf - 0.5f));
        }
        writeRim(t, line, dy, left, std::min(first, right + 1) - 1);
        // Within, runs of one slice's colour between the pixels near a radius or the centre
        // (only on the rows within a pixel of it).
        const bool centreRow = dy * dy < 1;
        int runSlice = -1;
        for (int x = first; x <= last; ++x) {
            const float dx = x + 0.5f - cx;
            const bool nearRay = nearARay(t, dx);
            if (nearRay || centreRow) {
                const float rho2 = dx * dx + dy * dy;
                if (nearRay || rho2 < 1) {
                    runSlice = -1;
                    if (rho2 < reach * reach)
                        writePixel(t, line, x, dx, dy, rho2, nearRay);
                    continue;
                }
            }
            if (runSlice < 0)
                runSlice = n == 1 ? 0 : sliceAcross(t, dx, dy);
            line[x] = m_pie.solid[runSlice];
        }
        writeRim(t, line, dy, std::max(last + 1, left), right);
    }

    QImage &m_image;
    const SmallPie &m_pie;
    const Ray *const rays;
    const float firstTurn;
    const float r, reach, cx, edgeOpacity;
};

} // namespace

void ChartPieView::writeSmallPie(QImage &image, const QPointF &centre, double radius,
                                 const QVarLengthArray<double, 8> &starts,
                                 const QVarLengthArray<QColor, 8> &colours, float edgeOpacity)
{
    const int n = int(std::min<qsizetype>(starts.size(), MostSlices));
    if (n == 0)
        return;
    SmallPie pie;
    for (int k = 0; k < n; ++k) {
        const double a = qDegreesToRadians(starts[k]);
        Ray &ray = pie.rays[k];
        ray.x = float(std::sin(a));
        ray.y = float(-std::cos(a));
        ray.turn = turnOf(ray.x, ray.y);
        ray.perSlant = 1 / (std::abs(ray.x) + std::abs(ray.y));
        ray.major = std::max(std::abs(ray.x), std::abs(ray.y));
        ray.perMajor = 1 / ray.major;
        ray.r = float(colours[k].red());
        ray.g = float(colours[k].green());
        ray.b = float(colours[k].blue());
        ray.rest[0] = 255 - ray.r;
        ray.rest[1] = 255 - ray.g;
        ray.rest[2] = 255 - ray.b;
        pie.solid[k] = qRgb(int(ray.r), int(ray.g), int(ray.b));
    }
    pie.firstTurn = pie.rays[0].turn;
    for (int k = 0; k < n; ++k) {
        Ray &ray = pie.rays[k];
        ray.turn = ray.turn - pie.firstTurn < 0 ? ray.turn - pie.firstTurn + 4 : ray.turn - pie.firstTurn;
    }
    if (n > 1 && pie.rays[n - 1].turn == 0)
        pie.rays[n - 1].turn = 4; // a last slice too thin to show
    for (int k = 0; k < n; ++k)
        pie.wide[k] = (k + 1 < n ? pie.rays[k + 1].turn : 4) - pie.rays[k].turn > 2;
    pie.r = float(radius);
    pie.reach = pie.r + 0.5f;
    pie.cx = float(centre.x());
    pie.cy = centre.y();
    pie.edgeOpacity = edgeOpacity;
    switch (n) {
    case 1: PieRowWriter<1>::write(image, pie); break;
    case 2: PieRowWriter<2>::write(image, pie); break;
    case 3: PieRowWriter<3>::write(image, pie); break;
    case 4: PieRowWriter<4>::write(image, pie); break;
    case 5: PieRowWriter<5>::write(image, pie); break;
    case 6: PieRowWriter<6>::write(image, pie); break;
    case 7: PieRowWriter<7>::write(image, pie); break;
    default: PieRowWriter<8>::write(image, pie); break;
    }
}

ChartPieView::ChartPieView(QWidget *parent) : ChartCanvas(parent)
{
}

void ChartPieView::setContent(const ChartModel::Data &data, const QStringList &seriesLabels)
{
    m_pies = ChartModel::pies(data);
    m_seriesCount = int(data.series.size());
    m_labels = seriesLabels;
    update();
}

namespace {

// Where the pies go: a grid of cells over the area beside the legend, a pie centred in each
// cell above its label where labels show.
struct PieLayout {
    PieLayout(const QRectF &area, const QSize &grid, const QFont &labelFont)
        : area(area), grid(grid), metrics(labelFont), cellWidth(area.width() / grid.width()),
          cellHeight(area.height() / grid.height()),
          // Row labels only where a pie keeps more than half its cell beside them.
          rowLabels(cellHeight >= 2.5 * metrics.height() && cellWidth >= 4 * metrics.averageCharWidth())
    {
        const double room = std::min(cellWidth, cellHeight - (rowLabels ? metrics.height() : 0));
        values = room * 0.6 >= ValuesFromDiameter;
        diameter = std::max(2.0, room * (values ? 0.6 : 0.86));
    }

    QRectF cellOf(int i) const
    {
        return QRectF(area.left() + (i % grid.width()) * cellWidth,
                      area.top() + (i / grid.width()) * cellHeight, cellWidth, cellHeight);
    }
    QRectF circleOf(int i) const
    {
        const QRectF cell = cellOf(i);
        const double pieTop =
            cell.top() + (cell.height() - (rowLabels ? metrics.height() : 0) - diameter) / 2;
        return QRectF(cell.center().x() - diameter / 2, pieTop, diameter, diameter);
    }

    // A row label cut to the cell's width; rows share a few labels, each cut once.
    QString elided(const QString &label) const
    {
        auto it = elidedLabels.constFind(label);
        if (it == elidedLabels.constEnd())
            it = elidedLabels.insert(label, metrics.elidedText(label, Qt::ElideRight, cellWidth));
        return *it;
    }

    QRectF area;
    QSize grid;
    QFontMetricsF metrics;
    double cellWidth, cellHeight;
    bool rowLabels;
    bool values = false; // the slices' values beside the pies
    double diameter = 0;
    mutable QHash<QString, QString> elidedLabels;
};

double totalOf(const ChartModel::Pie &pie)
{
    double total = 0;
    for (const auto &slice : pie.slices)
        total += slice.second;
    return total;
}

// Every pie too small for paths, written pixel by pixel into one picture of the area.
void writeSmallPies(QPainter &painter, const QList<ChartModel::Pie> &pies, const PieLayout &layout,
                    qreal ratio, const QRectF &exposed)
{
    const QRect bounds = layout.area.toAlignedRect();
    QImage image(bounds.size() * ratio, QImage::Format_RGB32);
    image.fill(Qt::white);
    const float edgeOpacity = float(std::min(1.0, 0.5 * ratio));
    for (int i = 0; i < pies.size(); ++i) {
        const ChartModel::Pie &pie = pies.at(i);
        const double total = totalOf(pie);
        if (total <= 0)
            continue;
        if (!layout.circleOf(i).adjusted(-2, -2, 2, 2).intersects(exposed))
            continue;
        const QPointF centre = layout.circleOf(i).center();
        QVarLengthArray<double, 8> starts;
        QVarLengthArray<QColor, 8> colours;
        double start = 90;
        for (const auto &[series, value] : pie.slices) {
            const double span = -360.0 * value / total;
            starts.append(90 - qRound(start * 16) / 16.0);
            colours.append(ChartModel::seriesColour(series + 1));
            start += span;
        }
        ChartPieView::writeSmallPie(image, (centre - bounds.topLeft()) * ratio, layout.diameter * ratio / 2,
                                    starts, colours, edgeOpacity);
    }
    image.setDevicePixelRatio(ratio);
    painter.drawImage(bounds.topLeft(), image);
}

// Pie `i` with its values and label; its slices only where it was not `written` already.
void paintPie(QPainter &painter, const ChartModel::Pie &pie, const PieLayout &layout, int i, bool written)
{
    const QRectF cell = layout.cellOf(i);
    const QRectF circle = layout.circleOf(i);
    const double diameter = layout.diameter;
    const QFontMetricsF &metrics = layout.metrics;
    const double total = totalOf(pie);
    if (total <= 0) {
        painter.setPen(QColor(200, 202, 210));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
    }
    // Slices clockwise from twelve o'clock, series 1 first.
    double start = 90;
    for (const auto &[series, value] : pie.slices) {
        if (total <= 0 || written)
            break;
        const double span = -360.0 * value / total;
        painter.setPen(QPen(Qt::white, diameter >= 40 ? 1.0 : 0.5));
        painter.setBrush(ChartModel::seriesColour(series + 1));
        painter.drawPie(circle, qRound(start * 16), qRound(span * 16));
        if (layout.values) {
            const double middle = qDegreesToRadians(start + span / 2);
            const QPointF edge =
                circle.center() + QPointF(std::cos(middle), -std::sin(middle)) * (diameter / 2 + 6);
            const QString text = ChartModel::pieValueText(value);
            const double width = metrics.horizontalAdvance(text);
            const QRectF box(std::cos(middle) >= 0 ? edge.x() : edge.x() - width,
                             edge.y() - metrics.height() / 2, width, metrics.height());
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignCenter, text);
        }
        start += span;
    }
    if (layout.rowLabels) {
        painter.setPen(Qt::black);
        const QRectF line(cell.left(), circle.bottom() + 1, cell.width(), metrics.height());
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, layout.elided(pie.label));
    }
}

} // namespace

void ChartPieView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chartFont(8));
    const int legendWidth = paintLegend(painter, rect(), m_labels, m_seriesCount);

    const QRectF area = QRectF(rect()).adjusted(6, 6, -6 - legendWidth, -6);
    const QSize grid = ChartModel::pieGrid(int(m_pies.size()), area.size());
    if (grid.isEmpty())
        return;
    const QFont labelFont = chartFont(7.5);
    painter.setFont(labelFont);
    const PieLayout layout(area, grid, labelFont);

    const qreal ratio = painter.device()->devicePixelRatioF();
    const bool written =
        !layout.values && layout.diameter * ratio < WrittenBelowDiameter && m_seriesCount <= MostSlices;
    // Pies wholly outside the part being painted are left out (with a margin for their edges);
    // values beside large pies may reach beyond their cells, so those are all drawn.
    const QRectF exposed = event->rect();
    if (written)
        writeSmallPies(painter, m_pies, layout, ratio, exposed);
    for (int i = 0; i < m_pies.size(); ++i) {
        if (layout.values || layout.cellOf(i).adjusted(-2, -2, 2, 2).intersects(exposed))
            paintPie(painter, m_pies.at(i), layout, i, written);
    }
}
