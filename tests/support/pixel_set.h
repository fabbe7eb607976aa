// Pixels as the tests compare them: a set of x, y places, so that a failure names the
// places that differ.
#pragma once

#include <set>
#include <utility>

namespace orbtest {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// Adds the pixels of row y from fromX to toX, both included.
inline void AddRow(PixelSet& pixels, int y, int fromX, int toX) {
    for (int x = fromX; x <= toX; ++x)
        pixels.insert({x, y});
}

} // namespace orbtest
