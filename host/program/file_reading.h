// Reading a whole input file, bounded: a scenario or a font file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace orbhost {

struct FileRead {
    std::string bytes;
    std::string error; // why the file could not be read, as "cannot open PATH: reason"
};

// Reads the file at path, which what names in errors ("the scenario", or nothing). A folder, a file
// that cannot be opened or read, or one of more than limit bytes is an error that says so.
FileRead ReadWholeFile(const std::filesystem::path& path, const std::string& what,
                       std::size_t limit);

} // namespace orbhost
