/*
 * Builds the section first and the headers second, since the headers need the finished tables'
 * places and sizes. The Put functions append exports, imports and delayed imports to one
 * SectionWriter in that order, reserving fixed-size tables and then filling them as the strings
 * they point at are added behind them. Places are kept as offsets into the section: AddressOf
 * turns them into addresses in the image, and MakePeImage adds SectionOffset at the end to turn
 * those in PeImage into file positions.
 */
#include "tests/orbhost/pe_image_maker.h"

namespace orbtest {

namespace {

constexpr std::size_t OptionalHeaderSize = 224;
constexpr std::size_t PeHeader = 0x40;

// The section's bytes as they grow; offsets from its start become addresses in the image.
class SectionWriter {
  public:
    // Hands back an offset and not a pointer, because later growth may move the bytes. The new
    // bytes are zero, which callers rely on for terminators and for fields they never write.
    std::size_t Reserve(std::size_t size) {
        const std::size_t at = data_.size();
        data_.append(size, '\0');
        return at;
    }
    std::uint32_t AddressOf(std::size_t at) const {
        return static_cast<std::uint32_t>(SectionAddress + at);
    }
    std::uint32_t AddString(const std::string& text) {
        const std::size_t at = Reserve(text.size() + 1);
        // Replaces only the text, so the extra reserved byte stays as the terminating zero.
        data_.replace(at, text.size(), text);
        return AddressOf(at);
    }
    // A hint of 0 and the name, as an import by name points at.
    std::uint32_t AddHintAndName(const std::string& name) {
        // The name must be appended directly after these two bytes, so nothing may be reserved in
        // between.
        const std::size_t at = Reserve(2);
        AddString(name);
        return AddressOf(at);
    }
    std::string& data() { return data_; }

  private:
    std::string data_;
};

// The entries of a lookup table: ordinals flagged, names as their hints' addresses plus bias.
void PutLookupTable(SectionWriter& section, std::size_t table, const ImportSpec& import,
                    std::uint32_t bias) {
    for (std::size_t i = 0; i < import.functions.size(); ++i) {
        const std::string& function = import.functions[i];
        // "#7" becomes 0x80000007 and takes no bias, being no address; a "#" without digits after
        // it makes stoul throw. The entry is worked out before it is stored, as adding a name
        // grows the section. The caller reserves one entry more than there are functions, and that
        // zero entry ends the table.
        const std::uint32_t entry =
            function.starts_with('#')
                ? 0x80000000u | static_cast<std::uint32_t>(std::stoul(function.substr(1)))
                : section.AddHintAndName(function) + bias;
        Put32(section.data(), table + 4 * i, entry);
    }
}

// The export directory at the section's start: its tables, then the names.
std::uint32_t PutExports(SectionWriter& section, const ImagePlan& plan, PeImage& image) {
    const std::size_t count = plan.exports.size();
    const std::size_t directory = section.Reserve(40);
    const std::size_t addresses = section.Reserve(4 * count);
    const std::size_t names = section.Reserve(4 * count);
    const std::size_t ordinals = section.Reserve(2 * count);
    image.exportDirectory = directory;
    image.exportNames = names;
    std::string& data = section.data();
    // The reference in data stays good while AddString grows the section, since it refers to the
    // string object and not to its bytes.
    Put32(data, directory + 12, plan.moduleName.empty() ? 0 : section.AddString(plan.moduleName));
    // The ordinal base: the table below holds i, so the export at index 2 has ordinal 3.
    Put32(data, directory + 16, 1);
    Put32(data, directory + 20, static_cast<std::uint32_t>(count));
    Put32(data, directory + 24, static_cast<std::uint32_t>(count));
    Put32(data, directory + 28, section.AddressOf(addresses));
    Put32(data, directory + 32, section.AddressOf(names));
    Put32(data, directory + 36, section.AddressOf(ordinals));
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = plan.exports[i];
        // Names keep the plan's order; nothing here sorts them.
        Put32(data, names + 4 * i, section.AddString(name));
        Put16(data, ordinals + 2 * i, static_cast<std::uint16_t>(i));
        // Code lies past the section; a forwarder's text lies inside the directory.
        const auto forward = plan.forwards.find(name);
        Put32(data, addresses + 4 * i,
              forward == plan.forwards.end() ? static_cast<std::uint32_t>(0x3000 + 16 * i)
                                             : section.AddString(forward->second));
    }
    // Taken after the last string is added, so that the size covers the names and the forwarders'
    // texts. A loader tells a forwarder from code by its address lying within this range.
    return static_cast<std::uint32_t>(data.size() - directory);
}

void PutImports(SectionWriter& section, const std::vector<ImportSpec>& imports, PeImage& image) {
    // One descriptor more than there are DLLs, left zero to end the list.
    const std::size_t descriptors = section.Reserve(20 * (imports.size() + 1));
    image.importDirectory = descriptors;
    for (std::size_t i = 0; i < imports.size(); ++i) {
        const std::size_t entries = imports[i].functions.size() + 1;
        const std::size_t lookup = section.Reserve(4 * entries);
        const std::size_t filled = section.Reserve(4 * entries);
        if (i == 0)
            image.firstLookupTable = lookup;
        // Must come before the copy below, which would otherwise duplicate zeros.
        PutLookupTable(section, lookup, imports[i], 0);
        // The table the loader fills starts as a copy of the lookup table.
        section.data().replace(filled, 4 * entries, section.data(), lookup, 4 * entries);
        const std::size_t at = descriptors + 20 * i;
        Put32(section.data(), at, section.AddressOf(lookup));
        Put32(section.data(), at + 12, section.AddString(imports[i].dll));
        Put32(section.data(), at + 16, section.AddressOf(filled));
    }
}

void PutDelayedImports(SectionWriter& section, const ImagePlan& plan) {
    const std::size_t descriptors = section.Reserve(32 * (plan.delayed.size() + 1));
    // With a bias, a name at 0x1100 is written as 0x10001100. The first field of the descriptor, 1
    // or 0, tells a reader which of the two forms it holds.
    const std::uint32_t bias = plan.delayedByAddress ? ImageBase : 0;
    for (std::size_t i = 0; i < plan.delayed.size(); ++i) {
        const ImportSpec& import = plan.delayed[i];
        const std::size_t names = section.Reserve(4 * (import.functions.size() + 1));
        PutLookupTable(section, names, import, bias);
        const std::size_t at = descriptors + 32 * i;
        Put32(section.data(), at, plan.delayedByAddress ? 0 : 1);
        Put32(section.data(), at + 4, section.AddString(import.dll) + bias);
        Put32(section.data(), at + 12, section.AddressOf(names) + bias);
        Put32(section.data(), at + 16, section.AddressOf(names) + bias);
    }
}

} // namespace

