#pragma once

#include <QList>
#include <QVariant>

// A two-dimensional table of variants with rows and columns counted from 1; a cell never
// filled is Empty (an invalid QVariant). The chart arrays are of this kind.
class VariantTable {
public:
    VariantTable() = default;
    VariantTable(int rows, int columns);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

    // Empty outside the bounds.
    QVariant cell(int row, int column) const;
    // Ignored outside the bounds.
    void setCell(int row, int column, const QVariant &value);

    // New bounds; keep == true keeps the cells inside both the old and the new bounds.
    void resize(int rows, int columns, bool keep = false);

    bool operator==(const VariantTable &other) const = default;

private:
    int m_rows = 0;
    int m_columns = 0;
    QList<QVariant> m_cells; // row-major
};
