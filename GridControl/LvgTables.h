#pragma once

#include <cstdint>
#include <vector>

// The grid control's colour tables. Every dimension runs from 0 to its upper bound, both
// included: the list numbers rows and columns from 1, and slot 0 is a valid (if unused) entry.

// One-dimensional table with lower bound 0.
template <typename T> class BoundedTable {
public:
    BoundedTable() : m_values(1, T{}) {}

    int upperBound() const { return int(m_values.size()) - 1; }
    bool contains(long long index) const { return index >= 0 && index <= upperBound(); }
    T at(long long index) const { return contains(index) ? m_values[std::size_t(index)] : T{}; }
    T &operator[](int index) { return m_values[std::size_t(index)]; }
    const T &operator[](int index) const { return m_values[std::size_t(index)]; }

    // New upper bound, keeping the entries inside both bounds; new entries are zero.
    // Costs nothing when the bound does not change.
    void resizePreserving(int upperBound)
    {
        if (upperBound < 0)
            upperBound = 0;
        if (upperBound != this->upperBound())
            m_values.resize(std::size_t(upperBound) + 1, T{});
    }
    // Back to the single entry 0.
    void reset() { m_values.assign(1, T{}); }

private:
    std::vector<T> m_values;
};

// Two-dimensional table (row first) of 32-bit colours, lower bounds 0.
class ColourGrid {
public:
    ColourGrid() : m_values(1, 0) {}

    int rowUpperBound() const { return m_rows; }
    int columnUpperBound() const { return m_columns; }
    bool contains(long long row, long long column) const
    {
        return row >= 0 && row <= m_rows && column >= 0 && column <= m_columns;
    }
    std::int32_t at(long long row, long long column) const
    {
        return contains(row, column) ? m_values[offset(int(row), int(column))] : 0;
    }
    std::int32_t &operator()(int row, int column) { return m_values[offset(row, column)]; }

    // New upper bounds, copying the overlap of the old and the new bounds; new entries are
    // zero. Costs nothing when neither bound changes.
    void resizePreserving(int rowUpperBound, int columnUpperBound);
    void reset()
    {
        m_rows = m_columns = 0;
        m_values.assign(1, 0);
    }

private:
    std::size_t offset(int row, int column) const
    {
        return std::size_t(row) * std::size_t(m_columns + 1) + std::size_t(column);
    }

    int m_rows = 0;
    int m_columns = 0;
    std::vector<std::int32_t> m_values;
};

using ColourList = BoundedTable<std::int32_t>;

// The six tables the painter reads.
struct LvgColourTables {
    ColourGrid cellColors;
    ColourList backColumnColors;
    ColourList backRowColors;
    ColourList gridLineColumnColors;
    ColourList gridLineRowColors;
    ColourGrid gridLineBoxCellColors;

    // Sizes every table to the list's counts, in the order the setters use.
    void resizeTo(int rows, int columns);
    void reset();
};

// The colour a setter stores: 0 (black) is kept as RGB(1,0,0) because 0 means "no colour",
// then -1 becomes 0 and so clears the entry.
constexpr std::int32_t mapSetterColour(std::int32_t colour)
{
    if (colour == 0)
        colour = 1;
    if (colour == -1)
        colour = 0;
    return colour;
}
