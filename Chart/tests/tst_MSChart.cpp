#include "Chart/Chart3dView.h"
#include "Chart/ChartModel.h"
#include "Chart/ChartPieView.h"
#include "Chart/MSChart.h"
#include "TestSupport/Screenshots.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QScatterSeries>
#include <QScreen>
#include <QStackedLayout>
#include <QTest>
#include <QValueAxis>
#include <QVarLengthArray>
#include <QtMath>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

const int AllTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16};

// A schedule's balance chart: one row a month from January 2004, the balance falling from
// 400 000 to 0 and the interest paid so far rising.
VariantTable balanceChart(int rows)
{
    VariantTable table(rows, 3);
    double interest = 0;
    for (int r = 1; r <= rows; ++r) {
        const double balance = 400000.0 * (rows - r) / (rows - 1);
        interest += balance * 0.11 / 12;
        table.setCell(r, 1, QStringLiteral(" %1").arg(2004 + (r - 1) / 12));
        table.setCell(r, 2, balance);
        table.setCell(r, 3, interest);
    }
    return table;
}

// The balance chart with a ripple on the balance, `wave` a share of it (above 1 the balance
// dips below the base).
VariantTable rippledBalanceChart(int rows, double wave)
{
    VariantTable table = balanceChart(rows);
    for (int r = 1; r <= rows; ++r)
        table.setCell(r, 2, table.cell(r, 2).toDouble() * (1 - wave * std::sin(r * 0.05)));
    return table;
}

// The investment comparison: one row of five growth figures and an empty second row.
VariantTable comparisonChart()
{
    VariantTable table(2, 6);
    table.setCell(1, 1, QStringLiteral("% Growth"));
    const double growth[] = {14.7, 11.1, 20.4, 21.5, 19.2};
    for (int s = 0; s < 5; ++s)
        table.setCell(1, s + 2, growth[s]);
    return table;
}

void labelBalance(MSChart &chart)
{
    chart.setColumn(1);
    chart.setColumnLabel(QStringLiteral("Balance"));
    chart.setColumn(2);
    chart.setColumnLabel(QStringLiteral("Accumulative interest"));
}

void labelComparison(MSChart &chart)
{
    const char *const labels[] = {"Property Investments", "Fixed Deposits", "Bonds", "Property Unit Trusts",
                                  "Kruger Rands"};
    for (int s = 0; s < 5; ++s) {
        chart.setColumn(s + 1);
        chart.setColumnLabel(QString::fromLatin1(labels[s]));
    }
}

QImage draw(MSChart &chart, const QString &shotName = {})
{
    QCoreApplication::processEvents(); // the chart draws its changes from the event loop
    QCoreApplication::processEvents();
    const QImage image = chart.grab().toImage();
    if (const QString folder = TestSupport::screenshotFolder(); !shotName.isEmpty() && !folder.isEmpty())
        image.save(folder + u'/' + shotName + QStringLiteral(".png"));
    return image;
}

// Pixels of a series' hue, whatever the shading: faces of the 3-D types are lighter or
// darker shades of it, lines are smoothed at their edges.
int seriesPixels(const QImage &image, int series)
{
    const int hue = ChartModel::seriesColour(series).hsvHue();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            const int distance = std::abs(c.hsvHue() - hue);
            count += c.hsvSaturation() > 80 && c.value() > 40 && std::min(distance, 360 - distance) <= 8;
        }
    }
    return count;
}

int inkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)).saturation() > 60;
    return count;
}

QChart *chartOf(MSChart &chart)
{
    return chart.findChild<QChartView *>()->chart();
}

// How two pictures of one size differ: the pixels that differ, a channel's largest difference
// and the sum over the pixels of each one's largest.
struct Difference {
    int pixels = 0;
    int most = 0;
    long total = 0;
    QString text() const
    {
        return QStringLiteral("%1 pixels differ, by up to %2, %3 on average")
            .arg(pixels)
            .arg(most)
            .arg(pixels ? double(total) / pixels : 0.0);
    }
};
Difference differenceOf(const QImage &first, const QImage &second)
{
    Difference difference;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb a = first.pixel(x, y), b = second.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            difference.pixels += d > 0;
            difference.most = std::max(difference.most, d);
            difference.total += d;
        }
    }
    return difference;
}

// Of pictures that should each equal one expected, the one that differs most.
Difference mostDifferent(std::initializer_list<QImage> pictures, const QImage &expected)
{
    Difference most;
    for (const QImage &picture : pictures) {
        const Difference difference = differenceOf(picture, expected);
        if (difference.pixels > most.pixels)
            most = difference;
    }
    return most;
}

// Bars and areas drawn by their series again: each item drawing a series in its place hidden,
// and the series given its corners, fill and outline. Gives how many items were hidden.
int drawSeriesThemselves(QChart *drawn)
{
    int fills = 0;
    for (QGraphicsItem *item : drawn->scene()->items()) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (object && (object->objectName() == u"barsFill" || object->objectName() == u"areaFill") &&
            object->isVisible()) {
            object->hide();
            ++fills;
        }
    }
    for (QAbstractSeries *series : drawn->series()) {
        auto *area = qobject_cast<QAreaSeries *>(series);
        if (area && area->brush().style() == Qt::NoBrush)
            area->setBrush(drawn->legend()->markers(area).constFirst()->brush());
        if (area && area->pen().style() == Qt::NoPen && area->property("outlinePen").isValid())
            area->setPen(area->property("outlinePen").value<QPen>());
        if (area && area->property("barCorners").isValid()) {
            const auto corners = area->property("barCorners").value<QList<QPointF>>();
            area->upperSeries()->replace(corners);
            area->lowerSeries()->replace({{corners.first().x(), 0}, {corners.last().x(), 0}});
        }
    }
    return fills;
}

