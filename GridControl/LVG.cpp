/*
 * Implements the grid control: a widget wrapping an LvgListView, storing colours set by the host
 * in colour tables and handing them to the list as a background picture. Each colour setter writes
 * one table entry through setColour, marks a repaint as pending and starts the poll. The timer
 * then calls pollOnce, which reports scroll changes, re-sizes the tables to the list, compares
 * column widths and positions with the saved layout and repaints when something changed. The poll
 * only ticks while the control is shown: hideEvent stops it, and showEvent runs one catch-up tick
 * before restarting it. Failures are reported in a message box with a number; they are not thrown
 * to the caller.
 */
#include "GridControl/LVG.h"

#include "Core/NumberText.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr int PollInterval = 100; // ms
// The control's design size in twips, used at construction and as the size hint.
constexpr double DesignWidth = 3465.0;
constexpr double DesignHeight = 2640.0;

// Converts pixels to whole twips; when toInt32 gives no value, the result is the int32 extreme
// with the same sign as pixels.
std::int32_t wholeTwips(int pixels)
{
    // A half to the even neighbour, as every whole number of the suite.
    constexpr auto Largest = std::numeric_limits<std::int32_t>::max();
    return NumberText::toInt32(Platform::pixelsToTwips(pixels)).value_or(pixels < 0 ? -Largest : Largest);
}

// The hourglass while the picture is rebuilt.
class WaitCursor {
public:
    // The wait cursor is pushed on construction and popped on destruction, so every path out of
    // the enclosing block restores the previous cursor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// The timer is created here but not started; startPoll starts it.
LVG::LVG(QWidget *parent) : QWidget(parent), m_list(new LvgListView(this)), m_poll(new QTimer(this))
{
    m_poll->setInterval(PollInterval);
    connect(m_poll, &QTimer::timeout, this, &LVG::pollOnce);

    // The control always runs inside a program, so the list's events are always passed on.
    connect(m_list, &LvgListView::listClick, this, &LVG::cClick);
    connect(m_list, &LvgListView::listColumnClick, this, &LVG::cColumnClick);
    connect(m_list, &LvgListView::listDblClick, this, &LVG::cDblClick);
    connect(m_list, &LvgListView::listItemCheck, this, &LVG::cItemCheck);
    connect(m_list, &LvgListView::listItemClick, this, &LVG::cItemClick);

    // Sizes the control to the design size and the list to fill it; resizeEvent keeps the list
    // filling the control from then on.
    resize(Platform::twipsSize(DesignWidth, DesignHeight));
    m_list->setGeometry(rect());
}

LVG::~LVG() = default;

QSize LVG::sizeHint() const
{
    return Platform::twipsSize(DesignWidth, DesignHeight);
}

void LVG::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_list->setGeometry(rect());
}

std::int32_t LVG::Height() const
{
    return wholeTwips(QWidget::height());
}

void LVG::setHeight(std::int32_t vHeight)
{
    // Negative twips clamp to 0 pixels, and the list is fitted to the new size at once.
    resize(QWidget::width(), std::max(0, Platform::twipsToPixels(double(vHeight))));
    m_list->setGeometry(rect());
}

std::int32_t LVG::Width() const
{
    return wholeTwips(QWidget::width());
}

void LVG::setWidth(std::int32_t vWidth)
{
    resize(std::max(0, Platform::twipsToPixels(double(vWidth))), QWidget::height());
    m_list->setGeometry(rect());
}

void LVG::setVerticalScrollBarPosition(std::int32_t vVerticalScrollBarPosition)
{
    // Only the stored value changes; the next poll overwrites it with the scroll bar's value and
    // emits the change signal if the two differ.
    m_verticalPosition = vVerticalScrollBarPosition;
}

void LVG::setHorizontalScrollBarPosition(std::int32_t vHorizontalScrollBarPosition)
{
    m_horizontalPosition = vHorizontalScrollBarPosition;
}

int LVG::rowCount() const
{
    return m_list->topLevelItemCount();
}

int LVG::columnCount() const
{
    return m_list->columnCount();
}

bool LVG::isPolling() const
{
    return m_pollStarted;
}

bool LVG::isPollTimerRunning() const
{
    return m_poll->isActive();
}

void LVG::startPoll()
{
    // The flag is set even while the control is hidden, so that showEvent can start the timer
    // later.
    m_pollStarted = true;
    // A hidden grid has nothing on screen to keep up to date: its poll waits for the show.
    if (!m_poll->isActive() && isVisible())
        m_poll->start();
}

void LVG::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_pollStarted && !m_poll->isActive()) {
        // What changed while hidden is caught up before the first paint, not a tick later.
        pollOnce();
        m_poll->start();
    }
}

void LVG::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // m_pollStarted stays set, so the next show resumes the poll.
    m_poll->stop();
}

void LVG::resizeTablesToList()
{
    // May throw std::bad_alloc; the colour setters and ClearAllColors catch it and report error 7.
    m_tables.resizeTo(rowCount(), columnCount());
}

