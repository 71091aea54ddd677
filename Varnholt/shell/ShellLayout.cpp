#include "Varnholt/shell/ShellLayout.h"

#include "Core/NumberText.h"
#include "Platform/Twips.h"

#include <algorithm>

namespace ShellLayout {

std::optional<Shrink> shrinkFor(double outerHeight)
{
    if (!(outerHeight < FullOuterHeight))
        return std::nullopt;
    Shrink s;
    s.shortfall = std::min(int(NumberText::round(FullOuterHeight - outerHeight)), MaxShortfall);
    s.windowHeight = FullOuterHeight - s.shortfall;
    s.chartHeight = ChartHeight - s.shortfall;
    s.panelHeight = PanelHeight - s.shortfall;
    s.infoTextHeight = InfoTextHeight - s.shortfall;
    s.logoHeight = s.infoTextHeight;
    s.linkTop = InfoTextTop + s.infoTextHeight + LinkGap;
    return s;
}

double outerHeight(const QRect &frameGeometry, const QRect &geometry, int availableScreenHeightPixels)
{
    const bool frameKnown = frameGeometry.height() > geometry.height();
    return Platform::pixelsToTwips(frameKnown ? frameGeometry.height() : availableScreenHeightPixels);
}

QPoint frameInside(const QRect &frame, const QRect &available)
{
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

} // namespace ShellLayout
