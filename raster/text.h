// Labels and captions, drawn by the host in the pen's colour.
#pragma once

#include "raster/fonts.h"
#include "raster/pen.h"

#include <cstdint>

// The one buffer that every numeric label is formatted into just before it is drawn.
extern char textBuffer[256];

// Formats value into textBuffer as "%d" does and returns textBuffer.
const char* FormatLabel(std::int32_t value);

// Has the host draw text with its top-left corner at (x, y), wherever that lies: a
// formatted label or a constant caption.
void DrawLabel(const Pen& pen, FontRecord* font, std::int32_t x, std::int32_t y, const char* text);

// Formats value and draws it.
void DrawNumber(const Pen& pen, FontRecord* font, std::int32_t x, std::int32_t y,
                std::int32_t value);
