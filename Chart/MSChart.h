#pragma once

#include "Core/VariantTable.h"

namespace ChartPieces {
struct Piece;
}
namespace ChartModel {
struct Data;
}
class QFontMetrics;

#include <QWidget>

#include <memory>

// The chart component. The program gives data, series labels and the chart type; drawing,
// axes, legend and colours are the component's own.
class MSChart : public QWidget {
    Q_OBJECT
public:
    // The published chart-type values the programs use.
    enum ChartTypeValue {
        Bar3d = 0,
        Bar2d = 1,
        Line3d = 2,
        Line2d = 3,
        Area3d = 4,
        Area2d = 5,
        Step3d = 6,
        Step2d = 7,
        Combination3d = 8,
        Combination2d = 9,
        Pie2d = 14,
        XY2d = 16,
    };

    explicit MSChart(QWidget *parent = nullptr);
    ~MSChart() override;

    // One category per row, labelled by column 1's text; one series per further column.
    // Empty cells (or cells that are not numbers) are gaps, never a failure.
    void setChartData(const VariantTable &data);
    VariantTable ChartData() const;

    // Series n (from 1); ColumnLabel then names the series chosen by Column.
    int Column() const;
    void setColumn(int series);
    QString ColumnLabel() const;
    void setColumnLabel(const QString &label);

    // Any of the values above; data and labels stay. Other values are ignored.
    int ChartType() const;
    void setChartType(int type);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Changes are gathered and drawn once, when the program returns to the event loop.
    void scheduleRebuild();
    void rebuild();
    void buildSeries(const QList<ChartPieces::Piece> &pieces, int series, const QString &label, bool markers);
    void updateCategoryAxis(const ChartModel::Data &data, double plotWidth, const QFontMetrics &labelMetrics);
    bool updateDrawnSeries(const QList<QList<ChartPieces::Piece>> &pieces, bool markers);

    struct Private;
    std::unique_ptr<Private> d;
};
