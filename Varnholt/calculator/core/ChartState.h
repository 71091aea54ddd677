#pragma once

#include "Core/VariantTable.h"

#include <QString>
#include <QStringList>

namespace Calculator {

// What the chart strip and the chart window share: the three chart arrays, the chart the strip
// shows, and the row count of the last schedule. The main window owns one and hands it to the
// chart window, which reads it when it opens and when one of its buttons puts an array on it.
struct ChartState {
    enum Kind { None = 0, Balance = 1, Principal = 2, Comparison = 3 };

    VariantTable BalanceChartData;    // (rows from 1) x 3: year label, balance, accumulated interest
    VariantTable PrincipalChartData;  // (rows from 1) x 3: year label, principal, interest
    VariantTable ComparisonChartData; // 1 x 5 empty at start, 2 x 6 once filled
    int ChartKind = None;
    int PaymentCount = 0;
};

// Titles and series labels of each kind, as the chart window and the strip show them.
QString chartTitle(int kind);
QStringList seriesLabels(int kind);
// The table a kind draws (an empty one for kind 0).
const VariantTable &chartData(const ChartState &state, int kind);
// The strip's chart type for a kind: 3 (2-D line) for kinds 1 and 2, 1 (2-D bar) for kind 3.
int stripChartType(int kind);

} // namespace Calculator
