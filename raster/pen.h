// What every layer of a frame draws with: the host's frame and the frame's one colour,
// both read once when the frame begins.
#pragma once

#include "raster/colour.h"
#include "raster/frame_buffer.h"

#include <cstdint>

struct Pen {
    FrameBuffer* frame;
    Colour colour;
};

// A line in the pen's colour.
inline void DrawLine(const Pen& pen, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2) {
    DrawLine(pen.frame, x1, y1, x2, y2, pen.colour);
}
