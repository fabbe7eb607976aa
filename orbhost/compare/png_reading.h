// Reading a PNG file into its decoded pixels.
#pragma once

#include "host/result.h"
#include "orbhost/compare/picture.h"

#include <filesystem>

namespace orbhost {

// Decodes the PNG at path to 8 bits a channel (16-bit pictures are compared on their upper
// 8 bits): any colour type and bit depth PNG allows, interlaced or not. Fails, saying so,
// for a missing file, a folder, a file that is no PNG, one larger than the host's pictures,
// or a broken one: "PATH is a broken PNG: what is wrong", for a wrong CRC, image data that
// zlib refuses or whose size is not the rows', a palette index past the palette, and the
// like.
host::Result<Picture> ReadPng(const std::filesystem::path& path);

} // namespace orbhost
