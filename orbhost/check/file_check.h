// The static check of a plug-in's file: the host can load it only if it is a 32-bit DLL for
// i386 that exports the interface's five functions by their plain names and needs no DLL
// that a Windows installation may lack.
#pragma once

#include "orbhost/check/pe_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

enum class FileStatus { Pass, Warn, Fail };

struct FileVerdict {
    FileStatus status = FileStatus::Pass;
    // One line: every failure and warning, or what a passing file is.
    std::string finding;
    // What was found, a line each: the format, the exports, the module's name, the imported
    // DLLs, the imports not known to be in Windows XP.
    std::vector<std::string> notes;
};

// Fails for another format, machine or kind of module, a missing export (saying so when the
// function is there under a decorated name), an export forwarded to another DLL or an import
// from a DLL outside Windows's own; warns of exports beyond the five.
FileVerdict JudgeFile(const PeFile& file);

// The verdict on the file at path; one that cannot be read or is no PE file fails.
FileVerdict CheckFile(const std::filesystem::path& path);

} // namespace orbhost
