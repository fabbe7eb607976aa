/*
 * Compares two pictures of palette indices: ChangedRect finds the bounds of their differences, and
 * ChangedPixels then picks what to write inside those bounds. Both index the two pictures by the
 * same width, so each must hold all the rows that are read.
 */
#include "frame_change.h"

#include <algorithm>

namespace gifmaker {

Rect ChangedRect(const std::vector<std::uint8_t>& shown, const std::vector<std::uint8_t>& next,
                 std::uint32_t width, std::uint32_t height) {
    // The bounds start inside out, so the first changed pixel sets all four. right and bottom are
    // one past the last change: changes at x 3 and 7 give left 3, right 8 and a width of 5.
    std::uint32_t left = width, right = 0, top = height, bottom = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::size_t row = std::size_t{y} * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            if (shown[row + x] == next[row + x])
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    // A changed x is below width, so left has kept its first value only if nothing differs.
    if (left == width)
        return Rect{};
    return Rect{left, top, right - left, bottom - top};
}

std::vector<std::uint8_t> ChangedPixels(const std::vector<std::uint8_t>& shown,
                                        const std::vector<std::uint8_t>& next, std::uint32_t width,
                                        const Rect& rect, std::uint8_t unchanged) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t{rect.width} * rect.height);
    std::size_t same = 0;
    for (std::uint32_t y = rect.y; y < rect.y + rect.height; ++y)
        for (std::uint32_t x = rect.x; x < rect.x + rect.width; ++x) {
            const std::size_t i = std::size_t{y} * width + x;
            same += shown[i] == next[i];
            pixels.push_back(shown[i] == next[i] ? unchanged : next[i]);
        }
    // Of 300 pixels, 100 unchanged ones are enough (100 * 3 >= 300), while 99 are not.
    if (same * SeeThroughShare >= pixels.size())
        return pixels;
    // Scattered see-through pixels in a picture that changes almost everywhere (a sky that
    // rolls) break the runs that LZW packs: such a rectangle is written as it is.
    pixels.clear();
    for (std::uint32_t y = rect.y; y < rect.y + rect.height; ++y) {
        const auto row = next.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * width);
        pixels.insert(pixels.end(), row + rect.x, row + rect.x + rect.width);
    }
    return pixels;
}

} // namespace gifmaker
