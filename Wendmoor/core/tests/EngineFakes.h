/*
 * In-memory versions of the engine's text boxes and grids, so that tests can run Wendmoor's
 * calculations with no window and then inspect every text, colour and bold mark that was written.
 * MemoryForm owns one MemoryBoxes and one MemoryGrid per page. It fills the boxes with the
 * start-up texts through SetDefaults and hands the engine the four grids as pointers. Each grid
 * appends its name to the form's shared log whenever its rows are cleared, so a test can see which
 * pages were refilled and in what order. Colour calls with a bad row or column number are counted
 * in a grid's errors field instead of being stored.
 */
#pragma once

#include "Wendmoor/core/SensitivityEngine.h"

#include <QStringList>
#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

// Text boxes held in memory.
class MemoryBoxes : public Wendmoor::Boxes {
public:
    // Indexes the array by the box's enum value, so every box below BoxCount has its own slot, and
    // each slot starts empty.
    QString Text(Wendmoor::Box box) const override { return m_texts[std::size_t(box)]; }
    void SetText(Wendmoor::Box box, const QString &text) override { m_texts[std::size_t(box)] = text; }

private:
    std::array<QString, Wendmoor::BoxCount> m_texts;
};

// A grid held in memory. Colours belong to row and column numbers; removing the rows drops
// the row and cell colours and the bold marks, as the grid control's tables end up after a
// fill. A colour for a row or column that does not exist is counted as an error.
class MemoryGrid : public Wendmoor::Grid {
public:
    // Both arguments are optional. With no log, ClearRows records nothing. The log is not owned by
    // the grid and must outlive it.
    explicit MemoryGrid(QStringList *log = nullptr, QString name = QString())
        : m_log(log), m_name(std::move(name))
    {
    }

    // Headings and column colours survive a clear. Only the state tied to row numbers is dropped,
    // so a refill cannot inherit an earlier fill's row colours or bold marks.
    void ClearRows() override
    {
        if (m_log)
            m_log->append(m_name);
        rows.clear();
        rowColours.clear();
        cellColours.clear();
        bold.clear();
    }
    QString HeadingText(int column) const override
    {
        // Headings are indexed 1..GridColumns directly, and index 0 of the array is never used. A
        // column outside that range reads as empty.
        return validColumn(column) ? headings[column] : QString();
    }
    void SetHeadingText(int column, const QString &text) override
    {
        if (validColumn(column))
            headings[column] = text;
    }
    void AddRow(const QStringList &texts) override
    {
        // Each stored row holds exactly GridColumns texts: extra texts are cut off and missing
        // ones are padded with empty strings.
        QStringList row = texts.mid(0, Wendmoor::GridColumns);
        while (row.size() < Wendmoor::GridColumns)
            row.append(QString());
        rows.push_back(row);
    }
    QString CellText(int row, int column) const override
    {
        if (row < 1 || row > int(rows.size()) || !validColumn(column))
            return QString();
        // Rows and columns are 1-based in the interface but 0-based in storage, so both are
        // shifted down by one.
        return rows[std::size_t(row - 1)][column - 1];
    }
    // Bold marks are stored without a range check, so they never add to errors.
    void SetBold(int row, int column) override { bold.insert({row, column}); }
    void SetBackRowColor(int row, std::int32_t colour) override
    {
        // The row must already exist. A row colour set before AddRow counts as an error, which
        // exposes colouring done before the fill.
        if (row < 1 || row > int(rows.size()))
            ++errors;
        else
            rowColours[row] = colour;
    }
    void SetBackColumnColor(int column, std::int32_t colour) override
    {
        if (!validColumn(column))
            ++errors;
        else
            columnColours[column] = colour;
    }
    void SetCellColor(int row, int column, std::int32_t colour) override
    {
        if (row < 1 || row > int(rows.size()) || !validColumn(column))
            ++errors;
        else
            cellColours[{row, column}] = colour;
    }

    // Row colour, or -1 for none.
    std::int32_t rowColour(int row) const
    {
        const auto found = rowColours.find(row);
        return found == rowColours.end() ? -1 : found->second;
    }

    std::array<QString, Wendmoor::GridColumns + 1> headings; // [1..12]
    std::vector<QStringList> rows;
    std::map<int, std::int32_t> rowColours;
    std::map<int, std::int32_t> columnColours;
    std::map<std::pair<int, int>, std::int32_t> cellColours;
    std::set<std::pair<int, int>> bold;
    // Number of colour calls that named a missing row or column. The tests expect 0 after every
    // fill.
    int errors = 0;

private:
    static bool validColumn(int column) { return column >= 1 && column <= Wendmoor::GridColumns; }
    QStringList *m_log;
    QString m_name;
};

// The window's boxes and four grids, with the start-up texts.
struct MemoryForm {
    // The date only feeds the date box's start-up text. SetDefaults writes every start-up text
    // before any test code runs.
    explicit MemoryForm(const QDate &today = QDate(2004, 1, 1))
        : grids{MemoryGrid(&log, QStringLiteral("Rate")), MemoryGrid(&log, QStringLiteral("Loan")),
                MemoryGrid(&log, QStringLiteral("PMT")), MemoryGrid(&log, QStringLiteral("Term"))}
    {
        Wendmoor::SetDefaults(boxes, today);
    }
    // Copying is deleted because each grid holds a pointer to this form's log; a copy's grids
    // would still log into the original form.
    MemoryForm(const MemoryForm &) = delete;
    MemoryForm &operator=(const MemoryForm &) = delete;

    // grid() indexes the same array by Page value, so the names given in the constructor follow
    // the array order Rate, Loan, PMT, Term.
    Wendmoor::Grids pointers() { return {&grids[0], &grids[1], &grids[2], &grids[3]}; }
    void calculate() { Wendmoor::CalculateAll(boxes, pointers()); }
    MemoryGrid &grid(Wendmoor::Page page) { return grids[std::size_t(page)]; }
    void set(Wendmoor::Box box, const QString &text) { boxes.SetText(box, text); }
    QString text(Wendmoor::Box box) const { return boxes.Text(box); }

    // Declared ahead of boxes and grids, so it is constructed before any grid can append to it.
    QStringList log;
    MemoryBoxes boxes;
    std::array<MemoryGrid, Wendmoor::PageCount> grids;
};
