/*
 * Converts twips to pixels and back through one scale, twips per pixel, taken from a test override
 * when set, else the primary screen's logical DPI, else 96.
 */
#include "Platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Platform {

namespace {
// Zero or less means no override.
double dpiOverride = 0.0;
}

double logicalDpi()
{
    if (dpiOverride > 0.0)
        return dpiOverride;
    // Only a GUI application has screens; a console-only application falls through to 96.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const double dpi = screen->logicalDotsPerInchY();
            if (dpi > 0.0)
                return dpi;
        }
    }
    return 96.0;
}

void setLogicalDpiForTests(double dpi)
{
    dpiOverride = dpi;
}

double twipsPerPixel()
{
    return TwipsPerInch / logicalDpi();
}

int twipsToPixels(double twips)
{
    // Halves round away from zero: at 96 DPI, 7.5 twips is 0.5 pixel and gives 1, and -7.5 gives
    // -1.
    return int(std::lround(twips / twipsPerPixel()));
}

double pixelsToTwips(double pixels)
{
    return pixels * twipsPerPixel();
}

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QSize twipsSize(double width, double height)
{
    return QSize(twipsToPixels(width), twipsToPixels(height));
}

QPoint twipsPoint(double left, double top)
{
    return QPoint(twipsToPixels(left), twipsToPixels(top));
}

} // namespace Platform
