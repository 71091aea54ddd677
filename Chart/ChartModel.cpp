#include "Chart/ChartModel.h"

#include "Core/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ChartModel {

std::optional<double> cellNumber(const QVariant &cell)
{
    if (!cell.isValid() || cell.isNull())
        return std::nullopt;
    bool ok = false;
    double value = 0;
    switch (cell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: value = cell.toDouble(&ok); break;
    case QMetaType::QString: {
        const QString text = cell.toString().trimmed();
        value = QLocale().toDouble(text, &ok);
        if (!ok)
            value = QLocale::c().toDouble(text, &ok);
        break;
    }
    default: break;
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

Data fromTable(const VariantTable &table)
{
    Data data;
    const int seriesCount = std::max(0, table.columns() - 1);
    int lastUsed = 0;
    for (int r = 1; r <= table.rows(); ++r) {
        bool used = !table.cell(r, 1).toString().trimmed().isEmpty();
        for (int c = 2; c <= table.columns() && !used; ++c)
            used = cellNumber(table.cell(r, c)).has_value();
        if (used)
            lastUsed = r;
    }
    // A table with nothing in it still shows its width of empty rows.
    data.rows = lastUsed > 0 ? lastUsed : table.rows();
    data.series.resize(seriesCount);
    for (auto &values : data.series)
        values.resize(data.rows);
    for (int r = 1; r <= data.rows; ++r) {
        const QVariant label = table.cell(r, 1);
        data.rowLabels.append(label.canConvert<QString>() ? label.toString() : QString());
        for (int s = 0; s < seriesCount; ++s) {
            const auto value = cellNumber(table.cell(r, s + 2));
            data.series[s][r - 1] = value;
            if (value) {
                data.minValue = std::min(data.minValue, *value);
                data.maxValue = std::max(data.maxValue, *value);
                data.hasNumbers = true;
            }
        }
    }
    return data;
}

QList<LabelRun> labelRuns(const QStringList &rowLabels)
{
    QList<LabelRun> runs;
    for (int i = 0; i < rowLabels.size(); ++i) {
        const QString text = rowLabels.at(i).trimmed();
        if (!runs.isEmpty() && runs.last().text == text && runs.last().last == i)
            runs.last().last = i + 1;
        else
            runs.append({i + 1, i + 1, text});
    }
    return runs;
}

AxisLabels axisLabels(const QList<LabelRun> &runs, int rows, double plotWidth, const QFontMetrics &metrics)
{
    AxisLabels result;
    if (rows <= 0 || plotWidth <= 0)
        return result;
    const double perRow = plotWidth / rows;
    constexpr int Gap = 16; // clear space around a label, or the axis shortens it to "20..."
    bool allFit = true;
    for (const LabelRun &run : runs)
        allFit = allFit && (run.last - run.first + 1) * perRow >= metrics.horizontalAdvance(run.text) + Gap;
    if (allFit) {
        for (const LabelRun &run : runs)
            result.labels.append({(run.first + run.last) / 2.0, run.text});
        return result;
    }
    // Label the starts of runs at an even stride, wide enough for the shortest run between the
    // first and the last (the first and last years of a schedule are often partial ones).
    result.centred = false;
    int widest = 0;
    for (const LabelRun &run : runs)
        widest = std::max(widest, metrics.horizontalAdvance(run.text));
    int typical = rows;
    for (qsizetype i = 1; i + 1 < runs.size(); ++i)
        typical = std::min(typical, runs.at(i).last - runs.at(i).first + 1);
    if (runs.size() <= 2) {
        for (const LabelRun &run : runs)
            typical = std::min(typical, run.last - run.first + 1);
    }
    typical = std::max(typical, 1);
    const int stride = std::max(1, int(std::ceil((widest + Gap) / (typical * perRow))));
    // Labels at the stride only meet where the first run is short: the first label then gives
    // way, so the printed years keep one step.
    double lastRight = -1e9;
    for (int i = 0; i < runs.size(); ++i) {
        const LabelRun &run = runs.at(i);
        if (run.text.isEmpty() || (i % stride) != 0)
            continue;
        const double x = (run.first - 0.5) * perRow;
        const double half = metrics.horizontalAdvance(run.text) / 2.0;
        if (x - half < lastRight + Gap - 1e-9) { // labels exactly a stride apart do not meet
            if (result.labels.size() != 1 || result.labels.first().position != runs.first().first - 0.5)
                continue;
            result.labels.clear();
        }
        result.labels.append({run.first - 0.5, run.text});
        lastRight = x + half;
    }
    return result;
}

int ValueScale::ticks() const
{
    // Each end over the step on its own: the span of values near the ends of the double range
    // does not fit a double.
    return int(std::lround(max / step - min / step)) + 1;
}

ValueScale niceScale(double low, double high, int maxIntervals)
{
    ValueScale scale;
    maxIntervals = std::max(1, maxIntervals);
    if (!std::isfinite(low) || !std::isfinite(high))
        return scale;
    if (!(high > low)) {
        // One value: the axis runs from it to the base line, or 0 to 1 when it is 0.
        if (low > 0)
            low = 0;
        else if (low < 0)
            high = 0;
        else
            high = 1;
    }
    // The span over the intervals, each end divided first so that nothing overflows; with
    // one interval the span itself may not fit, two always do.
    int intervals = maxIntervals;
    if (!std::isfinite(high - low))
        intervals = std::max(intervals, 2);
    // A span below the least normal double would give no power of ten to step by.
    const double raw = std::max(high / intervals - low / intervals, std::numeric_limits<double>::min());
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= raw * (1 - 1e-9))
            break;
    }
    if (!std::isfinite(step))
        step = raw; // no round step that large fits a double
    scale.step = step;
    scale.min = std::floor(low / step + 1e-9) * step;
    scale.max = std::ceil(high / step - 1e-9) * step;
    if (!std::isfinite(scale.min))
        scale.min = low;
    if (!std::isfinite(scale.max))
        scale.max = high;
    if (scale.max <= scale.min)
        scale.max = scale.min + step;
    scale.decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return scale;
}

QList<Pie> pies(const Data &data)
{
    QList<Pie> result;
    result.reserve(data.rows);
    for (int r = 1; r <= data.rows; ++r) {
        Pie pie;
        pie.label = data.rowLabels.value(r - 1).trimmed();
        for (int s = 0; s < data.series.size(); ++s) {
            const auto &value = data.series.at(s).at(r - 1);
            if (value && *value > 0)
                pie.slices.append({s, *value});
        }
        result.append(std::move(pie));
    }
    return result;
}

QString pieValueText(double value)
{
    return NumberText::fixedGrouped(value, 2).value_or(QString());
}

QSize pieGrid(int count, const QSizeF &area)
{
    if (count <= 0 || area.width() <= 0 || area.height() <= 0)
        return QSize(0, 0);
    QSize best(1, count);
    double bestSide = -1;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const double side = std::min(area.width() / columns, area.height() / rows);
        if (side > bestSide) {
            bestSide = side;
            best = QSize(columns, rows);
        }
    }
    return best;
}

QColor seriesColour(int series)
{
    static const QColor colours[] = {
        QColor(52, 93, 170),  QColor(214, 96, 48),  QColor(98, 160, 72), QColor(232, 176, 40),
        QColor(132, 88, 168), QColor(64, 160, 176), QColor(176, 64, 96), QColor(128, 128, 128),
    };
    const int count = int(std::size(colours));
    return colours[((series - 1) % count + count) % count];
}

QFont chartFont(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

} // namespace ChartModel
