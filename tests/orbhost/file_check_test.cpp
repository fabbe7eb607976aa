// The static check of a plug-in's file, on images made byte by byte here and on the modules
// this build makes: the PE reader's description, its errors on broken files, and the
// verdict on each kind of file a plug-in's developer may hand over.
#include "orbhost/check/file_check.h"
#include "orbhost/check/pe_file.h"
#include "tests/orbhost/pe_image_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using orbhost::CheckFile;
using orbhost::FileStatus;
using orbhost::FileVerdict;
using orbhost::JudgeFile;
using orbhost::ParsePeFile;
using orbhost::PeFile;
using orbtest::ImagePlan;
using orbtest::MakePeImage;
using orbtest::PeImage;
using orbtest::Put16;
using orbtest::Put32;

namespace {

// Lets the tests compare statuses with EXPECT_STREQ, so that a failure prints "warn" against
// "fail" rather than bare enumerator values.
const char* StatusName(FileStatus status) {
    switch (status) {
    case FileStatus::Pass:
        return "pass";
    case FileStatus::Warn:
        return "warn";
    case FileStatus::Fail:
        return "fail";
    }
    // Reached only by a value that is none of the enumerators; the empty text then matches no
    // expected status.
    return "";
}

// The parse of a copy of bytes in a block of their size alone, so that the address
// sanitizer's build sees any read past their end.
host::Result<PeFile> ParseExact(std::string_view bytes) {
    // A std::string keeps a terminator after its last byte, which would hide a read one past the
    // end; this block has none. For the empty image new char[0] still gives a pointer that may be
    // passed on, though not read.
    const std::unique_ptr<char[]> block(new char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), block.get());
    // The block is freed on return, so the PeFile must hold copies of its names and not views of
    // these bytes.
    return ParsePeFile(std::string_view(block.get(), bytes.size()));
}

// Takes a plan through the maker, the parser and the judge without touching the disk. A parse
// error becomes a failing verdict without notes, so that a plan the reader refuses shows its
// message in the comparison instead of ending the test.
FileVerdict VerdictOn(const ImagePlan& plan) {
    const host::Result<PeFile> file = ParseExact(MakePeImage(plan).bytes);
    if (!file)
        return {FileStatus::Fail, "unreadable: " + file.error(), {}};
    return JudgeFile(*file);
}

// Flattens the imports into one line, in the order the reader gives them, so that a single
// comparison covers DLLs, functions and delay-loading. A function without a name is written by its
// ordinal: MessageBoxA and ordinal 3 from a delayed user32.dll give "user32.dll (delayed):
// MessageBoxA #3; ".
std::string ImportsText(const PeFile& file) {
    std::string text;
    for (const orbhost::PeImport& import : file.imports) {
        text += import.dll + (import.delayed ? " (delayed):" : ":");
        for (const orbhost::PeImportedFunction& function : import.functions)
            text += " " + (function.name.empty() ? "#" + std::to_string(function.ordinal)
                                                 : function.name);
        text += "; ";
    }
    return text;
}

} // namespace

TEST(PeFile, DescribesADllsExportsAndImports) {
    ImagePlan plan;
    plan.exports = {"DLLInit", "Forwarded"};
    plan.forwards = {{"Forwarded", "OTHER.Function"}};
    // A name that begins with '#' stands for an import by ordinal, which the reader must report
    // with an empty name and the number 17.
    plan.imports = {{"KERNEL32.dll", {"GetTickCount", "#17"}}, {"msvcrt.dll", {"malloc"}}};
    plan.delayed = {{"user32.dll", {"MessageBoxA", "#3"}}};
    const host::Result<PeFile> file = ParseExact(MakePeImage(plan).bytes);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->format, orbhost::PeFormat::Pe32);
    EXPECT_EQ(file->machine, 0x014C);
    EXPECT_TRUE(file->isDll);
    EXPECT_EQ(file->moduleName, "test.dll");
    ASSERT_EQ(file->exports.size(), 2u);
    EXPECT_EQ(file->exports[0].name, "DLLInit");
    // An empty text marks an export with code of its own; only a forwarder carries the DLL and
    // function it leads to.
    EXPECT_EQ(file->exports[0].forwardedTo, "");
    EXPECT_EQ(file->exports[1].name, "Forwarded");
    EXPECT_EQ(file->exports[1].forwardedTo, "OTHER.Function");
    EXPECT_EQ(ImportsText(*file), "KERNEL32.dll: GetTickCount #17; msvcrt.dll: malloc; "
                                  "user32.dll (delayed): MessageBoxA #3; ");

    // The first version of the delay-load table holds addresses rather than offsets.
    plan.delayedByAddress = true;
    const host::Result<PeFile> byAddress = ParseExact(MakePeImage(plan).bytes);
    ASSERT_TRUE(byAddress) << byAddress.error();
    // Both layouts describe the same imports, so the reader has to turn addresses back into
    // offsets from the image's base before it follows them.
    EXPECT_EQ(ImportsText(*byAddress), ImportsText(*file));
}

