#include "Chart/AreaStrips.h"
#include "Chart/BarRows.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

struct Spacing {
    double width, widthSpread, gap, gapSpread; // least, and how much more at random
};
const Spacing Apart{1.5, 9, 1, 4};    // gaps of a pixel or more
const Spacing Close{1.1, 2, 0, 0.95}; // gaps within a pixel: bars share pixel columns
const Spacing Outlined{3, 9, 3, 4};   // upright edges three pixels apart or more

// Bars as a bars series gives them, left to right on one base: random widths and gaps, values
// above the base, below it (`below`), or within a row of it (`thin`).
QPolygonF randomBars(std::mt19937 &random, bool below, bool thin, const Spacing &spacing)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const double width = spacing.width + spacing.widthSpread * unit(random), base = 200 + 150 * unit(random);
    QPolygonF corners;
    for (double x = 8 + 3 * unit(random); x + width < 392;
         x += width + spacing.gap + spacing.gapSpread * unit(random)) {
        double height = 180 * unit(random);
        if (below && unit(random) < 0.4)
            height = -40 * unit(random);
        if (thin && unit(random) < 0.3)
            height = 1.5 * unit(random) * (unit(random) < 0.5 ? -1 : 1);
        const double value = base - height;
        corners << QPointF(x, base) << QPointF(x, value) << QPointF(x + width, value)
                << QPointF(x + width, base);
    }
    return corners;
}

// What lies under the bars: white with lines across at fractions of a pixel.
QImage background(QImage::Format format)
{
    QImage image(400, 420, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(215, 217, 224), 1));
    for (double y = 17.3; y < 420; y += 41.6)
        painter.drawLine(QPointF(0, y), QPointF(400, y));
    return image;
}

int differing(const QImage &first, const QImage &second)
{
    int pixels = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x)
            pixels += first.pixel(x, y) != second.pixel(x, y);
    }
    return pixels;
}

struct Setting {
    QPointF shift;
    QRegion region; // empty: no clip
    QRectF clip;    // null: none
};

void prepare(QPainter &painter, const Setting &setting, const QColor &colour)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.translate(setting.shift);
    if (!setting.region.isEmpty())
        painter.setClipRegion(setting.region);
    if (!setting.clip.isNull())
        painter.setClipRect(setting.clip, setting.region.isEmpty() ? Qt::ReplaceClip : Qt::IntersectClip);
}

// An area as an area series gives it: values left to right, then back along the base.
// "steep": a value falls further than a strip's rows at once; "rising": values on row
// boundaries and steps; "tangled": points anywhere, the outline crossing itself.
QPolygonF randomArea(std::mt19937 &random, const QString &shape)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const double base = 300 + 90 * unit(random), left = 5 + 20 * unit(random),
                 right = 380 - 20 * unit(random);
    QPolygonF polygon;
    if (shape == u"tangled") {
        double y = 210;
        for (int i = 0; i < 40; ++i, y = std::clamp(y + 100 * (unit(random) - 0.5), 0.0, 420.0))
            polygon << QPointF(400 * unit(random), y);
        y = polygon.last().y();
        for (const double start = polygon.first().y(); std::abs(y - start) > 1;) { // back, as steeply
            y += std::clamp(start - y, -50.0, 50.0);
            polygon << QPointF(400 * unit(random), y);
        }
        return polygon;
    }
    const int points = shape == u"steep" ? 12 : 60;
    double value = base - 280 * unit(random);
    for (int i = 0; i < points; ++i) {
        const double x = i == points - 1 ? right : left + (right - left) * i / (points - 1);
        polygon << QPointF(x, value);
        if (shape == u"rising")
            value = std::round(value - 6 * unit(random) + 2); // whole rows, some level runs
        else if (shape == u"steep")
            value = std::clamp(value + (unit(random) - 0.5) * 120, 5.0, base + 20);
        else
            value = std::clamp(value + (unit(random) - 0.45) * 14, 5.0, base + 30); // above and below
    }
    polygon << QPointF(right, base) << QPointF(left, base);
    return polygon;
}

} // namespace

class BarRowsTest : public QObject {
    Q_OBJECT

