/*
 * Adapts the window's line edits and each page's LVG control to the Boxes and Grid interfaces of
 * the page engine. WindowBoxes reaches a box by its index into an array it holds by reference, so
 * it sees any box stored there later. LvgPageGrid sends rows, headings, cell text and bold to the
 * control's inner list, and colours to the control's own setters.
 */
#include "Wendmoor/window/WindowAdapters.h"

#include "GridControl/LVG.h"

#include <QLineEdit>

namespace Wendmoor {

QString WindowBoxes::Text(Box box) const
{
    // at() throws std::out_of_range for an index past BoxCount; a slot that was never filled gives
    // an empty text.
    const QLineEdit *edit = m_boxes.at(std::size_t(box));
    return edit ? edit->text() : QString();
}

void WindowBoxes::SetText(Box box, const QString &text)
{
    // A slot that was never filled is skipped, so the text goes nowhere.
    if (QLineEdit *edit = m_boxes.at(std::size_t(box)))
        edit->setText(text);
}

void LvgPageGrid::ClearRows()
{
    m_grid->lv()->ListItems().Clear();
}

QString LvgPageGrid::HeadingText(int column) const
{
    return m_grid->lv()->ColumnHeaders()(column).Text();
}

void LvgPageGrid::SetHeadingText(int column, const QString &text)
{
    m_grid->lv()->ColumnHeaders()(column).setText(text);
}

void LvgPageGrid::AddRow(const QStringList &texts)
{
    // The row arrives with all its texts: no change signal and layout per cell.
    m_grid->lv()->ListItems().AddRows({texts});
}

QString LvgPageGrid::CellText(int row, int column) const
{
    const LvgListItem item = m_grid->lv()->ListItems()(row);
    // Columns count from 1: column 1 is the item's own text, and any later column c is sub-item c
    // - 1, so column 3 reads SubItems(2).
    return column == 1 ? item.Text() : item.SubItems(column - 1);
}

void LvgPageGrid::SetBold(int row, int column)
{
    m_grid->lv()->ListItems()(row).ListSubItems(column - 1).setBold(true);
}

void LvgPageGrid::SetBackRowColor(int row, std::int32_t colour)
{
    m_grid->SetBackRowColor(row, colour);
}

void LvgPageGrid::SetBackColumnColor(int column, std::int32_t colour)
{
    m_grid->SetBackColumnColor(column, colour);
}

void LvgPageGrid::SetCellColor(int row, int column, std::int32_t colour)
{
    m_grid->SetCellColor(row, column, colour);
}

} // namespace Wendmoor