// Only an address inside the export directory is a forwarder's text: the code of a function
// may follow the directory straight away.
TEST(PeFile, TakesCodeJustPastTheExportDirectoryForCode) {
    PeImage image = MakePeImage(ImagePlan{});
    // In a PE32 optional header the data directories begin at byte 96, and the export directory's
    // pair comes first: its address, then its size four bytes on.
    const std::size_t directory = image.optionalHeader + 96;
    // Reads a little-endian 32-bit value, so the bytes 00 10 00 00 give 0x1000. The cast to
    // uint8_t comes first because a signed char of 0x80 or more would otherwise widen with its
    // high bits set and spoil the bytes above it.
    const auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value |= std::uint32_t{static_cast<std::uint8_t>(image.bytes[at + i])} << 8 * i;
        return value;
    };
    // The function table follows the 40-byte directory, so this replaces the first function's
    // address. Start plus size is the first address outside the directory: a reader that tested
    // with <= instead of < would take it for a forwarder.
    Put32(image.bytes, image.exportDirectory + 40, word(directory) + word(directory + 4));
    const host::Result<PeFile> file = ParseExact(image.bytes);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->exports[0].forwardedTo, "");
}

TEST(PeFile, DescribesAModuleWithoutTables) {
    ImagePlan plan;
    plan.exports = {};
    plan.moduleName = "";
    plan.imports = {};
    const host::Result<PeFile> file = ParseExact(MakePeImage(plan).bytes);
    // Absent tables are not an error to the parser. Whether a module without exports is acceptable
    // is for JudgeFile to say.
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->moduleName, "");
    EXPECT_TRUE(file->exports.empty());
    EXPECT_TRUE(file->imports.empty());
}

