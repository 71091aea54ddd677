#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Platform {

// Window geometry in the programs' designs is in twips: 1440 to the inch, so 15 to a
// pixel at 96 DPI. Conversions use the primary screen's logical DPI (96 without a screen).
constexpr double TwipsPerInch = 1440.0;

double logicalDpi();
void setLogicalDpiForTests(double dpi); // 0 restores the screen's

double twipsPerPixel();
int twipsToPixels(double twips); // nearest pixel
double pixelsToTwips(double pixels);

QRect twipsRect(double left, double top, double width, double height);
QSize twipsSize(double width, double height);
QPoint twipsPoint(double left, double top);

} // namespace Platform
