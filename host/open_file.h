// Opening a file by its path with the C library, the whole path kept on Windows too, where
// fopen would take it in the narrow code page.
#pragma once

#include <cstdio>
#include <filesystem>

namespace host {

// mode as fopen takes it; null when the file cannot be opened, with errno set.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

} // namespace host
