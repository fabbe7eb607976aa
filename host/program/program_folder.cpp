/*
 * Asks the system for the running executable's path and drops the file name; a failure gives an
 * empty path.
 */
#include "host/program/program_folder.h"

#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace orbhost {

std::filesystem::path ProgramFolder() {
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length equal to the buffer's means the path was cut short.
    if (length == 0 || length == MAX_PATH)
        return {};
    const std::filesystem::path file(std::string(path, length));
#else
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
#endif
    return file.parent_path();
}

} // namespace orbhost
