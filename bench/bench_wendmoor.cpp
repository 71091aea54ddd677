// Wendmoor's Calculate as a user meets it: the window shown, all four pages computed (440
// cells, 110 of them rate solves), the grids' next poll and what changed painted, against a bare QTreeWidget
// per page filled with the same texts and painted alike; for growth also the first page alone and the first
// two (110 and 220 cells).

#include "GridControl/LVG.h"
#include "GridControl/LvgListView.h"
#include "Target.h"
#include "Wendmoor/window/WindowAdapters.h"
#include "Wendmoor/window/frmMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Wendmoor;

namespace {

// The texts of one grid: the twelve headings, then eleven rows of twelve.
struct GridTexts {
    QStringList headings;
    QList<QStringList> rows;
};

GridTexts textsOf(const QTreeWidget &tree)
{
    GridTexts texts;
    for (int column = 0; column < tree.columnCount(); ++column)
        texts.headings.append(tree.headerItem()->text(column));
    for (int row = 0; row < tree.topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < tree.columnCount(); ++column)
            cells.append(tree.topLevelItem(row)->text(column));
        texts.rows.append(cells);
    }
    return texts;
}

// The grids' next poll, which repaints each changed grid in its colours: part of what the user
// waits for, run here rather than left to the poll timer, which fires in some runs and not in
// others (and in nearly every run under callgrind).
void pollGrids(const frmMain &window)
{
    for (int page = 0; page < PageCount; ++page)
        window.grid(Page(page))->pollOnce();
}

// What the event loop paints once the work is done, including what the work left for its next
// passes (a list lays its rows out and shows its scroll bars a pass after it was filled): a
// side's delayed repaints are its own, never charged to the side measured after it.
void paintPending()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// A window of Wendmoor's size with a tab per page, each a plain tree as large as its grid, in
// its lettering, with its column widths.
class BareWindow {
public:
    BareWindow(const frmMain &model, const std::array<GridTexts, PageCount> &texts) : m_texts(texts)
    {
        m_window.resize(model.size());
        auto *layout = new QVBoxLayout(&m_window);
        auto *tabs = new QTabWidget(&m_window);
        layout->addWidget(tabs);
        for (int page = 0; page < PageCount; ++page) {
            auto *tree = new QTreeWidget;
            tree->setRootIsDecorated(false);
            tree->setUniformRowHeights(true);
            tree->setColumnCount(GridColumns);
            // The grid's size, lettering and column widths: the same cells in view.
            const LvgListView *list = model.grid(Page(page))->lv();
            tree->setFixedSize(list->size());
            tree->setFont(list->font());
            tree->header()->setFont(list->header()->font());
            for (int column = 0; column < GridColumns; ++column)
                tree->setColumnWidth(column, list->columnWidth(column));
            tabs->addTab(tree, QString::number(page));
            m_trees[std::size_t(page)] = tree;
        }
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            qFatal("the bare window was not exposed");
    }

    void fill(int pages = PageCount)
    {
        for (int page = 0; page < pages; ++page) {
            QTreeWidget *tree = m_trees[std::size_t(page)];
            const GridTexts &texts = m_texts[std::size_t(page)];
            tree->clear();
            tree->setHeaderLabels(texts.headings);
            QList<QTreeWidgetItem *> items;
            for (const QStringList &row : texts.rows)
                items.append(new QTreeWidgetItem(row));
            tree->addTopLevelItems(items);
        }
        paintPending();
    }

private:
    QWidget m_window;
    std::array<QTreeWidget *, PageCount> m_trees{};
    std::array<GridTexts, PageCount> m_texts;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    frmMain window;
    window.Form_Load();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window was not exposed");
    std::array<GridTexts, PageCount> texts;
    for (int page = 0; page < PageCount; ++page)
        texts[std::size_t(page)] = textsOf(*window.grid(Page(page))->lv());
    BareWindow bare(window, texts);

    // The window's own page procedures over its boxes and the first `pages` grids, as Calculate
    // runs them for all four, then its grids laid out as Calculate does.
    std::array<QLineEdit *, BoxCount> boxes{};
    for (int b = 0; b < BoxCount; ++b)
        boxes[std::size_t(b)] = window.box(Box(b));
    WindowBoxes boxStore(boxes);
    std::array<std::unique_ptr<LvgPageGrid>, PageCount> grids;
    for (int page = 0; page < PageCount; ++page)
        grids[std::size_t(page)] = std::make_unique<LvgPageGrid>(window.grid(Page(page)));
    for (int pages : {1, 2, PageCount}) {
        const int cells = pages * GridRows * (GridColumns - 2);
        const Bench::Growth growth{QStringLiteral("Wendmoor Calculate"), double(cells),
                                   QStringLiteral("cells")};
        if (pages == PageCount) {
            Bench::measure(
                QStringLiteral("Wendmoor Calculate, 4 pages, 440 cells, vs bare tree fill"), 1.5,
                [&window] {
                    window.CalculateAll();
                    pollGrids(window);
                    paintPending();
                },
                [&bare] { bare.fill(); },
                {.repetitions = 30, .prepare = [](bool) { paintPending(); }, .growth = growth});
            continue;
        }
        Grids some{};
        for (int page = 0; page < pages; ++page)
            some[std::size_t(page)] = grids[std::size_t(page)].get();
        Bench::measure(
            QStringLiteral("Wendmoor Calculate, %1 of 4 pages, %2 cells, vs bare tree fill")
                .arg(pages)
                .arg(cells),
            0,
            [&] {
                Wendmoor::CalculateAll(boxStore, some);
                window.LayOutGrids();
                pollGrids(window);
                paintPending();
            },
            [&] { bare.fill(pages); },
            {.repetitions = 30, .prepare = [](bool) { paintPending(); }, .growth = growth});
    }
    return Bench::report(argc, argv);
}
