// What a Windows module's file says of itself, read from its bytes alone: its format and
// machine, whether it is a DLL, what it exports by name and what it imports. Nothing is
// loaded or run, so the same reading works on any build and on any file, hostile ones too.
#pragma once

#include "host/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbhost {

// The optional header's magic: which of the two image formats the file is.
enum class PeFormat { Pe32, Pe32Plus };

// The file header's machine for 32-bit x86, the only one the host can load.
constexpr std::uint16_t PeMachineI386 = 0x014C;

struct PeExport {
    std::string name;
    // Set when the loader hands out another DLL's function for this name ("OTHER.Function").
    std::string forwardedTo;
};

struct PeImportedFunction {
    // Empty for a function imported by its ordinal alone.
    std::string name;
    std::uint16_t ordinal = 0;
};

struct PeImport {
    // As the file spells it; Windows compares DLL names without regard to case.
    std::string dll;
    std::vector<PeImportedFunction> functions;
    // Bound at the first call rather than at load time; still needed then.
    bool delayed = false;
};

struct PeFile {
    PeFormat format = PeFormat::Pe32;
    std::uint16_t machine = 0;
    bool isDll = false;
    // The module's name in its export directory; empty when it has no export directory or
    // the directory names none.
    std::string moduleName;
    // In the order of the export directory's name table, which the linker sorts.
    std::vector<PeExport> exports;
    // In the order of the import directory, then of the delay-load one.
    std::vector<PeImport> imports;
};

// The description of a module's bytes. The export and import tables are read only for a
// PE32 image; a PE32+ one is described by its headers alone. Fails with what is wrong, e.g.
// "not a PE file: it does not start with 'MZ'" or "the import directory runs past its
// section", for a file that is truncated or whose tables point outside it.
host::Result<PeFile> ParsePeFile(std::string_view bytes);

// The module at path, read as the host reads its input files and then parsed.
host::Result<PeFile> ReadPeFile(const std::filesystem::path& path);

} // namespace orbhost