// Every way the headers or a table can be cut short or point outside the file is an error
// that says where, never a read outside the bytes (the address sanitizer's build sees those).
TEST(PeFile, SaysWhatIsWrongWithABrokenFile) {
    struct Case {
        const char* what;
        // Damages a sound image in place, so that the one break is what the reader meets.
        std::function<void(PeImage&)> breakIt;
        // A part of the expected message, looked for anywhere in it. A row may thus leave out what
        // depends on the image maker's layout, such as which name comes last.
        std::string error;
    };
    const auto cut = [](std::size_t size) {
        return [size](PeImage& image) { image.bytes.resize(size); };
    };
    // The offset of a part is known only once an image is made, so the caller names the part by a
    // pointer to member and it is looked up when the row runs. For example, optionalHeader with
    // offset 96 reaches the export directory's address. The inner lambda captures by value because
    // these parameters are gone by then.
    const auto put32 = [](std::size_t PeImage::*part, std::size_t offset, std::uint32_t value) {
        // Some values also try the reader's arithmetic: 0x40000000 names of four bytes each need
        // 0x100000000 bytes, which a 32-bit product would wrap to 0 and let through.
        return [=](PeImage& image) { Put32(image.bytes, image.*part + offset, value); };
    };
    // The rows run roughly in the order of the file. The PE signature is at 0x40 and the 20-byte
    // file header at 0x44, with the section count at 0x46 and the optional header's size at 0x54.
    // The optional header takes 224 bytes from 0x58 to 0x138, and the section table follows. So a
    // cut at 0x50 falls in the file header, one at 0x100 in the optional header, and one at 0x140
    // eight bytes into the first section's entry.
    const Case cases[] = {
        {"empty", cut(0), "not a PE file: it does not start with 'MZ'"},
        {"ELF",
         [](PeImage& image) {
             // The literal is in two pieces because a hex escape takes every hex digit that
             // follows: in "\x7FELF" the E would become part of the number.
             image.bytes.replace(0, 4,
                                 "\x7F"
                                 "ELF");
         },
         "not a PE file: it does not start with 'MZ'"},
        {"DOS header cut", cut(40), "not a PE file: its DOS header is cut short at 40 bytes"},
        {"PE header past the end", [](PeImage& image) { Put32(image.bytes, 0x3C, 0xFFFFFFF0); },
         "not a PE file: its PE header at offset 0xFFFFFFF0 runs past the file's end"},
        {"file header cut", cut(0x50), "not a PE file: its PE header at offset 0x40 runs past"},
        {"a DOS program", [](PeImage& image) { image.bytes[0x41] = 'X'; },
         "not a PE file: no PE signature at offset 0x40"},
        {"no optional header", [](PeImage& image) { Put16(image.bytes, 0x54, 0); },
         "its optional header of 0 bytes is missing or runs past the file's end"},
        {"optional header cut", cut(0x100), "its optional header of 224 bytes is missing"},
        {"ROM image", put32(&PeImage::optionalHeader, 0, 0x0107),
         "its optional header's magic 0x107 is neither PE32's nor PE32+'s"},
        {"short PE32 header", [](PeImage& image) { Put16(image.bytes, 0x54, 64); },
         "its optional header of 64 bytes is shorter than a PE32 image's"},
        {"section table cut", cut(0x140), "its table of 1 section runs past the file's end"},
        {"too many sections", [](PeImage& image) { Put16(image.bytes, 0x46, 1000); },
         "its table of 1000 sections runs past the file's end"},
        {"section data cut", cut(orbtest::SectionOffset),
         "the export directory at 0x1000 lies outside the file's sections"},
        {"export directory outside", put32(&PeImage::optionalHeader, 96, 0x5000),
         "the export directory at 0x5000 lies outside the file's sections"},
        {"module name outside", put32(&PeImage::exportDirectory, 12, 0x800),
         "the module's name at 0x800 lies outside the file's sections"},
        {"names beyond the file", put32(&PeImage::exportDirectory, 24, 0x40000000),
         "the export directory's tables of 5 functions and 1073741824 names run past"},
        {"export name outside", put32(&PeImage::exportNames, 0, 0x9999),
         "export name 0 at 0x9999 lies outside the file's sections"},
        {"ordinal past the functions",
         [](PeImage& image) { Put16(image.bytes, image.exportDirectory + 40 + 40, 7); },
         "the export DLLGetReferenceNumber is function 7 of 5"},
        {"import directory at the end",
         [](PeImage& image) {
             // The section's data starts at 0x200 in the file and at 0x1000 in memory, which turns
             // a file offset into an address. Ten bytes before the end is inside the section, yet
             // too near its end for a 20-byte import entry.
             Put32(image.bytes, image.optionalHeader + 104,
                   static_cast<std::uint32_t>(0x1000 + image.bytes.size() - 0x200 - 10));
         },
         "the import directory has no end within its section"},
        {"import without a DLL", put32(&PeImage::importDirectory, 12, 0), "import 0 names no DLL"},
        {"import without a table",
         [](PeImage& image) {
             // An import entry points to its functions twice, by the lookup table at offset 0 and
             // the address table at offset 16. Both are cleared, since a reader may fall back on
             // the second when the first is zero.
             Put32(image.bytes, image.importDirectory, 0);
             Put32(image.bytes, image.importDirectory + 16, 0);
         },
         "the imports from KERNEL32.dll have no table"},
        {"lookup table at the end",
         [](PeImage& image) {
             // Two bytes remain before the end, half of a PE32 lookup entry, so the table has
             // neither an entry nor its closing zero.
             Put32(image.bytes, image.importDirectory,
                   static_cast<std::uint32_t>(0x1000 + image.bytes.size() - 0x200 - 2));
         },
         "the table of imports from KERNEL32.dll has no end within its section"},
        {"imported name outside", put32(&PeImage::firstLookupTable, 0, 0x7000),
         "an import from KERNEL32.dll names its function at 0x7000, outside the file's sections"},
        {"last name unterminated", [](PeImage& image) { image.bytes.back() = 'x'; },
         " has no end within its section"},
    };
    for (const Case& c : cases) {
        // A fresh image for each row, so that no row inherits the damage of the one before.
        PeImage image = MakePeImage(ImagePlan{});
        c.breakIt(image);
        const host::Result<PeFile> file = ParseExact(image.bytes);
        // The message can be read only from a failed result, so a row that parses after all ends
        // the test here.
        ASSERT_FALSE(file) << c.what;
        EXPECT_NE(file.error().find(c.error), std::string::npos) << c.what << ": " << file.error();
    }
}

