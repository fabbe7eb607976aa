// A frame kept between the GIF maker's two passes as runs of one colour: the host's
// frames are rows of sky and ground in bands and a display of few colours, so a frame
// keeps in a small part of its pixels' bytes, and the second pass maps each run's colour
// to the palette once instead of inflating the frame again.
#pragma once

#include "palette.h"

#include <cstdint>
#include <vector>

namespace gifmaker {

// Four bytes a run: its length less one, then its colour's R, G and B. A frame of single
// pixels, the worst, takes four bytes for every three of its RGB.
std::vector<unsigned char> RunsOf(const std::vector<unsigned char>& rgb);

// The palette's indices of the pixels that runs holds.
std::vector<std::uint8_t> MapRuns(PaletteMap& map, const std::vector<unsigned char>& runs,
                                  std::size_t pixels);

} // namespace gifmaker
