#include "raster/colour.h"

Colour PackColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return static_cast<Colour>(red) << 16 | static_cast<Colour>(green) << 8 |
           static_cast<Colour>(blue);
}

// Computed while the library loads, before the host calls any entry point.
const Colour ColourBlack = PackColour(0, 0, 0);
const Colour ColourWhite = PackColour(255, 255, 255);
const Colour ColourGreen = PackColour(0, 255, 0);
const Colour ColourRed = PackColour(255, 0, 0);
const Colour ColourYellow = PackColour(255, 255, 0);
const Colour ColourBlue = PackColour(0, 0, 255);
