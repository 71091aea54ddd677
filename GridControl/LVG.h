#pragma once

#include "GridControl/LvgListView.h"
#include "GridControl/LvgTables.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class QTimer;

// The grid control: a report-style list whose rows, columns and cells the host colours,
// with coloured grid lines, boxes round cells and hidden columns. The setters only store
// colours and mark them; a 100 ms poll, started by the first setter or ClearAllColors and
// ticking while the grid is shown,
// repaints when a colour, a column width or the column order changed, keeps hidden columns
// at width 0 and reports column and scroll changes.
//
// Each colour setter returns the colour as it stored it (0 comes back as 1, -1 as 0), which is
// what the caller's own variable would have held afterwards.
class LVG : public QWidget {
    Q_OBJECT

public:
    explicit LVG(QWidget *parent = nullptr);
    ~LVG() override;

    // The control's own size in twips; reading rounds a half to the even neighbour.
    std::int32_t Height() const;
    void setHeight(std::int32_t vHeight);
    std::int32_t Width() const;
    void setWidth(std::int32_t vWidth);

    // The inner list; the same object on every call.
    LvgListView *lv() const { return m_list; }

    // The scroll positions as the poll last saw them: rows for vertical, pixels for
    // horizontal. Writing only stores the value; it does not scroll the list.
    std::int32_t VerticalScrollBarPosition() const { return m_verticalPosition; }
    void setVerticalScrollBarPosition(std::int32_t vVerticalScrollBarPosition);
    std::int32_t HorizontalScrollBarPosition() const { return m_horizontalPosition; }
    void setHorizontalScrollBarPosition(std::int32_t vHorizontalScrollBarPosition);

    // Hands the list a picture of the colour tables now.
    void RepaintListView();
    // Erases every colour; what is on screen stays until the next repaint.
    void ClearAllColors();
    std::int32_t SetBackColumnColor(std::int32_t lngColumn, std::int32_t lngColor);
    std::int32_t SetBackRowColor(std::int32_t lngRow, std::int32_t lngColor);
    std::int32_t SetCellColor(std::int32_t lngRow, std::int32_t lngColumn, std::int32_t lngColor);
    std::int32_t SetGridLineColumnColor(std::int32_t lngColumn, std::int32_t lngColor, bool blnRightSide);
    std::int32_t SetGridLineRowColor(std::int32_t lngRow, std::int32_t lngColor, bool blnBottomSide);
    std::int32_t SetGridLineBoxCellColor(std::int32_t lngRow, std::int32_t lngColumn, std::int32_t lngColor);
    void HideColumn(std::int32_t lngColumnToHide);
    void ShowColumn(std::int32_t lngColumnToShow);

    // State for tests and benchmarks.
    const LvgColourTables &colourTables() const { return m_tables; }
    // Entries 1..n are the hidden columns in the order hidden; entry 0 is a placeholder.
    const std::vector<std::int32_t> &hiddenColumns() const { return m_hiddenColumns; }
    bool repaintPending() const { return m_repaintPending; }
    int repaintCount() const { return m_repaintCount; }
    // The poll has been started (by a setter or ClearAllColors); it ticks only while the
    // grid is shown, and resumes when a hidden grid is shown again.
    bool isPolling() const;
    bool isPollTimerRunning() const;
    // Runs one tick of the poll now.
    void pollOnce();

    QSize sizeHint() const override;

signals:
    void cClick();
    void cColumnClick(int column);
    void cDblClick();
    void cItemCheck(int row);
    void cItemClick(int row);
    void ListViewHasBeenResized();
    void ListViewHasColumnsChanged();
    void VerticalScrollBarListViewPositionChanged(int lngNewPosition);
    void HorizontalScrollBarListViewPositionChanged(int lngNewPosition);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class Table { BackColumn, BackRow, Cell, GridLineColumn, GridLineRow, GridLineBoxCell };

    std::int32_t setColour(Table table, std::int32_t row, std::int32_t column, std::int32_t colour,
                           bool positiveSide);
    void startPoll();
    void resizeTablesToList();
    void checkScrollBarPositions();
    void captureColumns();
    int rowCount() const;
    int columnCount() const;
    void reportFailure(const QString &description, int number);

    LvgListView *m_list;
    QTimer *m_poll;
    LvgColourTables m_tables;
    std::vector<std::int32_t> m_hiddenColumns{0};
    // The column layout as the poll last saw it: widths (twips) and display positions by
    // column number, and widths by display position.
    BoundedTable<double> m_columnWidths;
    BoundedTable<std::int32_t> m_columnPositions;
    BoundedTable<double> m_positionWidths;
    bool m_pollStarted = false;
    bool m_repaintPending = false;
    int m_repaintCount = 0;
    std::int32_t m_verticalPosition = 0;
    std::int32_t m_horizontalPosition = 0;
};
