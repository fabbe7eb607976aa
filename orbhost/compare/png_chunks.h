// A PNG file's chunks, checked: each one's length and CRC, their order, and the fields of
// the header, the palette and the transparency that decoding the pixels needs.
#pragma once

#include "host/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orbhost {

enum class PngColour : std::uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 8;
    PngColour colour = PngColour::Rgb;
    bool interlaced = false;
};

struct PngParts {
    PngHeader header;
    // The palette's colours as 0xRRGGBBAA, opaque unless the transparency chunk says else.
    std::vector<std::uint32_t> palette;
    // The one colour that is transparent in a grey or RGB picture, as its samples at the
    // picture's bit depth: red, green and blue, or the grey three times.
    std::optional<std::array<std::uint16_t, 3>> key;
    // The compressed image data, its chunks' contents in order, within the file's bytes.
    std::vector<std::string_view> imageData;
};

// The file's bytes, its 8-byte signature first (checked by the caller); the parts view
// into them. Fails with what is wrong, e.g. "the CRC of chunk 'IDAT' is wrong".
host::Result<PngParts> ReadPngChunks(std::string_view file);

} // namespace orbhost
