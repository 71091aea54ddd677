#pragma once

#include <QPolygonF>

class QColor;
class QPainter;

namespace BarRows {

// Fills bars as the painter's antialiased fill of their corners would, at a fraction of the
// rasterizer's work. `corners` holds four a bar, in the order a bars series gives them (base
// and value at the left edge, then value and base at the right), the bars left to right.
//
// A bar's upright edges cover every pixel row between its first and last alike, so only the
// first row, one full row and the last row of each bar go through the rasterizer (into a
// picture of their own); the full row is copied to the rows between, and the picture is laid
// over the device. A pixel the fill touches once is the colour blended in by its coverage,
// which laying the picture over repeats to the bit.
//
// Returns false, painting nothing, where that does not hold and the caller is to fill the
// bars itself: another paint engine, no antialiasing, a transform other than a translation, a
// blend other than plain source-over, a see-through colour, bars that share a pixel column or
// reach beyond the device.
bool fill(QPainter &painter, const QPolygonF &corners, const QColor &colour);

} // namespace BarRows
