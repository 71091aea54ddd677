#include "Chart/MSChart.h"

#include "Chart/AreaStrips.h"
#include "Chart/BarRows.h"
#include "Chart/Chart3dView.h"
#include "Chart/ChartModel.h"
#include "Chart/ChartPieView.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QHash>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QScatterSeries>
#include <QSet>
#include <QStackedLayout>
#include <QValueAxis>
#include <QXYSeries>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <ranges>
#include <tuple>
#include <vector>

namespace {

using ChartModel::chartFont;

bool isKnownType(int type)
{
    switch (type) {
    case MSChart::Bar3d:
    case MSChart::Bar2d:
    case MSChart::Line3d:
    case MSChart::Line2d:
    case MSChart::Area3d:
    case MSChart::Area2d:
    case MSChart::Step3d:
    case MSChart::Step2d:
    case MSChart::Combination3d:
    case MSChart::Combination2d:
    case MSChart::Pie2d:
    case MSChart::XY2d: return true;
    default: return false;
    }
}

bool isThreeD(int type)
{
    return type == MSChart::Bar3d || type == MSChart::Line3d || type == MSChart::Area3d ||
           type == MSChart::Step3d || type == MSChart::Combination3d;
}

Chart3dView::Shape shapeOf(int type)
{
    switch (type) {
    case MSChart::Line3d: return Chart3dView::Shape::Line;
    case MSChart::Area3d: return Chart3dView::Shape::Area;
    case MSChart::Step3d: return Chart3dView::Shape::Step;
    case MSChart::Combination3d: return Chart3dView::Shape::Combination;
    default: return Chart3dView::Shape::Bar;
    }
}

// The view's place in the window it is painted into, in whole device pixels (the painter adds
// it to whatever transform it is given); none where the painter scales or rotates or the view
// stands at a fraction of a pixel, since then pixels cannot be copied as they are.
std::optional<QPoint> windowPixels(const QPainter *painter)
{
    const QTransform toDevice = painter->deviceTransform();
    const QPointF window = toDevice.map(QPointF()) - painter->worldTransform().map(QPointF());
    if (toDevice.type() > QTransform::TxTranslate || QPointF(window.toPoint()) != window)
        return std::nullopt;
    return window.toPoint();
}

// The outline of bars a BarsFill draws, kept on their series; the series itself is given no
// points (it would lay them all out for nothing), and keeps the bars' corners here.
const char *const OutlinePen = "outlinePen";
const char *const BarCorners = "barCorners";

// Bars no more than this many to a fill: the rasterizer's cost grows with the square of the
// edges on a pixel row of one fill.
constexpr qsizetype BarsPerFill = 3;

// An item of ours over the chart's plot, which it takes as its bounds as the plot moves, stacked
// `below` the legend by that much.
class PlotItem : public QGraphicsObject {
public:
    PlotItem(QChart *chart, double below)
        : QGraphicsObject(chart), m_chart(chart), m_bounds(chart->plotArea())
    {
        setZValue(chart->legend()->zValue() - below);
        connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF &plot) {
            prepareGeometryChange();
            m_bounds = plot;
        });
    }

    QRectF boundingRect() const override { return m_bounds; }

protected:
    QChart *m_chart;

private:
    QRectF m_bounds;
};

// A series of bars as the series would draw them, fill and outline, in its place (the series
// itself draws nothing). Bars pixels apart are drawn by rows (BarRows); otherwise the fill is
// drawn a few bars at a time: bars pixels apart in fills of BarsPerFill (no pixel has two
// fills' edges), closer bars once per band of whole device pixel columns, clipped to the band
// and with only the bars that reach into it. A pixel's coverage depends only on the path inside
// it, so the picture is that of one fill of all the bars. An item of the chart among the
// series, in the order they are added (the series' items stand one above the legend).
class BarsFill : public PlotItem {
public:
    static constexpr int BandWidth = 16; // device pixels

    BarsFill(QChart *chart, QAbstractSeries *series, const QColor &colour, const QPen &outline)
        : PlotItem(chart, 1), m_series(series), m_colour(colour), m_outline(outline)
    {
        setObjectName(QStringLiteral("barsFill"));
    }

    // The series' points (four corners a bar, left to right); `banded` for bars closer than
    // a pixel or two.
    void setBars(const QList<QPointF> &points, bool banded)
    {
        m_points = points;
        m_banded = banded;
        m_series->setProperty(BarCorners, QVariant::fromValue(points));
        update();
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The corners where the series puts them: a bar's x from its top corner, y from its own.
        QPolygonF corners(m_points.size());
        for (qsizetype b = 0; b + 3 < m_points.size(); b += 4) {
            const QPointF top = m_chart->mapToPosition(m_points.at(b + 1), m_series);
            const QPointF base = m_chart->mapToPosition(m_points.at(b + 3), m_series);
            corners[b] = QPointF(top.x(), base.y());
            corners[b + 1] = top;
            corners[b + 2] = QPointF(base.x(), top.y());
            corners[b + 3] = base;
        }
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_colour);
        painter->setClipRect(m_chart->plotArea()); // as the series
        const QTransform toDevice = painter->deviceTransform();
        if (BarRows::fill(*painter, corners, m_colour))
            ; // bars pixels apart, by rows
        else if (m_banded && toDevice.type() <= QTransform::TxTranslate)
            drawBands(painter, corners, toDevice.dx());
        else
            drawGroups(painter, corners, m_banded ? corners.size() / 4 : BarsPerFill);
        if (!BarRows::outline(*painter, corners, m_outline)) {
            painter->setPen(m_outline);
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(BarRows::outlineOf(corners));
        }
        painter->restore();
    }

