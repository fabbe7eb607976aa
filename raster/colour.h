// 32-bit pixel values 0x00RRGGBB and the palette of named colours.
#pragma once

#include <cstdint>

using Colour = std::uint32_t;

// Each component must lie in 0 to 255; nothing is masked.
constexpr Colour PackColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return static_cast<Colour>(red) << 16 | static_cast<Colour>(green) << 8 |
           static_cast<Colour>(blue);
}

extern const Colour ColourBlack;
extern const Colour ColourWhite;
extern const Colour ColourGreen;
extern const Colour ColourRed;
extern const Colour ColourYellow;
extern const Colour ColourBlue;
