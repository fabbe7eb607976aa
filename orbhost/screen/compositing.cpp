/*
 * Lays a frame over the screen pixel by pixel, skipping the key colour. The region is first cut to
 * the screen and the frame then clipped to what remains, so the loops need no bounds test of their
 * own.
 */
#include "orbhost/screen/compositing.h"

#include "orbhost/screen/clip_range.h"

namespace orbhost {

void Composite(Image& screen, const host::Frame& frame, std::int32_t x, std::int32_t y,
               host::Pixel keyColour, const ScreenRegion& region) {
    const ScreenRegion area = OnScreen(region, screen);
    if (frame.pixels == nullptr || area.width == 0)
        return;
    // The frame's place within the area, clipped to it as to a screen of its own.
    const std::int64_t left = std::int64_t{x} - area.x, top = std::int64_t{y} - area.y;
    const ClipRange rows = ClipToAxis(top, frame.height, area.height);
    // A frame 50 wide with left at -10 in an area 30 wide gives columns 10 to 39.
    const ClipRange columns = ClipToAxis(left, frame.width, area.width);
    for (std::int64_t row = rows.first; row < rows.last; ++row)
        for (std::int64_t column = columns.first; column < columns.last; ++column) {
            const host::Pixel pixel = frame.pixels[row * frame.width + column];
            if (pixel != keyColour)
                screen.At(static_cast<std::int32_t>(area.x + left + column),
                          static_cast<std::int32_t>(area.y + top + row)) = pixel;
        }
}

} // namespace orbhost
