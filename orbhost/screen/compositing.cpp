#include "orbhost/screen/compositing.h"

#include "orbhost/screen/clip_range.h"

namespace orbhost {

void Composite(Image& screen, const host::Frame& frame, std::int32_t x, std::int32_t y,
               host::Pixel keyColour) {
    if (frame.pixels == nullptr)
        return;
    const std::int64_t left = x, top = y;
    const ClipRange rows = ClipToAxis(top, frame.height, screen.height);
    const ClipRange columns = ClipToAxis(left, frame.width, screen.width);
    for (std::int64_t row = rows.first; row < rows.last; ++row)
        for (std::int64_t column = columns.first; column < columns.last; ++column) {
            const host::Pixel pixel = frame.pixels[row * frame.width + column];
            if (pixel != keyColour)
                screen.At(static_cast<std::int32_t>(left + column),
                          static_cast<std::int32_t>(top + row)) = pixel;
        }
}

} // namespace orbhost