// Low byte first, as PE fields are stored. It overwrites and never grows the string, so both bytes
// must already exist.
void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

PeImage MakePeImage(const ImagePlan& plan) {
    PeImage image;
    SectionWriter section;
    std::uint32_t exportSize = 0;
    // A module name alone still gets a directory, with a count of zero.
    if (!plan.exports.empty() || !plan.moduleName.empty())
        exportSize = PutExports(section, plan, image);
    std::size_t imports = 0;
    if (!plan.imports.empty()) {
        PutImports(section, plan.imports, image);
        imports = image.importDirectory;
    }
    std::size_t delayed = 0;
    if (!plan.delayed.empty()) {
        // The descriptors are the first thing PutDelayedImports reserves, so the size before the
        // call is their offset.
        delayed = section.data().size();
        PutDelayedImports(section, plan);
    }
    const std::string& data = section.data();

    std::string bytes(SectionOffset, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put32(bytes, 0x3C, PeHeader);
    // The length is given because a plain literal would stop at its first zero, and replacing four
    // bytes with two would shift all that follows.
    bytes.replace(PeHeader, 4, std::string("PE\0\0", 4));
    const std::size_t file = PeHeader + 4;
    Put16(bytes, file, plan.machine);
    Put16(bytes, file + 2, 1);
    Put16(bytes, file + 16, OptionalHeaderSize);
    Put16(bytes, file + 18, plan.characteristics);
    const std::size_t optional = file + 20;
    Put16(bytes, optional, plan.magic);
    Put32(bytes, optional + 28, ImageBase);
    Put32(bytes, optional + 32, 0x1000);
    Put32(bytes, optional + 36, 0x200);
    // The section's size rounded up to whole pages, after the page of headers: 0x234 bytes give
    // 0x1000 + 0x1000 = 0x2000.
    Put32(bytes, optional + 56,
          SectionAddress + static_cast<std::uint32_t>(data.size() + 0xFFF) / 0x1000 * 0x1000);
    Put32(bytes, optional + 60, SectionOffset);
    Put32(bytes, optional + 92, 16);
    // Takes an offset in the section, so it has to run before SectionOffset is added to the
    // image's fields below. Sixteen entries of 8 bytes from offset 96 fill the optional header's
    // 224 bytes exactly.
    const auto directory = [&](std::size_t index, std::size_t at, std::size_t size) {
        Put32(bytes, optional + 96 + 8 * index, section.AddressOf(at));
        Put32(bytes, optional + 100 + 8 * index, static_cast<std::uint32_t>(size));
    };
    if (exportSize != 0)
        directory(0, image.exportDirectory, exportSize);
    if (!plan.imports.empty())
        directory(1, imports, 20 * (plan.imports.size() + 1));
    if (!plan.delayed.empty())
        directory(13, delayed, 32 * (plan.delayed.size() + 1));
    const std::size_t table = optional + OptionalHeaderSize;
    bytes.replace(table, 6, ".rdata");
    Put32(bytes, table + 8, static_cast<std::uint32_t>(data.size()));
    Put32(bytes, table + 12, SectionAddress);
    // The exact byte count, not rounded up to the file alignment of 0x200 declared above.
    Put32(bytes, table + 16, static_cast<std::uint32_t>(data.size()));
    Put32(bytes, table + 20, SectionOffset);
    bytes += data;

    image.optionalHeader = optional;
    image.sectionTable = table;
    // From here on these are positions in the file. A table the plan left out ends up at
    // SectionOffset as well, so the value alone does not show that the table exists.
    image.exportDirectory += SectionOffset;
    image.exportNames += SectionOffset;
    image.importDirectory += SectionOffset;
    image.firstLookupTable += SectionOffset;
    image.bytes = std::move(bytes);
    return image;
}

} // namespace orbtest
