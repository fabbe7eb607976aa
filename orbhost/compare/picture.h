// A picture as compared: its decoded pixels, red, green, blue and alpha in one word each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbhost {

struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBBAA, row after row

    bool Holds(std::int32_t x, std::int32_t y) const { return x < width && y < height; }
    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

} // namespace orbhost
