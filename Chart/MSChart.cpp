#include "Chart/MSChart.h"

#include "Chart/Chart3dView.h"
#include "Chart/ChartModel.h"
#include "Chart/ChartPieView.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsEffect>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScatterSeries>
#include <QSet>
#include <QStackedLayout>
#include <QValueAxis>
#include <QXYSeries>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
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

// The 32-bit premultiplied picture the painter's raster engine draws on, or none.
const QImage *rasterTarget(QPainter *painter)
{
    QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(engine->paintDevice());
    const QImage::Format format = image->format();
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32 ? image : nullptr;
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

// The device's pixels as a paint may read them and copy them back: the raster engine's 32-bit
// picture and the view's whole-pixel place in it, with no opacity or other composition.
struct DevicePixels {
    const QImage *target;
    QPoint window;
};
std::optional<DevicePixels> devicePixels(QPainter *painter)
{
    const QImage *target = rasterTarget(painter);
    const std::optional<QPoint> window = windowPixels(painter);
    if (!target || !window || painter->opacity() != 1 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    return DevicePixels{target, *window};
}

// A piece of a bars series, drawn as the series draws itself (a fill of more bars than a group
// in bands of pixel columns, see drawBanded) and then reused: drawing it is a function of the
// pixels under it and of its points, look and place, so the device pixels it can touch are kept
// as they were before and after it was drawn, and while its points, look and place and the
// pixels under it stay the same, a paint copies the pixels after. A repaint of bars then costs a
// comparison and a copy, where the rasterizer's cost grows with the square of the edges on a row.
// Where pixels cannot be read or copied as they are (a scaled or rotated painter, a window at a
// fraction of a pixel, an opacity, another paint engine or pixel format, a paint clipped within
// the piece) it is drawn as before.
class BarsPicture : public QGraphicsEffect {
public:
    static constexpr int BandWidth = 32; // device pixels

    BarsPicture(QGraphicsItem *item, QAreaSeries *series, QChart *chart, bool banded)
        : m_item(item), m_series(series), m_chart(chart), m_banded(banded)
    {
    }

protected:
    void draw(QPainter *painter) override
    {
        const std::optional<DevicePixels> device = devicePixels(painter);
        if (!device) {
            drawDirect(painter);
            return;
        }
        const QImage *target = device->target;
        const QTransform toDevice = painter->deviceTransform();
        Look look{{},
                  m_series->pen(),
                  m_series->brush(),
                  m_chart->plotArea().size(),
                  toDevice.dx(),
                  toDevice.dy(),
                  painter->renderHints(),
                  {}};
        const QPainterPath path = m_item->shape();
        look.points.reserve(path.elementCount());
        for (int e = 0; e < path.elementCount(); ++e)
            look.points.append(path.elementAt(e));
        // The pixels the piece can touch: its path and outline, within the plot it is clipped to.
        const double margin = look.pen.style() == Qt::NoPen ? 1 : look.pen.widthF() + 1;
        const QRectF reach = path.controlPointRect().adjusted(-margin, -margin, margin, margin) &
                             QRectF(QPointF(0, 0), look.plot).adjusted(-1, -1, 1, 1);
        look.pixels = reach.translated(look.dx, look.dy).toAlignedRect() & target->rect();
        if (look.pixels.isEmpty()) {
            drawDirect(painter);
            return;
        }
        if (look == m_look && samePixels(*target, look.pixels, m_before)) {
            painter->save();
            painter->setWorldTransform(QTransform());
            painter->setCompositionMode(QPainter::CompositionMode_Source);
            painter->drawImage(look.pixels.topLeft() - device->window, m_after);
            painter->restore();
            return;
        }
        // Kept only when the paint may reach every pixel of the piece (the clip in device pixels,
        // allowing for its rounding to the painter's fractions of a pixel and back).
        const bool whole = !painter->hasClipping() ||
                           toDevice.map(painter->clipRegion()).contains(look.pixels.adjusted(-2, -2, 2, 2));
        QImage before = whole ? target->copy(look.pixels) : QImage();
        drawDirect(painter);
        if (!whole || before.format() != target->format()) {
            m_look = Look();
            return;
        }
        m_look = std::move(look);
        m_before = std::move(before);
        m_after = target->copy(m_look.pixels);
    }

private:
    // What drawing the piece depends on besides the pixels under it: the path's points, the
    // series' pen and brush, the plot's size and the device place, and the pixels it can touch.
    struct Look {
        QList<QPointF> points;
        QPen pen;
        QBrush brush;
        QSizeF plot;
        double dx = 0, dy = 0;
        QPainter::RenderHints hints;
        QRect pixels;
        bool operator==(const Look &other) const
        {
            return points.size() == other.points.size() &&
                   std::equal(points.begin(), points.end(), other.points.begin(),
                              [](QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }) &&
                   pen == other.pen && brush == other.brush && plot == other.plot && dx == other.dx &&
                   dy == other.dy && hints == other.hints && pixels == other.pixels;
        }
    };

    static bool samePixels(const QImage &target, const QRect &pixels, const QImage &kept)
    {
        if (kept.size() != pixels.size() || kept.format() != target.format())
            return false;
        const size_t bytes = size_t(pixels.width()) * 4;
        for (int y = 0; y < pixels.height(); ++y) {
            const uchar *line = target.constScanLine(pixels.y() + y) + size_t(pixels.x()) * 4;
            if (std::memcmp(line, kept.constScanLine(y), bytes) != 0)
                return false;
        }
        return true;
    }

    void drawDirect(QPainter *painter)
    {
        if (m_banded)
            drawBanded(painter);
        else
            drawSource(painter);
    }

    // Fills a series of bars drawn whole once per band of whole device pixel columns, clipped to
    // the band and with only the bars that reach into it: antialiased coverage of a pixel depends
    // only on the path inside it, so the picture is that of one fill, while the rasterizer, whose
    // cost grows with the square of the edges on a row, sees a band's worth of them.
    void drawBanded(QPainter *painter)
    {
        const QTransform toDevice = painter->deviceTransform();
        const QPainterPath path = m_item->shape();
        // The series' path: the bars' corners from left to right (a corner that repeats the one
        // before is left out), then the base back to the first. Every bar starts and ends on the
        // base, so a run of corners between two on the base, closed along it, is a run of bars.
        int count = path.elementCount();
        while (count > 1 && path.elementAt(count - 1).x < path.elementAt(count - 2).x)
            --count;
        if (toDevice.type() > QTransform::TxTranslate || count < 2) {
            drawSource(painter);
            return;
        }
        const double dx = toDevice.dx();
        const double base = path.elementAt(0).y;
        std::vector<int> onBase;
        for (int e = 0; e < count; ++e) {
            if (path.elementAt(e).y == base)
                onBase.push_back(e);
        }
        auto xOf = [&](int e) { return path.elementAt(e).x + dx; };
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_series->brush());
        painter->setClipRect(QRectF(QPointF(0, 0), m_chart->plotArea().size())); // as the series
        const int from = int(std::floor(xOf(0))), to = int(std::ceil(xOf(count - 1)));
        for (int x = from; x <= to; x += BandWidth) {
            // The corners from the last on the base left of the band's pixels and those touching
            // its edges to the first on the base right of them.
            auto after =
                std::partition_point(onBase.begin(), onBase.end(), [&](int e) { return xOf(e) <= x - 1; });
            const int first = after == onBase.begin() ? 0 : *(after - 1);
            auto past = std::partition_point(onBase.begin(), onBase.end(),
                                             [&](int e) { return xOf(e) < x + BandWidth + 1; });
            const int last = past == onBase.end() ? count - 1 : *past;
            if (last <= first)
                continue;
            QPolygonF polygon;
            for (int e = first; e <= last; ++e)
                polygon << QPointF(path.elementAt(e).x, path.elementAt(e).y);
            QPainterPath band;
            band.addPolygon(polygon);
            band.closeSubpath();
            painter->save();
            painter->setClipRect(QRectF(x - dx, -1e6, BandWidth, 2e6), Qt::IntersectClip);
            painter->drawPath(band);
            painter->restore();
        }
        painter->restore();
    }

    QGraphicsItem *m_item;
    QAreaSeries *m_series;
    QChart *m_chart;
    bool m_banded;
    Look m_look;
    QImage m_before, m_after; // the piece's pixels before and after it was drawn
};

// Markers of a scatter series larger than their points' spacing, so many that drawing each as
// an antialiased ellipse costs several times the rest of the chart (a thousand rows). The
// series' own markers are hidden; each marker's picture is drawn here once per look and 16th of
// a device pixel it falls on, and copied to its whole-pixel place: the markers move by at most
// a 32nd of a pixel, which shows only in the shading of their edges.
class StampedMarkers : public QGraphicsObject {
public:
    explicit StampedMarkers(QChart *chart)
        : QGraphicsObject(chart), m_chart(chart), m_bounds(chart->plotArea())
    {
        // With the series: above the grid and axes, under the legend.
        setZValue(chart->legend()->zValue() - 0.5);
        connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF &plot) {
            prepareGeometryChange();
            m_bounds = plot;
        });
    }

    QRectF boundingRect() const override { return m_bounds; }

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
            const QPointF half = centreOf(scatter->pen(), size);
            const QList<QPointF> points = scatter->points();
            if (!copies) {
                painter->setPen(scatter->pen());
                painter->setBrush(scatter->brush());
                for (const QPointF &point : points)
                    painter->drawEllipse(
                        QRectF(m_chart->mapToPosition(point, scatter) - half, QSizeF(size, size)));
                continue;
            }
            const Look look{scatter->pen(), scatter->brush().color(), size};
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

    QChart *m_chart;
    QRectF m_bounds;
    std::map<std::tuple<QRgb, qreal, QRgb, qreal, int, int>, QImage> m_stamps;
    std::map<std::pair<qreal, qreal>, QPointF> m_centres;
};