// The small-pie writer as it was before it was unrolled per number of slices, every pixel of
// the rim and radii through one general step: the pictures of the faster writer must equal its
// pictures to the bit.
namespace reference {

constexpr int MostSlices = 8;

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

void writeSmallPie(QImage &image, const QPointF &centre, double radius,
                   const QVarLengthArray<double, 8> &starts, const QVarLengthArray<QColor, 8> &colours,
                   float edgeOpacity)
{
    const int n = int(starts.size());
    if (n == 0)
        return; // no slices: nothing to draw
    struct Ray {
        float x, y;     // unit vector, y down
        float turn;     // turnOf(x, y) less the first ray's, in [0, 4)
        float perSlant; // 1 / (|x| + |y|): a pixel's width across the ray
        float major;    // max(|x|, |y|)
        float perMajor; // its inverse
        float r, g, b;  // the colour of the slice that starts here
    };
    std::vector<Ray> rays;
    rays.reserve(n);
    for (int k = 0; k < n; ++k) {
        const double a = qDegreesToRadians(starts[k]);
        Ray ray;
        ray.x = float(std::sin(a));
        ray.y = float(-std::cos(a));
        ray.turn = turnOf(ray.x, ray.y);
        ray.perSlant = 1 / (std::abs(ray.x) + std::abs(ray.y));
        ray.major = std::max(std::abs(ray.x), std::abs(ray.y));
        ray.perMajor = 1 / ray.major;
        ray.r = float(colours[k].red());
        ray.g = float(colours[k].green());
        ray.b = float(colours[k].blue());
        rays.push_back(ray);
    }
    const float firstTurn = rays[0].turn;
    for (Ray &ray : rays)
        ray.turn = ray.turn - firstTurn < 0 ? ray.turn - firstTurn + 4 : ray.turn - firstTurn;
    if (n > 1 && rays[n - 1].turn == 0)
        rays[n - 1].turn = 4; // a last slice too thin to show
    const auto sliceOf = [&](float dx, float dy) {
        float turn = turnOf(dx, dy) - firstTurn;
        if (turn < 0)
            turn += 4;
        int k = 0;
        while (k + 1 < n && turn >= rays[k + 1].turn)
            ++k;
        return k;
    };
    // The slice of a pixel from its sides of the radii (`across`, positive clockwise of a
    // radius): inside both of a slice's radii, or either for a slice over half the pie.
    bool wide[MostSlices];
    for (int k = 0; k < n; ++k)
        wide[k] = (k + 1 < n ? rays[k + 1].turn : 4) - rays[k].turn > 2;
    const auto sliceAcross = [&](const float *across, float dx, float dy) {
        for (int k = 0; k < n; ++k) {
            const bool afterStart = across[k] >= 0, beforeEnd = across[(k + 1) % n] < 0;
            if (wide[k] ? (afterStart || beforeEnd) : (afterStart && beforeEnd))
                return k;
        }
        return sliceOf(dx, dy);
    };
    QVarLengthArray<QRgb, 8> solid; // a pixel wholly inside slice k, away from its edges
    for (const Ray &ray : rays)
        solid.append(qRgb(int(ray.r), int(ray.g), int(ray.b)));
    const float r = float(radius);
    // Beyond half a pixel past the rim only the rim's white edge shows, on the white ground.
    const float reach = r + 0.5f;
    const int top = std::max(0, int(std::floor(centre.y() - reach)));
    const int bottom = std::min(image.height() - 1, int(std::ceil(centre.y() + reach)));
    const float cx = float(centre.x());
    float across[MostSlices], along[MostSlices];
    // One pixel of the rim or of a radius (or the centre), from its share of each slice and of
    // the white edges.
    const auto writePixel = [&](QRgb *line, int x, float dy) {
        const float dx = x + 0.5f - cx;
        const float rho2 = dx * dx + dy * dy;
        if (rho2 >= reach * reach)
            return;
        const float rho = std::sqrt(rho2);
        bool nearRay = rho < 1;
        for (int k = 0; k < n; ++k) {
            across[k] = rays[k].x * dy - rays[k].y * dx;
            along[k] = rays[k].x * dx + rays[k].y * dy;
            nearRay = nearRay || (along[k] > 0 && std::abs(across[k]) < 1);
        }
        if (!nearRay) {
            const int k = n == 1 ? 0 : sliceAcross(across, dx, dy);
            if (rho < r - 1) {
                line[x] = solid[k];
                return;
            }
            // On the rim: the slice's colour as far as the pixel is inside, under the rim's
            // white edge.
            const float inside = std::min(1.0f, r + 0.5f - rho);
            const float clear =
                1 - edgeOpacity * lineShare(rho - r, rho / std::max(std::abs(dx), std::abs(dy)));
            const float cover = inside * clear;
            const auto channel = [&](float value) { return int(255.5f - cover * (255 - value)); };
            line[x] = qRgb(channel(rays[k].r), channel(rays[k].g), channel(rays[k].b));
            return;
        }
        float red = 0, green = 0, blue = 0;
        const auto add = [&](const Ray &slice, float share) {
            red += share * slice.r;
            green += share * slice.g;
            blue += share * slice.b;
        };
        const float inside = std::clamp(r + 0.5f - rho, 0.0f, 1.0f);
        if (inside > 0) {
            if (rho < 1) {
                // Where the radii meet, a pixel's direction says little: 4 x 4 samples.
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx)
                        add(rays[sliceOf(dx + (sx - 1.5f) / 4, dy + (sy - 1.5f) / 4)], inside / 16);
                }
            } else if (n == 1) {
                add(rays[0], inside);
            } else {
                const int k = sliceAcross(across, dx, dy);
                const int next = (k + 1) % n;
                const Ray &start = rays[k], &end = rays[next], &before = rays[(k + n - 1) % n];
                // Signed distances to the slice's two radii, positive inside the slice;
                // a radius a quarter turn or more away leaves the pixel whole.
                const float toStart = across[k];
                const float toEnd = -across[next];
                const float fromStart =
                    (along[k] > 0 && toStart >= 0) ? sideShare(toStart, start.perSlant) : 1;
                const float fromEnd = (along[next] > 0 && toEnd >= 0) ? sideShare(toEnd, end.perSlant) : 1;
                const float share = std::max(0.0f, fromStart + fromEnd - 1);
                const float outBefore = 1 - fromStart, outAfter = 1 - fromEnd;
                if (outBefore + outAfter > 0) {
                    const float rest = inside * (1 - share) / (outBefore + outAfter);
                    add(before, rest * outBefore);
                    add(end, rest * outAfter);
                }
                add(start, inside * share);
            }
        }
        // The white edges: the rim once, each radius twice.
        float clear = 1;
        if (rho > r - 1)
            clear -= edgeOpacity * lineShare(rho - r, rho / std::max(std::abs(dx), std::abs(dy)));
        for (int k = 0; k < n; ++k) {
            const Ray &u = rays[k];
            float d;
            if (along[k] < 0)
                d = rho;
            else if (along[k] > r)
                d = std::sqrt((dx - u.x * r) * (dx - u.x * r) + (dy - u.y * r) * (dy - u.y * r));
            else
                d = across[k];
            if (std::abs(d) >= u.major)
                continue;
            const float once = 1 - edgeOpacity * lineShare(d, u.perMajor);
            clear *= once * once;
        }
        // Over the white ground.
        const auto channel = [&](float value) {
            return std::clamp(int(255.5f - clear * (inside * 255 - value)), 0, 255);
        };
        line[x] = qRgb(channel(red), channel(green), channel(blue));
    };
    bool nearEdge[64];
    uchar *const bits = image.bits(); // once: scanLine() would check for sharing on every row
    const qsizetype stride = image.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        const float dy = float(y + 0.5 - centre.y());
        const float halfWidth = std::sqrt(std::max(0.0f, reach * reach - dy * dy));
        const int left = std::max(0, below(cx - halfWidth));
        const int right = std::min(image.width() - 1, above(cx + halfWidth));
        // The pixels wholly inside one slice: within the rim's inner pixel, more than a pixel
        // from every radius and from the centre. Each run of them takes one slice's colour.
        const float inner = (r - 1) * (r - 1) - dy * dy;
        int first = right + 1, last = right;
        if (inner > 0 && right - left < 64) {
            const float innerHalf = std::sqrt(inner) - 1e-3f;
            first = std::max(left, above(cx - innerHalf - 0.5f));
            last = std::min(right, below(cx + innerHalf - 0.5f));
            for (int x = first; x <= last; ++x)
                nearEdge[x - first] = false;
            for (int x = first; x <= last; ++x) {
                const float dx = x + 0.5f - cx;
                bool near = dx * dx + dy * dy < 1;
                for (int k = 0; k < n && !near; ++k)
                    near =
                        rays[k].x * dx + rays[k].y * dy > 0 && std::abs(rays[k].x * dy - rays[k].y * dx) < 1;
                nearEdge[x - first] = near;
            }
        }
        int runSlice = -1;
        for (int x = left; x <= right; ++x) {
            if (x < first || x > last || nearEdge[x - first]) {
                runSlice = -1;
                writePixel(line, x, dy);
                continue;
            }
            if (runSlice < 0) {
                const float dx = x + 0.5f - cx;
                for (int k = 0; k < n; ++k)
                    across[k] = rays[k].x * dy - rays[k].y * dx;
                runSlice = n == 1 ? 0 : sliceAcross(across, dx, dy);
            }
            line[x] = solid[runSlice];
        }
    }
}

} // namespace reference

// Boxes of a bar chart's lane side by side on a floor at y 380.6, `pitch` pixels apart: heights
// falling, rising, uneven or uneven on both sides of the floor.
enum class Heights { Falling, Rising, Uneven, BothSides };

QList<BoxFront> laneOfBoxes(Heights heights, double pitch)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uneven(-300, 300);
    QList<BoxFront> boxes;
    const int count = int(560 / pitch);
    for (int k = 0; k < count; ++k) {
        const double from = 20.3 + k * pitch + 0.15 * pitch, to = from + 0.7 * pitch;
        double height = 0;
        switch (heights) {
        case Heights::Falling: height = 330.0 * (count - k) / count; break;
        case Heights::Rising: height = 330.0 * std::sqrt((k + 1.0) / count); break;
        case Heights::Uneven: height = std::abs(uneven(random)); break;
        case Heights::BothSides: height = uneven(random) / 3; break;
        }
        const double floor = 380.6;
        boxes.append(
            {QPointF(from, floor - std::max(height, 0.0)), QPointF(to, floor - std::min(height, 0.0))});
    }
    return boxes;
}

// The paint events a widget receives while this watches it.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget &widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

// Draws a lane of boxes, with drawBoxes or face by face as drawPolygon fills them.
class LaneOfBoxes : public QWidget {
public:
    QList<BoxFront> boxes;
    QPointF back;
    bool outlined = false;
    bool faceByFace = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QColor colour = ChartModel::seriesColour(2);
        if (!faceByFace) {
            drawBoxes(painter, boxes, back, colour, outlined);
            return;
        }
        auto face = [&](const QColor &fill, QPointF a, QPointF b, QPointF c, QPointF d) {
            painter.setBrush(fill);
            painter.setPen(outlined ? QPen(fill.darker(150), 0) : QPen(Qt::NoPen));
            const QPointF points[] = {a, b, c, d};
            painter.drawPolygon(points, 4);
        };
        for (const BoxFront &box : boxes) {
            const QPointF a = box.topLeft, c = box.bottomRight, b(c.x(), a.y()), d(a.x(), c.y());
            face(colour, a, b, c, d);
            face(colour.lighter(135), a, b, b + back, a + back);
            face(colour.darker(135), b, c, c + back, b + back);
        }
    }
};

} // namespace

class MSChartTest : public QObject {
    Q_OBJECT
private slots:
    void everyTypeReadsBack_data()
    {
        QTest::addColumn<int>("type");
        for (int type : AllTypes)
            QTest::addRow("%d", type) << type;
    }

    void everyTypeReadsBack()
    {
        QFETCH(int, type);
        MSChart chart;
        chart.setChartType(type);
        QCOMPARE(chart.ChartType(), type);
    }