private:
    // The bars right to left, each as it stands: the rasterizer keeps a pixel row's edges in a
    // list sorted from the left and searches it from there for each new edge, so edges coming
    // from the right cost one step each, not the whole row. Only the order of the sums changes.
    static void fill(QPainter *painter, const QPolygonF &corners, qsizetype first, qsizetype last)
    {
        QPolygonF polygon;
        polygon.reserve(last - first + 1);
        for (qsizetype bar = last - 3; bar >= first; bar -= 4)
            polygon << corners.at(bar) << corners.at(bar + 1) << corners.at(bar + 2) << corners.at(bar + 3);
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        painter->drawPath(path);
    }

    static void drawGroups(QPainter *painter, const QPolygonF &corners, qsizetype perFill)
    {
        for (qsizetype first = 0; first < corners.size(); first += perFill * 4)
            fill(painter, corners, first, std::min(corners.size(), first + perFill * 4) - 1);
    }

    // Each band fills the bars that reach into its pixels, from the first that ends right of
    // its left edge to the last that starts left of its right edge (bars stand left to right):
    // a bar that only touches an edge has no area in the band's pixels.
    static void drawBands(QPainter *painter, const QPolygonF &corners, double dx)
    {
        const qsizetype bars = corners.size() / 4;
        if (bars == 0)
            return;
        auto startOf = [&](qsizetype bar) { return corners.at(bar * 4).x() + dx; };
        auto endOf = [&](qsizetype bar) { return corners.at(bar * 4 + 3).x() + dx; };
        const auto all = std::views::iota(qsizetype(0), bars);
        auto count = [&](auto before) {
            return qsizetype(std::ranges::partition_point(all, before) - all.begin());
        };
        const int from = int(std::floor(startOf(0))), to = int(std::ceil(endOf(bars - 1)));
        for (int x = from; x <= to; x += BandWidth) {
            const qsizetype first = std::min(bars - 1, count([&](qsizetype bar) { return endOf(bar) <= x; }));
            const qsizetype last =
                std::max(first, count([&](qsizetype bar) { return startOf(bar) < x + BandWidth; }) - 1);
            painter->save();
            painter->setClipRect(QRectF(x - dx, -1e6, BandWidth, 2e6), Qt::IntersectClip);
            fill(painter, corners, first * 4, last * 4 + 3);
            painter->restore();
        }
    }

    QAbstractSeries *m_series;
    QColor m_colour;
    QPen m_outline;
    QList<QPointF> m_points;
    bool m_banded = false;
};

// An area series as the series would draw it, fill and outline, in its place while its markers
// are hidden (the series itself then draws nothing, its pen kept in OutlinePen): the fill a
// strip of rows at a time (AreaStrips), the outline whole. With markers shown the series draws
// itself. An item of the chart among the series, as a BarsFill.
class AreaDrawing : public PlotItem {
public:
    AreaDrawing(QChart *chart, QAreaSeries *series)
        : PlotItem(chart, 1), m_series(series), m_brush(series->brush()), m_pen(series->pen())
    {
        setObjectName(QStringLiteral("areaFill"));
        series->setProperty(OutlinePen, m_pen);
    }

