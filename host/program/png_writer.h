// Writing a picture as a PNG file.
#pragma once

#include "host/program/image.h"

#include <filesystem>

namespace orbhost {

// False when the file could not be written.
bool WritePng(const std::filesystem::path& path, const Image& image);

} // namespace orbhost
