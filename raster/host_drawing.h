// The host's services that take the raster's types: loading and releasing a font, drawing
// a text into the frame, and taking the finished frame back. The shell connects them to
// the host's service table.
#pragma once

#include "raster/colour.h"

#include <cstdint>

struct FrameBuffer;
struct FontRecord;

void LoadFont(FontRecord* record);
void UnloadFont(FontRecord* record);
void DrawText(FrameBuffer* frame, FontRecord* record, std::int32_t x, std::int32_t y, Colour colour,
              const char* text);
void PresentFrame(FrameBuffer* frame, Colour keyColour);