    // Drawn here, or by the series (only what differs is set: each setting redraws the chart).
    void setDrawn(bool here)
    {
        const QBrush brush = here ? QBrush(Qt::NoBrush) : m_brush;
        const QPen pen = here ? QPen(Qt::NoPen) : m_pen;
        if (m_series->brush() != brush)
            m_series->setBrush(brush);
        if (m_series->pen() != pen)
            m_series->setPen(pen);
        setVisible(here);
        update();
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The series' path where it puts it: along the values, back along the base, closed.
        const QList<QPointF> values = m_series->upperSeries()->points();
        const QList<QPointF> base = m_series->lowerSeries()->points();
        if (values.isEmpty())
            return;
        QPolygonF polygon;
        polygon.reserve(values.size() + base.size());
        for (const QPointF &value : values)
            polygon << m_chart->mapToPosition(value, m_series);
        for (auto point = base.crbegin(); point != base.crend(); ++point)
            polygon << m_chart->mapToPosition(*point, m_series);
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        painter->save();
        painter->setClipRect(m_chart->plotArea()); // as the series
        painter->setBrush(m_brush);
        if (!AreaStrips::fill(*painter, polygon)) {
            painter->setPen(Qt::NoPen);
            painter->drawPath(path);
        }
        painter->setPen(m_pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        painter->restore();
    }

private:
    QAreaSeries *m_series;
    QBrush m_brush;
    QPen m_pen;
};

// A scatter series' marker outline. While its own markers are hidden the series has no pen, as
// Qt Charts strokes every hidden marker to find its bounds; the outline is kept on the series.
const char *const MarkerPen = "markerPen";

QPen markerPen(const QScatterSeries *scatter)
{
    return scatter->property(MarkerPen).value<QPen>();
}

// Markers of a scatter series larger than their points' spacing, so many that drawing each as
// an antialiased ellipse costs several times the rest of the chart (a thousand rows). The
// series' own markers are hidden; each marker's picture is drawn here once per look and 16th of
// a device pixel it falls on, and copied to its whole-pixel place: the markers move by at most
// a 32nd of a pixel, which shows only in the shading of their edges.
class StampedMarkers : public PlotItem {
public:
    // With the series: above the grid and axes, under the legend.
    explicit StampedMarkers(QChart *chart) : PlotItem(chart, 0.5) {}

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QTransform toDevice = painter->deviceTransform();
        // Copies need whole device pixels: on a scaled screen every marker is drawn as it is.
        const std::optional<QPoint> window = windowPixels(painter);
        const bool copies = window.has_value();
        painter->save();
        painter->setClipRect(m_chart->plotArea(), Qt::IntersectClip); // as the series' markers
        if (copies)
            painter->setWorldTransform(QTransform());
        for (QAbstractSeries *series : m_chart->series()) {
            auto *scatter = qobject_cast<QScatterSeries *>(series);
            if (!scatter || scatter->pointsVisible() || !scatter->isVisible())
                continue;
            const qreal size = scatter->markerSize();
            const QPen pen = markerPen(scatter);
            const QPointF half = centreOf(pen, size);
            const QList<QPointF> points = scatter->points();
            if (!copies) {
                painter->setPen(pen);
                painter->setBrush(scatter->brush());
                for (const QPointF &point : points)
                    painter->drawEllipse(
                        QRectF(m_chart->mapToPosition(point, scatter) - half, QSizeF(size, size)));
                continue;
            }
            const Look look{pen, scatter->brush().color(), size};
            for (const QPointF &point : points) {
                const QPointF corner = toDevice.map(m_chart->mapToPosition(point, scatter) - half);
                const double x = std::round(corner.x() * Steps), y = std::round(corner.y() * Steps);
                const int wholeX = int(std::floor(x / Steps)), wholeY = int(std::floor(y / Steps));
                const QImage &picture = stamp(look, int(x) - wholeX * Steps, int(y) - wholeY * Steps);
                painter->drawImage(QPoint(wholeX - Margin, wholeY - Margin) - *window, picture);
            }
        }
        painter->restore();
    }

private:
    static constexpr int Margin = 2; // room for the outline's half and its smoothed edge
    static constexpr int Steps = 16; // a marker's places within a pixel, each way

    // Where a series puts a marker's corner from its point: half the marker's outer bounds
    // (outline included) up and left.
    QPointF centreOf(const QPen &pen, qreal size)
    {
        const auto key = std::make_pair(pen.widthF(), size);
        if (const auto found = m_centres.find(key); found != m_centres.end())
            return found->second;
        QGraphicsEllipseItem marker(0, 0, size, size);
        marker.setPen(pen);
        const QRectF bounds = marker.boundingRect();
        return m_centres.emplace(key, QPointF(bounds.width() / 2, bounds.height() / 2)).first->second;
    }

    struct Look {
        QPen pen;
        QColor fill;
        qreal size;
    };

    // A marker of `look` with its corner `stepsX`, `stepsY` steps of a pixel into the
    // picture's first pixel past the margin, as the series draws it.
    const QImage &stamp(const Look &look, int stepsX, int stepsY)
    {
        const auto key = std::make_tuple(look.pen.color().rgba(), look.pen.widthF(), look.fill.rgba(),
                                         look.size, stepsX, stepsY);
        if (const auto found = m_stamps.find(key); found != m_stamps.end())
            return found->second;
        const int side = int(std::ceil(look.size)) + 2 * Margin + 1;
        QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(look.pen);
        painter.setBrush(look.fill);
        painter.drawEllipse(
            QRectF(Margin + double(stepsX) / Steps, Margin + double(stepsY) / Steps, look.size, look.size));
        painter.end();
        return m_stamps.emplace(key, std::move(picture)).first->second;
    }

    std::map<std::tuple<QRgb, qreal, QRgb, qreal, int, int>, QImage> m_stamps;
    std::map<std::pair<qreal, qreal>, QPointF> m_centres;
};

// Category labels of one axis must differ; an invisible mark keeps equal texts apart.
QString uniqueLabel(QString text, QSet<QString> &used)
{
    while (used.contains(text))
        text += QChar(0x200B);
    used.insert(text);
    return text;
}

} // namespace

struct MSChart::Private {
    VariantTable table;
    QStringList labels; // series labels, series 1 first
    int column = 1;
    int type = Line2d;
    bool rebuildPending = false;
    bool axesAdded = false;

    QStackedLayout *stack = nullptr;
    QChartView *view = nullptr;
    QChart *chart = nullptr;
    QCategoryAxis *axisX = nullptr;
    QValueAxis *axisY = nullptr;
    Chart3dView *view3d = nullptr;
    ChartPieView *pieView = nullptr;