// The image ends with its last table's last byte, so that whatever its end loses, some
// header or table runs past it.
TEST(PeFile, RefusesTheFileCutAnywhere) {
    ImagePlan plan;
    plan.delayed = {{"user32.dll", {"MessageBoxA"}}};
    const std::string whole = MakePeImage(plan).bytes;
    // Without this check a reader that refused everything would pass the loop below.
    ASSERT_TRUE(ParseExact(whole));
    // Each prefix goes through ParseExact and gets a block of its own length, so a read past any
    // of the cuts leaves its block.
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(ParseExact(std::string_view(whole).substr(0, size))) << size << " bytes";
}

// Tables that point into one another would be read again and again: a hostile file of a
// few kilobytes could keep the reader busy for hours, or fill the memory with copies.
TEST(PeFile, RefusesTablesReadOverAndOver) {
    ImagePlan plan;
    // The reader's work grows with the length of the names as well as their number, hence one long
    // name and forty short ones to redirect to it.
    plan.exports = {std::string(3000, 'a')};
    for (int i = 0; i < 40; ++i)
        plan.exports.push_back("e" + std::to_string(i));
    PeImage image = MakePeImage(plan);
    // The names are laid out in the order of the table, the long one first.
    const std::uint32_t longName =
        0x1000 + static_cast<std::uint32_t>(image.bytes.find(std::string(3000, 'a')) - 0x200);
    // Entry 0 already points to the long name. Afterwards all 41 entries do, so reading them would
    // copy 41 x 3000 = 123000 characters from text the file holds once. Each pointer is valid
    // taken alone, and a bounds check on single names would find nothing to refuse.
    for (std::size_t i = 1; i < plan.exports.size(); ++i)
        Put32(image.bytes, image.exportNames + 4 * i, longName);
    const host::Result<PeFile> file = ParseExact(image.bytes);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), "its tables point into one another");
}

