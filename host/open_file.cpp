/*
 * Opens a file through _wfopen on Windows, widening mode char by char, which suits its ASCII
 * letters.
 */
#include "host/open_file.h"

#include <string>

namespace host {

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#if defined(_WIN32)
    const std::string narrow(mode);
    return _wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

} // namespace host
