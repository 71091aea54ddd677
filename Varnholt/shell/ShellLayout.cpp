/*
 * Works out, in twips, how far the main window falls short of its designed outer height and what
 * each shrinking control's height becomes. It also converts between the window's pixel geometry
 * and that outer height in both directions, and keeps the frame inside the usable screen area.
 */
#include "Varnholt/shell/ShellLayout.h"

#include "Core/NumberText.h"
#include "Platform/Twips.h"

#include <algorithm>

namespace ShellLayout {

std::optional<Shrink> shrinkFor(double outerHeight)
{
    // Written as a negated "less than" so that a NaN height also counts as high enough and gives
    // nullopt.
    if (!(outerHeight < FullOuterHeight))
        return std::nullopt;
    Shrink s;
    // For an outer height of 9000: shortfall 780, window 9000, chart 1635, panel 1515, text 675,
    // and the link line at 480 + 675 + 25 = 1180. For 8000 the shortfall of 1780 is cut to 1230.
    s.shortfall = std::min(int(NumberText::round(FullOuterHeight - outerHeight)), MaxShortfall);
    s.windowHeight = FullOuterHeight - s.shortfall;
    s.chartHeight = ChartHeight - s.shortfall;
    s.panelHeight = PanelHeight - s.shortfall;
    s.infoTextHeight = InfoTextHeight - s.shortfall;
    s.logoHeight = s.infoTextHeight;
    s.linkTop = InfoTextTop + s.infoTextHeight + LinkGap;
    return s;
}

double outerHeight(const QRect &frameGeometry, const QRect &geometry, int menuBarHeightPixels,
                   int availableHeightPixels)
{
    const int frameExtra = frameGeometry.height() - geometry.height();
    // With no frame reported, the screen's usable height stands for the whole outer height, or the
    // window's own height when that is unknown.
    if (frameExtra <= 0)
        return Platform::pixelsToTwips(availableHeightPixels > 0 ? availableHeightPixels : geometry.height());
    int client = geometry.height() - menuBarHeightPixels;
    if (availableHeightPixels > 0)
        client = std::min(client, availableHeightPixels - frameExtra - menuBarHeightPixels);
    // The design's 780 twips of title bar, menu bar and borders take the place of the real ones.
    return Platform::pixelsToTwips(client) + (FullOuterHeight - ClientHeight);
}

int windowHeightPixels(double outerHeightTwips, bool framed, int menuBarHeightPixels)
{
    if (!framed)
        return Platform::twipsToPixels(outerHeightTwips);
    return Platform::twipsToPixels(outerHeightTwips - (FullOuterHeight - ClientHeight)) + menuBarHeightPixels;
}

QPoint frameInside(const QRect &frame, const QRect &available)
{
    // min brings the far edge inside the area; max then wins for a frame larger than the area.
    // right() + 1 is used because QRect's right edge is inclusive. Example: area 0..1919, frame
    // left 1000, width 1200 gives x = 720.
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

} // namespace ShellLayout