TEST(FileCheck, JudgesTheKindOfFileItsExportsAndItsImports) {
    struct Case {
        const char* what;
        // Edits the default plan, which passes as it stands: the first row changes nothing.
        std::function<void(ImagePlan&)> change;
        FileStatus status;
        // The start of the expected finding. A row may stop early where the rest is covered
        // elsewhere.
        std::string finding;
    };
    const std::string five = "DLLGetReferenceNumber DLLGetSDKVersion DLLInit DLLInitPrivate";
    // Replaces the whole export list, so a row names every export it wants to keep. The names are
    // captured by value because the list passed in is gone when the row runs.
    const auto exporting = [](std::vector<std::string> names) {
        return [names](ImagePlan& plan) { plan.exports = names; };
    };
    // Missing exports are listed in the checker's own order, not the file's. At most eight extras
    // are named: with 15 exports, ten are extra, a to h appear and two are counted. A decorated
    // name explains a missing export only if it is well formed, so _DLLInit@12 does and _DLLInit@x
    // is a stranger. Beside the plain name even a well-formed one is merely an extra, which warns.
    // Where a file both fails and warns, the failing part comes first.
    const Case cases[] = {
        {"the five", [](ImagePlan&) {}, FileStatus::Pass,
         "a PE32 DLL for i386 with the five exports, importing only DLLs of Windows"},
        {"PE32+",
         [](ImagePlan& plan) {
             // The magic decides between PE32 and PE32+ and the machine names the processor, so
             // both are changed here, while the rows below change the machine alone.
             plan.magic = 0x020B;
             plan.machine = 0x8664;
         },
         FileStatus::Fail, "a PE32+ DLL for x86-64: the host loads only a PE32 DLL for i386"},
        {"ARM", [](ImagePlan& plan) { plan.machine = 0x01C4; }, FileStatus::Fail,
         "a PE32 DLL for ARM: the host loads only a PE32 DLL for i386"},
        {"unknown machine", [](ImagePlan& plan) { plan.machine = 0x1234; }, FileStatus::Fail,
         "a PE32 DLL for machine 0x1234: the host loads only a PE32 DLL for i386"},
        {"a program", [](ImagePlan& plan) { plan.characteristics = 0x0102; }, FileStatus::Fail,
         "a PE32 executable for i386: the host loads only a PE32 DLL for i386"},
        {"one missing",
         exporting({"DLLGetReferenceNumber", "DLLGetSDKVersion", "DLLInit", "DLLInitPrivate"}),
         FileStatus::Fail, "missing export DLLKill"},
        {"none", exporting({}), FileStatus::Fail,
         "missing exports DLLGetSDKVersion, DLLInitPrivate, DLLGetReferenceNumber, DLLInit, "
         "DLLKill"},
        {"an extra",
         exporting({"DLLGetReferenceNumber", "DLLGetSDKVersion", "DLLInit", "DLLInitPrivate",
                    "DLLKill", "Extra"}),
         FileStatus::Warn, "1 export beyond the five: Extra"},
        {"many extras",
         exporting({"DLLGetReferenceNumber", "DLLGetSDKVersion", "DLLInit", "DLLInitPrivate",
                    "DLLKill", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}),
         FileStatus::Warn, "10 exports beyond the five: a, b, c, d, e, f, g, h and 2 more"},
        {"stdcall with underscore",
         exporting({"DLLGetReferenceNumber", "DLLGetSDKVersion", "_DLLInit@12", "DLLInitPrivate",
                    "DLLKill"}),
         FileStatus::Fail,
         "DLLInit is exported only as _DLLInit@12, a stdcall name: the host looks up DLLInit"},
        {"stdcall without underscore",
         exporting({"DLLGetReferenceNumber", "DLLGetSDKVersion", "DLLInit", "DLLInitPrivate@8",
                    "DLLKill"}),
         FileStatus::Fail,
         "DLLInitPrivate is exported only as DLLInitPrivate@8, a stdcall name: the host looks "
         "up DLLInitPrivate"},
        {"fastcall",
         exporting({"DLLGetReferenceNumber", "DLLGetSDKVersion", "DLLInit", "DLLInitPrivate",
                    "@DLLKill@0"}),
         FileStatus::Fail, "DLLKill is exported only as @DLLKill@0, a fastcall name"},
        {"underscore only",
         exporting({"DLLGetReferenceNumber", "_DLLGetSDKVersion", "DLLInit", "DLLInitPrivate",
                    "DLLKill"}),
         FileStatus::Fail,
         "DLLGetSDKVersion is exported only as _DLLGetSDKVersion, a decorated name"},
        {"decorated beside the plain name",
         exporting({"DLLGetReferenceNumber", "DLLGetSDKVersion", "DLLInit", "_DLLInit@12",
                    "DLLInitPrivate", "DLLKill"}),
         FileStatus::Warn, "1 export beyond the five: _DLLInit@12"},
        {"not a decoration",
         exporting({"DLLGetReferenceNumber", "DLLGetSDKVersion", "_DLLInit@x", "DLLInitPrivate",
                    "DLLKill"}),
         FileStatus::Fail, "missing export DLLInit; 1 export beyond the five: _DLLInit@x"},
        {"names differ in case",
         exporting(
             {"DLLGetReferenceNumber", "DLLGetSDKVersion", "dllinit", "DLLInitPrivate", "DLLKill"}),
         FileStatus::Fail, "missing export DLLInit; 1 export beyond the five: dllinit"},
        {"forwarded",
         [](ImagePlan& plan) {
             // The name is exported, so it is not reported missing; it fails because the code
             // reached through it belongs to another DLL.
             plan.forwards = {{"DLLKill", "OTHER.Kill"}};
         },
         FileStatus::Fail,
         "DLLKill is forwarded to OTHER.Kill: the host would call another DLL's function"},
        {"system DLLs in any case",
         [](ImagePlan& plan) {
             // DLL names match in any mixture of case, as they do for the Windows loader, whereas
             // export names must match exactly: the row with dllinit fails.
             plan.imports = {{"KERNEL32.DLL", {"Sleep"}},
                             {"User32.dll", {"MessageBoxA"}},
                             {"WINMM.dll", {"timeGetTime"}}};
         },
         FileStatus::Pass, "a PE32 DLL for i386 with the five exports"},
        {"compiler's run-time",
         [](ImagePlan& plan) {
             // Added to the default imports rather than replacing them, so the finding must pick
             // out the one DLL that does not belong.
             plan.imports.push_back({"libstdc++-6.dll", {"_Znwj"}});
         },
         FileStatus::Fail,
         "imports from libstdc++-6.dll, which is not a DLL of Windows: a user's machine need "
         "not have it"},
        {"two outside and an extra",
         [](ImagePlan& plan) {
             // Joins a failure with a warning: the status is the graver of the two, and the
             // finding keeps both, parted by a semicolon.
             plan.exports.push_back("Extra");
             // Two DLLs outside Windows put the sentence in the plural, "are not DLLs" and "need
             // not have them".
             plan.imports = {{"VCRUNTIME140.dll", {"memset"}},
                             {"api-ms-win-crt-heap-l1-1-0.dll", {"malloc"}}};
         },
         FileStatus::Fail,
         "imports from VCRUNTIME140.dll, api-ms-win-crt-heap-l1-1-0.dll, which are not DLLs of "
         "Windows: a user's machine need not have them; 1 export beyond the five: Extra"},
        {"delay-loaded outside",
         [](ImagePlan& plan) {
             // Delay-loading puts off the loading of a DLL until it is first needed, so its
             // absence would show only in use. It therefore fails like an ordinary import, with a
             // mark in the finding.
             plan.delayed = {{"helper.dll", {"Help"}}};
         },
         FileStatus::Fail, "imports from helper.dll (delay-loaded), which is not a DLL of Windows"},
    };
    for (const Case& c : cases) {
        ImagePlan plan;
        c.change(plan);
        const FileVerdict verdict = VerdictOn(plan);
        EXPECT_STREQ(StatusName(verdict.status), StatusName(c.status)) << c.what;
        // substr shortens to what there is, so a finding shorter than expected compares unequal
        // instead of throwing.
        EXPECT_EQ(verdict.finding.substr(0, c.finding.size()), c.finding) << c.what;
    }
}

