// Small PE images made byte by byte for the tests of the file check: the headers and one
// section that holds the export, import and delay-load tables, as a linker lays them out,
// with no byte to spare at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orbtest {

struct ImportSpec {
    std::string dll;
    // A function's name, or "#n" for one imported by ordinal n.
    std::vector<std::string> functions;
};

struct ImagePlan {
    std::uint16_t magic = 0x010B;
    std::uint16_t machine = 0x014C;
    // A DLL, an executable image, 32-bit.
    std::uint16_t characteristics = 0x2102;
    // Empty for an export directory that names no module.
    std::string moduleName = "test.dll";
    std::vector<std::string> exports = {"DLLGetReferenceNumber", "DLLGetSDKVersion", "DLLInit",
                                        "DLLInitPrivate", "DLLKill"};
    // Export name to the "DLL.Function" that the loader hands out for it.
    std::map<std::string, std::string> forwards;
    std::vector<ImportSpec> imports = {{"KERNEL32.dll", {"GetTickCount"}},
                                       {"msvcrt.dll", {"malloc", "free"}}};
    std::vector<ImportSpec> delayed;
    // The first version of delay-load descriptors, which hold addresses rather than offsets
    // from the image's base.
    bool delayedByAddress = false;
};

// Where the parts a test breaks lie in the image's bytes.
struct PeImage {
    std::string bytes;
    std::size_t optionalHeader = 0;
    std::size_t sectionTable = 0;
    std::size_t exportDirectory = 0;
    std::size_t exportNames = 0;
    std::size_t importDirectory = 0;
    std::size_t firstLookupTable = 0;
};

constexpr std::uint32_t SectionAddress = 0x1000;
constexpr std::size_t SectionOffset = 0x200;
constexpr std::uint32_t ImageBase = 0x10000000;

PeImage MakePeImage(const ImagePlan& plan);

void Put16(std::string& bytes, std::size_t at, std::uint16_t value);
void Put32(std::string& bytes, std::size_t at, std::uint32_t value);

} // namespace orbtest
