// Writing a picture as a PNG file, complete or not at all.
#pragma once

#include "host/program/image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

// How the PNG's rows are filtered and packed: filter is PNG's row filter (0 none, 1 sub,
// 2 up, 3 average, 4 Paeth), or -1 for the one of them that looks smallest on each row;
// level is zlib's, 1 to 9.
struct PngEncoding {
    int filter;
    int level;
};

// What the host's pictures are written with: of the encodings measured on the demo's
// pictures, the one whose time and size together cost least.
constexpr PngEncoding HostPngEncoding{0, 6};

// The PNG file's bytes, or empty when the picture could not be encoded.
std::vector<unsigned char> EncodePng(const Image& image, PngEncoding encoding);

// The error ("cannot write PATH: reason"), or empty when the file was written.
std::string WritePng(const std::filesystem::path& path, const Image& image);

} // namespace orbhost
