#include "raster/frame_buffer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// One line being walked from its upper end. The arithmetic is 64-bit so that no
// coordinate the host can reach overflows; within 32-bit range the steps are the same.
// The frame's fields are copied in: read through the frame, they would be reloaded after
// every pixel stored, since a pixel store could change them as far as the compiler knows.
struct LineWalk {
    Colour* pixels;
    std::int64_t width;
    std::int64_t height;
    Colour colour;
    std::int64_t x;
    std::int64_t y;
    std::int64_t xStep;
    std::int64_t error;
};

bool IsInside(const LineWalk& walk) {
    return walk.x >= 0 && walk.x < walk.width && walk.y >= 0 && walk.y < walk.height;
}

// Inline, so that the line loops store each pixel without a call.
inline void Plot(const LineWalk& walk) {
    if (IsInside(walk))
        walk.pixels[walk.x + walk.y * walk.width] = walk.colour;
}

// y never decreases and x moves one way only, so once the walk has left the frame
// through its bottom edge or the side it moves towards, no later pixel is inside.
bool HasLeftFrame(const LineWalk& walk) {
    if (walk.y >= walk.height)
        return true;
    return walk.xStep > 0 ? walk.x >= walk.width : walk.x < 0;
}

// How far pixel `index` lies from the first one along the minor axis:
// ceil((index + 1) * minor / major) - 1. Both deltas are below 2^32, so the product
// fits in 64 unsigned bits.
std::uint64_t MinorOffset(std::uint64_t index, std::uint64_t minor, std::uint64_t major) {
    if (minor == 0)
        return 0;
    const std::uint64_t product = (index + 1) * minor;
    return product / major + (product % major != 0 ? 1 : 0) - 1;
}

// The error term before pixel `index`: it starts at 2 * minor - major, gains the minor
// delta every step and loses the major delta at every minor step. The true value is
// small, so wrapping arithmetic gives it exactly.
std::int64_t ErrorBefore(std::uint64_t index, std::uint64_t offset, std::uint64_t minor,
                         std::uint64_t major) {
    return static_cast<std::int64_t>(2 * minor - major + index * minor - offset * major);
}

// Pixels before the frame along the major axis are not visited one by one, so that a
// line from far outside costs no more than the part of it inside the frame.
std::int64_t StepsToFrame(std::int64_t position, std::int64_t step, std::int64_t size) {
    if (step > 0)
        return position < 0 ? -position : 0;
    return position > size - 1 ? position - (size - 1) : 0;
}

// The minor axis steps when the error term is positive; the term starts at twice the
// minor delta less the major delta and then moves by the deltas themselves.
void WalkAlongX(LineWalk walk, std::int64_t spanX, std::int64_t deltaY) {
    const std::int64_t skip = StepsToFrame(walk.x, walk.xStep, walk.width);
    if (skip > spanX)
        return;
    const auto offset = MinorOffset(skip, deltaY, spanX);
    walk.x += skip * walk.xStep;
    walk.y += static_cast<std::int64_t>(offset);
    walk.error = ErrorBefore(skip, offset, deltaY, spanX);
    for (std::int64_t step = skip; step <= spanX && !HasLeftFrame(walk); ++step) {
        Plot(walk);
        if (walk.error > 0) {
            ++walk.y;
            walk.error -= spanX;
        }
        walk.error += deltaY;
        walk.x += walk.xStep;
    }
}

void WalkAlongY(LineWalk walk, std::int64_t spanX, std::int64_t deltaY) {
    const std::int64_t skip = StepsToFrame(walk.y, 1, walk.height);
    if (skip > deltaY)
        return;
    const auto offset = MinorOffset(skip, spanX, deltaY);
    walk.y += skip;
    walk.x += static_cast<std::int64_t>(offset) * walk.xStep;
    walk.error = ErrorBefore(skip, offset, spanX, deltaY);
    for (std::int64_t step = skip; step <= deltaY && !HasLeftFrame(walk); ++step) {
        Plot(walk);
        if (walk.error > 0) {
            walk.x += walk.xStep;
            walk.error -= deltaY;
        }
        walk.error += spanX;
        ++walk.y;
    }
}

// Rows and columns, most of the display's strokes: the steps give every pixel between the
// ends, so the part inside the frame is stored in one run.
void DrawRow(const LineWalk& walk, std::int64_t toX) {
    if (walk.y < 0 || walk.y >= walk.height)
        return;
    const std::int64_t left = std::max<std::int64_t>(std::min(walk.x, toX), 0);
    const std::int64_t right = std::min(std::max(walk.x, toX), walk.width - 1);
    if (left > right)
        return;
    std::fill_n(walk.pixels + walk.y * walk.width + left, right - left + 1, walk.colour);
}

void DrawColumn(const LineWalk& walk, std::int64_t toY) {
    if (walk.x < 0 || walk.x >= walk.width)
        return;
    const std::int64_t bottom = std::min(toY, walk.height - 1);
    for (std::int64_t y = std::max<std::int64_t>(walk.y, 0); y <= bottom; ++y)
        walk.pixels[walk.x + y * walk.width] = walk.colour;
}

} // namespace

void DrawLine(FrameBuffer* frame, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2, Colour colour) {
    // A frame without pixels has nowhere to draw.
    if (frame->pixels == nullptr)
        return;
    std::int64_t fromX = x1, fromY = y1, toX = x2, toY = y2;
    if (fromY > toY) {
        std::swap(fromX, toX);
        std::swap(fromY, toY);
    }
    const std::int64_t deltaY = toY - fromY;
    const std::int64_t deltaX = toX - fromX;
    const std::int64_t spanX = deltaX < 0 ? -deltaX : deltaX;
    const LineWalk walk{.pixels = frame->pixels,
                        .width = frame->width,
                        .height = frame->height,
                        .colour = colour,
                        .x = fromX,
                        .y = fromY,
                        .xStep = deltaX < 0 ? -1 : 1,
                        .error = 0};
    if (deltaY == 0)
        DrawRow(walk, toX);
    else if (spanX == 0)
        DrawColumn(walk, toY);
    else if (spanX > deltaY)
        WalkAlongX(walk, spanX, deltaY);
    else
        WalkAlongY(walk, spanX, deltaY);
}
