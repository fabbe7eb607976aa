#include "raster/frame_buffer.h"

#include <cstdint>
#include <utility>

namespace {

// One line being walked from its upper end. The arithmetic is 64-bit so that no
// coordinate the host can reach overflows; within 32-bit range the steps are the same.
struct LineWalk {
    FrameBuffer* frame;
    Colour colour;
    std::int64_t x;
    std::int64_t y;
    std::int64_t xStep;
};

bool IsInside(const FrameBuffer& frame, std::int64_t x, std::int64_t y) {
    return x >= 0 && x < frame.width && y >= 0 && y < frame.height;
}

void Plot(const LineWalk& walk) {
    if (IsInside(*walk.frame, walk.x, walk.y))
        walk.frame->pixels[walk.x + walk.y * walk.frame->width] = walk.colour;
}

// y never decreases and x moves one way only, so once the walk has left the frame
// through its bottom edge or the side it moves towards, no later pixel is inside.
bool HasLeftFrame(const LineWalk& walk) {
    if (walk.y >= walk.frame->height)
        return true;
    return walk.xStep > 0 ? walk.x >= walk.frame->width : walk.x < 0;
}

// The minor axis steps when the error term is positive; the term starts at twice the
// minor delta less the major delta and then moves by the deltas themselves.
void WalkAlongX(LineWalk walk, std::int64_t spanX, std::int64_t deltaY) {
    std::int64_t error = 2 * deltaY - spanX;
    for (std::int64_t step = 0; step <= spanX && !HasLeftFrame(walk); ++step) {
        Plot(walk);
        if (error > 0) {
            ++walk.y;
            error -= spanX;
        }
        error += deltaY;
        walk.x += walk.xStep;
    }
}

void WalkAlongY(LineWalk walk, std::int64_t spanX, std::int64_t deltaY) {
    std::int64_t error = 2 * spanX - deltaY;
    for (std::int64_t step = 0; step <= deltaY && !HasLeftFrame(walk); ++step) {
        Plot(walk);
        if (error > 0) {
            walk.x += walk.xStep;
            error -= deltaY;
        }
        error += spanX;
        ++walk.y;
    }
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
    const LineWalk walk{frame, colour, fromX, fromY, deltaX < 0 ? -1 : 1};
    if (spanX > deltaY)
        WalkAlongX(walk, spanX, deltaY);
    else
        WalkAlongY(walk, spanX, deltaY);
}
