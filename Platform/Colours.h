#pragma once

#include "Core/Rgb.h"

#include <QColor>
#include <cstdint>

namespace Platform {

using Core::rgb;
using Core::RgbValue;

constexpr bool isSystemColour(RgbValue value)
{
    return (std::uint32_t(value) & 0x80000000u) != 0;
}

constexpr RgbValue SystemButtonFace = RgbValue(0x8000000Fu);
constexpr RgbValue SystemWindow = RgbValue(0x80000005u);
constexpr RgbValue SystemWindowText = RgbValue(0x80000008u);
constexpr RgbValue SystemButtonText = RgbValue(0x80000012u);
constexpr RgbValue SystemGrayText = RgbValue(0x80000011u);

// System colours come from the application palette; anything else is taken literally.
QColor toQColor(RgbValue value);
RgbValue fromQColor(const QColor &colour);

} // namespace Platform

// Window colours shared by the programs.
constexpr Platform::RgbValue HeadingForeColor = Platform::rgb(109, 107, 168);
constexpr Platform::RgbValue PanelBackColor = Platform::rgb(210, 213, 228);
constexpr Platform::RgbValue AltRowColor = Platform::rgb(236, 238, 247);
