#pragma once

#include "Common/ChartModel.h"

#include <QWidget>

// The 2-D pie type: one pie per row of the data, in a grid, each labelled by its row's text
// when there is room; a slice per series; the slice values, all in one number format, when the
// pies are large enough to carry them.
class ChartPieView : public QWidget {
    Q_OBJECT
public:
    explicit ChartPieView(QWidget *parent = nullptr);

    void setContent(const ChartModel::Data &data, const QStringList &seriesLabels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ChartModel::Pie> m_pies;
    int m_seriesCount = 0;
    QStringList m_labels;
};
