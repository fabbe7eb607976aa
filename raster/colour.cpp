#include "raster/colour.h"

// Computed while the library loads, before the host calls any entry point; constant from
// then on, so they live with the library's read-only data.
constinit const Colour ColourBlack = PackColour(0, 0, 0);
constinit const Colour ColourWhite = PackColour(255, 255, 255);
constinit const Colour ColourGreen = PackColour(0, 255, 0);
constinit const Colour ColourRed = PackColour(255, 0, 0);
constinit const Colour ColourYellow = PackColour(255, 255, 0);
constinit const Colour ColourBlue = PackColour(0, 0, 255);
