#include "GridControl/ReportGrid.h"

#include "GridControl/LvgListView.h"

void startReportGrid(LvgListView *list)
{
    list->setBorderStyle(0);
    list->setFontName(QStringLiteral("arial"));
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