TEST(FileCheck, NotesWhatItFound) {
    // The notes come in a fixed order: the kind of file, its exports, the module's name, its
    // imports. The tests below that pick notes by index depend on it.
    const FileVerdict clean = VerdictOn(ImagePlan{});
    EXPECT_EQ(clean.notes,
              (std::vector<std::string>{
                  "PE32 DLL for i386",
                  "exports DLLGetReferenceNumber, DLLGetSDKVersion, DLLInit, DLLInitPrivate, "
                  "DLLKill",
                  "the export directory names the module test.dll",
                  "imports from KERNEL32.dll, msvcrt.dll"}));

    // Each empty table still gets its line, so the number of notes does not shrink when a module
    // has nothing to list.
    ImagePlan bare;
    bare.moduleName = "";
    bare.exports = {};
    bare.imports = {};
    EXPECT_EQ(
        VerdictOn(bare).notes,
        (std::vector<std::string>{"PE32 DLL for i386", "exports no function by name",
                                  "the export directory names no module", "imports nothing"}));

    ImagePlan wide;
    wide.magic = 0x020B;
    wide.machine = 0x8664;
    // For a file of the wrong kind the notes end after the first, although this plan still has its
    // exports and imports.
    EXPECT_EQ(VerdictOn(wide).notes, (std::vector<std::string>{"PE32+ DLL for x86-64"}));
}

// A function that Windows XP lacks is a note, not a failure: the plug-in still runs on
// every later version. Only the DLLs that the list of XP's functions covers are judged.
TEST(FileCheck, NotesImportsNotKnownToBeInWindowsXp) {
    ImagePlan plan;
    // An import by ordinal has no name to look up in the list of XP's functions, so #12 is
    // reported along with GetTickCount64.
    plan.imports = {{"KERNEL32.dll", {"GetTickCount", "GetTickCount64", "#12"}},
                    {"msvcrt.dll", {"malloc"}},
                    {"USER32.dll", {"MessageBoxA"}}};
    // A second, delayed import from msvcrt.dll shows that delayed functions are held against the
    // same list as the others.
    plan.delayed = {{"msvcrt.dll", {"_wfopen_s"}}};
    const FileVerdict verdict = VerdictOn(plan);
    EXPECT_EQ(verdict.status, FileStatus::Pass) << verdict.finding;
    // Guards the two indexed reads below. The usual four notes come first, so the ones about XP
    // are at 4 and 5.
    ASSERT_EQ(verdict.notes.size(), 6u);
    // Only the doubtful functions appear, GetTickCount and malloc being known, and the DLLs are
    // written here in lower case.
    EXPECT_EQ(verdict.notes[4], "imports not known to be in Windows XP: kernel32.dll "
                                "GetTickCount64, kernel32.dll #12, msvcrt.dll _wfopen_s");
    // This DLL is outside the list, so the note names the DLL as unchecked and passes no judgement
    // on MessageBoxA. Its spelling stays as the file has it.
    EXPECT_EQ(verdict.notes[5], "imports from USER32.dll not checked against Windows XP's");
}