    // The 2-D series drawn now (owned by the chart), the series number of each, and the type
    // they were built for: a new table of the same shape only replaces their points.
    QList<QAbstractSeries *> pieces;
    QList<int> pieceSeries;
    QHash<QAbstractSeries *, BarsFill *> fills;    // of the bars series that do not fill themselves
    QHash<QAbstractSeries *, AreaDrawing *> areas; // of the area series, drawn here without markers
    int builtType = -1;
};

MSChart::MSChart(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setFont(chartFont(8.25));
    d->stack = new QStackedLayout(this);
    d->stack->setContentsMargins(0, 0, 0, 0);

    d->chart = new QChart;
    d->chart->setBackgroundRoundness(0);
    // The theme's background is a gradient from white to white: a plain white brush paints the
    // same pixels without working out the gradient at every one of them on each repaint.
    d->chart->setBackgroundBrush(Qt::white);
    d->chart->setMargins(QMargins(2, 4, 2, 2));
    d->chart->layout()->setContentsMargins(0, 0, 0, 0);
    d->chart->setLocalizeNumbers(true);
    d->chart->legend()->setAlignment(Qt::AlignRight);
    d->chart->legend()->setFont(chartFont(8));
    d->axisX = new QCategoryAxis(d->chart);
    d->axisY = new QValueAxis(d->chart);
    for (QAbstractAxis *axis :
         {static_cast<QAbstractAxis *>(d->axisX), static_cast<QAbstractAxis *>(d->axisY)}) {
        axis->setLabelsFont(chartFont(7.5));
        axis->setGridLineColor(QColor(215, 217, 224));
    }
    d->axisX->setGridLineVisible(true);

    new StampedMarkers(d->chart); // owned by the chart
    d->view = new QChartView(d->chart, this);
    d->view->setRenderHint(QPainter::Antialiasing, true);
    d->view->setFrameShape(QFrame::NoFrame);
    // The chart has nothing to do with keys: no stop of the keyboard order.
    d->view->setFocusPolicy(Qt::NoFocus);
    // A new table moves axis labels in several layout passes; repainting only the rectangles
    // the scene reports left pieces of old labels on screen, so every change repaints the view.
    d->view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    d->view3d = new Chart3dView(this);
    d->stack->addWidget(d->view);
    d->stack->addWidget(d->view3d);
    d->pieView = new ChartPieView(this);
    d->stack->addWidget(d->pieView);
    scheduleRebuild();
}

MSChart::~MSChart() = default;

void MSChart::setChartData(const VariantTable &data)
{
    d->table = data;
    scheduleRebuild();
}

VariantTable MSChart::ChartData() const
{
    return d->table;
}

int MSChart::Column() const
{
    return d->column;
}

void MSChart::setColumn(int series)
{
    if (series < 1)
        return;
    d->column = series;
}

QString MSChart::ColumnLabel() const
{
    return d->column <= d->labels.size() ? d->labels.at(d->column - 1) : QString();
}

void MSChart::setColumnLabel(const QString &label)
{
    while (d->labels.size() < d->column)
        d->labels.append(QString());
    d->labels[d->column - 1] = label;
    scheduleRebuild();
}

int MSChart::ChartType() const
{
    return d->type;
}

void MSChart::setChartType(int type)
{
    if (!isKnownType(type) || type == d->type)
        return;
    d->type = type;
    scheduleRebuild();
}

void MSChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleRebuild(); // the category labels thin out to the width
}

void MSChart::scheduleRebuild()
{
    if (d->rebuildPending)
        return;
    d->rebuildPending = true;
    QMetaObject::invokeMethod(this, &MSChart::rebuild, Qt::QueuedConnection);
}

namespace ChartPieces {

// One drawn piece of a series: a line, a set of points or an area over a base line. Bars
// thinner than a pixel show only their outline's colour; they are drawn as one column per pixel.
// More bars than a fill takes are outlined by the series and filled by a BarsFill under it, a
// few at a time or (closer bars) in bands.
enum class PieceKind { Line, Scatter, Area, Bars, Columns, GroupedBars, BandedBars };

struct Piece {
    PieceKind kind;
    QList<QPointF> points;
};

} // namespace ChartPieces

