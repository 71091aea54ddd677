#include "GridControl/ReportGrid.h"

#include "GridControl/LvgListView.h"

void startReportGrid(LvgListView *list)
{
    list->setBorderStyle(0);
    // Spelt as every other face of the suite: the font cache keys on the name as written, and
    // another spelling of the same face costs a font search of its own.
    list->setFontName(QStringLiteral("Arial"));
    list->ColumnHeaders().Clear();
    list->ListItems().Clear();
}

void finishReportGrid(LvgListView *list)
{
    list->setAllowColumnReorder(true);
    list->setLabelEdit(1); // manual: no editing in place
    list->setFullRowSelect(true);
    list->setGridLines(true);
    list->setView(3); // report
    list->fitHeadingsInRoom();
}
