/*
 * Draws a frame onto the screen with its top left corner at x, y, clipped to the screen, leaving
 * the screen as it was wherever the frame has the key colour.
 */
#include "host/program/compositing.h"

#include <algorithm>

namespace orbhost {

void Composite(Image& screen, const host::Frame& frame, std::int32_t x, std::int32_t y,
               host::Pixel keyColour) {
    if (frame.pixels == nullptr)
        return;
    const std::int64_t left = x, top = y;
    // A frame 100 wide at x = -30 draws its columns 30 to 99 at screen columns 0 to 69. For one
    // wholly outside, first is not below last and nothing is drawn.
    const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
    const std::int64_t lastRow = std::min<std::int64_t>(frame.height, screen.height - top);
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -left);
    const std::int64_t lastColumn = std::min<std::int64_t>(frame.width, screen.width - left);
    for (std::int64_t row = firstRow; row < lastRow; ++row)
        for (std::int64_t column = firstColumn; column < lastColumn; ++column) {
            const host::Pixel pixel = frame.pixels[row * frame.width + column];
            if (pixel != keyColour)
                screen.At(static_cast<std::int32_t>(left + column),
                          static_cast<std::int32_t>(top + row)) = pixel;
        }
}

} // namespace orbhost