namespace {

using ChartPieces::Piece;
using ChartPieces::PieceKind;

// The pixels the plot spans and the values its height spans, for drawing at most what a
// pixel can show.
struct PlotPixels {
    double width = 1;
    double height = 1;
    double min = 0;
    double max = 1;
    // Device pixels the plot cannot exceed (the widget's): scales that never understate a
    // distance on the screen.
    double widthBound = 1;
    double heightBound = 1;
    bool markers = false; // each point shows a marker
};

// An area's outline without the points that lie within a 64th of a device pixel of the line
// through the points kept beside them (the rasterizer holds coordinates to a 64th of a pixel).
// Over a thousand rows a few hundred pixels wide, the stroke of every point's corner costs
// several times the rest of the chart; the outline drawn differs only in the shading of its
// edge pixels, by a few levels. A straight run still keeps a point at least every MaxRise pixels
// of height: Qt's rasterizer walks an edge's whole height again for every band of rows it
// renders, so one edge down the plot's height cost more than all the rest of the area (a
// 60-row balance: 15.8 M instructions for the first paint, 10.1 M with its rows kept).
constexpr double MaxRise = 32;
QList<QPointF> withoutStraightRuns(const QList<QPointF> &points, double perRow, double perValue)
{
    const qsizetype count = points.size();
    if (count < 3)
        return points;
    constexpr double Tolerance = 1.0 / 64;
    std::vector<char> keep(count, 0);
    keep.front() = keep.back() = 1;
    // Each stretch keeps its point furthest from the line between its ends, if that is further
    // than the tolerance, and is looked at again as two stretches.
    std::vector<std::pair<qsizetype, qsizetype>> stretches{{0, count - 1}};
    while (!stretches.empty()) {
        const auto [from, to] = stretches.back();
        stretches.pop_back();
        if (to - from < 2)
            continue;
        const double x0 = points.at(from).x() * perRow, y0 = points.at(from).y() * perValue;
        const double dx = points.at(to).x() * perRow - x0, dy = points.at(to).y() * perValue - y0;
        const double length = std::hypot(dx, dy);
        double furthest = -1;
        qsizetype at = from;
        for (qsizetype i = from + 1; i < to; ++i) {
            const double px = points.at(i).x() * perRow - x0, py = points.at(i).y() * perValue - y0;
            const double distance = length > 0 ? std::abs(px * dy - py * dx) / length : std::hypot(px, py);
            if (distance > furthest) {
                furthest = distance;
                at = i;
            }
        }
        if (furthest <= Tolerance && std::abs(dy) > MaxRise)
            at = (from + to) / 2; // straight, but too steep for one edge
        else if (furthest <= Tolerance)
            continue;
        keep[at] = 1;
        stretches.push_back({from, at});
        stretches.push_back({at, to});
    }
    QList<QPointF> kept;
    for (qsizetype i = 0; i < count; ++i) {
        if (keep[i])
            kept.append(points.at(i));
    }
    return kept;
}

// Where many rows share a pixel column, one column per pixel: its rows' value furthest from the
// base, from the base up (or down) to it, the columns of a run side by side as one outline.
Piece pixelColumns(const QList<std::optional<double>> &values, double perRow)
{
    Piece piece{PieceKind::Columns, {}};
    const int rows = int(values.size());
    bool open = false;
    double lastEdge = 0;
    for (int r = 1; r <= rows;) {
        const int column = int(std::floor((r - 1) * perRow));
        const int first = r;
        std::optional<double> value;
        for (; r <= rows && int(std::floor((r - 1) * perRow)) == column; ++r) {
            const auto &v = values.at(r - 1);
            if (v && (!value || std::fabs(*v) > std::fabs(*value)))
                value = v;
        }
        if (!value) {
            if (open)
                piece.points << QPointF(lastEdge, 0);
            open = false;
            continue;
        }
        const double from = first - 0.5, to = r - 0.5;
        if (!open)
            piece.points << QPointF(from, 0);
        open = true;
        piece.points << QPointF(from, *value) << QPointF(to, *value);
        lastEdge = to;
    }
    if (open)
        piece.points << QPointF(lastEdge, 0);
    return piece;
}

// Bars whose gaps are estimated at this many pixels or more (twice what is needed, as the plot's
// width is estimated before the chart is laid out) are filled a few at a time: with at least a
// pixel between two bars on the screen, no pixel has two fills' edges.
constexpr double MinimumGapToSplit = 2.0;

// The pieces of series s: bars as one piece; lines, steps, areas and points one piece per run
// of rows that have numbers.
QList<Piece> piecesOf(const ChartModel::Data &data, int type, int s, const PlotPixels &plot)
{
    const auto &values = data.series.at(s);
    const int seriesCount = int(data.series.size());
    QList<Piece> pieces;
    const bool bars = type == MSChart::Bar2d || (type == MSChart::Combination2d && s == 0);
    const double perRow = plot.width / std::max(1, data.rows); // pixels a row spans
    if (bars) {
        // Each row a box from the base to its value; the series of a row stand side by side.
        const int sideBySide = type == MSChart::Bar2d ? std::max(1, seriesCount) : 1;
        const double share = 0.8 / sideBySide;
        const double offset = type == MSChart::Bar2d ? s * share : 0;
        if (share * perRow <= 1.0) {
            // A bar no wider than a pixel is all outline, and so is the gap between two.
            pieces.append(pixelColumns(values, perRow));
            return pieces;
        }
        Piece piece{PieceKind::Bars, {}};
        piece.points.reserve(data.rows * 4);
        for (int r = 1; r <= data.rows; ++r) {
            if (!values.at(r - 1))
                continue;
            const double from = r - 0.4 + offset, to = from + share;
            const double v = *values.at(r - 1);
            piece.points << QPointF(from, 0) << QPointF(from, v) << QPointF(to, v) << QPointF(to, 0);
        }
        if (piece.points.size() / 4 > BarsPerFill)
            piece.kind =
                (1 - share) * perRow < MinimumGapToSplit ? PieceKind::BandedBars : PieceKind::GroupedBars;
        pieces.append(std::move(piece));
        return pieces;
    }
    const PieceKind kind = type == MSChart::XY2d     ? PieceKind::Scatter
                           : type == MSChart::Area2d ? PieceKind::Area
                                                     : PieceKind::Line;
    // Points: one that would stand within a pixel of the point drawn before adds nothing to see.
    const double perValue = plot.height / std::max(plot.max - plot.min, std::numeric_limits<double>::min());
    int r = 1;
    do {
        while (r <= data.rows && !values.at(r - 1))
            ++r;
        Piece piece{kind, {}};
        QPointF drawn(-10, -10); // in pixels
        for (; r <= data.rows && values.at(r - 1); ++r) {
            const double v = *values.at(r - 1);
            if (type == MSChart::Step2d) {
                piece.points << QPointF(r - 0.5, v) << QPointF(r + 0.5, v);
            } else if (kind == PieceKind::Scatter) {
                const QPointF pixel((r - 0.5) * perRow, (v - plot.min) * perValue);
                if (std::fabs(pixel.x() - drawn.x()) >= 1 || std::fabs(pixel.y() - drawn.y()) >= 1) {
                    piece.points << QPointF(r, v);
                    drawn = pixel;
                }
            } else {
                piece.points << QPointF(r, v);
            }
        }
        if (piece.points.isEmpty() && !pieces.isEmpty())
            break;
        if (kind == PieceKind::Area && !plot.markers) {
            piece.points = withoutStraightRuns(
                piece.points, plot.widthBound / std::max(1, data.rows),
                plot.heightBound / std::max(plot.max - plot.min, std::numeric_limits<double>::min()));
        }
        pieces.append(std::move(piece));
    } while (r <= data.rows);
    return pieces;
}

QList<QPointF> baseOf(const QList<QPointF> &points)
{
    const double from = points.isEmpty() ? 0 : points.first().x();
    const double to = points.isEmpty() ? 0 : points.last().x();
    return {{from, 0}, {to, 0}};
}

// Gives a series its points unless it has them already: each replace lays them all out again,
// and a resize would lay them out once for the old plot and again for the new.
void replaceChanged(QXYSeries *series, const QList<QPointF> &points)
{
    if (series->points() != points)
        series->replace(points);
}

// Gives an existing series of the same kind its new points, without a new series.
void updatePiece(QAbstractSeries *series, const Piece &piece)
{
    if (auto *area = qobject_cast<QAreaSeries *>(series)) {
        replaceChanged(area->upperSeries(), piece.points);
        replaceChanged(area->lowerSeries(), baseOf(piece.points));
    } else if (auto *xy = qobject_cast<QXYSeries *>(series)) {
        replaceChanged(xy, piece.points);
    }
}

// An area's fill: the series' colour, see-through.
QColor areaFill(QColor colour)
{
    colour.setAlpha(150);
    return colour;
}

// Markers of a few points are large and the series' own; of many, small and stamped by the
// chart, the series then without a pen. Only what differs is set, as each setting lays the
// points out again.
void setScatterMarkers(QScatterSeries *scatter, bool markers)
{
    const qreal size = markers ? 9 : 5;
    if (scatter->markerSize() != size)
        scatter->setMarkerSize(size);
    if (scatter->pointsVisible() != markers)
        scatter->setPointsVisible(markers);
    const QPen pen = markers ? markerPen(scatter) : QPen(Qt::NoPen);
    if (scatter->pen() != pen)
        scatter->setPen(pen);
    // Hidden markers as squares, whose bounds Qt finds without stroking a circle's outline.
    const auto shape = markers ? QScatterSeries::MarkerShapeCircle : QScatterSeries::MarkerShapeRectangle;
    if (scatter->markerShape() != shape)
        scatter->setMarkerShape(shape);
}

PieceKind kindOf(const QAbstractSeries *series)
{
    if (const auto *area = qobject_cast<const QAreaSeries *>(series))
        return PieceKind(area->property("kind").toInt());
    if (qobject_cast<const QScatterSeries *>(series))
        return PieceKind::Scatter;
    return PieceKind::Line;
}

// A new series of `piece`'s kind in the series' colour, without points: they are given once
// the series is on the chart's axes, as a series lays its points out again at each step there.
QAbstractSeries *newSeries(const Piece &piece, const QColor &colour, bool markers)
{
    if (piece.kind == PieceKind::Scatter) {
        auto *scatter = new QScatterSeries;
        scatter->setColor(colour);
        scatter->setBorderColor(colour.darker(130));
        scatter->setProperty(MarkerPen, scatter->pen());
        setScatterMarkers(scatter, markers);
        return scatter;
    }
    if (piece.kind == PieceKind::Line) {
        auto *line = new QLineSeries;
        line->setPen(QPen(colour, 2));
        line->setPointsVisible(markers);
        line->setMarkerSize(8);
        return line;
    }
    auto *area = new QAreaSeries;
    area->setUpperSeries(new QLineSeries(area));
    area->setLowerSeries(new QLineSeries(area));
    area->setProperty("kind", int(piece.kind));
    if (piece.kind == PieceKind::Area) {
        area->setBrush(areaFill(colour));
        area->setPen(QPen(colour.darker(120), 1.5));
        area->setPointsVisible(markers);
    } else if (piece.kind == PieceKind::Columns) {
        area->setBrush(colour.darker(125));
        area->setPen(QPen(colour.darker(125), 1));
    } else if (piece.kind == PieceKind::Bars) {
        area->setBrush(colour);
        area->setPen(QPen(colour.darker(125), 1));
    } else { // drawn by a BarsFill, the series only holding the points and the legend entry
        area->setBrush(Qt::NoBrush);
        area->setPen(Qt::NoPen);
        area->setProperty(OutlinePen, QPen(colour.darker(125), 1));
    }
    return area;
}

} // namespace

