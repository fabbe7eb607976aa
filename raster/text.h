// Labels and captions, drawn by the host in the display colour.
#pragma once

#include "raster/fonts.h"
#include "raster/frame_buffer.h"

#include <cstdint>

// The one buffer that every numeric label is formatted into just before it is drawn.
extern char textBuffer[256];

// Formats value into textBuffer as "%d" does.
void FormatLabel(std::int32_t value);

// Has the host draw textBuffer with its top-left corner at (x, y), wherever that lies.
void DrawLabel(FrameBuffer* frame, FontRecord* font, std::int32_t x, std::int32_t y);

// Formats value and draws it.
void DrawNumber(FrameBuffer* frame, FontRecord* font, std::int32_t x, std::int32_t y,
                std::int32_t value);

// Has the host draw a constant text, without going through textBuffer.
void DrawCaption(FrameBuffer* frame, FontRecord* font, std::int32_t x, std::int32_t y,
                 const char* caption);
