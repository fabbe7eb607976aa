// Reads arbitrary bytes as a module's file. Every input must end without a read outside its
// bytes, a failure must say why, and a description must hold no more than the bytes could:
// each name within the reader's bound, all of them together no longer than the file, and
// tables only for the one format whose tables are read.
#include "fuzz_target.h"
#include "require.h"

#include "orbhost/check/pe_file.h"

#include <string_view>

namespace {

using orbfuzz::Require;

constexpr std::size_t LongestName = 4096;

std::size_t NameBytes(const orbhost::PeFile& file) {
    std::size_t bytes = file.moduleName.size();
    for (const orbhost::PeExport& entry : file.exports) {
        Require(entry.name.size() <= LongestName, "an export's name is within the bound");
        bytes += entry.name.size() + entry.forwardedTo.size();
    }
    for (const orbhost::PeImport& import : file.imports) {
        bytes += import.dll.size();
        for (const orbhost::PeImportedFunction& function : import.functions) {
            Require(function.name.size() <= LongestName, "an import's name is within the bound");
            bytes += function.name.size();
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const host::Result<orbhost::PeFile> file = orbhost::ParsePeFile(bytes);
    if (!file) {
        Require(!file.error().empty(), "a failure says why");
        return 0;
    }
    Require(file->format == orbhost::PeFormat::Pe32 ||
                (file->exports.empty() && file->imports.empty() && file->moduleName.empty()),
            "only a PE32 image's tables are read");
    Require(NameBytes(*file) <= size, "the names fit in the file");
    return 0;
}
