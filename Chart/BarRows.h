#pragma once

#include <QPainterPath>
#include <QPolygonF>

class QColor;
class QPainter;
class QPen;

namespace BarRows {

// Fills bars as the painter's antialiased fill of their corners would, at a fraction of the
// rasterizer's work. `corners` holds four a bar, in the order a bars series gives them (base
// and value at the left edge, then value and base at the right), the bars left to right.
//
// A bar's upright edges cover every pixel row between its first and last alike, so only the
// first row, one full row and the last row of each bar go through the rasterizer (into a
// picture of their own, a pixel column two bars share from a row that holds both as they
// stand); the full row is copied to the rows between, and the picture is laid over the
// device. A pixel the fill touches once is the colour blended in by its coverage, which
// laying the picture over repeats to the bit.
//
// Returns false, painting nothing, where that does not hold and the caller is to fill the
// bars itself: another paint engine, no antialiasing, a transform other than a translation, a
// blend other than plain source-over, a see-through colour, three bars reaching one pixel
// column, or bars reaching beyond the device.
bool fill(QPainter &painter, const QPolygonF &corners, const QColor &colour);

// The outline a bars series strokes around the bars of `corners`: along them, then back along
// the base from the last bar's corner to the first's, closed.
QPainterPath outlineOf(const QPolygonF &corners);

// Strokes that outline with a one-pixel `pen` as the painter would, at a fraction of the
// stroker's work. Between a bar's value end and the base only its two upright edges meet a
// pixel row, each the same way in every row; those rows are stroked once into a picture of
// their own and copied down. Where edges share a pixel column (close or narrow bars), the
// rows that all of them pass through are copied so, a picture for each edge in a column's
// turn, laid in the outline's order; their other rows are stroked as the ends are. The ends
// are stroked as they are, in pieces that stop on row boundaries without caps, so that each
// pixel there meets the same lines in the same order.
//
// Returns false, painting nothing, where that does not hold: as for fill(), or another pen,
// or more than four upright edges on one pixel column.
bool outline(QPainter &painter, const QPolygonF &corners, const QPen &pen);

} // namespace BarRows
