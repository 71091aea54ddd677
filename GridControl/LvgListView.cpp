#include "GridControl/LvgListView.h"

#include "Platform/Colours.h"
#include "Platform/Twips.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolTip>
#include <cstdlib>

namespace {

constexpr int CheckStateSeenRole = Qt::UserRole + 1;

// Column alignment and the selection look of a list without full-row select.
class LvgItemDelegate : public QStyledItemDelegate {
public:
    explicit LvgItemDelegate(LvgListView *list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int horizontal =
            m_list->columnAlignment(index.column() + 1) == 1 ? Qt::AlignRight : Qt::AlignLeft;
        option->displayAlignment = Qt::Alignment(horizontal) | Qt::AlignVCenter;
        if (!m_list->FullRowSelect() && index.column() != 0)
            option->state &= ~QStyle::State_Selected;
        // The current row is marked by a dotted frame only (drawRow), so its colours show.
        option->state &= ~QStyle::State_HasFocus;
    }

private:
    LvgListView *m_list;
};

// A heading as its section shows it: on one line where it fits the room, else on two, broken
// after a blank where it can be (anywhere in a word wider than the room); a heading that does
// not fit two lines either keeps its beginning and ends the second in an ellipsis.
struct ShownHeading {
    QString text;
    bool twoLines = false;
    bool cut = false;
};

ShownHeading shownHeading(const QString &text, const QFont &font, int room)
{
    const QFontMetrics metrics(font);
    if (room <= 0 || metrics.horizontalAdvance(text) <= room)
        return {text, false, false};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(room);
    layout.endLayout();
    const QString head = text.left(first.textLength()).trimmed();
    const QString tail = text.mid(first.textLength()).trimmed();
    const QString shownTail = metrics.elidedText(tail, Qt::ElideRight, room);
    return {head + u'\n' + shownTail, true, shownTail != tail};
}

// Column headings: one wider than its column takes a second line, and the header grows to hold
// it; one too long even for two lines is cut, with the whole text as its tool tip.
class LvgHeader : public QHeaderView {
public:
    explicit LvgHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    QSize sizeHint() const override
    {
        QSize hint = QHeaderView::sizeHint();
        if (anyOnTwoLines())
            hint.rheight() += fontMetrics().lineSpacing();
        return hint;
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        option->text = heading(logicalIndex).text;
    }

    void changeEvent(QEvent *event) override
    {
        // New lettering (a font, or the font of another screen) measures every heading anew.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_headings.clear();
        QHeaderView::changeEvent(event);
    }

    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(event);
            const int logical = logicalIndexAt(help->pos());
            if (logical >= 0) {
                if (heading(logical).cut) {
                    QToolTip::showText(help->globalPos(), headingText(logical), this);
                } else {
                    QToolTip::hideText();
                    event->ignore();
                }
                return true;
            }
        }
        return QHeaderView::viewportEvent(event);
    }

private:
    QString headingText(int logicalIndex) const
    {
        return model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    }

    // Layouts and paints ask for every section's heading, and each measure shapes the text
    // anew: a section keeps the heading it last worked out, for as long as its text, room and
    // lettering stay.
    ShownHeading heading(int logicalIndex) const
    {
        const QString text = headingText(logicalIndex);
        const int room = labelWidth(logicalIndex);
        if (logicalIndex < 0)
            return shownHeading(text, font(), room);
        if (std::size_t(logicalIndex) >= m_headings.size())
            m_headings.resize(std::size_t(logicalIndex) + 1);
        KeptHeading &kept = m_headings[std::size_t(logicalIndex)];
        if (!kept.valid || kept.room != room || kept.text != text || kept.font != font()) {
            kept.heading = shownHeading(text, font(), room);
            kept.text = text;
            kept.room = room;
            kept.font = font();
            kept.valid = true;
        }
        return kept.heading;
    }

    bool anyOnTwoLines() const
    {
        for (int logical = 0; logical < count(); ++logical) {
            if (!isSectionHidden(logical) && sectionSize(logical) > 0 && heading(logical).twoLines)
                return true;
        }
        return false;
    }

public:
    // How many pixels the section lacks to show its heading on one line (0 when it fits).
    int lackOnOneLine(int logicalIndex) const
    {
        return std::max(0, fontMetrics().horizontalAdvance(headingText(logicalIndex)) -
                               labelWidth(logicalIndex));
    }

