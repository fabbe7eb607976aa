/*
 * Turns the bytes of a PE module into a PeFile by checking the headers from the front and then
 * following the data directories. ParsePeFile builds the section list and an Image over it; the
 * readers of exports, imports and delay-loaded imports get their bytes through that Image, which
 * turns relative addresses into views of the file. One count of bytes read runs through all three
 * readers, so the Image is passed on by reference and not made anew. The first error ends the
 * parse and goes up as a Failure with its text. Views borrow the caller's bytes, while the PeFile
 * holds strings of its own and may outlive them.
 */
#include "orbhost/check/pe_file.h"

#include "host/whole_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace orbhost {

namespace {

// Far above any plug-in of this interface, and little enough to read into memory at once.
constexpr std::size_t LargestModule = 64 * 1024 * 1024;
// The toolchains' own bound on a decorated name is lower; a longer one is not a name.
constexpr std::size_t LongestName = 4096;

constexpr std::size_t DosHeaderSize = 64;
constexpr std::size_t PeHeaderOffsetAt = 0x3C;
constexpr std::size_t FileHeaderSize = 20;
constexpr std::size_t SectionHeaderSize = 40;
// The optional header's fields up to and with the count of data directories, in a PE32.
constexpr std::size_t Pe32FixedFields = 96;
constexpr std::uint16_t Pe32Magic = 0x010B;
constexpr std::uint16_t Pe32PlusMagic = 0x020B;
constexpr std::uint16_t DllFlag = 0x2000;

// The first three are places in the optional header's array of data directories; the sizes after
// them are what the readers ask for at once or step by.
constexpr std::size_t ExportDirectory = 0;
constexpr std::size_t ImportDirectory = 1;
constexpr std::size_t DelayImportDirectory = 13;
constexpr std::size_t ExportDirectorySize = 40;
constexpr std::size_t ImportDescriptorSize = 20;
constexpr std::size_t DelayDescriptorSize = 32;
constexpr std::uint32_t ByOrdinal = 0x80000000;
// A delay-load descriptor whose addresses are relative; the first version's are absolute.
constexpr std::uint32_t DelayRelative = 1;

// Little-endian, so the bytes 4C 01 give 0x014C. The casts to unsigned char keep a byte of 0x80 or
// more from being sign-extended over the other half. The index is not checked: the caller must
// know that two bytes lie at that place.
std::uint16_t U16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Each half is widened before the shift, since a 16-bit value would be promoted to a signed int
// and could overflow there. Needs four bytes at that place.
std::uint32_t U32(std::string_view bytes, std::size_t at) {
    return std::uint32_t{U16(bytes, at)} | std::uint32_t{U16(bytes, at + 2)} << 16;
}

// The longest text is "0x", 16 digits and the ending zero, 19 characters in all, so the buffer of
// 24 does not cut it.
std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

host::Failure Fail(std::string text) {
    return host::Failure{std::move(text)};
}

// The view may be shorter than the section is in memory, or empty, when the file holds fewer bytes
// than the section takes up; addresses in that remainder have nothing to read.
struct Section {
    std::uint32_t address = 0;
    // The bytes of the file that the section maps, from its start.
    std::string_view raw;
};

// The file's bytes as the loader would lay them out: an address relative to the image's
// base leads to the bytes of the file that back it. Only bytes inside the file are ever
// handed out, and the tables that a file repeats cannot make the reading longer than the
// file: no linker writes a table twice, so reading more bytes than the file has is an error.
class Image {
  public:
    // The headers are mapped at the image's base, so for them an address equals the file offset.
    // Their declared size is cut to the file's, which keeps the view inside it.
    Image(std::string_view bytes, std::uint32_t headersSize, std::vector<Section> sections)
        : fileSize_(bytes.size()),
          headers_(bytes.substr(0, std::min<std::size_t>(headersSize, bytes.size()))),
          sections_(std::move(sections)) {}

    // The bytes from address to the end of the section that holds it.
    std::optional<std::string_view> From(std::uint64_t address) const {
        // Finds the first section that starts above the address; the one before it is the only
        // candidate. With sections at 0x1000 and 0x3000, address 0x1010 stops at the second, and
        // the first gives its bytes from 0x10 on.
        const auto after = std::upper_bound(
            sections_.begin(), sections_.end(), address,
            [](std::uint64_t a, const Section& section) { return a < section.address; });
        if (after == sections_.begin())
            return address < headers_.size() ? std::optional(headers_.substr(address))
                                             : std::nullopt;
        const Section& section = *std::prev(after);
        const std::uint64_t into = address - section.address;
        // Catches both a gap between sections and the part of a section that the file does not
        // back. It also has to come before the substr, which throws for a start past the end.
        if (into >= section.raw.size())
            return std::nullopt;
        return section.raw.substr(into);
    }

