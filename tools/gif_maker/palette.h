// One palette for a whole animation, chosen by libimagequant from the colours of all its
// frames, and the mapping of each colour to its nearest entry. One palette keeps a pixel
// that does not change at the same index from frame to frame, so unchanged pixels can be
// left out. Each colour counts once, however many pixels show it: the quantiser then
// spreads the palette evenly along the sky's and the ground's gradients, where counting
// pixels would let the common shades crowd out the rare ones and band the rest.
#pragma once

#include "host/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gifmaker {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

// At most this many colours, and one index more for "unchanged": a GIF of 128 colours packs
// a pixel in 7 bits, and the host's sky and ground, two gradients, keep every shade within
// a step or so of its own.
constexpr int MostColours = 127;

// The set of colours that frames show.
class ColourSet {
  public:
    ColourSet();
    // Adds the colours of a frame of R, G, B bytes.
    void Add(const std::vector<unsigned char>& rgb);
    const std::vector<Colour>& colours() const { return colours_; }

  private:
    std::vector<std::uint8_t> seen_; // a bit for each 0xRRGGBB
    std::vector<Colour> colours_;
};

// At most MostColours colours for the set; the colours themselves when there are no more
// than that.
host::Result<std::vector<Colour>> ChoosePalette(const ColourSet& colours);

// Which palette entry shows a colour: the nearest, by the sum of squared differences of
// the three channels; each colour is looked up once.
class PaletteMap {
  public:
    explicit PaletteMap(std::vector<Colour> palette);
    std::uint8_t IndexOf(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    const std::vector<Colour>& palette() const { return palette_; }

  private:
    std::vector<Colour> palette_;
    std::vector<std::uint8_t> index_; // by 0xRRGGBB
    std::vector<std::uint8_t> known_; // a bit for each colour
};

// The palette's indices of a frame of R, G, B bytes.
std::vector<std::uint8_t> MapFrame(PaletteMap& map, const std::vector<unsigned char>& rgb);

} // namespace gifmaker