void MSChart::rebuild()
{
    d->rebuildPending = false;
    const ChartModel::Data data = ChartModel::fromTable(d->table);
    if (isThreeD(d->type)) {
        d->view3d->setContent(data, d->labels, shapeOf(d->type));
        d->stack->setCurrentWidget(d->view3d);
        return;
    }
    if (d->type == Pie2d) {
        d->pieView->setContent(data, d->labels);
        d->stack->setCurrentWidget(d->pieView);
        return;
    }
    d->stack->setCurrentWidget(d->view);
    QChart *chart = d->chart;
    const int seriesCount = int(data.series.size());
    auto labelOf = [&](int s) { return s < d->labels.size() ? d->labels.at(s) : QString(); };

    // Value axis with round steps, as many as the height allows. Each setting lays the chart
    // out again, so only what changed is set.
    const QFontMetrics labelMetrics(chartFont(7.5));
    const int plotHeight = std::max(20, height() - 2 * labelMetrics.height() - 10);
    const auto scale =
        ChartModel::niceScale(data.minValue, data.maxValue, std::clamp(plotHeight / 28, 1, 10));
    if (d->axisY->min() != scale.min || d->axisY->max() != scale.max)
        d->axisY->setRange(scale.min, scale.max);
    if (d->axisY->tickCount() != scale.ticks())
        d->axisY->setTickCount(scale.ticks());
    const QString format = QStringLiteral("%.%1f").arg(scale.decimals);
    if (d->axisY->labelFormat() != format)
        d->axisY->setLabelFormat(format);

    // The plot's width: what the legend leaves.
    int legendWidth = 0;
    const QFontMetrics legendMetrics(chartFont(8));
    for (int s = 0; s < seriesCount; ++s)
        legendWidth = std::max(legendWidth, legendMetrics.horizontalAdvance(labelOf(s)));
    const double plotWidth = width() - legendWidth - 90;
    updateCategoryAxis(data, plotWidth, labelMetrics);
    // The axes join the chart set for the first table: joined before, every setting above
    // would lay their labels out once more.
    if (!d->axesAdded) {
        chart->addAxis(d->axisX, Qt::AlignBottom);
        chart->addAxis(d->axisY, Qt::AlignLeft);
        d->axesAdded = true;
    }

    // The series: where the new pieces match the drawn ones in number and kind, the drawn
    // series take the new points; otherwise they are built afresh.
    // The plot's pixels as estimated above: the chart is laid out only when it is drawn.
    PlotPixels plot;
    plot.width = std::max(1.0, plotWidth);
    plot.height = plotHeight;
    plot.min = scale.min;
    plot.max = scale.max;
    plot.widthBound = std::max(1, width()) * devicePixelRatioF();
    plot.heightBound = std::max(1, height()) * devicePixelRatioF();
    const bool markers = data.rows <= 40;
    plot.markers = markers;
    QList<QList<Piece>> pieces;
    for (int s = 0; s < seriesCount; ++s)
        pieces.append(piecesOf(data, d->type, s, plot));
    if (updateDrawnSeries(pieces, markers))
        return;
    chart->removeAllSeries();
    qDeleteAll(d->fills);
    d->fills.clear();
    qDeleteAll(d->areas);
    d->areas.clear();
    d->pieces.clear();
    d->pieceSeries.clear();
    d->builtType = d->type;
    for (int s = 0; s < seriesCount; ++s)
        buildSeries(pieces.at(s), s, labelOf(s), markers);
}