    // Draws one row of the table 40 times, random bars each time, by rows and as the painter
    // would (`draw`, told which; it says whether it drew). The two pictures must be the same;
    // close bars must be drawn by rows as `closeByRows` says, the others always.
    using Draw = std::function<bool(QPainter &, const QPolygonF &, const QColor &, bool byRows)>;
    static void trials(int seedFrom, const Spacing &apart, bool closeByRows, const Draw &draw)
    {
        QFETCH(int, format);
        QFETCH(bool, close);
        QFETCH(bool, below);
        QFETCH(bool, thin);
        QFETCH(QPointF, shift);
        QFETCH(QRegion, region);
        QFETCH(QRectF, clip);
        const Setting setting{shift, region, clip};
        std::mt19937 random(QTest::currentDataTag()[seedFrom]);
        const QImage under = background(QImage::Format(format));
        for (int trial = 0; trial < 40; ++trial) {
            const QPolygonF corners = randomBars(random, below, thin, close ? Close : apart);
            const QColor colour = QColor::fromRgb(random() & 0xffffff);
            QImage byRows = under, whole = under;
            bool drawn = false;
            {
                QPainter painter(&byRows);
                prepare(painter, setting, colour);
                drawn = draw(painter, corners, colour, true);
            }
            {
                QPainter painter(&whole);
                prepare(painter, setting, colour);
                QVERIFY(draw(painter, corners, colour, false));
            }
            const bool expected = !close || closeByRows;
            QVERIFY2(drawn == expected,
                     qPrintable(
                         QStringLiteral("trial %1 was %2drawn by rows").arg(trial).arg(drawn ? "" : "not ")));
            if (!drawn)
                continue;
            if (byRows != whole)
                QFAIL(qPrintable(
                    QStringLiteral("trial %1: %2 pixels differ").arg(trial).arg(differing(byRows, whole))));
        }
    }

private slots:
    // Bars filled by rows show the pixels of the painter's own fill of them, to the bit, on
    // either kind of window picture, shifted by parts of a pixel and clipped as a chart clips.
    void asThePainterFillsThem_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("below");
        QTest::addColumn<bool>("thin");
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<QRegion>("region");
        QTest::addColumn<QRectF>("clip");
        const int premultiplied = QImage::Format_ARGB32_Premultiplied, opaque = QImage::Format_RGB32;
        const QRegion parts = QRegion(40, 30, 150, 200) + QRegion(120, 180, 230, 140);
        QTest::newRow("above the base")
            << premultiplied << false << false << false << QPointF() << QRegion() << QRectF();
        QTest::newRow("below the base")
            << premultiplied << false << true << false << QPointF() << QRegion() << QRectF();
        QTest::newRow("within a row of the base")
            << premultiplied << false << true << true << QPointF() << QRegion() << QRectF();
        QTest::newRow("opaque picture")
            << opaque << false << true << true << QPointF() << QRegion() << QRectF();
        QTest::newRow("shifted by parts of a pixel")
            << premultiplied << false << true << true << QPointF(3.37, -2.61) << QRegion() << QRectF();
        QTest::newRow("shifted by whole pixels")
            << opaque << false << true << false << QPointF(-5, 7) << QRegion() << QRectF();
        QTest::newRow("cut by the plot") << premultiplied << false << true << true << QPointF(0.25, 0.5)
                                         << QRegion() << QRectF(30.5, 60.25, 300.5, 250.75);
        QTest::newRow("painted in parts")
            << premultiplied << false << true << true << QPointF() << parts << QRectF(10.5, 20.25, 360, 360);
        QTest::newRow("close, above the base")
            << premultiplied << true << false << false << QPointF() << QRegion() << QRectF();
        QTest::newRow("close, below and within a row of the base")
            << opaque << true << true << true << QPointF() << QRegion() << QRectF();
        QTest::newRow("close, shifted by parts of a pixel")
            << premultiplied << true << true << true << QPointF(3.37, -2.61) << QRegion() << QRectF();
        QTest::newRow("close, painted in parts")
            << premultiplied << true << true << true << QPointF() << parts << QRectF(10.5, 20.25, 360, 360);
    }

    void asThePainterFillsThem()
    {
        trials(0, Apart, true,
               [](QPainter &painter, const QPolygonF &corners, const QColor &colour, bool byRows) {
                   if (byRows)
                       return BarRows::fill(painter, corners, colour);
                   painter.drawPath(BarRows::outlineOf(corners)); // as the series fills its area
                   return true;
               });
    }

    // Bars outlined by rows over their fill show the pixels of the painter's own stroke of the
    // outline a bars series draws, to the bit: the ends, the base and bars within a few rows of
    // it stroked as they are, the rows between copied; where edges share pixel columns (close
    // bars, narrow bars), their rows laid in the outline's order.
    void outlineAsThePainterStrokesIt_data() { asThePainterFillsThem_data(); }

    void outlineAsThePainterStrokesIt()
    {
        // Edges at least three pixels apart, so that no two meet a pixel column; close bars'
        // edges do.
        trials(1, Outlined, true,
               [](QPainter &painter, const QPolygonF &corners, const QColor &colour, bool byRows) {
                   const QPen pen(colour.darker(125), 1);
                   // The fill under the outline is filled by rows, close bars' too.
                   if (!QTest::qVerify(BarRows::fill(painter, corners, colour), "BarRows::fill", "", __FILE__,
                                       __LINE__))
                       return false;
                   if (byRows)
                       return BarRows::outline(painter, corners, pen);
                   painter.setPen(pen);
                   painter.setBrush(Qt::NoBrush);
                   painter.drawPath(BarRows::outlineOf(corners));
                   return true;
               });
    }

    // Where filling by rows would not give the painter's pixels, nothing is painted and the
    // caller fills the bars itself.
    void leftToTheCaller_data()
    {
        QTest::addColumn<QPolygonF>("corners");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<bool>("antialiased");
        const QColor blue(52, 93, 170);
        auto bars = [](std::initializer_list<std::pair<double, double>> spans) {
            QPolygonF corners;
            for (const auto &[left, right] : spans)
                corners << QPointF(left, 300) << QPointF(left, 120.3) << QPointF(right, 120.3)
                        << QPointF(right, 300);
            return corners;
        };
        const QPolygonF apart = bars({{10.2, 14.7}, {16.1, 20.4}});
        QTest::newRow("three bars reaching a pixel column")
            << bars({{10.2, 11.3}, {11.4, 11.8}, {11.9, 14.1}}) << blue << QTransform() << true;
        QTest::newRow("scaled") << apart << blue << QTransform::fromScale(1.5, 1.5) << true;
        QTest::newRow("not smoothed") << apart << blue << QTransform() << false;
        QTest::newRow("see-through colour") << apart << QColor(52, 93, 170, 150) << QTransform() << true;
        QTest::newRow("beyond the picture") << bars({{390.5, 404.5}}) << blue << QTransform() << true;
        QTest::newRow("above the picture") << apart << blue << QTransform::fromTranslate(0, -200) << true;
    }

    void leftToTheCaller()
    {
        QFETCH(QPolygonF, corners);
        QFETCH(QColor, colour);
        QFETCH(QTransform, transform);
        QFETCH(bool, antialiased);
        const QImage under = background(QImage::Format_ARGB32_Premultiplied);
        QImage picture = under;
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setTransform(transform);
        QVERIFY(!BarRows::fill(painter, corners, colour));
        painter.end();
        QCOMPARE(picture, under);
    }

    // Where outlining by rows would not give the painter's pixels, nothing is painted.
    void outlineLeftToTheCaller_data()
    {
        QTest::addColumn<QPolygonF>("corners");
        QTest::addColumn<QPen>("pen");
        const QPen pen(QColor(42, 74, 136), 1);
        auto bar = [](double left, double right) {
            return QPolygonF{{left, 300}, {left, 120.3}, {right, 120.3}, {right, 300}};
        };
        QTest::newRow("a wider pen") << bar(10.2, 18.7) << QPen(pen.color(), 1.5);
        QTest::newRow("a see-through pen") << bar(10.2, 18.7) << QPen(QColor(42, 74, 136, 150), 1);
    }

    void outlineLeftToTheCaller()
    {
        QFETCH(QPolygonF, corners);
        QFETCH(QPen, pen);
        const QImage under = background(QImage::Format_ARGB32_Premultiplied);
        QImage picture = under;
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QVERIFY(!BarRows::outline(painter, corners, pen));
        painter.end();
        QCOMPARE(picture, under);
    }

    // An area filled a strip of rows at a time shows the pixels of the painter's own fill of it,
    // to the bit: curves above and below the base, values on row boundaries, an outline that
    // crosses itself, shifted by parts of a pixel, cut by the plot and painted in parts.
    void areaAsThePainterFillsIt_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<QRegion>("region");
        QTest::addColumn<QRectF>("clip");
        const int premultiplied = QImage::Format_ARGB32_Premultiplied, opaque = QImage::Format_RGB32;
        const QRegion parts = QRegion(40, 30, 150, 200) + QRegion(120, 180, 230, 140);
        QTest::newRow("a curve") << premultiplied << "curve" << QPointF() << QRegion() << QRectF();
        QTest::newRow("on row boundaries") << opaque << "rising" << QPointF() << QRegion() << QRectF();
        QTest::newRow("steep") << premultiplied << "steep" << QPointF() << QRegion() << QRectF();
        QTest::newRow("crossing itself") << premultiplied << "tangled" << QPointF() << QRegion() << QRectF();
        QTest::newRow("shifted by parts of a pixel")
            << premultiplied << "curve" << QPointF(3.37, -2.625) << QRegion() << QRectF();
        QTest::newRow("cut by the plot")
            << opaque << "rising" << QPointF(0.25, 0.5) << QRegion() << QRectF(30.5, 60.25, 300.5, 250.75);
        QTest::newRow("painted in parts")
            << premultiplied << "curve" << QPointF() << parts << QRectF(10.5, 20.25, 360, 360);
    }

    void areaAsThePainterFillsIt()
    {
        QFETCH(int, format);
        QFETCH(QString, shape);
        QFETCH(QPointF, shift);
        QFETCH(QRegion, region);
        QFETCH(QRectF, clip);
        const Setting setting{shift, region, clip};
        std::mt19937 random(QTest::currentDataTag()[0] + 7);
        const QImage under = background(QImage::Format(format));
        for (int trial = 0; trial < 30; ++trial) {
            const QPolygonF area = randomArea(random, shape);
            QColor colour = QColor::fromRgb(random() & 0xffffff);
            colour.setAlpha(trial % 2 ? 150 : 255); // see-through, as a chart's areas, and not
            QImage inStrips = under, whole = under;
            {
                QPainter painter(&inStrips);
                prepare(painter, setting, colour);
                if (!AreaStrips::fill(painter, area))
                    QFAIL(qPrintable(QStringLiteral("trial %1 was left to the caller").arg(trial)));
            }
            {
                QPainter painter(&whole);
                prepare(painter, setting, colour);
                QPainterPath path;
                path.addPolygon(area);
                path.closeSubpath();
                painter.drawPath(path);
            }
            if (inStrips != whole)
                QFAIL(qPrintable(
                    QStringLiteral("trial %1: %2 pixels differ").arg(trial).arg(differing(inStrips, whole))));
        }
    }

    // Where strips would rasterize an edge again and again, or the painter would not fill as
    // they assume, nothing is painted and the caller fills the area.
    void areaLeftToTheCaller_data()
    {
        QTest::addColumn<QPolygonF>("area");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<bool>("smooth");
        const QPolygonF curve{{10, 100}, {200, 140}, {380, 120}, {380, 300}, {10, 300}};
        QTest::newRow("an edge over too many rows")
            << QPolygonF{{10, 20}, {30, 20 + AreaStrips::MaxEdgeRows + 1.0}, {30, 300}, {10, 300}}
            << QTransform() << true;
        QTest::newRow("scaled") << curve << QTransform::fromScale(1.5, 1.5) << true;
        QTest::newRow("not smoothed") << curve << QTransform() << false;
    }

    void areaLeftToTheCaller()
    {
        QFETCH(QPolygonF, area);
        QFETCH(QTransform, transform);
        QFETCH(bool, smooth);
        const QImage under = background(QImage::Format_ARGB32_Premultiplied);
        QImage image = under;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        painter.setBrush(QColor(40, 90, 200, 150));
        painter.setTransform(transform);
        QVERIFY(!AreaStrips::fill(painter, area));
        painter.end();
        QVERIFY(image == under);
    }
};

QTEST_MAIN(BarRowsTest)
#include "tst_BarRows.moc"
