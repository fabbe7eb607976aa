// The host's drawing surface, as the host hands it to the draw hook.
#pragma once

#include "raster/colour.h"

#include <cstdint>

struct FrameBuffer {
    Colour* pixels; // top-left pixel; may be null
    std::uint32_t hostWord;
    std::int32_t height;
    std::int32_t width; // also the row stride in pixels
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(FrameBuffer) == 16);
#endif

// Makes the whole frame black; a frame without pixels is left alone.
void ClearFrame(FrameBuffer* frame);

// Sets every pixel of the line from (x1, y1) to (x2, y2), both ends included, to colour.
// Pixels outside the frame are skipped.
void DrawLine(FrameBuffer* frame, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2, Colour colour);
