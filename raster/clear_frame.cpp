#include "raster/frame_buffer.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uintptr_t VectorBytes = sizeof(__m128i);
constexpr std::ptrdiff_t PixelsPerVector = VectorBytes / sizeof(Colour);

bool IsVectorAligned(const Colour* pixel) {
    return reinterpret_cast<std::uintptr_t>(pixel) % VectorBytes == 0;
}

} // namespace

// The frame is cleared with the plug-in's own 16-byte stores rather than the C runtime's
// memset, which on some Windows runtimes stores four bytes a step and then costs more than
// all the rest of a frame.
void ClearFrame(FrameBuffer* frame) {
    if (frame->pixels == nullptr)
        return;
    // A frame without rows or columns has nothing to clear; a negative size is no size.
    if (frame->width <= 0 || frame->height <= 0)
        return;
    const std::size_t count =
        static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height);
    Colour* pixel = frame->pixels;
    Colour* const end = pixel + count;
    // One pixel at a time up to the first 16-byte boundary, then whole vectors, then the
    // pixels after the last whole vector one at a time.
    while (pixel != end && !IsVectorAligned(pixel))
        *pixel++ = 0;
    const __m128i black = _mm_setzero_si128();
    for (; end - pixel >= PixelsPerVector; pixel += PixelsPerVector)
        _mm_store_si128(reinterpret_cast<__m128i*>(pixel), black);
    while (pixel != end)
        *pixel++ = 0;
}