    // A new table with new series labels, as the chart window's buttons give: the legend
    // names the new series, whatever pieces drew the old ones.
    void newLabelsShowInTheLegend_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        for (int type : {MSChart::Bar2d, MSChart::Line2d, MSChart::Area2d, MSChart::Step2d,
                         MSChart::Combination2d, MSChart::XY2d}) {
            for (int rows : {12, 60, 240})
                QTest::addRow("type %d, %d rows", type, rows) << type << rows;
        }
    }

    void newLabelsShowInTheLegend()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        const auto give = [](MSChart &chart, const VariantTable &table, const QStringList &labels) {
            chart.setChartData(table);
            for (int s = 0; s < labels.size(); ++s) {
                chart.setColumn(s + 1);
                chart.setColumnLabel(labels.at(s));
            }
            QCoreApplication::processEvents();
        };
        const QStringList newLabels{QStringLiteral("Principal"), QStringLiteral("Interest")};
        MSChart chart, fresh;
        for (MSChart *each : {&chart, &fresh}) {
            each->resize(690, 520);
            each->setChartType(type);
        }
        give(chart, balanceChart(rows), {QStringLiteral("Balance"), QStringLiteral("Accumulative interest")});
        give(chart, rippledBalanceChart(rows, 0.5), newLabels);
        give(fresh, rippledBalanceChart(rows, 0.5), newLabels);
        QStringList shown;
        for (QLegendMarker *marker : chartOf(chart)->legend()->markers()) {
            if (marker->isVisible())
                shown << marker->label();
        }
        QCOMPARE(shown, newLabels);
        // And drawn so: the legend and plot laid out for the new names, as on a chart that never
        // had the old ones.
        QCOMPARE(chart.grab().toImage(), fresh.grab().toImage());
    }

    void unknownTypesAreIgnored_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {-1, 10, 11, 12, 13, 15, 17, 100})
            QTest::addRow("%d", type) << type;
    }

    void unknownTypesAreIgnored()
    {
        QFETCH(int, type);
        MSChart chart;
        chart.setChartType(MSChart::Bar2d);
        chart.setChartType(type);
        QCOMPARE(chart.ChartType(), int(MSChart::Bar2d));
    }

    void dataAndLabelsSurviveTypeChanges()
    {
        MSChart chart;
        const VariantTable table = balanceChart(240);
        chart.setChartData(table);
        labelBalance(chart);
        for (int type : AllTypes) {
            chart.setChartType(type);
            draw(chart);
            QCOMPARE(chart.ChartData(), table);
            chart.setColumn(1);
            QCOMPARE(chart.ColumnLabel(), QStringLiteral("Balance"));
            chart.setColumn(2);
            QCOMPARE(chart.ColumnLabel(), QStringLiteral("Accumulative interest"));
        }
    }

    void columnBelowOneKeepsTheColumnChosen()
    {
        MSChart chart;
        chart.setColumn(2);
        chart.setColumn(0);
        QCOMPARE(chart.Column(), 2);
        chart.setColumnLabel(QStringLiteral("Interest"));
        chart.setColumn(1);
        QCOMPARE(chart.ColumnLabel(), QString());
    }

    // Before the first calculation the strip is given its arrays empty.
    void emptyTableDrawsInEveryType_data() { everyTypeReadsBack_data(); }

    void emptyTableDrawsInEveryType()
    {
        QFETCH(int, type);
        MSChart chart;
        chart.resize(785, 161);
        chart.setChartType(type);
        // Axes or walls, but no series: nothing in a series colour.
        chart.setChartData(VariantTable(240, 3));
        QImage image = draw(chart);
        QCOMPARE(image.size(), QSize(785, 161));
        QCOMPARE(seriesPixels(image, 1) + seriesPixels(image, 2), 0);
        chart.setChartData(VariantTable());
        image = draw(chart);
        QCOMPARE(image.size(), QSize(785, 161));
        QCOMPARE(seriesPixels(image, 1) + seriesPixels(image, 2), 0);
        // Then the first results: both series show in their colours.
        chart.setChartData(balanceChart(240));
        image = draw(chart);
        QVERIFY(seriesPixels(image, 1) > 50);
        QVERIFY(seriesPixels(image, 2) > 50);
    }

    // A chart never given a table (the main window's at start) shows both axes: the value
    // axis from 0 to 1 with its labels at the left, the category axis along the bottom.
    void neverFilledChartShowsItsAxes()
    {
        MSChart chart;
        chart.resize(785, 161);
        const QImage image = draw(chart);
        QChart *qchart = chartOf(chart);
        const auto vertical = qchart->axes(Qt::Vertical);
        const auto horizontal = qchart->axes(Qt::Horizontal);
        QCOMPARE(vertical.size(), 1);
        QCOMPARE(horizontal.size(), 1);
        auto *values = qobject_cast<QValueAxis *>(vertical.first());
        QVERIFY(values);
        QCOMPARE(values->min(), 0.0);
        QCOMPARE(values->max(), 1.0);
        QVERIFY(qobject_cast<QCategoryAxis *>(horizontal.first()));
        int labelInk = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 30; ++x)
                labelInk += qGray(image.pixel(x, y)) < 100;
        QVERIFY(labelInk > 20);
    }

    void oddCellsAreGaps_data() { everyTypeReadsBack_data(); }

    void oddCellsAreGaps()
    {
        QFETCH(int, type);
        MSChart chart;
        chart.resize(690, 520);
        VariantTable table = balanceChart(60);
        table.setCell(5, 2, QStringLiteral("abc"));
        table.setCell(6, 2, QVariant());
        table.setCell(7, 3, QVariant(QStringList{QStringLiteral("x")}));
        table.setCell(8, 2, std::numeric_limits<double>::infinity());
        table.setCell(1, 1, QVariant());
        chart.setChartData(table);
        chart.setChartType(type);
        const QImage image = draw(chart);
        QVERIFY(seriesPixels(image, 1) > 50);
        QVERIFY(seriesPixels(image, 2) > 50);
    }

    // Every row is a point of its own, whatever its label: twelve rows labelled " 2004"
    // stay twelve points, and the year labels sit on the category axis.
    void repeatedLabelsKeepEveryRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::newRow("20 years, window") << 240 << 690;
        QTest::newRow("20 years, strip") << 240 << 785;
        QTest::newRow("50 years biweekly, strip") << 1300 << 785;
    }

    void repeatedLabelsKeepEveryRow()
    {
        QFETCH(int, rows);
        QFETCH(int, width);
        MSChart chart;
        chart.resize(width, 161);
        chart.setChartData(balanceChart(rows));
        labelBalance(chart);
        chart.setChartType(MSChart::Line2d);
        draw(chart);
        const auto series = chartOf(chart)->series();
        QCOMPARE(series.size(), 2);
        for (QAbstractSeries *s : series)
            QCOMPARE(static_cast<QLineSeries *>(s)->count(), rows);
        chart.setChartType(MSChart::Bar2d);
        draw(chart);
        // Bars span every row: one box per row, or where rows share a pixel, one column per pixel.
        for (QAbstractSeries *s : chartOf(chart)->series()) {
            const QList<QPointF> points = static_cast<QAreaSeries *>(s)->upperSeries()->points();
            QVERIFY(points.size() == rows * 4 || points.size() <= 2 * width);
            QVERIFY(points.first().x() < 1.0);
            QVERIFY(points.last().x() >= rows);
        }

        auto *axis = qobject_cast<QCategoryAxis *>(chartOf(chart)->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        const QStringList labels = axis->categoriesLabels();
        QVERIFY(labels.size() >= 4);
        QCOMPARE(QString(labels.first()).remove(QChar(0x200B)), QStringLiteral("2004"));
        QCOMPARE(axis->min(), 0.5);
        QCOMPARE(axis->max(), rows + 0.5);
    }

    void threeDTypesDrawInDepth_data()
    {
        QTest::addColumn<int>("flat");
        QTest::addColumn<int>("deep");
        QTest::newRow("bar") << 1 << 0;
        QTest::newRow("line") << 3 << 2;
        QTest::newRow("area") << 5 << 4;
        QTest::newRow("step") << 7 << 6;
        QTest::newRow("combination") << 9 << 8;
    }

    void threeDTypesDrawInDepth()
    {
        QFETCH(int, flat);
        QFETCH(int, deep);
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartData(balanceChart(240));
        labelBalance(chart);
        chart.setChartType(flat);
        const QImage flatImage = draw(chart);
        QVERIFY(chart.findChild<QStackedLayout *>()->currentWidget() != chart.findChild<Chart3dView *>());
        chart.setChartType(deep);
        const QImage deepImage = draw(chart);
        QVERIFY(chart.findChild<QStackedLayout *>()->currentWidget() == chart.findChild<Chart3dView *>());
        QVERIFY(inkPixels(deepImage) > 1000);
        QVERIFY(flatImage != deepImage);
    }

    // In a shown window the pie and each 3-D view paint once for what a user does: the window
    // shown, the type chosen (from a 2-D one, so the view itself is shown), a new table, a new
    // size; each followed by the event loop's passes until nothing is left to do.
    void threeDAndPieViewsPaintOncePerChange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("change");
        for (int type : {MSChart::Pie2d, MSChart::Bar3d, MSChart::Line3d, MSChart::Area3d, MSChart::Step3d,
                         MSChart::Combination3d}) {
            for (const char *change : {"shown", "type chosen", "new table", "resized"})
                QTest::addRow("%d, %s", type, change) << type << QString::fromLatin1(change);
        }
    }

    void threeDAndPieViewsPaintOncePerChange()
    {
        QFETCH(int, type);
        QFETCH(QString, change);
        QWidget window;
        window.resize(720, 560);
        auto *chart = new MSChart(&window);
        chart->setGeometry(10, 12, 690, 520);
        chart->setChartType(change == u"type chosen" ? MSChart::Line2d : type);
        chart->setChartData(balanceChart(240));
        labelBalance(*chart);
        QWidget *view = type == MSChart::Pie2d ? static_cast<QWidget *>(chart->findChild<ChartPieView *>())
                                               : chart->findChild<Chart3dView *>();
        PaintCount paints(*view);
        auto settle = [] {
            for (int pass = 0; pass < 10; ++pass)
                QCoreApplication::processEvents();
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
        if (change != u"shown") {
            paints.count = 0;
            if (change == u"type chosen")
                chart->setChartType(type);
            else if (change == u"new table")
                chart->setChartData(rippledBalanceChart(240, 0.1));
            else
                chart->resize(640, 480);
            settle();
        }
        QCOMPARE(paints.count, 1);
    }

    // The pie and the 3-D views painted in parts, as a window repaints what was uncovered,
    // give in those parts the pixels of the whole picture: boxes and pies in and around the
    // parts, at widths from outlined boxes and pies with values to columns and written pies.
    void partsPaintedAsTheWholePicture_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        for (int type : {MSChart::Pie2d, MSChart::Bar3d, MSChart::Combination3d}) {
            for (int rows : {2, 60, 240, 1300})
                QTest::addRow("%d, %d rows", type, rows) << type << rows;
        }
    }

    void partsPaintedAsTheWholePicture()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartType(type);
        chart.setChartData(rippledBalanceChart(rows, 1.3));
        labelBalance(chart);
        const QImage whole = draw(chart).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Each part painted on its own: a window repaints each uncovered rectangle.
        const QRect parts[] = {
            {140, 110, 330, 250}, {37, 300, 61, 203}, {520, 0, 170, 90}, {301, 20, 7, 480}};
        QImage painted(whole.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::black);
        for (const QRect &part : parts) {
            chart.render(&painted, part.topLeft(), part);
            const Difference difference = differenceOf(painted.copy(part), whole.copy(part));
            QVERIFY2(difference.pixels == 0, qPrintable(difference.text()));
        }
    }

    // Bars narrower than a pixel show only their outline's colour: each pixel column is drawn
    // once, up to its tallest row, so 1,300 rows cost no more than a few hundred columns. Wide
    // bars stay one box per row.
    void barsNarrowerThanAPixel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("columns");
        QTest::newRow("bar, 1300 rows") << int(MSChart::Bar2d) << 1300 << true;
        QTest::newRow("combination, 1300 rows") << int(MSChart::Combination2d) << 1300 << true;
        QTest::newRow("bar, 40 rows") << int(MSChart::Bar2d) << 40 << false;
        QTest::newRow("combination, 40 rows") << int(MSChart::Combination2d) << 40 << false;
    }

    void barsNarrowerThanAPixel()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(bool, columns);
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartType(type);
        chart.setChartData(balanceChart(rows));
        labelBalance(chart);
        const QImage image = draw(chart);
        auto *first = qobject_cast<QAreaSeries *>(chartOf(chart)->series().first());
        QVERIFY(first);
        // Wide bars are drawn by the chart's own item, their series keeping every box's corners;
        // columns are the series' own points.
        QAreaSeries *bars = first;
        const QVariant corners = bars->property("barCorners");
        const QList<QPointF> points =
            corners.isValid() ? corners.value<QList<QPointF>>() : bars->upperSeries()->points();
        // At most a column per pixel of the plot, give or take the few pixels the plot's width is
        // estimated by before it is laid out.
        const double plotWidth = chartOf(chart)->plotArea().width();
        if (columns) {
            QVERIFY2(points.size() <= 2 * (plotWidth + 10) + 4, qPrintable(QString::number(points.size())));
        } else {
            QCOMPARE(points.size(), 4 * rows);
        }
        // The tallest row and the last one still reach their height.
        double highest = 0;
        for (const QPointF &point : points)
            highest = std::max(highest, point.y());
        QCOMPARE(highest, 400000.0);
        QCOMPARE(points.first().x() < 1.0, true);
        QVERIFY(points.last().x() >= rows);
        // The legend shows the series' own colour, and the columns the bars' outline colour.
        const auto markers = chartOf(chart)->legend()->markers(first);
        QCOMPARE(markers.size(), 1);
        QCOMPARE(markers.first()->brush().color(), ChartModel::seriesColour(1));
        if (columns) {
            const QPointF low = chartOf(chart)->mapToPosition(QPointF(2, 200000), bars);
            QCOMPARE(image.pixel(low.toPoint()), ChartModel::seriesColour(1).darker(125).rgb());
        }
    }

    // Points that would fall on the pixel of the point before add nothing to see.
    void scatterDrawsEachPixelOnce()
    {
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartType(MSChart::XY2d);
        chart.setChartData(balanceChart(1300));
        labelBalance(chart);
        draw(chart);
        auto *balance = qobject_cast<QXYSeries *>(chartOf(chart)->series().first());
        QVERIFY(balance);
        QVERIFY(balance->count() < 1300);
        QVERIFY(balance->count() > chartOf(chart)->plotArea().width() / 2);
        QCOMPARE(balance->at(0), QPointF(1, 400000.0));
        chart.setChartData(balanceChart(30));
        draw(chart);
        QCOMPARE(qobject_cast<QXYSeries *>(chartOf(chart)->series().first())->count(), 30);
    }

    // Markers of many rows are copies of one picture per 16th of a pixel: against each drawn as
    // the series draws it, they differ only in the shading of their edges, by little.
    void scatterMarkersAsTheSeriesDrawsThem_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place"); // in a window drawn whole
        QTest::newRow("60 rows") << 60 << QSize(690, 520) << QPoint();
        QTest::newRow("240 rows") << 240 << QSize(690, 520) << QPoint();
        QTest::newRow("1,300 rows") << 1300 << QSize(690, 520) << QPoint();
        QTest::newRow("1,300 rows, strip") << 1300 << QSize(785, 161) << QPoint();
        QTest::newRow("240 rows, large") << 240 << QSize(1200, 900) << QPoint();
        QTest::newRow("1,300 rows, inside a window") << 1300 << QSize(690, 520) << QPoint(37, 53);
    }
    void scatterMarkersAsTheSeriesDrawsThem()
    {
        QFETCH(int, rows);
        QFETCH(QSize, size);
        QFETCH(QPoint, place);
        QWidget window;
        window.resize(size + QSize(place.x(), place.y()) * 2);
        MSChart chart(&window);
        chart.setGeometry(QRect(place, size));
        chart.setChartType(MSChart::XY2d);
        chart.setChartData(balanceChart(rows));
        labelBalance(chart);
        draw(chart); // laid out at its size
        draw(chart);
        const QImage stamped = window.grab().toImage();
        const auto series = chartOf(chart)->series();
        QCOMPARE(series.size(), 2);
        for (QAbstractSeries *s : series) {
            auto *scatter = qobject_cast<QScatterSeries *>(s);
            QVERIFY(scatter);
            QVERIFY(!scatter->pointsVisible());
            // The series' own markers with the copies' look, and no copies.
            QCOMPARE(scatter->pen().style(), Qt::NoPen);
            scatter->setPen(scatter->property("markerPen").value<QPen>());
            scatter->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            scatter->setPointsVisible(true);
        }
        const QImage drawn = window.grab().toImage();
        QVERIFY(seriesPixels(drawn, 1) > 100);
        const Difference difference = differenceOf(drawn, stamped);
        QVERIFY2(difference.most <= 24, qPrintable(difference.text()));
        QVERIFY2(difference.total <= 4 * difference.pixels, qPrintable(difference.text()));
    }

    // A new table of as many rows draws its markers as the first did.
    void scatterOfANewTableShowsItsMarkers_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("30 rows, large markers") << 30;
        QTest::newRow("1,300 rows") << 1300;
    }
    void scatterOfANewTableShowsItsMarkers()
    {
        QFETCH(int, rows);
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartType(MSChart::XY2d);
        chart.setChartData(balanceChart(rows));
        labelBalance(chart);
        const int first = seriesPixels(draw(chart), 1);
        QVERIFY(first > 100);
        VariantTable next = balanceChart(rows);
        for (int r = 1; r <= rows; ++r)
            next.setCell(r, 2, next.cell(r, 2).toDouble() * 0.9);
        chart.setChartData(next);
        const int second = seriesPixels(draw(chart), 1);
        QVERIFY2(second > first / 2, qPrintable(QStringLiteral("%1 against %2").arg(second).arg(first)));
    }

    // A thousand small pies keep their slices' shares, so the colours' areas over the picture
    // keep the data's shares.
    void manySmallPiesKeepTheirShares()
    {
        // Shares of series 1 from 10 % to 90 % and back over the rows: as much of each colour.
        constexpr int Rows = 1300;
        VariantTable table(Rows, 3);
        for (int r = 1; r <= Rows; ++r) {
            const double share = 10 + 80 * std::abs(2.0 * r / Rows - 1);
            table.setCell(r, 1, QStringLiteral(" %1").arg(r));
            table.setCell(r, 2, share);
            table.setCell(r, 3, 100 - share);
        }
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartType(MSChart::Pie2d);
        chart.setChartData(table);
        labelBalance(chart);
        const QImage image = draw(chart);
        // Pixels wholly inside a slice, of each series' own colour.
        int inside[2] = {0, 0};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                for (int s = 0; s < 2; ++s)
                    inside[s] += image.pixel(x, y) == ChartModel::seriesColour(s + 1).rgb();
            }
        }
        const double drawn = double(inside[0]) / inside[1];
        QVERIFY2(std::abs(drawn - 1) < 0.03, qPrintable(QString::number(drawn)));
    }

    // A small pie written pixel by pixel shows what the painter's pie slices (antialiased, a
    // white half-pixel edge) show: the same pixels of each slice's colour, differing only along
    // the rim and the radii, and there by little.
    void smallPieAsThePainterDrawsIt_data()
    {
        QTest::addColumn<double>("diameter");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QList<double>>("shares");
        QTest::newRow("halves") << 11.0 << QPointF(0, 0) << QList<double>{50, 50};
        QTest::newRow("halves, off the grid") << 11.0 << QPointF(0.3, 0.6) << QList<double>{50, 50};
        QTest::newRow("a tenth") << 11.0 << QPointF(0.5, 0.25) << QList<double>{10, 90};
        QTest::newRow("a sliver") << 11.0 << QPointF(0.7, 0.1) << QList<double>{97, 3};
        QTest::newRow("whole") << 11.0 << QPointF(0.2, 0.4) << QList<double>{100};
        QTest::newRow("three") << 15.0 << QPointF(0.4, 0.8) << QList<double>{20, 30, 50};
        QTest::newRow("five, large") << 22.0 << QPointF(0.1, 0.3) << QList<double>{11.1, 20.4, 21.5, 19.2, 7};
        QTest::newRow("tiny") << 5.0 << QPointF(0.6, 0.6) << QList<double>{35, 65};
    }
    void smallPieAsThePainterDrawsIt()
    {
        QFETCH(double, diameter);
        QFETCH(QPointF, offset);
        QFETCH(QList<double>, shares);
        const QSize size(40, 40);
        const QPointF centre = QPointF(20, 20) + offset;
        const double radius = diameter / 2;
        double total = 0;
        for (double share : shares)
            total += share;

        QImage painted(size, QImage::Format_RGB32);
        painted.fill(Qt::white);
        QImage written = painted;
        QVarLengthArray<double, 8> starts;
        QVarLengthArray<QColor, 8> colours;
        {
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::white, 0.5));
            double start = 90;
            for (qsizetype s = 0; s < shares.size(); ++s) {
                const double span = -360.0 * shares.at(s) / total;
                colours.append(ChartModel::seriesColour(int(s) + 1));
                starts.append(90 - qRound(start * 16) / 16.0);
                painter.setBrush(colours.last());
                painter.drawPie(QRectF(centre - QPointF(radius, radius), QSizeF(diameter, diameter)),
                                qRound(start * 16), qRound(span * 16));
                start += span;
            }
        }
        ChartPieView::writeSmallPie(written, centre, radius, starts, colours, 0.5f);

        // Distance of a pixel's centre from the rim or the nearest radius.
        const auto fromEdge = [&](int x, int y) {
            const QPointF p = QPointF(x + 0.5, y + 0.5) - centre;
            double nearest = std::abs(std::hypot(p.x(), p.y()) - radius);
            for (double start : starts) {
                const double a = qDegreesToRadians(start);
                const QPointF u(std::sin(a), -std::cos(a));
                const double along = std::clamp(p.x() * u.x() + p.y() * u.y(), 0.0, radius);
                nearest = std::min(nearest, std::hypot(p.x() - along * u.x(), p.y() - along * u.y()));
            }
            return nearest;
        };
        const auto difference = [](QRgb a, QRgb b) {
            return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))});
        };
        int exact[8][2] = {}; // pixels of each slice's own colour: painted, written
        double sum = 0;
        int counted = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = painted.pixel(x, y), b = written.pixel(x, y);
                const int d = difference(a, b);
                if (d > 8)
                    QVERIFY2(fromEdge(x, y) < 1.5,
                             qPrintable(QStringLiteral("pixel %1,%2 differs by %3").arg(x).arg(y).arg(d)));
                if (fromEdge(x, y) < 1.5 &&
                    std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) < radius + 1) {
                    sum += d;
                    ++counted;
                }
                for (qsizetype s = 0; s < colours.size(); ++s) {
                    exact[s][0] += a == colours.at(s).rgb();
                    exact[s][1] += b == colours.at(s).rgb();
                }
            }
        }
        // Along the edges, a small difference on average.
        QVERIFY2(sum / counted < 14, qPrintable(QString::number(sum / counted)));
        for (qsizetype s = 0; s < colours.size(); ++s) {
            const int drawn = exact[s][0], ours = exact[s][1];
            QVERIFY2(std::abs(drawn - ours) <= std::max(2, drawn / 10),
                     qPrintable(QStringLiteral("slice %1: %2 against %3").arg(s).arg(ours).arg(drawn)));
        }
    }

    // An area of many rows is drawn through fewer of its points, those the others lie straight
    // between to a 64th of a pixel; the picture differs from the outline through every point
    // only in the shading of the outline's edge pixels, by a few levels. With markers (40 rows
    // or fewer) every point stays.
    void areaAsEveryPointDrawsIt_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("wave"); // a ripple on the balance, as a share of it
        QTest::newRow("30 rows, markers") << 30 << QSize(690, 520) << 0.0;
        QTest::newRow("60 rows") << 60 << QSize(690, 520) << 0.0;
        QTest::newRow("240 rows") << 240 << QSize(690, 520) << 0.0;
        QTest::newRow("1,300 rows") << 1300 << QSize(690, 520) << 0.0;
        QTest::newRow("1,300 rows, strip") << 1300 << QSize(785, 161) << 0.0;
        QTest::newRow("1,300 rows, rippled") << 1300 << QSize(690, 520) << 0.3;
        QTest::newRow("240 rows, rippled, large") << 240 << QSize(1200, 900) << 0.3;
    }
    void areaAsEveryPointDrawsIt()
    {
        QFETCH(int, rows);
        QFETCH(QSize, size);
        QFETCH(double, wave);
        const VariantTable table = rippledBalanceChart(rows, wave);
        MSChart chart;
        chart.resize(size);
        chart.setChartType(MSChart::Area2d);
        chart.setChartData(table);
        labelBalance(chart);
        draw(chart); // laid out at its size
        const QImage drawn = draw(chart);
        // The same chart with every point in its outline.
        const auto series = chartOf(chart)->series();
        QCOMPARE(series.size(), 2);
        for (int s = 0; s < 2; ++s) {
            auto *area = qobject_cast<QAreaSeries *>(series.at(s));
            QVERIFY(area);
            QList<QPointF> every;
            for (int r = 1; r <= rows; ++r)
                every.append(QPointF(r, table.cell(r, s + 2).toDouble()));
            const QList<QPointF> kept = area->upperSeries()->points();
            QCOMPARE(kept.first(), every.first());
            QCOMPARE(kept.last(), every.last());
            if (rows <= 40)
                QCOMPARE(kept, every);
            else if (rows > 2 * size.width())
                QVERIFY2(kept.size() < rows / 2, qPrintable(QString::number(kept.size())));
            area->upperSeries()->replace(every);
        }
        const QImage straight = chart.grab().toImage();
        for (QAbstractSeries *s : series) // no new drawing of the chart's own came between
            QCOMPARE(static_cast<QAreaSeries *>(s)->upperSeries()->count(), rows);
        QCOMPARE(drawn.size(), straight.size());
        const Difference difference = differenceOf(drawn, straight);
        // Edge pixels of the two outlines only, by little: a curve's length is under twice the
        // plot's width and height, two edge pixels on each side of it.
        const QRectF plot = chartOf(chart)->plotArea();
        QVERIFY2(difference.most <= 8, qPrintable(difference.text()));
        QVERIFY2(difference.pixels <= 2 * 4 * (plot.width() + plot.height()), qPrintable(difference.text()));
    }

    // An area is drawn afresh at every paint, to the bit as its series draws it (the chart
    // draws it itself, a strip of rows at a time, while markers are hidden): on the chart's own
    // pixels, inside a larger picture (a window), on pixels without alpha, after a new table
    // (what a chart given that table from the start shows), at twice the pixels and on
    // unpremultiplied alpha; a second paint gives the first one's pixels.
    void areaFillAsTheSeriesFillsIt_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("wave");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("newTable");
        const QSize window(690, 520);
        QTest::newRow("60 rows") << 60 << window << 0.0 << "chart" << false;
        QTest::newRow("240 rows, in a window") << 240 << window << 0.0 << "window" << false;
        QTest::newRow("30 rows, markers, no alpha") << 30 << window << 0.0 << "opaque" << false;
        QTest::newRow("41 rows, rippled, tall") << 41 << QSize(424, 709) << 0.3 << "chart" << false;
        QTest::newRow("333 rows, below the base, in a window")
            << 333 << QSize(777, 431) << 1.7 << "window" << false;
        QTest::newRow("1,300 rows, strip") << 1300 << QSize(785, 161) << 0.0 << "chart" << false;
        QTest::newRow("new table") << 120 << window << 0.3 << "chart" << true;
        QTest::newRow("ratio 2") << 240 << window << 0.3 << "ratio 2" << false;
        QTest::newRow("unpremultiplied") << 240 << window << 0.3 << "unpremultiplied" << false;
    }
    void areaFillAsTheSeriesFillsIt()
    {
        QFETCH(int, rows);
        QFETCH(QSize, size);
        QFETCH(double, wave);
        QFETCH(QString, target);
        QFETCH(bool, newTable);
        auto shown = [&](MSChart &chart, double wave) {
            chart.resize(size);
            chart.setChartType(MSChart::Area2d);
            chart.setChartData(rippledBalanceChart(rows, wave));
            labelBalance(chart);
            chart.show();
            draw(chart);
        };
        MSChart chart;
        shown(chart, newTable ? 0 : wave);
        if (newTable) { // the same plot, other points
            chart.setChartData(rippledBalanceChart(rows, wave));
            draw(chart);
        }
        auto paint = [&](MSChart &chart) {
            if (target == u"chart")
                return chart.grab().toImage();
            QImage image;
            QPoint at;
            if (target == u"window") {
                image = QImage(size + QSize(31, 47), QImage::Format_ARGB32_Premultiplied);
                at = QPoint(17, 29);
            } else if (target == u"opaque") {
                image = QImage(size, QImage::Format_RGB32);
            } else if (target == u"ratio 2") {
                image = QImage(size * 2, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(2);
            } else {
                image = QImage(size, QImage::Format_ARGB32);
            }
            image.fill(QColor(200, 40, 90, 120));
            chart.render(&image, at);
            return image;
        };
        const QImage first = paint(chart), again = paint(chart);
        QChart *drawn = chartOf(chart);
        for (QGraphicsItem *item : drawn->scene()->items())
            QVERIFY(!item->graphicsEffect());
        QVERIFY2(again == first, qPrintable(differenceOf(again, first).text()));
        // The series' own drawing, to the bit, wherever the chart drew the areas itself.
        const int drawnHere = drawSeriesThemselves(drawn);
        QCOMPARE(drawnHere > 0, rows > 40);
        const QImage byTheSeries = paint(chart);
        QVERIFY2(byTheSeries == first, qPrintable(differenceOf(byTheSeries, first).text()));
        if (newTable) {
            MSChart fresh;
            shown(fresh, wave);
            const QImage expected = paint(fresh);
            QVERIFY2(first == expected, qPrintable(differenceOf(first, expected).text()));
        }
    }

    // An area chart given a table of another length, markers coming or going with it (40 rows
    // or fewer), shows what a chart given that table from the start shows.
    void areaMarkersComeAndGo()
    {
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartType(MSChart::Area2d);
        labelBalance(chart);
        chart.show();
        for (int rows : {30, 120, 36, 60}) {
            chart.setChartData(rippledBalanceChart(rows, 0.2));
            draw(chart);
            MSChart fresh;
            fresh.resize(690, 520);
            fresh.setChartType(MSChart::Area2d);
            fresh.setChartData(rippledBalanceChart(rows, 0.2));
            labelBalance(fresh);
            fresh.show();
            draw(fresh);
            const QImage shown = chart.grab().toImage(), expected = fresh.grab().toImage();
            QVERIFY2(shown == expected,
                     qPrintable(
                         QStringLiteral("%1 rows: %2").arg(rows).arg(differenceOf(shown, expected).text())));
        }
    }

    // The small-pie writer gives the pictures it gave before it was made faster, to the bit:
    // pies of the sizes the charts draw (1,300 rows in the chart window make pies of about 12
    // pixels; 240 rows about 22), a sliver to eight slices, anywhere within a pixel, at the
    // screen's ratio 1 (a half-opaque white edge) and 2 (an opaque one).
    void smallPieAsItWasWritten_data()
    {
        QTest::addColumn<double>("diameter");
        QTest::addColumn<int>("slices");
        QTest::addColumn<float>("edgeOpacity");
        QTest::newRow("1,300 rows, two series") << 12.1 << 2 << 0.5f;
        QTest::newRow("1,300 rows, one series") << 12.1 << 1 << 0.5f;
        QTest::newRow("240 rows, two series") << 22.4 << 2 << 0.5f;
        QTest::newRow("tiny, three") << 5.0 << 3 << 0.5f;
        QTest::newRow("five") << 16.0 << 5 << 0.5f;
        QTest::newRow("eight") << 23.0 << 8 << 0.5f;
        QTest::newRow("two, ratio 2") << 20.0 << 2 << 1.0f;
        QTest::newRow("four, ratio 2") << 9.0 << 4 << 1.0f;
    }
    void smallPieAsItWasWritten()
    {
        QFETCH(double, diameter);
        QFETCH(int, slices);
        QFETCH(float, edgeOpacity);
        std::mt19937 random(int(diameter * 100) + slices);
        std::uniform_real_distribution<double> unit(0, 1);
        QImage written(40, 40, QImage::Format_RGB32), before(40, 40, QImage::Format_RGB32);
        for (int pie = 0; pie < 300; ++pie) {
            // Shares as the chart gives them: any sizes, now and then a sliver or equal halves.
            QList<double> shares;
            double total = 0;
            for (int s = 0; s < slices; ++s) {
                const double share = pie % 7 == 0    ? (s == 0 ? 1e-3 : 1.0)
                                     : pie % 11 == 0 ? 1.0
                                                     : unit(random);
                shares.append(share);
                total += share;
            }
            QVarLengthArray<double, 8> starts;
            QVarLengthArray<QColor, 8> colours;
            double start = 90;
            for (int s = 0; s < slices; ++s) {
                starts.append(90 - qRound(start * 16) / 16.0);
                colours.append(ChartModel::seriesColour(s + 1));
                start += -360.0 * shares.at(s) / total;
            }
            const QPointF centre(20 + unit(random), 20 + unit(random));
            const double radius = diameter * (0.95 + 0.1 * unit(random)) / 2;
            written.fill(Qt::white);
            before.fill(Qt::white);
            ChartPieView::writeSmallPie(written, centre, radius, starts, colours, edgeOpacity);
            reference::writeSmallPie(before, centre, radius, starts, colours, edgeOpacity);
            QVERIFY2(written == before, qPrintable(QStringLiteral("pie %1 at %2,%3, radius %4")
                                                       .arg(pie)
                                                       .arg(centre.x())
                                                       .arg(centre.y())
                                                       .arg(radius)));
        }
    }

    // The chart's plain white background paints the pixels of the theme's white-to-white
    // gradient, edges included, on a plain and on a scaled screen.
    void backgroundAsTheThemePaintsIt_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("plain") << 1.0;
        QTest::newRow("ratio 1.5") << 1.5;
    }

    void backgroundAsTheThemePaintsIt()
    {
        QFETCH(double, ratio);
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartData(balanceChart(60));
        labelBalance(chart);
        draw(chart, QString());
        auto paint = [&] {
            QImage image((QSizeF(chart.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(QColor(90, 140, 60)); // shows what the background leaves uncovered
            chart.render(&image);
            return image;
        };
        const QImage plain = paint();
        chartOf(chart)->setBackgroundBrush(QChart().backgroundBrush());
        QVERIFY(chartOf(chart)->backgroundBrush().gradient());
        const Difference difference = differenceOf(plain, paint());
        QVERIFY2(difference.pixels == 0, qPrintable(difference.text()));
    }

    // Bars standing pixels apart are filled in groups and outlined at once: the plot shows the
    // pixels of the bars drawn whole, one area with its fill and outline, smoothing included.
    void barsFilledInGroupsAsDrawnWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("ratio"); // device pixels to a pixel of the chart
        QTest::newRow("2-D bars, 60 rows") << int(MSChart::Bar2d) << 60 << 1.0;
        QTest::newRow("2-D bars, 25 rows") << int(MSChart::Bar2d) << 25 << 1.0;
        QTest::newRow("combination, 20 rows") << int(MSChart::Combination2d) << 20 << 1.0;
        // On a scaled screen, bars apart and close.
        QTest::newRow("2-D bars, 60 rows, ratio 2") << int(MSChart::Bar2d) << 60 << 2.0;
        QTest::newRow("combination, 240 rows, ratio 1.5") << int(MSChart::Combination2d) << 240 << 1.5;
    }

    void barsFilledInGroupsAsDrawnWhole()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(double, ratio);
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartType(type);
        chart.setChartData(balanceChart(rows));
        labelBalance(chart);
        draw(chart, QString());
        QChart *drawn = chartOf(chart);
        drawn->legend()->hide();
        auto paint = [&] {
            QImage image((QSizeF(chart.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            chart.render(&image);
            return image;
        };
        // Drawn, then drawn again.
        const QImage grouped = paint(), again = paint();
        const int fills = drawSeriesThemselves(drawn);
        QVERIFY2(fills > 0, "the bars were not filled apart from their outline");
        const Difference difference = mostDifferent({grouped, again}, paint());
        QVERIFY2(difference.pixels == 0, qPrintable(difference.text()));
    }

    // Bars closer than a pixel or two, filled once in bands of pixel columns: the pixels of the
    // bars drawn whole, at edges that share a pixel, below the base and on a wide window.
    void barsFilledInBandsAsDrawnWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("wave");
        QTest::newRow("combination, 240 rows")
            << int(MSChart::Combination2d) << 240 << QSize(690, 520) << 0.0;
        QTest::newRow("combination, 60 rows") << int(MSChart::Combination2d) << 60 << QSize(690, 520) << 0.0;
        QTest::newRow("combination, 333 rows, below the base")
            << int(MSChart::Combination2d) << 333 << QSize(777, 431) << 1.7;
        QTest::newRow("combination, 500 rows, wide")
            << int(MSChart::Combination2d) << 500 << QSize(1300, 700) << 0.3;
        QTest::newRow("2-D bars, 150 rows") << int(MSChart::Bar2d) << 150 << QSize(690, 520) << 0.0;
        QTest::newRow("2-D bars, 260 rows, below the base")
            << int(MSChart::Bar2d) << 260 << QSize(1013, 611) << 1.7;
    }

    void barsFilledInBandsAsDrawnWhole()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(QSize, size);
        QFETCH(double, wave);
        VariantTable table = balanceChart(rows);
        for (int r = 1; r <= rows; ++r)
            table.setCell(r, 2, table.cell(r, 2).toDouble() * (1 - wave * std::sin(r * 0.05)));
        MSChart chart;
        chart.resize(size);
        chart.setChartType(type);
        chart.setChartData(table);
        labelBalance(chart);
        draw(chart, QString());
        QChart *drawn = chartOf(chart);
        drawn->legend()->hide();
        // Drawn, then drawn again.
        const QImage banded = chart.grab().toImage(), again = chart.grab().toImage();
        const int fills = drawSeriesThemselves(drawn);
        QVERIFY2(fills > 0, "the bars were not filled apart from their outline");
        const Difference difference = mostDifferent({banded, again}, chart.grab().toImage());
        QVERIFY2(difference.pixels == 0, qPrintable(difference.text()));
    }

    // A chart given a new table and then painted in parts, as a window paints the rectangles
    // uncovered on it, shows the new table in every pixel it paints: what a chart that never had
    // the old table shows. The balance alone, halved in the old table but for its first row (the
    // scale stays); first a part where neither table draws anything (above the bars of a row
    // further on, within the piece's bounds), then a part of row `row` that only the new table
    // fills. Qt's own clip smooths an edge crossing a part's border a level or two differently
    // (a bare line series does the same), so the pixels on the border are allowed that.
    void paintInPartsShowsTheNewTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("further"); // the rows to the part painted first
        QTest::newRow("2-D bars, 25 rows, grouped") << int(MSChart::Bar2d) << 25 << 7 << 2;
        QTest::newRow("2-D bars, 150 rows, banded") << int(MSChart::Bar2d) << 150 << 40 << 15;
        QTest::newRow("2-D area, 120 rows") << int(MSChart::Area2d) << 120 << 40 << 12;
        QTest::newRow("2-D area, 30 rows, markers") << int(MSChart::Area2d) << 30 << 10 << 3;
        QTest::newRow("combination, 240 rows") << int(MSChart::Combination2d) << 240 << 80 << 24;
        QTest::newRow("combination, 20 rows") << int(MSChart::Combination2d) << 20 << 7 << 2;
        QTest::newRow("2-D line, 240 rows") << int(MSChart::Line2d) << 240 << 80 << 24;
        QTest::newRow("2-D step, 60 rows") << int(MSChart::Step2d) << 60 << 22 << 6;
        QTest::newRow("X Y, 1,300 rows") << int(MSChart::XY2d) << 1300 << 400 << 130;
    }
    void paintInPartsShowsTheNewTable()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(int, further);
        auto balance = [rows](double share) {
            VariantTable table(rows, 2);
            for (int r = 1; r <= rows; ++r) {
                table.setCell(r, 1, QStringLiteral(" %1").arg(2004 + (r - 1) / 12));
                table.setCell(r, 2, 400000.0 * (rows - r) / (rows - 1) * (r == 1 ? 1 : share));
            }
            return table;
        };
        auto drawn = [&](MSChart &chart, const VariantTable &table) {
            chart.resize(690, 520);
            chart.setChartType(type);
            chart.setChartData(table);
            chart.setColumn(1);
            chart.setColumnLabel(QStringLiteral("Balance"));
            return draw(chart).convertToFormat(QImage::Format_RGB32);
        };
        MSChart fresh;
        const QImage expected = drawn(fresh, balance(1));
        MSChart chart;
        QImage picture = drawn(chart, balance(0.5));
        chart.render(&picture); // once more, as a window paints it again
        // Where a row's value is drawn, in the chart's pixels.
        QChart *plot = chartOf(chart);
        auto *view = chart.findChild<QChartView *>();
        auto at = [&](double r, double value) {
            const QPointF position = plot->mapToPosition(QPointF(r, value), plot->series().constFirst());
            return view->mapFromScene(plot->mapToScene(position));
        };
        const double perRow = 400000.0 / (rows - 1);
        const double value = (rows - row) * perRow, later = (rows - row - further) * perRow;
        const QRect parts[] = {
            // Above the row further on, below the top of `row`: in the bounds, nothing drawn.
            QRect(at(row + further - 0.2, value - 0.2 * (value - later)),
                  at(row + further + 0.2, later + 0.2 * (value - later))),
            // Between the old top of `row` and the new.
            QRect(at(row - 0.3, value * 0.9), at(row + 0.3, value * 0.6))};
        QVERIFY(!parts[0].isEmpty() && !parts[1].isEmpty());
        chart.setChartData(balance(1));
        QCoreApplication::processEvents(); // the new table is set and laid out, not yet painted
        QCoreApplication::processEvents();
        for (const QRect &part : parts)
            chart.render(&picture, part.topLeft(), part); // the part at its place
        int stale = 0, area = 0;
        for (const QRect &part : parts) {
            area += part.width() * part.height();
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    const bool border =
                        x == part.left() || x == part.right() || y == part.top() || y == part.bottom();
                    const QRgb a = picture.pixel(x, y), b = expected.pixel(x, y);
                    const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                               std::abs(qBlue(a) - qBlue(b))});
                    stale += most > (border ? 2 : 0);
                }
            }
        }
        QVERIFY2(stale == 0,
                 qPrintable(QStringLiteral("%1 of the %2 pixels painted differ from the new table's")
                                .arg(stale)
                                .arg(area)));
    }

    // Bars once drawn are copied at later paints while their points and the pixels under them
    // stay the same: a new table of the same scale that changes the bars, or only the series
    // drawn under them, or neither, shows what a chart given that table from the start shows,
    // in a window at an offset too.
    void barsDrawnAgainWhenTheyOrWhatLiesUnderChange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("changed"); // the series whose values change; 0: both
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("2-D bars, both series") << int(MSChart::Bar2d) << 60 << 0 << QPoint();
        QTest::newRow("2-D bars, the first series, under the second's")
            << int(MSChart::Bar2d) << 60 << 1 << QPoint();
        QTest::newRow("2-D bars, the second series") << int(MSChart::Bar2d) << 60 << 2 << QPoint(37, 51);
        QTest::newRow("combination, the bars") << int(MSChart::Combination2d) << 240 << 1 << QPoint(37, 51);
        QTest::newRow("combination, the line over the bars")
            << int(MSChart::Combination2d) << 240 << 2 << QPoint();
        QTest::newRow("combination, 60 rows, both") << int(MSChart::Combination2d) << 60 << 0 << QPoint(5, 3);
    }

    void barsDrawnAgainWhenTheyOrWhatLiesUnderChange()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(int, changed);
        QFETCH(QPoint, offset);
        const VariantTable first = balanceChart(rows);
        // The largest balance (the first row) and interest (the last) stay, and so does the scale.
        VariantTable second = first;
        for (int r = 1; r <= rows; ++r) {
            if (changed != 2 && r > 1)
                second.setCell(r, 2, first.cell(r, 2).toDouble() * 0.7);
            if (changed != 1 && r < rows)
                second.setCell(r, 3, first.cell(r, 3).toDouble() * 0.8);
        }
        struct Shown {
            QWidget window;
            MSChart *chart = new MSChart(&window);
            Shown(int type, const VariantTable &table, QPoint offset)
            {
                window.resize(QSize(690, 520) + QSize(offset.x(), offset.y()) * 2);
                chart->setGeometry(QRect(offset, QSize(690, 520)));
                chart->setChartType(type);
                chart->setChartData(table);
                labelBalance(*chart);
                draw(*chart);
            }
            QImage picture() { return window.grab().toImage(); }
        };
        Shown shown(type, first, offset);
        const QImage drawn = shown.picture();
        QCOMPARE(shown.picture(), drawn); // copied where it was drawn
        shown.chart->setChartData(second);
        draw(*shown.chart);
        const QImage redrawn = shown.picture(), copied = shown.picture();
        Shown fresh(type, second, offset);
        const QImage expected = fresh.picture();
        QVERIFY(expected != drawn);
        const Difference difference = mostDifferent({redrawn, copied}, expected);
        QVERIFY2(difference.pixels == 0, qPrintable(difference.text()));
    }

    // A lane of boxes drawn at once gives the picture of each box's front, top and side filled
    // in turn, though it paints only what shows of most sides: narrow boxes pixels apart and
    // wide outlined ones, heights falling (the rows of a side above the next box show), rising
    // (little shows) and uneven, boxes below the floor, boxes a fraction of a pixel wide; on a
    // painter moved by whole pixels and on one that paints only part of the picture.
    void boxesDrawAsTheirFaces_data()
    {
        QTest::addColumn<int>("heights");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<bool>("outlined");
        QTest::addColumn<QPointF>("back");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRegion>("exposed");
        const QPointF lane(19.6, -14.7), deep(39.2, -29.4);
        const QRegion all;
        const QRegion part = QRegion(0, 0, 300, 200) + QRegion(380, 150, 200, 260);
        auto row = [](const char *name, Heights heights, double pitch, bool outlined,
                      QPointF back) -> QTestData & {
            return QTest::newRow(name) << int(heights) << pitch << outlined << back;
        };
        row("narrow, falling", Heights::Falling, 2.33, false, lane) << QPoint() << all;
        row("narrow, rising", Heights::Rising, 2.33, false, lane) << QPoint() << all;
        row("narrow, uneven", Heights::Uneven, 2.33, false, deep) << QPoint() << all;
        row("narrow, both sides of the floor", Heights::BothSides, 2.33, false, lane) << QPoint() << all;
        row("a fraction of a pixel wide", Heights::Uneven, 0.93, false, lane) << QPoint() << all;
        row("wide, outlined, falling", Heights::Falling, 9.33, true, lane) << QPoint() << all;
        row("wide, outlined, rising", Heights::Rising, 9.33, true, deep) << QPoint() << all;
        row("wide, outlined, both sides of the floor", Heights::BothSides, 9.33, true, lane)
            << QPoint() << all;
        row("narrow, moved, partly painted", Heights::Uneven, 2.33, false, lane) << QPoint(13, 27) << part;
        row("outlined, moved, partly painted", Heights::Falling, 9.33, true, lane) << QPoint(5, 31) << part;
    }

    void boxesDrawAsTheirFaces()
    {
        QFETCH(int, heights);
        QFETCH(double, pitch);
        QFETCH(bool, outlined);
        QFETCH(QPointF, back);
        QFETCH(QPoint, offset);
        QFETCH(QRegion, exposed);
        LaneOfBoxes lane;
        lane.resize(640, 400);
        lane.boxes = laneOfBoxes(Heights(heights), pitch);
        lane.back = back;
        lane.outlined = outlined;
        auto draw = [&](bool faceByFace) {
            lane.faceByFace = faceByFace;
            QImage image(lane.size() + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            lane.render(&image, offset, exposed);
            return image;
        };
        const QImage faces = draw(true);
        const QImage drawn = draw(false);
        const Difference difference = differenceOf(faces, drawn);
        QVERIFY2(difference.pixels == 0, qPrintable(difference.text()));
        QVERIFY(faces == drawn);
        QImage blank(faces.size(), faces.format());
        blank.fill(Qt::white);
        QVERIFY(differenceOf(faces, blank).pixels > 10000);
    }

    // The faces of 3-D steps, each filled on its own and outlined together, give the pixels of
    // the whole path drawn at once: faces side by side at fractions of a pixel, faces that
    // overlap (turning the same way), a long band among quads, with and without an outline.
    void facesDrawAsTheirPath_data()
    {
        QTest::addColumn<QPainterPath>("faces");
        QTest::addColumn<bool>("outlined");
        auto quad = [](QPainterPath &path, QPointF a, QPointF b, QPointF c, QPointF d) {
            path.moveTo(a);
            path.lineTo(b);
            path.lineTo(c);
            path.lineTo(d);
            path.closeSubpath();
        };
        QPainterPath fronts, tops, band;
        const QPointF back(17.3, -12.9);
        for (int k = 0; k < 30; ++k) {
            const double from = 10.3 + k * 7.37, to = from + 7.37;
            const double top = 20.6 + k * 5.21;
            quad(fronts, {from, top}, {to, top}, {to, 190.5}, {from, 190.5});
            quad(tops, {from, top}, {to, top}, QPointF(to, top) + back, QPointF(from, top) + back);
        }
        QPolygonF edge;
        for (int k = 0; k <= 40; ++k)
            edge << QPointF(5.5 + k * 3.1, 60.25 + 30 * std::sin(k * 0.4));
        for (qsizetype k = edge.size() - 1; k >= 0; --k)
            edge << edge.at(k) + back;
        band.addPolygon(edge);
        band.closeSubpath();
        quad(band, {150.2, 40.7}, {180.9, 40.7}, {180.9, 120.1}, {150.2, 120.1});
        for (QPainterPath *path : {&fronts, &tops, &band})
            path->setFillRule(Qt::WindingFill);
        QTest::newRow("fronts side by side, outlined") << fronts << true;
        QTest::newRow("fronts side by side") << fronts << false;
        QTest::newRow("overlapping tops, outlined") << tops << true;
        QTest::newRow("a band among quads, outlined") << band << true;
    }

    void facesDrawAsTheirPath()
    {
        QFETCH(QPainterPath, faces);
        QFETCH(bool, outlined);
        const QColor colour = ChartModel::seriesColour(1);
        auto draw = [&](bool eachFace) {
            QImage image(320, 220, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(outlined ? QPen(colour.darker(150), 0) : QPen(Qt::NoPen));
            painter.setBrush(colour);
            if (eachFace)
                drawFaces(painter, faces);
            else
                painter.drawPath(faces);
            return image;
        };
        const QImage whole = draw(false);
        const QImage each = draw(true);
        const Difference difference = differenceOf(whole, each);
        QVERIFY2(difference.pixels == 0, qPrintable(difference.text()));
        QImage blank(whole.size(), whole.format());
        blank.fill(Qt::white);
        QVERIFY(differenceOf(whole, blank).pixels > 1000);
    }

    // Outlined step fronts drawn as staircases with each box outlined give the pixels of every box's
    // front drawn as a face of one path: falling, rising and uneven heights on either side of
    // the base, runs apart.
    void stepFrontsDrawAsTheirFaces_data()
    {
        QTest::addColumn<QList<double>>("heights"); // above the base, in pixels; NaN: a gap
        QTest::addColumn<double>("pitch");
        const double gap = std::nan("");
        QTest::newRow("falling") << QList<double>{180.3, 170.1, 150.6, 150.6, 120.2, 60.9, 20.4, 3.3} << 9.3;
        QTest::newRow("rising") << QList<double>{3.3, 20.4, 60.9, 120.2, 150.6, 150.6, 170.1} << 9.3;
        QTest::newRow("both sides of the base")
            << QList<double>{90.2, -40.7, -60.1, 30.5, 0.0, -10.3, 70.8, 70.8, -70.8} << 8.6;
        QTest::newRow("runs apart") << QList<double>{120.4, 80.2, gap, 60.6, 90.1, gap, -30.3} << 10.1;
    }

    void stepFrontsDrawAsTheirFaces()
    {
        QFETCH(QList<double>, heights);
        QFETCH(double, pitch);
        const double baseY = 220.4;
        QList<QList<BoxFront>> runs(1);
        QPainterPath faces;
        faces.setFillRule(Qt::WindingFill);
        for (qsizetype k = 0; k < heights.size(); ++k) {
            if (std::isnan(heights.at(k))) {
                runs.append(QList<BoxFront>());
                continue;
            }
            const double from = 10.3 + k * pitch, to = from + pitch;
            const double top = baseY - std::max(heights.at(k), 0.0),
                         bottom = baseY - std::min(heights.at(k), 0.0);
            runs.last().append({QPointF(from, top), QPointF(to, bottom)});
            faces.addPolygon(
                QPolygonF{QPointF(from, top), QPointF(to, top), QPointF(to, bottom), QPointF(from, bottom)});
            faces.closeSubpath();
        }
        const QColor colour = ChartModel::seriesColour(1);
        auto draw = [&](bool asFaces) {
            QImage image(140, 440, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(QPen(colour.darker(150), 0));
            painter.setBrush(colour);
            if (asFaces)
                drawFaces(painter, faces);
            else
                drawStepFronts(painter, runs, baseY, true);
            return image;
        };
        const QImage expected = draw(true);
        const Difference difference = differenceOf(expected, draw(false));
        QVERIFY2(difference.pixels == 0, qPrintable(difference.text()));
        QImage blank(expected.size(), expected.format());
        blank.fill(Qt::white);
        QVERIFY(differenceOf(expected, blank).pixels > 1000);
    }

    // A 3-D step of a falling series: narrow steps make one lit top without seams of the
    // risers' shade between them; wide steps keep each box's outline and show their risers.
    void threeDStepsWithoutSeams_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fine");
        QTest::newRow("1300 rows") << 1300 << true;
        QTest::newRow("30 rows") << 30 << false;
    }

    void threeDStepsWithoutSeams()
    {
        QFETCH(int, rows);
        QFETCH(bool, fine);
        VariantTable falling(rows, 2);
        for (int r = 1; r <= rows; ++r) {
            falling.setCell(r, 1, QStringLiteral(" %1").arg(2004 + (r - 1) / 26));
            falling.setCell(r, 2, 400000.0 * (rows - r) / (rows - 1));
        }
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartType(MSChart::Step3d);
        chart.setChartData(falling);
        const QImage image = draw(chart, QStringLiteral("step3d-%1").arg(rows));
        const QColor colour = ChartModel::seriesColour(1);
        int tops = 0, risers = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                tops += c == colour.lighter(135).rgb();
                risers += c == colour.darker(135).rgb();
            }
        }
        QVERIFY(tops > 2000);
        if (fine)
            QVERIFY2(risers < 50, qPrintable(QString::number(risers)));
        else
            QVERIFY2(risers > 500, qPrintable(QString::number(risers)));
    }

    // A new table of the same shape gives the drawn series new points; a new shape or type
    // builds them afresh.
    void newNumbersKeepTheSeries()
    {
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartType(MSChart::Line2d);
        chart.setChartData(balanceChart(240));
        labelBalance(chart);
        draw(chart);
        const auto before = chartOf(chart)->series();
        QCOMPARE(before.size(), 2);
        VariantTable shorter = balanceChart(120);
        chart.setChartData(shorter);
        draw(chart);
        const auto after = chartOf(chart)->series();
        QCOMPARE(after, before);
        auto *balance = qobject_cast<QLineSeries *>(after.first());
        QVERIFY(balance);
        QCOMPARE(balance->count(), 120);
        QCOMPARE(balance->at(0), QPointF(1, 400000.0));
        QCOMPARE(balance->at(119), QPointF(120, 0.0));
        // A gap splits series 1 in two pieces: built afresh, and every row still drawn.
        shorter.setCell(60, 2, QVariant());
        chart.setChartData(shorter);
        draw(chart);
        QCOMPARE(chartOf(chart)->series().size(), 3);
        chart.setChartType(MSChart::Area2d);
        draw(chart);
        QVERIFY(qobject_cast<QAreaSeries *>(chartOf(chart)->series().first()));
    }

    // The strip at start-up gets an empty table without labels; the first schedule then gives
    // numbers and the two labels: the legend shows both, right of the plot.
    void labelsAfterAnEmptyStartShowTheLegend()
    {
        MSChart chart;
        chart.resize(785, 161);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.setChartType(MSChart::Line2d);
        chart.setChartData(VariantTable(240, 3));
        draw(chart);
        chart.setChartData(balanceChart(240));
        labelBalance(chart);
        const QImage image = draw(chart, QStringLiteral("strip-after-first-schedule"));
        const int plotRight = int(chartOf(chart)->plotArea().right()) + 4;
        const QImage legend = image.copy(plotRight, 0, image.width() - plotRight, image.height());
        QVERIFY(seriesPixels(legend, 1) > 10);
        QVERIFY(seriesPixels(legend, 2) > 10);
    }

    // A panel lies over most of the strip, as the information panel does, while the strip
    // holds its empty start; Calculate hides the panel and gives the first schedule. What is
    // on screen then is the chart as it is now, with no piece of the old axis left over.
    void screenShowsTheNewChartAfterACoveringPanelGoes()
    {
        QWidget window;
        window.resize(800, 200);
        auto *chart = new MSChart(&window);
        chart->setGeometry(8, 10, 785, 161);
        auto *panel = new QWidget(&window);
        panel->setGeometry(16, 11, 769, 153);
        panel->setAutoFillBackground(true);
        chart->setChartType(MSChart::Line2d);
        chart->setChartData(VariantTable(240, 3));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        draw(*chart);
        QTest::qWait(50);
        panel->hide();
        chart->setChartData(balanceChart(240));
        labelBalance(*chart);
        draw(*chart);
        QTest::qWait(50);
        QCoreApplication::processEvents();
        const QImage onScreen =
            window.screen()
                ->grabWindow(window.winId(), chart->x(), chart->y(), chart->width(), chart->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen.size(), fresh.size());
        int differing = 0;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                differing += onScreen.pixel(x, y) != fresh.pixel(x, y);
        QCOMPARE(differing, 0);
    }

    // A pie for every row, as every type shows one category per row: the comparison's one
    // row of five figures gives one pie of five slices.
    void pieOfTheComparison()
    {
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartData(comparisonChart());
        labelComparison(chart);
        chart.setChartType(MSChart::Pie2d);
        const QImage image = draw(chart);
        for (int s = 1; s <= 5; ++s)
            QVERIFY(seriesPixels(image, s) > 500);
    }

    // The schedule's 240 rows give 240 pies, spread over the whole chart: the last rows' pies
    // (at the bottom right of the grid, left of the legend) are drawn as well as the first.
    void pieOfEveryRow()
    {
        MSChart chart;
        chart.resize(690, 520);
        chart.setChartData(balanceChart(240));
        labelBalance(chart);
        chart.setChartType(MSChart::Pie2d);
        const QImage image = draw(chart, QStringLiteral("balance-pie"));
        const QImage firstRows = image.copy(0, 0, 200, 60);
        const QImage lastRows = image.copy(300, 440, 200, 80);
        QVERIFY(seriesPixels(firstRows, 1) > 50);
        QVERIFY(seriesPixels(lastRows, 2) > 50); // the balance is nearly paid: interest fills them
        QVERIFY(seriesPixels(lastRows, 1) < seriesPixels(lastRows, 2));
    }

    // The charts a user sees each draw something; their pictures are written out when
    // SUITE_SCREENSHOTS names a folder.
    void shownChartsAreDrawn()
    {
        struct Shot {
            const char *name;
            int type;
            bool comparison;
            QSize size;
        };
        const Shot shots[] = {
            {"balance-line2d-strip", 3, false, {785, 161}},  {"balance-line2d", 3, false, {690, 520}},
            {"balance-bar2d", 1, false, {690, 520}},         {"balance-bar3d", 0, false, {690, 520}},
            {"balance-line3d", 2, false, {690, 520}},        {"balance-area3d", 4, false, {690, 520}},
            {"balance-bar3d-strip", 0, false, {785, 161}},   {"balance-area2d", 5, false, {690, 520}},
            {"comparison-bar2d", 1, true, {690, 520}},       {"comparison-pie", 14, true, {690, 520}},
            {"comparison-bar2d-strip", 1, true, {785, 161}}, {"comparison-pie-strip", 14, true, {785, 161}},
            {"comparison-bar3d", 0, true, {690, 520}},       {"comparison-line2d", 3, true, {690, 520}},
        };
        for (const Shot &shot : shots) {
            MSChart chart;
            chart.resize(shot.size);
            chart.setChartType(shot.type);
            chart.setChartData(shot.comparison ? comparisonChart() : balanceChart(240));
            if (shot.comparison)
                labelComparison(chart);
            else
                labelBalance(chart);
            QVERIFY(inkPixels(draw(chart, QString::fromLatin1(shot.name))) > 100);
        }
    }
};

QTEST_MAIN(MSChartTest)
#include "tst_MSChart.moc"