// The category axis on the row index: row r spans r - 0.5 to r + 0.5, so equal labels of
// many rows never merge rows. Only what changed is set.
void MSChart::updateCategoryAxis(const ChartModel::Data &data, double plotWidth,
                                 const QFontMetrics &labelMetrics)
{
    const int rows = std::max(1, data.rows);
    const auto runs = ChartModel::labelRuns(data.rowLabels);
    const auto labels = ChartModel::axisLabels(runs, data.rows, plotWidth, labelMetrics);
    QSet<QString> used;
    QList<QPair<QString, double>> categories;
    if (labels.centred) {
        for (const auto &run : runs)
            categories.append({uniqueLabel(run.text, used), run.last + 0.5});
    } else {
        for (const auto &label : labels.labels)
            categories.append({uniqueLabel(label.text, used), label.position});
    }
    const double start = labels.centred ? 0.5 : 0.5 - 1e-6;
    const auto position =
        labels.centred ? QCategoryAxis::AxisLabelsPositionCenter : QCategoryAxis::AxisLabelsPositionOnValue;
    QCategoryAxis *axisX = d->axisX;
    QList<QPair<QString, double>> present;
    for (const QString &label : axisX->categoriesLabels())
        present.append({label, axisX->endValue(label)});
    if (present != categories || axisX->startValue() != start || axisX->labelsPosition() != position) {
        for (const QString &label : axisX->categoriesLabels())
            axisX->remove(label);
        axisX->setStartValue(start);
        axisX->setLabelsPosition(position);
        for (const auto &[text, end] : categories)
            axisX->append(text, end);
    }
    if (axisX->min() != 0.5 || axisX->max() != rows + 0.5)
        axisX->setRange(0.5, rows + 0.5);
}

