/*
 * Keeps a grid of variants in one flat row-major list, so cell (row, column), counted from 1, sits
 * at index (row-1)*columns + (column-1). Reads outside the bounds give Empty and writes there do
 * nothing; resize rebuilds the list.
 */
#include "Core/VariantTable.h"

#include <algorithm>

VariantTable::VariantTable(int rows, int columns)
{
    resize(rows, columns);
}

QVariant VariantTable::cell(int row, int column) const
{
    if (row < 1 || row > m_rows || column < 1 || column > m_columns)
        return {};
    // With 3 columns, cell(2, 1) reads index 1*3 + 0 = 3.
    return m_cells.at(qsizetype(row - 1) * m_columns + (column - 1));
}

void VariantTable::setCell(int row, int column, const QVariant &value)
{
    if (row < 1 || row > m_rows || column < 1 || column > m_columns)
        return;
    m_cells[qsizetype(row - 1) * m_columns + (column - 1)] = value;
}

void VariantTable::resize(int rows, int columns, bool keep)
{
    // Negative bounds clamp to 0, giving an empty table.
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    // A fresh list, so cells outside the kept overlap start Empty.
    QList<QVariant> cells(qsizetype(rows) * columns);
    if (keep) {
        const int keepRows = std::min(rows, m_rows);
        const int keepColumns = std::min(columns, m_columns);
        // Old and new row widths differ, so each kept cell's index is worked out once per width.
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepColumns; ++c)
                cells[qsizetype(r) * columns + c] = m_cells.at(qsizetype(r) * m_columns + c);
    }
    m_rows = rows;
    m_columns = columns;
    m_cells = std::move(cells);
}
