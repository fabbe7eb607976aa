// Writing a picture as a PNG file, complete or not at all.
#pragma once

#include "host/program/image.h"

#include <filesystem>
#include <string>

namespace orbhost {

// The error ("cannot write PATH: reason"), or empty when the file was written.
std::string WritePng(const std::filesystem::path& path, const Image& image);

} // namespace orbhost
