// A path as messages show it: with forward slashes on every system, as the user most
// likely typed it.
#pragma once

#include <filesystem>
#include <string>

namespace host {

inline std::string PathText(const std::filesystem::path& path) {
    return path.generic_string();
}

} // namespace host
