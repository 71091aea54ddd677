/*
 * Maps a chart kind to its title, series labels, data table and strip chart type. chartTitle,
 * seriesLabels and chartData give empty results for any kind outside 1 to 3. stripChartType gives
 * 3 for every kind except Comparison.
 */
#include "Varnholt/calculator/core/ChartState.h"

namespace Calculator {

QString chartTitle(int kind)
{
    switch (kind) {
    case ChartState::Balance: return QStringLiteral("Balance VS Accumulative interest");
    case ChartState::Principal: return QStringLiteral("Interest VS Principal");
    case ChartState::Comparison: return QStringLiteral("Property Investment vs Other Investments");
    default: return QString();
    }
}

QStringList seriesLabels(int kind)
{
    switch (kind) {
    case ChartState::Balance: return {QStringLiteral("Balance"), QStringLiteral("Accumulative interest")};
    case ChartState::Principal: return {QStringLiteral("Principal"), QStringLiteral("Interest")};
    case ChartState::Comparison:
        return {QStringLiteral("Property Investments"), QStringLiteral("Fixed Deposits"),
                QStringLiteral("Bonds"), QStringLiteral("Property Unit Trusts"),
                QStringLiteral("Kruger Rands")};
    default: return {};
    }
}

const VariantTable &chartData(const ChartState &state, int kind)
{
    // The table is a function-local static so that the reference returned for an unknown kind
    // stays valid after the call returns.
    static const VariantTable none;
    switch (kind) {
    case ChartState::Balance: return state.BalanceChartData;
    case ChartState::Principal: return state.PrincipalChartData;
    case ChartState::Comparison: return state.ComparisonChartData;
    default: return none;
    }
}

int stripChartType(int kind)
{
    return kind == ChartState::Comparison ? 1 : 3;
}

} // namespace Calculator