    // The size bytes at address, all inside one section.
    std::optional<std::string_view> At(std::uint64_t address, std::uint64_t size) const {
        // The size is compared with what is left rather than added to the address, so a huge size
        // taken from the file simply fails the test. A size of 0 still needs an address that has
        // bytes.
        const std::optional<std::string_view> rest = From(address);
        if (!rest || rest->size() < size)
            return std::nullopt;
        return rest->substr(0, size);
    }

    // Counts size more bytes read; false once the reading has read more than the file has.
    bool Spend(std::uint64_t size) {
        spent_ += size;
        return spent_ <= fileSize_;
    }

  private:
    std::size_t fileSize_;
    std::string_view headers_;
    // Sorted by address, as the loader requires.
    std::vector<Section> sections_;
    std::uint64_t spent_ = 0;
};

// Names no table, because the count covers the whole file and the table being read when it runs
// out need not be the one that repeats.
constexpr const char* Overlap = "its tables point into one another";

// The text ending in a zero byte at address; what names it in errors.
host::Result<std::string> StringAt(Image& image, std::uint64_t address, const std::string& what) {
    const std::optional<std::string_view> rest = image.From(address);
    if (!rest)
        return Fail(what + " at " + Hex(address) + " lies outside the file's sections");
    // One byte more than the longest name leaves room for its ending zero: a name of 4096 bytes
    // passes. If no zero is found, a full 4097 bytes mean that the name is too long, and fewer
    // mean that the section ended first.
    const std::string_view text = rest->substr(0, LongestName + 1);
    const std::size_t end = text.find('\0');
    if (end == std::string_view::npos && text.size() > LongestName)
        return Fail(what + " at " + Hex(address) + " is longer than " +
                    std::to_string(LongestName) + " bytes");
    if (end == std::string_view::npos)
        return Fail(what + " at " + Hex(address) + " has no end within its section");
    // The ending zero is counted too, so even an empty text costs a byte and endless references to
    // one cannot be read for nothing.
    if (!image.Spend(end + 1))
        return Fail(Overlap);
    return std::string(text.substr(0, end));
}

struct Directory {
    std::uint32_t address = 0;
    std::uint32_t size = 0;
};

// Gives the exports that have a name, and sets moduleName on the way, possibly before a later
// failure. Functions exported by ordinal alone are passed over.
host::Result<std::vector<PeExport>> ReadExports(Image& image, Directory directory,
                                                std::string& moduleName) {
    const std::optional<std::string_view> header = image.At(directory.address, ExportDirectorySize);
    if (!header)
        return Fail("the export directory at " + Hex(directory.address) +
                    " lies outside the file's sections");
    if (!image.Spend(ExportDirectorySize))
        return Fail(Overlap);
    if (const std::uint32_t name = U32(*header, 12); name != 0) {
        host::Result<std::string> text = StringAt(image, name, "the module's name");
        if (!text)
            return Fail(text.error());
        moduleName = *text;
    }
    // Held in 64 bits so that the table sizes below cannot wrap: 0x40000000 functions times 4
    // would be 0 in 32 bits and pass as an empty table.
    const std::uint64_t functions = U32(*header, 20);
    const std::uint64_t names = U32(*header, 24);
    // Leaves before the tables are looked up, as a directory without names may give no usable
    // address for them.
    if (names == 0)
        return std::vector<PeExport>{};
    const std::optional<std::string_view> addresses = image.At(U32(*header, 28), 4 * functions);
    const std::optional<std::string_view> nameTable = image.At(U32(*header, 32), 4 * names);
    const std::optional<std::string_view> ordinals = image.At(U32(*header, 36), 2 * names);
    if (!addresses || !nameTable || !ordinals)
        return Fail("the export directory's tables of " + std::to_string(functions) +
                    " functions and " + std::to_string(names) + " names run past their sections");
    // Four bytes for each function's address, and for each name four of its address and two of its
    // index. Counting them before the loop bounds the number of names by the file's size.
    if (!image.Spend(4 * functions + 6 * names))
        return Fail(Overlap);
    std::vector<PeExport> exports;
    for (std::size_t i = 0; i < names; ++i) {
        host::Result<std::string> name =
            StringAt(image, U32(*nameTable, 4 * i), "export name " + std::to_string(i));
        if (!name)
            return Fail(name.error());
        // The name table and the ordinal table run in parallel, and the second holds a place in
        // the address table, not the public ordinal. If entry 2 holds 5, the third name belongs to
        // the sixth address. The test against the function count guards the read of that address.
        const std::uint16_t index = U16(*ordinals, 2 * i);
        if (index >= functions)
            return Fail("the export " + *name + " is function " + std::to_string(index) + " of " +
                        std::to_string(functions));
        PeExport entry{*name, {}};
        // The loader takes an address inside the export directory for the text of a
        // forwarder rather than for code.
        const std::uint32_t code = U32(*addresses, 4 * std::size_t{index});
        // Subtracting after the first comparison avoids the overflow that address plus size could
        // have. For a directory at 0x5000 of size 0x200, 0x5120 is a forwarder's text and 0x5200
        // is code.
        if (code >= directory.address && code - directory.address < directory.size) {
            host::Result<std::string> target =
                StringAt(image, code, "the forwarder of " + entry.name);
            if (!target)
                return Fail(target.error());
            entry.forwardedTo = *target;
        }
        exports.push_back(std::move(entry));
    }
    return exports;
}

// The functions of the lookup table at address, as the addresses in it lessened by bias.
host::Result<std::vector<PeImportedFunction>>
ReadThunks(Image& image, std::uint64_t address, std::uint32_t bias, const std::string& dll) {
    // Only the start is known, since a lookup table gives no count: the loop runs to a zero entry
    // and fails if the section ends first.
    const std::optional<std::string_view> table = image.From(address);
    if (!table)
        return Fail("the table of imports from " + dll + " at " + Hex(address) +
                    " lies outside the file's sections");
    std::vector<PeImportedFunction> functions;
    for (std::size_t at = 0;; at += 4) {
        if (at + 4 > table->size())
            return Fail("the table of imports from " + dll + " has no end within its section");
        if (!image.Spend(4))
            return Fail(Overlap);
        const std::uint32_t entry = U32(*table, at);
        if (entry == 0)
            return functions;
        // Tested before the bias is taken off, because such an entry holds a number and not an
        // address. The cast keeps the low 16 bits: 0x80000010 is ordinal 16.
        if (entry & ByOrdinal) {
            functions.push_back({{}, static_cast<std::uint16_t>(entry)});
            continue;
        }
        // Keeps the unsigned subtraction below from wrapping. With a bias of 0 the test never
        // fails.
        if (entry < bias)
            return Fail("an import from " + dll + " names its function at " + Hex(entry) +
                        ", below the image's base");
        // Each name follows the 2-byte hint of where the DLL's own table may hold it.
        const std::uint64_t hint = entry - bias;
        // The hint's value is not used, but its two bytes must exist and are counted before the
        // name after them is read.
        if (!image.At(hint, 2) || !image.Spend(2))
            return Fail("an import from " + dll + " names its function at " + Hex(hint) +
                        ", outside the file's sections");
        host::Result<std::string> name =
            StringAt(image, hint + 2, "the name of an import from " + dll);
        if (!name)
            return Fail(name.error());
        functions.push_back({*name, 0});
    }
}

host::Result<std::vector<PeImport>> ReadImports(Image& image, Directory directory) {
    const std::optional<std::string_view> descriptors = image.From(directory.address);
    if (!descriptors)
        return Fail("the import directory at " + Hex(directory.address) +
                    " lies outside the file's sections");
    std::vector<PeImport> imports;
    for (std::size_t at = 0;; at += ImportDescriptorSize) {
        if (at + ImportDescriptorSize > descriptors->size())
            return Fail("the import directory has no end within its section");
        if (!image.Spend(ImportDescriptorSize))
            return Fail(Overlap);
        const std::uint32_t lookup = U32(*descriptors, at);
        const std::uint32_t name = U32(*descriptors, at + 12);
        const std::uint32_t addresses = U32(*descriptors, at + 16);
        // The end of the directory is told by these two fields; the lookup field is not asked. A
        // descriptor with addresses but no name is therefore an error and not an end.
        if (name == 0 && addresses == 0)
            return imports;
        if (name == 0)
            return Fail("import " + std::to_string(imports.size()) + " names no DLL");
        host::Result<std::string> dll = StringAt(image, name, "the name of an imported DLL");
        if (!dll)
            return Fail(dll.error());
        // Without its lookup table, the loader reads the names from the table it fills.
        const std::uint32_t table = lookup != 0 ? lookup : addresses;
        if (table == 0)
            return Fail("the imports from " + *dll + " have no table");
        // Addresses in this directory are relative already, hence the bias of 0.
        host::Result<std::vector<PeImportedFunction>> functions = ReadThunks(image, table, 0, *dll);
        if (!functions)
            return Fail(functions.error());
        imports.push_back({*dll, std::move(*functions), false});
    }
}

host::Result<std::vector<PeImport>> ReadDelayedImports(Image& image, Directory directory,
                                                       std::uint32_t imageBase) {
    const std::optional<std::string_view> descriptors = image.From(directory.address);
    if (!descriptors)
        return Fail("the delay-load directory at " + Hex(directory.address) +
                    " lies outside the file's sections");
    std::vector<PeImport> imports;
    for (std::size_t at = 0;; at += DelayDescriptorSize) {
        if (at + DelayDescriptorSize > descriptors->size())
            return Fail("the delay-load directory has no end within its section");
        if (!image.Spend(DelayDescriptorSize))
            return Fail(Overlap);
        const std::uint32_t name = U32(*descriptors, at + 4);
        if (name == 0)
            return imports;
        // The older form stores full addresses, so the image's base has to come off: with a base
        // of 0x10000000, a name at 0x10002040 is read at 0x2040. The newer form needs nothing
        // taken off.
        const std::uint32_t bias = (U32(*descriptors, at) & DelayRelative) != 0 ? 0 : imageBase;
        const std::uint32_t names = U32(*descriptors, at + 16);
        // Both addresses are checked before either subtraction, which would otherwise wrap to a
        // large value.
        if (name < bias || names < bias)
            return Fail("delay-loaded import " + std::to_string(imports.size()) +
                        " has an address below the image's base");
        host::Result<std::string> dll =
            StringAt(image, name - bias, "the name of a delay-loaded DLL");
        if (!dll)
            return Fail(dll.error());
        // Equal to the bias means a relative address of 0, which stands for no table.
        if (names == bias)
            return Fail("the delay-loaded imports from " + *dll + " have no table");
        // The bias goes along because the entries of this table are in the same form as the
        // descriptor's own addresses.
        host::Result<std::vector<PeImportedFunction>> functions =
            ReadThunks(image, names - bias, bias, *dll);
        if (!functions)
            return Fail(functions.error());
        imports.push_back({*dll, std::move(*functions), true});
    }
}

// The section table at offset, in the order of the sections' addresses.
host::Result<std::vector<Section>> ReadSections(std::string_view bytes, std::size_t offset,
                                                std::size_t count) {
    // The whole table is checked here, so the field reads in the loop need no checks. The count
    // comes from a 16-bit field, which keeps the product small.
    if (offset + count * SectionHeaderSize > bytes.size())
        return Fail("its table of " + std::to_string(count) +
                    (count == 1 ? " section" : " sections") + " runs past the file's end");
    std::vector<Section> sections;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view header = bytes.substr(offset + i * SectionHeaderSize);
        const std::uint32_t virtualSize = U32(header, 8);
        const std::uint32_t address = U32(header, 12);
        const std::uint32_t rawSize = U32(header, 16);
        const std::uint32_t rawOffset = U32(header, 20);
        // The binary search in Image::From relies on this order. Equal addresses are let through,
        // and the later section then wins.
        if (!sections.empty() && address < sections.back().address)
            return Fail("section " + std::to_string(i + 1) + " starts below the one before it");
        // Only as much of the raw data as the section maps, and only what the file holds.
        std::size_t mapped = virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize;
        std::string_view raw;
        if (rawOffset < bytes.size()) {
            mapped = std::min<std::size_t>(mapped, bytes.size() - rawOffset);
            raw = bytes.substr(rawOffset, mapped);
        }
        sections.push_back({address, raw});
    }
    return sections;
}

