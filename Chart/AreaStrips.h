#pragma once

#include <QPolygonF>

class QPainter;

namespace AreaStrips {

// Fills the closed `polygon` with the painter's brush as one smoothed fill of it would, a
// strip of StripRows device pixel rows at a time.
//
// Qt's raster engine hands a fill's spans to its thread pool a few hundred at a time and waits
// for them; for a large see-through area on a busy machine that waiting was most of the time a
// paint took (42 hand-offs for the two areas of a balance chart). A strip gives it too few
// spans to hand off. A pixel's coverage depends only on the edges that cross its row, so each
// strip is filled with those edges as they are, upright ones cut at the strip's rows, the
// others replaced by a path that keeps to rows outside the strip, and clipped to its rows: the
// picture is that of the whole fill, to the bit.
//
// Returns false, painting nothing, where the caller is to fill the polygon itself: another
// paint engine, no smoothing, a transform other than a translation, or a slanted edge over
// more than MaxEdgeRows rows (every strip it crosses would rasterize it whole).
bool fill(QPainter &painter, const QPolygonF &polygon);

constexpr int StripRows = 12;
constexpr int MaxEdgeRows = 64;

} // namespace AreaStrips
