#pragma once

#include <QRect>
#include <QStringList>

class QPainter;

// The legend at the right edge of a painted chart: a colour box and the label of every
// labelled series, in the painter's font, centred in height. Gives the width it takes (0
// when no series has a label).
int paintLegend(QPainter &painter, const QRect &bounds, const QStringList &labels, int seriesCount);