private:
    // The width the style gives the heading's text in its section.
    int labelWidth(int logicalIndex) const
    {
        QStyleOptionHeader sized;
        initStyleOption(&sized);
        sized.section = logicalIndex;
        sized.rect = QRect(0, 0, sectionSize(logicalIndex), height());
        return style()->subElementRect(QStyle::SE_HeaderLabel, &sized, this).width();
    }

    struct KeptHeading {
        bool valid = false;
        QString text;
        int room = 0;
        QFont font;
        ShownHeading heading;
    };
    mutable std::vector<KeptHeading> m_headings; // by logical index
};

// Fills and boxes paint their entry as it is (a system colour included); a line's sign only
// says which edge it is on.
QColor colourOf(std::int32_t entry)
{
    return Platform::toQColor(entry);
}

QColor lineColourOf(std::int32_t entry)
{
    return Platform::toQColor(Platform::RgbValue(std::uint32_t(std::llabs(entry))));
}

} // namespace

// ---- columns -------------------------------------------------------------------------------

bool LvgColumnHeader::isValid() const
{
    return m_list && m_index >= 1 && m_index <= m_list->columnCount();
}

QString LvgColumnHeader::Text() const
{
    return isValid() ? m_list->headerItem()->text(m_index - 1) : QString();
}

void LvgColumnHeader::setText(const QString &text)
{
    if (isValid())
        m_list->headerItem()->setText(m_index - 1, text);
}

double LvgColumnHeader::Width() const
{
    return isValid() ? Platform::pixelsToTwips(m_list->header()->sectionSize(m_index - 1)) : 0.0;
}

void LvgColumnHeader::setWidth(double twips)
{
    if (isValid())
        m_list->header()->resizeSection(m_index - 1, std::max(0, Platform::twipsToPixels(twips)));
}

int LvgColumnHeader::Alignment() const
{
    return isValid() ? m_list->columnAlignment(m_index) : 0;
}

int LvgColumnHeader::Position() const
{
    return isValid() ? m_list->header()->visualIndex(m_index - 1) + 1 : 0;
}