void LVG::reportFailure(const QString &description, int number)
{
    // Shows the description followed by its number, for example "Subscript out of range 9", with a
    // single OK button.
    Platform::showMessage(this, description + QLatin1Char(' ') + QString::number(number),
                          Platform::MsgButtons::Ok, Platform::MsgIcon::None, QString());
}

// ---- colour setters --------------------------------------------------------------------------

std::int32_t LVG::setColour(Table table, std::int32_t row, std::int32_t column, std::int32_t colour,
                            bool positiveSide)
{
    startPoll();
    // Every path below returns this mapped value, failures included.
    const std::int32_t mapped = mapSetterColour(colour);
    try {
        resizeTablesToList();
    } catch (const std::bad_alloc &) {
        reportFailure(QStringLiteral("Out of memory"), 7);
        return mapped;
    }

    // entry stays null unless the index lies inside the chosen table, so an out-of-range row or
    // column ends in error 9 and no write.
    std::int32_t *entry = nullptr;
    auto pick = [&](ColourList &list, std::int32_t index) {
        if (list.contains(index))
            entry = &list[index];
    };
    auto pickCell = [&](ColourGrid &grid) {
        if (grid.contains(row, column))
            entry = &grid(row, column);
    };
    // The public setters pass 0 for a row or column that a table does not use; it is ignored here.
    switch (table) {
    case Table::BackColumn: pick(m_tables.backColumnColors, column); break;
    case Table::BackRow: pick(m_tables.backRowColors, row); break;
    case Table::Cell: pickCell(m_tables.cellColors); break;
    case Table::GridLineColumn: pick(m_tables.gridLineColumnColors, column); break;
    case Table::GridLineRow: pick(m_tables.gridLineRowColors, row); break;
    case Table::GridLineBoxCell: pickCell(m_tables.gridLineBoxCellColors); break;
    }
    if (!entry) {
        reportFailure(QStringLiteral("Subscript out of range"), 9);
        return mapped;
    }

    // The most negative colour has no negative to put on the other side.
    if (!positiveSide && mapped == std::numeric_limits<std::int32_t>::min()) {
        reportFailure(QStringLiteral("Overflow"), 6);
        return mapped;
    }
    // A negative value marks the other side of a grid line: with positiveSide false, colour 255 is
    // stored as -255.
    const std::int32_t value = positiveSide ? mapped : -mapped;
    // Setting the colour an entry already holds marks no repaint.
    if (*entry == value)
        return mapped;
    *entry = value;
    // Only marks the repaint; the next poll tick performs it.
    m_repaintPending = true;
    return mapped;
}

std::int32_t LVG::SetBackColumnColor(std::int32_t lngColumn, std::int32_t lngColor)
{
    return setColour(Table::BackColumn, 0, lngColumn, lngColor, true);
}

std::int32_t LVG::SetBackRowColor(std::int32_t lngRow, std::int32_t lngColor)
{
    return setColour(Table::BackRow, lngRow, 0, lngColor, true);
}

std::int32_t LVG::SetCellColor(std::int32_t lngRow, std::int32_t lngColumn, std::int32_t lngColor)
{
    return setColour(Table::Cell, lngRow, lngColumn, lngColor, true);
}

std::int32_t LVG::SetGridLineColumnColor(std::int32_t lngColumn, std::int32_t lngColor, bool blnRightSide)
{
    return setColour(Table::GridLineColumn, 0, lngColumn, lngColor, blnRightSide);
}

std::int32_t LVG::SetGridLineRowColor(std::int32_t lngRow, std::int32_t lngColor, bool blnBottomSide)
{
    return setColour(Table::GridLineRow, lngRow, 0, lngColor, blnBottomSide);
}

std::int32_t LVG::SetGridLineBoxCellColor(std::int32_t lngRow, std::int32_t lngColumn, std::int32_t lngColor)
{
    return setColour(Table::GridLineBoxCell, lngRow, lngColumn, lngColor, true);
}

void LVG::ClearAllColors()
{
    startPoll();
    // Clears the colours and the saved column layout, then re-sizes the tables to the list's
    // current rows and columns; no repaint is marked here.
    m_tables.reset();
    m_columnWidths.reset();
    m_columnPositions.reset();
    try {
        resizeTablesToList();
    } catch (const std::bad_alloc &) {
        reportFailure(QStringLiteral("Out of memory"), 7);
    }
}

void LVG::HideColumn(std::int32_t lngColumnToHide)
{
    // Entry 0 is a placeholder, so the search starts at 1; a column that is already hidden is not
    // added a second time.
    for (std::size_t k = 1; k < m_hiddenColumns.size(); ++k)
        if (m_hiddenColumns[k] == lngColumnToHide)
            return;
    // The width is not changed here; the poll sets hidden columns to width 0.
    m_hiddenColumns.push_back(lngColumnToHide);
}

void LVG::ShowColumn(std::int32_t lngColumnToShow)
{
    // Removes the first match only, since HideColumn never stores a column twice; the column's
    // width is left as it is.
    for (std::size_t k = 1; k < m_hiddenColumns.size(); ++k) {
        if (m_hiddenColumns[k] == lngColumnToShow) {
            m_hiddenColumns.erase(m_hiddenColumns.begin() + std::ptrdiff_t(k));
            return;
        }
    }
}

