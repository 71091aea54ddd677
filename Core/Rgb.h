#pragma once

#include <cstdint>

namespace Core {

// A colour as the programs store it: 32-bit, red in the low byte, then green, then blue.
// Values with the top bit set name a system colour (0x8000000F is the button face).
using RgbValue = std::int32_t;

constexpr RgbValue rgb(int red, int green, int blue)
{
    return RgbValue((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

} // namespace Core
