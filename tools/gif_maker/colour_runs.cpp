/*
 * Packs a frame's pixels into runs of one colour, four bytes each, and turns such runs into
 * palette indices with one lookup a run instead of one a pixel.
 */
#include "colour_runs.h"

namespace gifmaker {

namespace {

// A run stores its length less one in a byte, so 256 is the longest that fits, as 255.
constexpr std::size_t LongestRun = 256;

} // namespace

std::vector<unsigned char> RunsOf(const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> runs;
    for (std::size_t i = 0; i + 2 < rgb.size();) {
        std::size_t length = 1;
        for (std::size_t j = i + 3; length < LongestRun && j + 2 < rgb.size(); j += 3, ++length)
            if (rgb[j] != rgb[i] || rgb[j + 1] != rgb[i + 1] || rgb[j + 2] != rgb[i + 2])
                break;
        runs.insert(runs.end(),
                    {static_cast<unsigned char>(length - 1), rgb[i], rgb[i + 1], rgb[i + 2]});
        // 300 equal pixels give a run stored as 255 and then one stored as 43.
        i += 3 * length;
    }
    return runs;
}

std::vector<std::uint8_t> MapRuns(PaletteMap& map, const std::vector<unsigned char>& runs,
                                  std::size_t pixels) {
    std::vector<std::uint8_t> indices;
    indices.reserve(pixels);
    for (std::size_t i = 0; i + 3 < runs.size(); i += 4)
        indices.insert(indices.end(), std::size_t{runs[i]} + 1,
                       map.IndexOf(runs[i + 1], runs[i + 2], runs[i + 3]));
    return indices;
}

} // namespace gifmaker