// An area's translucent fill, painted once onto a transparent picture and laid over the plot
// at each repaint until its path, colour or place changes. Qt's raster engine hands a
// translucent fill of many spans to its thread pool in batches and waits for each: on a
// repaint that waiting, more than the arithmetic, was most of an area chart's time. The pixels
// are the same: the fill blends its colour times each pixel's coverage over the pixel, the
// picture holds that product (blended over nothing) and is blended over the pixel with the
// same arithmetic. The picture is painted with the device's own transform, its pixels the
// device's from the top-left corner on: the engine rounds each point to its grid after the
// transform, so a picture shifted by whole pixels may smooth an edge a level differently.
class CachedFill : public QGraphicsEffect {
public:
    CachedFill(QGraphicsItem *item, const QBrush &brush, QChart *chart)
        : m_item(item), m_brush(brush), m_chart(chart)
    {
    }

protected:
    void draw(QPainter *painter) override
    {
        const QPainterPath path = m_item->shape();
        const QRectF clip(QPointF(0, 0), m_chart->plotArea().size()); // as the series clips its path
        painter->save();
        painter->setClipRect(clip);
        if (!layOver(painter, path, clip)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_brush);
            painter->drawPath(path);
        }
        painter->restore();
        drawSource(painter); // the outline and the markers
    }

