// Reading a PNG file into its decoded pixels.
#pragma once

#include "host/result.h"
#include "orbhost/compare/picture.h"

#include <filesystem>

namespace orbhost {

// Decodes the PNG at path to 8 bits a channel (16-bit pictures are compared on their upper
// 8 bits). Fails, saying so, for a missing file, a folder, a file that is no PNG, a broken
// one or one larger than the host's pictures.
host::Result<Picture> ReadPng(const std::filesystem::path& path);

} // namespace orbhost
