// Laying a window's finished frame over the screen, as the host presents it.
#pragma once

#include "host/plugin_abi.h"
#include "orbhost/screen/image.h"
#include "orbhost/screen/screen_region.h"

#include <cstdint>

namespace orbhost {

// Copies every pixel of frame that is not the key colour onto the screen with the frame's
// top-left corner at (x, y); what falls outside region or off the screen is left out.
void Composite(Image& screen, const host::Frame& frame, std::int32_t x, std::int32_t y,
               host::Pixel keyColour, const ScreenRegion& region);

inline void Composite(Image& screen, const host::Frame& frame, std::int32_t x, std::int32_t y,
                      host::Pixel keyColour) {
    Composite(screen, frame, x, y, keyColour, WholeScreen(screen));
}

} // namespace orbhost