private:
    // Paths of the same points, to the bit (QPainterPath's own comparison allows a little).
    static bool samePath(const QPainterPath &a, const QPainterPath &b)
    {
        if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
            return false;
        for (int i = 0; i < a.elementCount(); ++i) {
            const QPainterPath::Element e = a.elementAt(i), f = b.elementAt(i);
            if (e.type != f.type || e.x != f.x || e.y != f.y)
                return false;
        }
        return true;
    }

    // Lays the picture of the fill over the painter's device; false where it cannot give the
    // fill's pixels.
    bool layOver(QPainter *painter, const QPainterPath &path, const QRectF &clip)
    {
        const std::optional<DevicePixels> pixels = devicePixels(painter);
        if (!pixels)
            return false;
        const QTransform toDevice = painter->deviceTransform();
        const QSize device = pixels->target->size();
        if (!m_painted || !samePath(m_path, path) || m_clip != clip || m_dx != toDevice.dx() ||
            m_dy != toDevice.dy() || m_device != device || m_hints != painter->renderHints()) {
            m_painted = true;
            m_path = path;
            m_clip = clip;
            m_dx = toDevice.dx();
            m_dy = toDevice.dy();
            m_device = device;
            m_hints = painter->renderHints();
            paintPicture();
        }
        if (!m_bounds.isEmpty()) {
            painter->setWorldTransform(QTransform());
            painter->drawImage(m_bounds.topLeft() - pixels->window, m_picture, m_bounds);
        }
        return true;
    }

    // The fill alone on transparent pixels of the device's grid, as far as it reaches on the
    // device. Zeroed memory is transparent pixels: rows above the fill are never written, so
    // the system gives them no memory.
    void paintPicture()
    {
        const QTransform toDevice = QTransform::fromTranslate(m_dx, m_dy);
        m_bounds = toDevice.mapRect(m_path.boundingRect() & m_clip)
                       .toAlignedRect()
                       .adjusted(-1, -1, 1, 1)
                       .intersected(QRect(QPoint(0, 0), m_device));
        m_picture = QImage();
        if (m_path.isEmpty() || m_bounds.isEmpty())
            return;
        const int width = m_bounds.right() + 1, height = m_bounds.bottom() + 1;
        const qsizetype perLine = qsizetype(width) * 4;
        void *pixels = std::calloc(size_t(height), size_t(perLine));
        if (!pixels) {
            m_bounds = QRect();
            return;
        }
        m_picture = QImage(
            static_cast<uchar *>(pixels), width, height, perLine, QImage::Format_ARGB32_Premultiplied,
            [](void *memory) { std::free(memory); }, pixels);
        QPainter picture(&m_picture);
        picture.setRenderHints(m_hints);
        picture.setTransform(toDevice);
        picture.setClipRect(m_clip);
        picture.setPen(Qt::NoPen);
        picture.setBrush(m_brush);
        picture.drawPath(m_path);
    }

    QGraphicsItem *m_item;
    QBrush m_brush;
    QChart *m_chart;
    bool m_painted = false;
    QPainterPath m_path;
    QRectF m_clip;
    double m_dx = 0, m_dy = 0;
    QSize m_device;
    QPainter::RenderHints m_hints;
    QImage m_picture;
    QRect m_bounds; // of the picture's pixels that are laid over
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
    int builtType = -1;
};

