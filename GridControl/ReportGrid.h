#pragma once

class LvgListView;

// The calculators' result grids are set up the same way: the list's look and an empty table
// first, then the window's own columns, then the report behaviour.

// No border, Arial, no columns and no rows.
void startReportGrid(LvgListView *list);
// Columns the user may reorder, no editing in place, whole rows selected, grid lines, the
// report view; headings widen their columns where the list has room (else take two lines).
void finishReportGrid(LvgListView *list);
