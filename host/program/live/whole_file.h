// Files that are complete or absent: written beside their place, then renamed over it.
#pragma once

#include "host/program/image.h"

#include <filesystem>
#include <string>

namespace orbhost {

// False, with nothing left behind, when the file could not be written.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& text);
bool WriteWholePng(const std::filesystem::path& path, const Image& image);

} // namespace orbhost
