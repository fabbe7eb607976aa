// Writing a picture as a PNG file, complete or not at all.
#pragma once

#include "host/result.h"
#include "orbhost/screen/image.h"

#include <filesystem>
#include <string>

namespace orbhost {

// Fails with "cannot write PATH: reason".
host::Result<> WritePng(const std::filesystem::path& path, const Image& image);

} // namespace orbhost