LvgColumnHeader LvgColumnHeaders::Add(const QString &text, double widthTwips, int alignment)
{
    const int index = m_list->columnCount();
    m_list->m_alignments.resize(std::size_t(index) + 1);
    m_list->m_alignments[std::size_t(index)] = alignment == 1 ? 1 : 0;
    m_list->setColumnCount(index + 1);
    QTreeWidgetItem *header = m_list->headerItem();
    header->setText(index, text);
    header->setTextAlignment(index, (alignment == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    LvgColumnHeader column(m_list, index + 1);
    column.setWidth(widthTwips);
    return column;
}

void LvgColumnHeaders::Clear()
{
    m_list->setColumnCount(0);
    m_list->m_alignments.clear();
    // The header item keeps texts beyond the column count; a new column starts blank.
    QTreeWidgetItem *header = m_list->headerItem();
    for (int i = header->columnCount() - 1; i >= 0; --i)
        header->setText(i, QString());
}

int LvgColumnHeaders::Count() const
{
    return m_list->columnCount();
}

// ---- rows ----------------------------------------------------------------------------------

QTreeWidgetItem *LvgListSubItem::item() const
{
    if (m_subItem < 1 || m_subItem >= m_list->columnCount() || m_row < 1)
        return nullptr;
    return m_list->topLevelItem(m_row - 1);
}

QString LvgListSubItem::Text() const
{
    const QTreeWidgetItem *row = item();
    return row ? row->text(m_subItem) : QString();
}

void LvgListSubItem::setText(const QString &text)
{
    if (QTreeWidgetItem *row = item())
        row->setText(m_subItem, text);
}

bool LvgListSubItem::Bold() const
{
    const QTreeWidgetItem *row = item();
    return row && row->font(m_subItem).bold();
}

void LvgListSubItem::setBold(bool bold)
{
    if (QTreeWidgetItem *row = item()) {
        QFont font = m_list->font();
        font.setBold(bold);
        row->setFont(m_subItem, font);
    }
}

QTreeWidgetItem *LvgListItem::item() const
{
    return m_row >= 1 ? m_list->topLevelItem(m_row - 1) : nullptr;
}

QString LvgListItem::Text() const
{
    const QTreeWidgetItem *row = item();
    return row ? row->text(0) : QString();
}

void LvgListItem::setText(const QString &text)
{
    if (QTreeWidgetItem *row = item())
        row->setText(0, text);
}

namespace {
QTreeWidgetItem *newRow(const QStringList &texts)
{
    auto *row = new QTreeWidgetItem(texts);
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    return row;
}
} // namespace

LvgListItem LvgListItems::Add(const QString &text)
{
    m_list->addTopLevelItem(newRow(QStringList{text}));
    return LvgListItem(m_list, m_list->topLevelItemCount());
}

void LvgListItems::AddRows(const QList<QStringList> &rows)
{
    const int columns = m_list->columnCount();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &texts : rows)
        items.append(newRow(texts.mid(0, columns)));
    m_list->addTopLevelItems(items);
}

void LvgListItems::Clear()
{
    m_list->clear();
}

int LvgListItems::Count() const
{
    return m_list->topLevelItemCount();
}

// ---- the list ------------------------------------------------------------------------------

LvgListView::LvgListView(QWidget *parent) : QTreeWidget(parent)
{
    setHeader(new LvgHeader(this));
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The vertical position counts rows and the horizontal one pixels, as the hosts read them.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new LvgItemDelegate(this));

    QHeaderView *columns = header();
    columns->setStretchLastSection(false);
    columns->setCascadingSectionResizes(false);
    // A column at width 0 stays a real section, so the user can drag it open again.
    columns->setMinimumSectionSize(0);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionsClickable(true);
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // A heading that takes a second line, or no longer needs one, changes the header's height.
    // A hidden list (a page not shown) measures its headings once, when it shows.
    const auto fitHeader = [this] {
        if (isVisible())
            updateGeometries();
        else
            m_fitHeaderOnShow = true;
    };
    connect(columns, &QHeaderView::sectionResized, this, fitHeader);
    connect(model(), &QAbstractItemModel::headerDataChanged, this, fitHeader);
    connect(columns, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit listColumnClick(logical + 1); });
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { emit listItemClick(indexOfTopLevelItem(item) + 1); });
    connect(this, &QTreeWidget::itemChanged, this, &LvgListView::onItemChanged);
}

void LvgListView::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    if (m_fitHeaderOnShow) {
        m_fitHeaderOnShow = false;
        updateGeometries();
    }
}

void LvgListView::setBorderStyle(int style)
{
    m_borderStyle = style;
    setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
}

void LvgListView::setFontName(const QString &name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

bool LvgListView::AllowColumnReorder() const
{
    return header()->sectionsMovable();
}

void LvgListView::setAllowColumnReorder(bool allow)
{
    header()->setSectionsMovable(allow);
}

void LvgListView::setFullRowSelect(bool on)
{
    m_fullRowSelect = on;
    viewport()->update();
}

void LvgListView::setGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void LvgListView::fitHeadingsInRoom()
{
    auto *columns = static_cast<LvgHeader *>(header());
    int used = 0, lacking = 0;
    for (int c = 0; c < columns->count(); ++c) {
        used += columns->sectionSize(c);
        if (columns->sectionSize(c) > 0)
            lacking += columns->lackOnOneLine(c);
    }
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int room = viewport()->width() - scrollBar - used;
    if (lacking == 0 || lacking > room)
        return;
    for (int c = 0; c < columns->count(); ++c) {
        if (columns->sectionSize(c) > 0)
            columns->resizeSection(c, columns->sectionSize(c) + columns->lackOnOneLine(c));
    }
}

double LvgListView::Width() const
{
    return Platform::pixelsToTwips(QWidget::width());
}

double LvgListView::Height() const
{
    return Platform::pixelsToTwips(QWidget::height());
}

int LvgListView::columnAlignment(int column) const
{
    if (column < 1 || std::size_t(column) > m_alignments.size())
        return 0;
    return m_alignments[std::size_t(column) - 1];
}

void LvgListView::setBackgroundPicture(const LvgColourTables &tables)
{
    m_picture = tables;
    m_hasPicture = true;
    viewport()->update();
}

void LvgListView::removeBackgroundPicture()
{
    m_hasPicture = false;
    m_picture.reset();
    viewport()->update();
}

void LvgListView::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (column != 0)
        return;
    const QVariant state = item->data(0, Qt::CheckStateRole);
    if (!state.isValid() || item->data(0, CheckStateSeenRole) == state)
        return;
    const bool first = !item->data(0, CheckStateSeenRole).isValid();
    item->setData(0, CheckStateSeenRole, state);
    if (!first)
        emit listItemCheck(indexOfTopLevelItem(item) + 1);
}

void LvgListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    emit listClick();
}

void LvgListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    emit listDblClick();
}

template <typename Paint> void LvgListView::forEachShownColumn(Paint paint) const
{
    // Numbered from 1 as the colour tables are; a column of width 0 has nothing to paint.
    const QHeaderView *columns = header();
    for (int logical = 0; logical < columnCount(); ++logical) {
        const int w = columns->sectionSize(logical);
        if (w > 0)
            paint(logical + 1, columns->sectionViewportPosition(logical), w);
    }
}

// Column fills and column lines lie under everything and reach down the whole viewport, below
// the last row too; the rows then paint their own fills over them.
void LvgListView::paintEvent(QPaintEvent *event)
{
    if (m_hasPicture && topLevelItemCount() > 0) {
        QPainter painter(viewport());
        const QRect area = event->rect();
        forEachShownColumn([&](int c, int x, int w) {
            if (const std::int32_t fill = m_picture.backColumnColors.at(c))
                painter.fillRect(QRect(x, area.top(), w, area.height()), colourOf(fill));
            const std::int32_t line = m_picture.gridLineColumnColors.at(c);
            if (line < 0)
                painter.fillRect(QRect(x, area.top(), 1, area.height()), lineColourOf(line));
            else if (line > 0)
                painter.fillRect(QRect(x + w - 1 - lineInset(), area.top(), 1, area.height()),
                                 lineColourOf(line));
        });
    }
    QTreeWidget::paintEvent(event);
    if (hasFocus() && !currentIndex().isValid()) {
        // No row to carry the dotted frame (an empty list): the list shows it round its inside.
        QPainter painter(viewport());
        painter.setPen(QPen(palette().color(QPalette::Text), 0, Qt::DotLine));
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

// Per row, in this order: the row's fill over the column colours, its line, then the cell
// fills and cell boxes, then the list's own grid lines and the row's texts.
void LvgListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const QHeaderView *columns = header();
    const int top = option.rect.top();
    const int h = option.rect.height();
    const int left = -columns->offset();
    const int total = columns->length();
    if (m_hasPicture && !index.parent().isValid()) {
        const int r = index.row() + 1;
        if (const std::int32_t fill = m_picture.backRowColors.at(r))
            painter->fillRect(QRect(left, top, total, h), colourOf(fill));
        const std::int32_t line = m_picture.gridLineRowColors.at(r);
        if (line < 0)
            painter->fillRect(QRect(left, top, total, 1), lineColourOf(line));
        else if (line > 0)
            painter->fillRect(QRect(left, top + h - 1 - lineInset(), total, 1), lineColourOf(line));
        forEachShownColumn([&](int c, int x, int w) {
            if (const std::int32_t fill = m_picture.cellColors.at(r, c))
                painter->fillRect(QRect(x, top, w, h), colourOf(fill));
            if (const std::int32_t box = m_picture.gridLineBoxCellColors.at(r, c)) {
                painter->save();
                painter->setPen(QPen(colourOf(box), 0));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(QRect(x, top, w - 1 - lineInset(), h - 1 - lineInset()));
                painter->restore();
            }
        });
    }
    QTreeWidget::drawRow(painter, option, index);
    if (hasFocus() && index == currentIndex()) {
        painter->save();
        painter->setPen(QPen(palette().color(QPalette::Text), 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(left, top, total - 1, h - 1));
        painter->restore();
    }
    if (m_gridLines) {
        const QColor grid =
            QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        painter->fillRect(QRect(left, top + h - 1, total, 1), grid);
        for (int logical = 0; logical < columnCount(); ++logical) {
            const int w = columns->sectionSize(logical);
            if (w > 0)
                painter->fillRect(QRect(columns->sectionViewportPosition(logical) + w - 1, top, 1, h), grid);
        }
    }
}