// Where the new pieces match the drawn ones in number and kind, the drawn series take the new
// points and this is true; otherwise nothing is changed and the series are to be built afresh.
bool MSChart::updateDrawnSeries(const QList<QList<ChartPieces::Piece>> &pieces, bool markers)
{
    QChart *chart = d->chart;
    const int seriesCount = int(pieces.size());
    auto labelOf = [&](int s) { return s < d->labels.size() ? d->labels.at(s) : QString(); };
    bool same = d->builtType == d->type && d->pieceSeries.size() == d->pieces.size();
    for (int s = 0, i = 0; same && s < seriesCount; ++s) {
        for (const Piece &piece : pieces.at(s)) {
            same = i < d->pieces.size() && d->pieceSeries.at(i) == s && kindOf(d->pieces.at(i)) == piece.kind;
            ++i;
            if (!same)
                break;
        }
    }
    qsizetype total = 0;
    for (const auto &list : pieces)
        total += list.size();
    same = same && total == d->pieces.size();
    if (!same)
        return false;
    bool legendChanged = false;
    for (int s = 0, i = 0; s < seriesCount; ++s) {
        bool first = true;
        for (const Piece &piece : pieces.at(s)) {
            QAbstractSeries *series = d->pieces.at(i++);
            // Each change of a marker or the legend lays the chart out again: only what
            // differs is set.
            if (auto *scatter = qobject_cast<QScatterSeries *>(series))
                setScatterMarkers(scatter, markers);
            else if (auto *xy = qobject_cast<QXYSeries *>(series); xy && xy->pointsVisible() != markers)
                xy->setPointsVisible(markers);
            if (BarsFill *fill = d->fills.value(series))
                fill->setBars(piece.points, piece.kind == PieceKind::BandedBars);
            else
                updatePiece(series, piece);
            if (auto *area = qobject_cast<QAreaSeries *>(series);
                area && piece.kind == PieceKind::Area && area->pointsVisible() != markers)
                area->setPointsVisible(markers);
            if (AreaDrawing *drawing = d->areas.value(series))
                drawing->setDrawn(!markers);
            const bool shown = first && !labelOf(s).isEmpty();
            for (QLegendMarker *marker : chart->legend()->markers(series)) {
                if (marker->isVisible() != shown) {
                    marker->setVisible(shown);
                    legendChanged = true;
                }
                if (marker->label() != labelOf(s)) {
                    marker->setLabel(labelOf(s));
                    legendChanged = true;
                }
            }
            first = false;
        }
    }
    // A marker shown, hidden or renamed does not lay the legend out again by itself: without
    // this the labels of a first schedule after an empty start would find no room beside the
    // plot, and new names would keep the old names' room (and, on screen, their text).
    if (legendChanged) {
        chart->legend()->layout()->invalidate();
        chart->layout()->invalidate();
    }
    return true;
}

void MSChart::buildSeries(const QList<Piece> &pieces, int s, const QString &label, bool markers)
{
    QChart *chart = d->chart;
    const QColor colour = ChartModel::seriesColour(s + 1);
    bool first = true;
    for (const Piece &piece : pieces) {
        QAbstractSeries *series = newSeries(piece, colour, markers);
        const bool filled = piece.kind == PieceKind::GroupedBars || piece.kind == PieceKind::BandedBars;
        if (filled) { // made just before the series, so it stands just under it
            auto *fill = new BarsFill(chart, series, colour, series->property(OutlinePen).value<QPen>());
            fill->setBars(piece.points, piece.kind == PieceKind::BandedBars);
            d->fills.insert(series, fill);
        }
        AreaDrawing *drawing = nullptr;
        if (piece.kind == PieceKind::Area) // made just before the series, as a BarsFill
            drawing =
                d->areas.insert(series, new AreaDrawing(chart, static_cast<QAreaSeries *>(series))).value();
        chart->addSeries(series);
        series->attachAxis(d->axisX);
        series->attachAxis(d->axisY);
        if (!filled)
            updatePiece(series, piece);
        if (drawing)
            drawing->setDrawn(!markers);
        // One legend entry per labelled series, whatever pieces draw it.
        for (QLegendMarker *marker : chart->legend()->markers(series)) {
            marker->setVisible(first && !label.isEmpty());
            marker->setLabel(label);
            if (piece.kind == PieceKind::Columns)
                marker->setBrush(colour); // the series' colour, as for bars of any width
            if (filled) {                 // as the fill shows it
                marker->setBrush(colour);
                marker->setPen(Qt::NoPen);
            }
            if (drawing) { // as the series showed it, whoever draws it
                marker->setBrush(areaFill(colour));
                marker->setPen(series->property(OutlinePen).value<QPen>());
            }
        }
        first = false;
        d->pieces.append(series);
        d->pieceSeries.append(s);
    }
}