// An index past the count gives an address of 0, which the callers take as absent. Entries are 8
// bytes each, so the import directory, index 1, is read at 96 + 8 = 104.
Directory DirectoryAt(std::string_view optional, std::size_t count, std::size_t index) {
    if (index >= count)
        return {};
    const std::size_t at = Pe32FixedFields + 8 * index;
    return {U32(optional, at), U32(optional, at + 4)};
}

} // namespace

host::Result<PeFile> ParsePeFile(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.substr(0, 2) != "MZ")
        return Fail("not a PE file: it does not start with 'MZ'");
    if (bytes.size() < DosHeaderSize)
        return Fail("not a PE file: its DOS header is cut short at " +
                    std::to_string(bytes.size()) + " bytes");
    const std::size_t pe = U32(bytes, PeHeaderOffsetAt);
    // The offset is compared first, so that the subtraction after it cannot wrap. Four bytes are
    // the signature's.
    if (pe > bytes.size() || bytes.size() - pe < 4 + FileHeaderSize)
        return Fail("not a PE file: its PE header at offset " + Hex(pe) +
                    " runs past the file's end");
    // The length is given because the literal holds zero bytes and would otherwise end after "PE".
    if (bytes.substr(pe, 4) != std::string_view("PE\0\0", 4))
        return Fail("not a PE file: no PE signature at offset " + Hex(pe));
    const std::string_view fileHeader = bytes.substr(pe + 4, FileHeaderSize);
    PeFile file;
    file.machine = U16(fileHeader, 0);
    file.isDll = (U16(fileHeader, 18) & DllFlag) != 0;
    const std::size_t sectionCount = U16(fileHeader, 2);
    const std::size_t optionalSize = U16(fileHeader, 16);
    const std::size_t optionalAt = pe + 4 + FileHeaderSize;
    if (optionalSize < 2 || bytes.size() - optionalAt < optionalSize)
        return Fail("its optional header of " + std::to_string(optionalSize) +
                    " bytes is missing or runs past the file's end");
    const std::string_view optional = bytes.substr(optionalAt, optionalSize);
    const std::uint16_t magic = U16(optional, 0);
    // Returns before the section table is looked at, so exports, imports and the module's name
    // stay empty while machine and isDll are set. The fields below lie elsewhere in this format.
    if (magic == Pe32PlusMagic) {
        file.format = PeFormat::Pe32Plus;
        return file;
    }
    if (magic != Pe32Magic)
        return Fail("not a PE image: its optional header's magic " + Hex(magic) +
                    " is neither PE32's nor PE32+'s");
    if (optionalSize < Pe32FixedFields)
        return Fail("its optional header of " + std::to_string(optionalSize) +
                    " bytes is shorter than a PE32 image's");
    // The section table follows the optional header by its declared size, not by the size of the
    // fields known here.
    host::Result<std::vector<Section>> sections =
        ReadSections(bytes, optionalAt + optionalSize, sectionCount);
    if (!sections)
        return Fail(sections.error());
    // The declared count is cut to the entries that fit in the header: 224 bytes leave room for
    // (224 - 96) / 8 = 16, whatever the field says. DirectoryAt depends on this for its reads.
    const std::size_t directories =
        std::min<std::size_t>(U32(optional, 92), (optionalSize - Pe32FixedFields) / 8);
    Image image(bytes, U32(optional, 60), std::move(*sections));

    if (const Directory exports = DirectoryAt(optional, directories, ExportDirectory);
        exports.address != 0) {
        host::Result<std::vector<PeExport>> read = ReadExports(image, exports, file.moduleName);
        if (!read)
            return Fail(read.error());
        file.exports = std::move(*read);
    }
    if (const Directory imports = DirectoryAt(optional, directories, ImportDirectory);
        imports.address != 0) {
        host::Result<std::vector<PeImport>> read = ReadImports(image, imports);
        if (!read)
            return Fail(read.error());
        file.imports = std::move(*read);
    }
    // Comes after the import directory so that the delayed imports are appended behind the
    // ordinary ones, the order PeFile promises.
    if (const Directory delayed = DirectoryAt(optional, directories, DelayImportDirectory);
        delayed.address != 0) {
        host::Result<std::vector<PeImport>> read =
            ReadDelayedImports(image, delayed, U32(optional, 28));
        if (!read)
            return Fail(read.error());
        file.imports.insert(file.imports.end(), read->begin(), read->end());
    }
    return file;
}

host::Result<PeFile> ReadPeFile(const std::filesystem::path& path) {
    const host::Result<std::string> bytes = host::ReadWholeFile(path, "the plug-in", LargestModule);
    if (!bytes)
        return Fail(bytes.error());
    // The bytes die with this call, which is fine since the result keeps no view of them.
    return ParsePeFile(*bytes);
}

} // namespace orbhost
