#pragma once

#include "GridControl/LvgTables.h"

#include <QString>
#include <QTreeWidget>
#include <vector>

class LvgListView;

// Handles on the parts of the list, numbered from 1 as the hosts number them. A handle on a
// row or column that does not exist reads as empty and ignores writes, as the hosts expect of
// a statement that fails while they ignore errors.

class LvgColumnHeader {
public:
    LvgColumnHeader(LvgListView *list, int index) : m_list(list), m_index(index) {}

    bool isValid() const;
    int Index() const { return m_index; }
    QString Text() const;
    void setText(const QString &text);
    double Width() const; // twips
    void setWidth(double twips);
    int Alignment() const; // 0 left, 1 right
    int Position() const;  // display position from 1; changes when the user drags the column

private:
    LvgListView *m_list;
    int m_index;
};

class LvgColumnHeaders {
public:
    static constexpr double DefaultWidth = 1440.0; // twips

    explicit LvgColumnHeaders(LvgListView *list) : m_list(list) {}

    // Appends a column; a width of 0 leaves it invisible until widened. Alignment 0 left, 1 right.
    LvgColumnHeader Add(const QString &text = QString(), double widthTwips = DefaultWidth, int alignment = 0);
    void Clear();
    int Count() const;
    LvgColumnHeader Item(int index) const { return LvgColumnHeader(m_list, index); }
    LvgColumnHeader operator()(int index) const { return Item(index); }

private:
    LvgListView *m_list;
};

// Column n + 1 of a row: sub-item n.
class LvgListSubItem {
public:
    LvgListSubItem(LvgListView *list, int row, int subItem) : m_list(list), m_row(row), m_subItem(subItem) {}

    QString Text() const;
    void setText(const QString &text);
    bool Bold() const;
    void setBold(bool bold);

private:
    QTreeWidgetItem *item() const;
    LvgListView *m_list;
    int m_row;
    int m_subItem;
};

class LvgListItem {
public:
    LvgListItem(LvgListView *list, int row) : m_list(list), m_row(row) {}

    bool isValid() const { return item() != nullptr; }
    int Index() const { return m_row; }
    QString Text() const;
    void setText(const QString &text);
    // Text of column n + 1, n from 1 to the column count less 1.
    QString SubItems(int n) const { return ListSubItems(n).Text(); }
    void setSubItems(int n, const QString &text) { ListSubItems(n).setText(text); }
    LvgListSubItem ListSubItems(int n) const { return LvgListSubItem(m_list, m_row, n); }

private:
    QTreeWidgetItem *item() const;
    LvgListView *m_list;
    int m_row;
};

class LvgListItems {
public:
    explicit LvgListItems(LvgListView *list) : m_list(list) {}

    // Appends a row showing `text` in column 1; its other columns stay empty.
    LvgListItem Add(const QString &text = QString());
    LvgListItem Add(long long number) { return Add(QString::number(number)); }
    LvgListItem Add(int number) { return Add(QString::number(number)); }
    // Appends one row per entry at once, each showing its texts from column 1 on (a row with
    // fewer texts than columns leaves the rest empty): the same rows as Add and setSubItems,
    // without a layout pass per row.
    void AddRows(const QList<QStringList> &rows);
    // Removes every row; the columns, their widths and header texts stay.
    void Clear();
    int Count() const;
    LvgListItem Item(int index) const { return LvgListItem(m_list, index); }
    LvgListItem operator()(int index) const { return Item(index); }

private:
    LvgListView *m_list;
};

// The report-style list inside the grid control. It shows rows and columns like a plain list
// and paints the background colours it was last handed under them, per visible row, from the
// geometry of its own header sections and rows.
class LvgListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit LvgListView(QWidget *parent = nullptr);

    LvgColumnHeaders ColumnHeaders() { return LvgColumnHeaders(this); }
    LvgListItems ListItems() { return LvgListItems(this); }

    int BorderStyle() const { return m_borderStyle; } // 0 none, 1 fixed single
    void setBorderStyle(int style);
    QString FontName() const { return font().family(); }
    void setFontName(const QString &name);
    bool AllowColumnReorder() const;
    void setAllowColumnReorder(bool allow);
    // The list never edits labels in place; the value is kept for the hosts (1 = manual).
    int LabelEdit() const { return m_labelEdit; }
    void setLabelEdit(int mode) { m_labelEdit = mode; }
    bool FullRowSelect() const { return m_fullRowSelect; }
    void setFullRowSelect(bool on);
    bool GridLines() const { return m_gridLines; }
    void setGridLines(bool on);
    // Always shown as a report (3); the value is kept for the hosts.
    int View() const { return m_view; }
    void setView(int view) { m_view = view; }
    // Where the list has room beside its columns (the vertical scroll bar's width kept free),
    // the columns whose headings do not fit one line are widened to fit them: all of them, or
    // none, whose headings then take a second line.
    void fitHeadingsInRoom();

    double Width() const;  // twips
    double Height() const; // twips

    int columnAlignment(int column) const; // column from 1

    // The background colours to paint, or none. Painting reads only this copy, so the colours
    // on screen change when the grid control hands over a new one.
    void setBackgroundPicture(const LvgColourTables &tables);
    void removeBackgroundPicture();
    bool hasBackgroundPicture() const { return m_hasPicture; }
    const LvgColourTables &backgroundPicture() const { return m_picture; }

signals:
    void listClick();
    void listDblClick();
    void listColumnClick(int column);
    void listItemCheck(int row);
    void listItemClick(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Calls paint(column, x, width) for each column wider than 0, in column-number order.
    template <typename Paint> void forEachShownColumn(Paint paint) const;

    friend class LvgColumnHeaders;
    friend class LvgColumnHeader;

    void onItemChanged(QTreeWidgetItem *item, int column);
    int lineInset() const { return m_gridLines ? 1 : 0; }

    std::vector<int> m_alignments; // by column index from 0
    int m_borderStyle = 1;
    int m_labelEdit = 0;
    int m_view = 3;
    bool m_fullRowSelect = false;
    bool m_fitHeaderOnShow = false; // headings changed while hidden
    bool m_gridLines = false;
    bool m_hasPicture = false;
    LvgColourTables m_picture;
};
