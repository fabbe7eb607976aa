// Reading a PNG file into its decoded pixels.
#pragma once

#include "orbhost/compare/picture.h"

#include <filesystem>
#include <string>

namespace orbhost {

struct PictureRead {
    Picture picture;
    std::string error; // why the file is no picture to compare, as one line
};

// Decodes the PNG at path to 8 bits a channel (16-bit pictures are compared on their upper
// 8 bits). A missing file, a folder, a file that is no PNG, a broken one or one larger than
// the host's pictures is an error that says so.
PictureRead ReadPng(const std::filesystem::path& path);

} // namespace orbhost
