#include "raster/frame_buffer.h"

#include <cstddef>

// The frame is cleared with one string store of its pixels rather than the C runtime's
// memset, which on some Windows runtimes stores four bytes a step and then costs more than
// all the rest of a frame. A loop of 16-byte stores takes nearly twice as long as the string
// store: the processor writes a string store's lines without reading them first.
void ClearFrame(FrameBuffer* frame) {
    if (frame->pixels == nullptr)
        return;
    // A frame without rows or columns has nothing to clear; a negative size is no size.
    if (frame->width <= 0 || frame->height <= 0)
        return;
    std::size_t count =
        static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height);
    Colour* pixel = frame->pixels;
    asm volatile("rep stosl" : "+D"(pixel), "+c"(count) : "a"(Colour{0}) : "memory");
}
