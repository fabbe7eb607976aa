// The host's one-colour bitmap fonts, as the font maker writes them:
//   "ORBF", version 1, cell height H, first character code, glyph count N, then N glyphs
//   of advance, width W and H rows of ceil(W / 8) bytes, leftmost pixel in the most
//   significant bit, a set bit being ink. Every field is one byte.
#pragma once

#include "host/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

struct Glyph {
    int advance = 0;
    int width = 0;
    std::vector<std::uint8_t> bits; // height rows of (width + 7) / 8 bytes

    // Row y's bytes, for a drawing that walks the glyph row by row.
    const std::uint8_t* Row(int y) const {
        return bits.data() +
               static_cast<std::size_t>(y) * static_cast<std::size_t>((width + 7) / 8);
    }
    static bool InkIn(const std::uint8_t* row, std::size_t x) {
        return (row[x / 8] >> (7 - x % 8)) & 1;
    }
    bool Ink(int x, int y) const { return InkIn(Row(y), static_cast<std::size_t>(x)); }
};

struct Font {
    int height = 0;
    int firstCode = 0;
    std::vector<Glyph> glyphs;

    // The glyph of a character, or null for one the font does not have.
    const Glyph* Find(char character) const;
};

host::Result<Font> ParseFont(const std::vector<std::uint8_t>& bytes);
// Fails with "PATH: what is wrong", or with why the file cannot be read.
host::Result<Font> ReadFontFile(const std::filesystem::path& path);

} // namespace orbhost