// ---- repaint and poll ------------------------------------------------------------------------

void LVG::RepaintListView()
{
    {
        // The inner braces end the wait cursor before the failure message below appears.
        WaitCursor hourglass;
        // Counts every call, including those that end with no picture or with a failure.
        ++m_repaintCount;
        if (rowCount() == 0) {
            m_list->removeBackgroundPicture();
            return;
        }
        // The layout is captured again when the number of columns differs from the saved one.
        if (m_columnWidths.upperBound() != columnCount())
            captureColumns();
        // Rows or columns added since the tables were last re-sized have no entries to paint
        // from: report it and leave the list its old picture.
        if (rowCount() <= m_tables.backRowColors.upperBound() &&
            columnCount() <= m_tables.backColumnColors.upperBound()) {
            // setBackgroundPicture copies the tables into the list, so later setters do not change
            // the picture until the next repaint.
            m_list->setBackgroundPicture(m_tables);
            return;
        }
    }
    reportFailure(QStringLiteral("Subscript out of range"), 9);
}

void LVG::captureColumns()
{
    const int columns = columnCount();
    m_columnWidths.resizePreserving(columns);
    m_columnPositions.resizePreserving(columns);
    m_positionWidths.resizePreserving(columns);
    LvgColumnHeaders headers = m_list->ColumnHeaders();
    // Saves each column's width and display position under its column number, and its width under
    // its display position.
    for (int c = 1; c <= columns; ++c) {
        const LvgColumnHeader column = headers.Item(c);
        const int position = column.Position();
        m_columnWidths[c] = column.Width();
        m_columnPositions[c] = position;
        // A display position outside m_positionWidths is skipped.
        if (m_positionWidths.contains(position))
            m_positionWidths[position] = column.Width();
    }
}

void LVG::checkScrollBarPositions()
{
    // Each signal is emitted only when its value differs from the one last saved.
    const std::int32_t vertical = m_list->verticalScrollBar()->value();
    if (vertical != m_verticalPosition) {
        m_verticalPosition = vertical;
        emit VerticalScrollBarListViewPositionChanged(m_verticalPosition);
    }
    const std::int32_t horizontal = m_list->horizontalScrollBar()->value();
    if (horizontal != m_horizontalPosition) {
        m_horizontalPosition = horizontal;
        emit HorizontalScrollBarListViewPositionChanged(m_horizontalPosition);
    }
}

void LVG::pollOnce()
{
    checkScrollBarPositions();

    // Rows or columns added or removed since the last tick re-size the tables, so the setters can
    // reach the new entries.
    if (columnCount() != m_tables.backColumnColors.upperBound() ||
        rowCount() != m_tables.backRowColors.upperBound())
        resizeTablesToList();

    bool resized = false;
    bool moved = false;
    // A changed column count captures the layout again and skips change detection for this tick,
    // so no resize or move is reported.
    if (columnCount() != m_columnWidths.upperBound()) {
        captureColumns();
    } else {
        LvgColumnHeaders headers = m_list->ColumnHeaders();
        const int columns = columnCount();
        for (int c = 1; c <= columns; ++c) {
            LvgColumnHeader column = headers.Item(c);
            // Hidden columns are set back to width 0 on every tick, undoing any drag that opened
            // them.
            for (std::size_t k = 1; k < m_hiddenColumns.size(); ++k)
                if (m_hiddenColumns[k] == c && column.Width() != 0.0)
                    column.setWidth(0.0);
            // Widths are compared after narrowing to float, so differences below float precision
            // do not count as a resize.
            if (float(column.Width()) != float(m_columnWidths.at(c)))
                resized = true;
            if (column.Position() != m_columnPositions.at(c))
                moved = true;
        }
        // A handler may change the columns; only the numbers still inside the saved layout
        // are written.
        if (moved) {
            emit ListViewHasColumnsChanged();
            for (int c = 1; c <= std::min(columnCount(), m_columnWidths.upperBound()); ++c) {
                const LvgColumnHeader column = headers.Item(c);
                m_columnWidths[c] = column.Width();
                m_columnPositions[c] = column.Position();
                if (m_positionWidths.contains(column.Position()))
                    m_positionWidths[column.Position()] = column.Width();
            }
            RepaintListView();
        } else if (resized) {
            emit ListViewHasBeenResized();
            for (int c = 1; c <= std::min(columnCount(), m_columnWidths.upperBound()); ++c) {
                const LvgColumnHeader column = headers.Item(c);
                m_columnWidths[c] = column.Width();
                if (m_positionWidths.contains(column.Position()))
                    m_positionWidths[column.Position()] = column.Width();
            }
            RepaintListView();
        }
    }

    // After a repaint for a column change, the pending flag stays set, so the next tick repaints
    // once more.
    if (m_repaintPending && !resized && !moved) {
        m_repaintPending = false;
        RepaintListView();
    }
}
