// Wendmoor's Calculate as a user meets it: the window shown, all four pages computed (440
// cells, 110 of them rate solves) and what changed painted, against a bare QTreeWidget per
// page filled with the same texts and painted alike.

#include "GridControl/LVG.h"
#include "GridControl/LvgListView.h"
#include "Target.h"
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

// What the event loop paints once the work is done.
void paintPending()
{
    QCoreApplication::processEvents();
}

// A window of Wendmoor's size with a tab per page, each a plain tree as large as its grid.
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
            tree->setFixedSize(model.grid(Page(page))->lv()->size());
            tabs->addTab(tree, QString::number(page));
            m_trees[std::size_t(page)] = tree;
        }
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            qFatal("the bare window was not exposed");
    }

    void fill()
    {
        for (int page = 0; page < PageCount; ++page) {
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

    Bench::measure(
        QStringLiteral("Wendmoor Calculate, 4 pages, 440 cells, vs bare tree fill"), 1.5,
        [&window] {
            window.CalculateAll();
            paintPending();
        },
        [&bare] { bare.fill(); }, {.repetitions = 30, .by = Bench::By::Instructions});
    return Bench::report(argc, argv);
}