MSChart::MSChart(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setFont(chartFont(8.25));
    d->stack = new QStackedLayout(this);
    d->stack->setContentsMargins(0, 0, 0, 0);

    d->chart = new QChart;
    d->chart->setBackgroundRoundness(0);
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
enum class PieceKind { Line, Scatter, Area, Bars, Columns, BarsFill, BarsOutline };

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
// edge pixels, by a few levels.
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
        if (furthest > Tolerance) {
            keep[at] = 1;
            stretches.push_back({from, at});
            stretches.push_back({at, to});
        }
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
// width is estimated before the chart is laid out) are filled in groups of BarsPerFill: with at
// least a pixel between two bars on the screen, no pixel has two groups' edges.
constexpr double MinimumGapToSplit = 2.0;
constexpr qsizetype BarsPerFill = 3;

// The pieces of series s: bars as one outline (bars pixels apart: their fill in groups, then
// the outline); lines, steps, areas and points one piece per run of rows that have numbers.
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
        const qsizetype bars = piece.points.size() / 4;
        if (bars <= BarsPerFill) {
            pieces.append(std::move(piece));
            return pieces;
        }
        if ((1 - share) * perRow < MinimumGapToSplit) {
            // Bars closer: one fill, painted in bands of pixel columns, then the outline.
            pieces.append({PieceKind::BarsFill, piece.points});
            piece.kind = PieceKind::BarsOutline;
            pieces.append(std::move(piece));
            return pieces;
        }
        // Bars a few pixels apart: their fill in groups (no pixel has two groups' edges, so
        // each is smoothed as in the whole), then the outline of them all at once, as the
        // whole draws it. Filled whole, the rasterizer's cost grows with the square of the bars.
        for (qsizetype first = 0; first < bars; first += BarsPerFill) {
            const qsizetype count = std::min<qsizetype>(BarsPerFill, bars - first);
            pieces.append({PieceKind::BarsFill, piece.points.mid(first * 4, count * 4)});
        }
        piece.kind = PieceKind::BarsOutline;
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

// Gives an existing series of the same kind its new points, without a new series.
void updatePiece(QAbstractSeries *series, const Piece &piece)
{
    if (auto *area = qobject_cast<QAreaSeries *>(series)) {
        area->upperSeries()->replace(piece.points);
        area->lowerSeries()->replace(baseOf(piece.points));
    } else if (auto *xy = qobject_cast<QXYSeries *>(series)) {
        xy->replace(piece.points);
    }
}

// An area's fill: the series' colour, see-through.
QColor areaFill(QColor colour)
{
    colour.setAlpha(150);
    return colour;
}

// Markers of a few points are large; of many, small (and stamped).
qreal scatterMarkerSize(bool markers)
{
    return markers ? 9 : 5;
}

PieceKind kindOf(const QAbstractSeries *series)
{
    if (const auto *area = qobject_cast<const QAreaSeries *>(series))
        return PieceKind(area->property("kind").toInt());
    if (qobject_cast<const QScatterSeries *>(series))
        return PieceKind::Scatter;
    return PieceKind::Line;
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
            updatePiece(series, piece);
            // Each change of a marker or the legend lays the chart out again: only what
            // differs is set.
            if (auto *xy = qobject_cast<QXYSeries *>(series); xy && xy->pointsVisible() != markers)
                xy->setPointsVisible(markers);
            if (auto *scatter = qobject_cast<QScatterSeries *>(series);
                scatter && scatter->markerSize() != scatterMarkerSize(markers))
                scatter->setMarkerSize(scatterMarkerSize(markers));
            if (auto *area = qobject_cast<QAreaSeries *>(series);
                area && piece.kind == PieceKind::Area && area->pointsVisible() != markers)
                area->setPointsVisible(markers);
            const bool shown = first && !labelOf(s).isEmpty();
            for (QLegendMarker *marker : chart->legend()->markers(series)) {
                if (marker->isVisible() != shown) {
                    marker->setVisible(shown);
                    legendChanged = true;
                }
                if (marker->label() != labelOf(s))
                    marker->setLabel(labelOf(s));
            }
            first = false;
        }
    }
    // A marker shown or hidden does not lay the legend out again by itself: without this
    // the labels of a first schedule after an empty start would find no room beside the plot.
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
        QAbstractSeries *series = nullptr;
        switch (piece.kind) {
        case PieceKind::Scatter: {
            auto *scatter = new QScatterSeries;
            scatter->setMarkerSize(scatterMarkerSize(markers));
            // Without markers of its own, the chart's stamped markers draw it.
            scatter->setPointsVisible(markers);
            scatter->setColor(colour);
            scatter->setBorderColor(colour.darker(130));
            scatter->replace(piece.points);
            series = scatter;
            break;
        }
        case PieceKind::Bars:
        case PieceKind::BarsFill:
        case PieceKind::BarsOutline:
        case PieceKind::Columns:
        case PieceKind::Area: {
            auto *area = new QAreaSeries;
            auto *upper = new QLineSeries(area);
            upper->replace(piece.points);
            auto *lower = new QLineSeries(area);
            lower->replace(baseOf(piece.points));
            area->setUpperSeries(upper);
            area->setLowerSeries(lower);
            area->setProperty("kind", int(piece.kind));
            if (piece.kind == PieceKind::Bars) {
                area->setBrush(colour);
                area->setPen(QPen(colour.darker(125), 1));
            } else if (piece.kind == PieceKind::BarsFill) {
                area->setBrush(colour);
                area->setPen(Qt::NoPen);
            } else if (piece.kind == PieceKind::BarsOutline) {
                area->setBrush(Qt::NoBrush);
                area->setPen(QPen(colour.darker(125), 1));
            } else if (piece.kind == PieceKind::Columns) {
                area->setBrush(colour.darker(125));
                area->setPen(QPen(colour.darker(125), 1));
            } else {
                area->setBrush(areaFill(colour));
                area->setPen(QPen(colour.darker(120), 1.5));
                area->setPointsVisible(markers);
            }
            series = area;
            break;
        }
        case PieceKind::Line: {
            auto *line = new QLineSeries;
            line->setPen(QPen(colour, 2));
            line->setPointsVisible(markers);
            line->setMarkerSize(8);
            line->replace(piece.points);
            series = line;
            break;
        }
        }
        // Bars drawn in pieces are painted through a picture of each piece; a fill of more bars
        // than a group is filled whole, in bands. An area's fill is laid over from a picture of it.
        const bool pictured = piece.kind == PieceKind::BarsFill || piece.kind == PieceKind::BarsOutline;
        const bool banded = piece.kind == PieceKind::BarsFill && piece.points.size() > BarsPerFill * 4;
        const bool cached = piece.kind == PieceKind::Area;
        const QList<QGraphicsItem *> before =
            pictured || cached ? chart->scene()->items() : QList<QGraphicsItem *>();
        chart->addSeries(series);
        if (pictured || cached) {
            // The series' own item is the one its adding made.
            for (QGraphicsItem *item : chart->scene()->items()) {
                QGraphicsObject *object = item->toGraphicsObject();
                if (!object || before.contains(item) || item->graphicsEffect() ||
                    qstrcmp(object->metaObject()->className(), "AreaChartItem") != 0)
                    continue;
                auto *area = qobject_cast<QAreaSeries *>(series);
                if (pictured) {
                    item->setGraphicsEffect(new BarsPicture(item, area, chart, banded));
                } else {
                    item->setGraphicsEffect(new CachedFill(item, area->brush(), chart));
                    area->setBrush(Qt::NoBrush); // the effect fills; the series draws the outline
                }
            }
        }
        series->attachAxis(d->axisX);
        series->attachAxis(d->axisY);
        // One legend entry per labelled series, whatever pieces draw it.
        for (QLegendMarker *marker : chart->legend()->markers(series)) {
            marker->setVisible(first && !label.isEmpty());
            marker->setLabel(label);
            if (piece.kind == PieceKind::Columns)
                marker->setBrush(colour); // the series' colour, as for bars of any width
            if (piece.kind == PieceKind::BarsFill)
                marker->setBrush(colour); // as the bars drawn whole show it
            if (piece.kind == PieceKind::Area)
                marker->setBrush(areaFill(colour)); // the series' own brush is left to the effect
        }
        first = false;
        d->pieces.append(series);
        d->pieceSeries.append(s);
    }
}
