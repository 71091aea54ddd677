/*
 * Resizes and clears the colour tables: a ColourGrid keeps its cells row after row in one vector
 * of (rows + 1) × (columns + 1) entries, and LvgColourTables applies one row and one column bound
 * to its grids and lists.
 */
#include "GridControl/LvgTables.h"

#include <algorithm>

void ColourGrid::resizePreserving(int rowUpperBound, int columnUpperBound)
{
    // Negative bounds clamp to 0, so slot 0 always remains.
    rowUpperBound = std::max(rowUpperBound, 0);
    columnUpperBound = std::max(columnUpperBound, 0);
    if (rowUpperBound == m_rows && columnUpperBound == m_columns)
        return;
    if (columnUpperBound == m_columns) {
        // Rows are stored one after the other, so only the end moves.
        m_values.resize(std::size_t(rowUpperBound + 1) * std::size_t(m_columns + 1), 0);
        m_rows = rowUpperBound;
        return;
    }
    // Each row's stride changes, so the cells go into a fresh buffer. For example, bounds 2×3 to
    // 2×1 keep columns 0 and 1 of rows 0 to 2, placed at r × 2.
    std::vector<std::int32_t> values(std::size_t(rowUpperBound + 1) * std::size_t(columnUpperBound + 1), 0);
    const int keepRows = std::min(rowUpperBound, m_rows);
    const int keepColumns = std::min(columnUpperBound, m_columns);
    for (int r = 0; r <= keepRows; ++r)
        std::copy_n(m_values.begin() + std::ptrdiff_t(offset(r, 0)), keepColumns + 1,
                    values.begin() + std::ptrdiff_t(std::size_t(r) * std::size_t(columnUpperBound + 1)));
    // Swap only after copying, since offset() reads the old m_columns.
    m_values.swap(values);
    m_rows = rowUpperBound;
    m_columns = columnUpperBound;
}

void LvgColourTables::resizeTo(int rows, int columns)
{
    cellColors.resizePreserving(rows, columns);
    backRowColors.resizePreserving(rows);
    backColumnColors.resizePreserving(columns);
    gridLineRowColors.resizePreserving(rows);
    gridLineColumnColors.resizePreserving(columns);
    gridLineBoxCellColors.resizePreserving(rows, columns);
}

void LvgColourTables::reset()
{
    cellColors.reset();
    backColumnColors.reset();
    backRowColors.reset();
    gridLineColumnColors.reset();
    gridLineRowColors.reset();
    gridLineBoxCellColors.reset();
}
