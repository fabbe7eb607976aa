// What a frame changes on the picture shown before it: the smallest rectangle that holds
// every changed pixel, and that rectangle's pixels with the unchanged ones see-through.
#pragma once

#include <cstdint>
#include <vector>

namespace gifmaker {

struct Rect {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width == 0 || height == 0; }
    bool operator==(const Rect&) const = default;
};

// Both pictures are palette indices of width x height. Empty when nothing changed.
Rect ChangedRect(const std::vector<std::uint8_t>& shown, const std::vector<std::uint8_t>& next,
                 std::uint32_t width, std::uint32_t height);

// Unchanged pixels are left see-through when at least one in this many of the
// rectangle's stays as it was.
constexpr std::size_t SeeThroughShare = 3;

// The pixels of rect, row after row: next's index where it differs from shown, and
// unchanged elsewhere; or, when fewer than one in SeeThroughShare stay the same, next's
// pixels as they are.
std::vector<std::uint8_t> ChangedPixels(const std::vector<std::uint8_t>& shown,
                                        const std::vector<std::uint8_t>& next, std::uint32_t width,
                                        const Rect& rect, std::uint8_t unchanged);

} // namespace gifmaker
