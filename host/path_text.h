// A path as messages show it, and a path from the words of a command line: UTF-8 on every
// system, with forward slashes in messages, as the user most likely typed it.
#pragma once

#include <filesystem>
#include <string>

namespace host {

inline std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// Windows would read a narrow string in its ANSI code page.
inline std::filesystem::path PathFromText(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace host
