/*
 * Translates packed colour values to and from QColor. A value with its top bit set names a system
 * colour, which is looked up by its low byte in the application's current palette. Any other value
 * carries red, green and blue in its three low bytes.
 */
#include "Platform/Colours.h"

#include <QGuiApplication>
#include <QPalette>

namespace Platform {

namespace {
// Maps a system colour index to a palette role. Any index outside 0 to 24 gives the window colour.
QColor systemColour(int index)
{
    // The palette is read on each call, so a palette change made after start shows in later
    // conversions.
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0: return palette.color(QPalette::Button);          // scroll bar
    case 1: return palette.color(QPalette::Window);          // desktop
    case 2: return palette.color(QPalette::Highlight);       // active caption
    case 3: return palette.color(QPalette::Mid);             // inactive caption
    case 4: return palette.color(QPalette::Window);          // menu
    case 5: return palette.color(QPalette::Base);            // window background
    case 6: return palette.color(QPalette::Shadow);          // window frame
    case 7: return palette.color(QPalette::WindowText);      // menu text
    case 8: return palette.color(QPalette::Text);            // window text
    case 9: return palette.color(QPalette::HighlightedText); // caption text
    case 10: return palette.color(QPalette::Window);         // active border
    case 11: return palette.color(QPalette::Window);         // inactive border
    case 12: return palette.color(QPalette::Dark);           // application workspace
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);                   // button face
    case 16: return palette.color(QPalette::Dark);                     // button shadow
    case 17: return palette.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 19: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case 20: return palette.color(QPalette::Light);    // button highlight
    case 21: return palette.color(QPalette::Shadow);   // 3-D dark shadow
    case 22: return palette.color(QPalette::Midlight); // 3-D light
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}
} // namespace

QColor toQColor(RgbValue value)
{
    // Only the low byte picks the entry: SystemButtonFace, 0x8000000F, gives index 15 and so the
    // palette's Button colour.
    if (isSystemColour(value))
        return systemColour(int(std::uint32_t(value) & 0xFFu));
    const auto bits = std::uint32_t(value);
    // Red sits in the lowest byte and blue in the third: 0x00A0B0C0 gives red 0xC0, green 0xB0 and
    // blue 0xA0. The rest of the top byte is ignored once the system bit is clear.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

RgbValue fromQColor(const QColor &colour)
{
    // toRgb converts a colour held in another spec, such as HSV or CMYK, so that red, green and
    // blue are meaningful; alpha is dropped.
    const QColor c = colour.toRgb();
    return rgb(c.red(), c.green(), c.blue());
}

} // namespace Platform
