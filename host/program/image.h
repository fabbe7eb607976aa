// A picture of the host's: 0x00RRGGBB pixels, row after row.
#pragma once

#include "host/plugin_abi.h"

#include <cstdint>
#include <vector>

namespace orbhost {

struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<host::Pixel> pixels;

    Image() = default;
    Image(std::int32_t w, std::int32_t h, host::Pixel fill = 0)
        : width(w), height(h),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    host::Pixel& At(std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    host::Pixel At(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // The image as a drawing surface for text.
    host::Frame AsFrame() { return host::Frame{pixels.data(), 0, height, width}; }
};

} // namespace orbhost