// What CheckFile should say of one module on disk. Finding and notes are given in full, unlike the
// beginnings that suffice for the made images.
struct ModuleCase {
    const char* path;
    FileStatus status;
    std::string finding;
    std::vector<std::string> notes;
};

// Goes through CheckFile, and so through the reading of the file, which VerdictOn leaves out. The
// checks are all EXPECT, so one wrong module does not hide the results of the next.
void ExpectVerdicts(const std::vector<ModuleCase>& cases) {
    for (const ModuleCase& c : cases) {
        const FileVerdict verdict = CheckFile(c.path);
        EXPECT_STREQ(StatusName(verdict.status), StatusName(c.status)) << c.path;
        EXPECT_EQ(verdict.finding, c.finding) << c.path;
        EXPECT_EQ(verdict.notes, c.notes) << c.path;
    }
}

#if ORB_MODULES_ARE_PE
// The plug-in itself, a fixture plug-in built as a plug-in from elsewhere would be, and a DLL
// that is no plug-in and imports a function that XP lacks.
TEST(FileCheck, JudgesTheDllsOfThisBuild) {
    const std::string pass =
        "a PE32 DLL for i386 with the five exports, importing only DLLs of Windows";
    const std::string five =
        "exports DLLGetReferenceNumber, DLLGetSDKVersion, DLLInit, DLLInitPrivate, DLLKill";
    // The notes are compared whole: a module that gains an import from another DLL or changes its
    // name needs its row changed too. GetTickCount64 appears only in the last module's notes, and
    // its failure comes from the missing exports.
    ExpectVerdicts({
        {ORB_PLUGIN_PATH,
         FileStatus::Pass,
         pass,
         {"PE32 DLL for i386", five, "the export directory names the module ORB-1.0.dll",
          "imports from KERNEL32.dll, msvcrt.dll"}},
        {ORB_FIXTURE_PATH,
         FileStatus::Pass,
         pass,
         {"PE32 DLL for i386", five, "the export directory names the module faulty_clean.dll",
          "imports from KERNEL32.dll, msvcrt.dll"}},
        {ORB_VISTA_IMPORT_PATH,
         FileStatus::Fail,
         "missing exports DLLGetSDKVersion, DLLInitPrivate, DLLGetReferenceNumber, DLLInit, "
         "DLLKill; 1 export beyond the five: Uptime",
         {"PE32 DLL for i386", "exports Uptime",
          "the export directory names the module liborb_vista_import.dll",
          "imports from KERNEL32.dll, msvcrt.dll",
          "imports not known to be in Windows XP: kernel32.dll GetTickCount64"}},
    });
}
#else
// A native build's modules are ELF files.
TEST(FileCheck, RefusesTheNativeModulesOfThisBuild) {
    const std::string notPe = "not a PE file: it does not start with 'MZ'";
    // The reader stops at the first bytes, so there is nothing to note and the lists are empty.
    ExpectVerdicts({{ORB_PLUGIN_PATH, FileStatus::Fail, notPe, {}},
                    {ORB_FIXTURE_PATH, FileStatus::Fail, notPe, {}}});
}
#endif

TEST(FileCheck, FailsAFileItCannotRead) {
    const FileVerdict verdict = CheckFile("no_such_plugin.dll");
    EXPECT_EQ(verdict.status, FileStatus::Fail);
    // rfind with position 0 tests for a beginning only, leaving the rest of the message open.
    EXPECT_EQ(verdict.finding.rfind("cannot open the plug-in ", 0), 0u) << verdict.finding;
}
