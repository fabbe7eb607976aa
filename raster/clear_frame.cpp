#include "raster/frame_buffer.h"

#include <algorithm>
#include <cstddef>

void ClearFrame(FrameBuffer* frame) {
    if (frame->pixels == nullptr)
        return;
    // A frame without rows or columns has nothing to clear; a negative size is no size.
    if (frame->width <= 0 || frame->height <= 0)
        return;
    const std::size_t count =
        static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height);
    std::fill_n(frame->pixels, count, Colour{0});
}
