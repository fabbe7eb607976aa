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

    bool Ink(int x, int y) const {
        const int rowBytes = (width + 7) / 8;
        return (bits[static_cast<std::size_t>(y * rowBytes + x / 8)] >> (7 - x % 8)) & 1;
    }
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
