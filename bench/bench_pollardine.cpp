#include "Pollardine/window/frmPollardine.h"

#include "GridControl/LVG.h"

#include "Target.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

// Pollardine's Calculate as a user meets it: the window shown, Calculate clicked, the grid's
// next poll tick and its repaint. The bare side fills a plain QTreeWidget of the same size with
// the same texts, even rows coloured, and repaints it. The same limit at every size keeps the
// growth linear: over 1,000 years the amounts run to 300 digits.
namespace {

void measureYears(int years)
{
    frmPollardine window;
    window.Form_Load();
    window.findChild<QLineEdit *>("txtYears")->setText(QString::number(years));
    Bench::showExposed(window);
    LVG *grid = window.findChild<LVG *>("ListView1");
    window.cmdCalculate_Click();
    grid->pollOnce();
    LvgListView *lv = grid->lv();
    if (lv->ListItems().Count() != years)
        qFatal("Calculate did not fill the years");

    QList<QStringList> texts;
    for (int r = 0; r < lv->topLevelItemCount(); ++r) {
        QStringList row;
        for (int c = 0; c < lv->columnCount(); ++c)
            row.append(lv->topLevelItem(r)->text(c));
        texts.append(row);
    }
    QList<QColor> stripes; // even years
    for (int year = 1; year <= years; ++year)
        stripes.append(year % 2 == 0 ? QColor(236, 238, 247) : QColor());
    QTreeWidget tree;
    tree.setColumnCount(lv->columnCount());
    tree.setRootIsDecorated(false);
    tree.resize(grid->size());
    Bench::showExposed(tree);

    Bench::measure(
        QStringLiteral("Pollardine Calculate, %1 years vs bare fill").arg(years), 2.0,
        [&] {
            window.cmdCalculate_Click();
            grid->pollOnce();
            Bench::paint(*grid);
        },
        [&] { Bench::fillAndPaint(tree, texts, stripes); },
        {.repetitions = years > 2000 ? 7 : 15,
         .growth = {QStringLiteral("Pollardine Calculate"), double(years), QStringLiteral("years")}});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    for (int years : {20, 200, 2000, 7000})
        measureYears(years);
    return Bench::report(argc, argv);
}
