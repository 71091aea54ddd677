#pragma once

#include "GridControl/LVG.h"

#include <QString>
#include <memory>

// A grid with `columns` columns of `columnTwips` and `rows` rows, as the hosts fill theirs.
inline std::unique_ptr<LVG> makeGrid(int rows, int columns, double columnTwips = 1200.0)
{
    auto grid = std::make_unique<LVG>();
    for (int c = 1; c <= columns; ++c)
        grid->lv()->ColumnHeaders().Add(QStringLiteral("Column %1").arg(c), columnTwips);
    for (int r = 1; r <= rows; ++r) {
        LvgListItem item = grid->lv()->ListItems().Add(r);
        for (int n = 1; n < columns; ++n)
            item.setSubItems(n, QStringLiteral("%1.%2").arg(r).arg(n + 1));
    }
    return grid;
}
