/*
 * Decides from a PE file's kind, exports and imports whether the host can use it as a plug-in, and
 * words the answer as a status, a finding and notes. CheckFile reads the file and hands it to
 * JudgeFile, which collects the notes, turns away a file of the wrong kind, and then has
 * JudgeExports and JudgeImports add to one Findings. A single failure makes the verdict Fail, and
 * warnings alone make it Warn. The comparison with Windows XP's functions goes into the notes only
 * and does not touch the status.
 */
#include "orbhost/check/file_check.h"

#include "orbhost/check/xp_imports.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace orbhost {

namespace {

// Compared exactly, case included. Findings below speak of "the five", so a change in number needs
// their texts changed too.
constexpr std::array<std::string_view, 5> EntryPoints = {
    "DLLGetSDKVersion", "DLLInitPrivate", "DLLGetReferenceNumber", "DLLInit", "DLLKill"};

// The DLLs of Windows's own interface that every installation since XP has in its system
// folder. Not among them: a compiler's run-time (libgcc_s, libstdc++, libwinpthread, the
// numbered Microsoft C runtimes), which a user's machine need not have, and the API sets
// (api-ms-win-*), which XP lacks.
constexpr std::array<std::string_view, 24> SystemDlls = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll",  "gdi32.dll",   "glu32.dll",
    "imm32.dll",    "kernel32.dll", "msvcrt.dll",   "ntdll.dll",    "ole32.dll",   "oleaut32.dll",
    "opengl32.dll", "psapi.dll",    "rpcrt4.dll",   "secur32.dll",  "shell32.dll", "shlwapi.dll",
    "user32.dll",   "version.dll",  "winmm.dll",    "winspool.drv", "ws2_32.dll",  "wsock32.dll"};

// A list of names in a finding stays one readable line.
constexpr std::size_t NamesListed = 8;

// Changes only A to Z, whatever the locale. Import tables spell DLL names in any case, while
// SystemDlls is in lower case and is searched by exact comparison.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string Joined(const std::vector<std::string>& items, std::string_view between) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : std::string(between)) + item;
    return text;
}

// Takes its own copy because it cuts the list: ten names become the first eight and " and 2 more".
// With eight or fewer, more is 0 and nothing is cut.
std::string Listed(std::vector<std::string> names) {
    const std::size_t more = names.size() > NamesListed ? names.size() - NamesListed : 0;
    names.resize(names.size() - more);
    std::string text = Joined(names, ", ");
    if (more > 0)
        text += " and " + std::to_string(more) + " more";
    return text;
}

std::string MachineName(std::uint16_t machine) {
    switch (machine) {
    case PeMachineI386:
        return "i386";
    case 0x8664:
        return "x86-64";
    case 0xAA64:
        return "ARM64";
    case 0x01C0:
    case 0x01C4:
        return "ARM";
    case 0x0200:
        return "IA-64";
    default:
        char text[24];
        std::snprintf(text, sizeof text, "machine 0x%04X", static_cast<unsigned>(machine));
        return text;
    }
}

// "PE32 DLL for i386", as the file describes itself.
std::string KindOf(const PeFile& file) {
    return std::string(file.format == PeFormat::Pe32 ? "PE32" : "PE32+") +
           (file.isDll ? " DLL" : " executable") + " for " + MachineName(file.machine);
}

bool IsDigits(std::string_view text) {
    // Empty text does not count as digits, or all_of would accept it and "DLLInit@" would pass for
    // a name with a size.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// How name decorates entry, in the words of a finding ("a stdcall name"), or empty when it
// is not a decorated form of entry.
std::string DecorationOf(std::string_view name, std::string_view entry) {
    // "_DLLInit@8" loses its underscore and its "@8", matches DLLInit and is a stdcall name;
    // "@DLLInit@8" is a fastcall one, and "_DLLInit" merely decorated. The plain "DLLInit" would
    // also come out as decorated, so the caller must rule out an exact match first.
    std::string_view bare = name;
    const bool fastcall = bare.starts_with('@');
    if (bare.starts_with('_') || fastcall)
        bare.remove_prefix(1);
    const std::size_t at = bare.find('@');
    const bool sized = at != std::string_view::npos && IsDigits(bare.substr(at + 1));
    // Only a suffix of digits is cut. A C++ name such as "?DLLInit@@YAHXZ" keeps its whole text,
    // matches no entry, and so counts as an extra export while DLLInit counts as missing.
    if (sized)
        bare = bare.substr(0, at);
    if (bare != entry)
        return {};
    if (sized)
        return fastcall ? "a fastcall name" : "a stdcall name";
    return "a decorated name";
}

// Both lists hold finished phrases, which JudgeFile joins with "; " in the order they were added.
struct Findings {
    std::vector<std::string> failures;
    std::vector<std::string> warnings;
};

void JudgeExports(const PeFile& file, Findings& findings) {
    std::vector<std::string> missing;
    // Runs parallel to file.exports: an element is set once its export is matched to an entry
    // point, exactly or in decorated form. Those still unset at the end are the extra exports.
    std::vector<bool> expected(file.exports.size(), false);
    for (const std::string_view entry : EntryPoints) {
        bool found = false;
        for (std::size_t i = 0; i < file.exports.size(); ++i) {
            const PeExport& exported = file.exports[i];
            if (exported.name != entry)
                continue;
            // The search goes on after a match, so each export of this name is marked. A forwarded
            // one still counts as found: it is reported as forwarded, not as missing as well.
            found = expected[i] = true;
            if (!exported.forwardedTo.empty())
                findings.failures.push_back(exported.name + " is forwarded to " +
                                            exported.forwardedTo +
                                            ": the host would call another DLL's function");
        }
        // Decorated forms are looked for only when the exact name is absent. With both "DLLInit"
        // and "_DLLInit@0" exported, the second is merely an extra export and gives a warning.
        if (found)
            continue;
        bool decorated = false;
        for (std::size_t i = 0; i < file.exports.size(); ++i) {
            const std::string how = DecorationOf(file.exports[i].name, entry);
            if (how.empty())
                continue;
            // Marking the export keeps it out of the extras, and the flag keeps the entry out of
            // the missing ones, so one wrong name is not reported three times.
            decorated = expected[i] = true;
            findings.failures.push_back(std::string(entry) + " is exported only as " +
                                        file.exports[i].name + ", " + how + ": the host looks up " +
                                        std::string(entry));
        }
        if (!decorated)
            missing.push_back(std::string(entry));
    }
    if (!missing.empty())
        findings.failures.push_back("missing " +
                                    std::string(missing.size() > 1 ? "exports" : "export") + " " +
                                    Joined(missing, ", "));
    std::vector<std::string> extra;
    for (std::size_t i = 0; i < file.exports.size(); ++i)
        if (!expected[i])
            extra.push_back(file.exports[i].name);
    if (!extra.empty())
        findings.warnings.push_back(std::to_string(extra.size()) +
                                    (extra.size() > 1 ? " exports" : " export") +
                                    " beyond the five: " + Listed(extra));
}

bool IsSystemDll(const std::string& lowerName) {
    return std::find(SystemDlls.begin(), SystemDlls.end(), lowerName) != SystemDlls.end();
}

std::string ImportedText(const PeImport& import) {
    return import.dll + (import.delayed ? " (delay-loaded)" : "");
}

// Delay-loaded DLLs are held to the same rule as the others. All offending DLLs go into one
// failure, named in full rather than cut short by Listed.
void JudgeImports(const PeFile& file, Findings& findings) {
    std::vector<std::string> outside;
    for (const PeImport& import : file.imports)
        if (!IsSystemDll(Lower(import.dll)))
            outside.push_back(ImportedText(import));
    if (!outside.empty())
        findings.failures.push_back("imports from " + Joined(outside, ", ") +
                                    (outside.size() > 1 ? ", which are not DLLs of Windows"
                                                        : ", which is not a DLL of Windows") +
                                    ": a user's machine need not have " +
                                    (outside.size() > 1 ? "them" : "it"));
}

// "dll function" as the list of XP's functions writes it.
std::string XpListLine(const std::string& lowerDll, const PeImportedFunction& function) {
    // A function without a name is imported by ordinal: ordinal 115 of WS2_32.dll becomes
    // "ws2_32.dll #115".
    return lowerDll + " " +
           (function.name.empty() ? "#" + std::to_string(function.ordinal) : function.name);
}

// The lines are views into text and are valid only as long as it lives.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Without a further break, find gives npos, which min brings down to the size; the last
        // line is thus kept, and remove_prefix never takes more than is there. "a\nb" and "a\nb\n"
        // both give two lines.
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// Of the imports from the DLLs that the list of XP's functions covers, those not on it; and
// which imported DLLs it does not cover.
void NoteXpImports(const PeFile& file, std::vector<std::string>& notes) {
    const std::vector<std::string_view> list = LinesOf(XpImports());
    std::vector<std::string> unknown;
    std::vector<std::string> unchecked;
    for (const PeImport& import : file.imports) {
        const std::string dll = Lower(import.dll);
        // The space after the name makes the whole DLL name match, not just the start of a longer
        // one.
        const auto covers = [&](std::string_view line) { return line.starts_with(dll + " "); };
        // A DLL without a single line in the list is set down as unchecked; otherwise each of its
        // functions would be reported as unknown to XP.
        if (std::none_of(list.begin(), list.end(), covers)) {
            unchecked.push_back(import.dll);
            continue;
        }
        for (const PeImportedFunction& function : import.functions)
            if (const std::string line = XpListLine(dll, function);
                std::find(list.begin(), list.end(), line) == list.end())
                unknown.push_back(line);
    }
    if (!unknown.empty())
        notes.push_back("imports not known to be in Windows XP: " + Listed(unknown));
    if (!unchecked.empty())
        notes.push_back("imports from " + Joined(unchecked, ", ") +
                        " not checked against Windows XP's");
}

std::vector<std::string> NotesOf(const PeFile& file) {
    std::vector<std::string> notes{KindOf(file)};
    // A PE32+ file gets only its kind as a note. A PE32 file for another machine, or one that is
    // no DLL, gets all the notes although JudgeFile fails it.
    if (file.format != PeFormat::Pe32)
        return notes;
    std::vector<std::string> exported;
    for (const PeExport& entry : file.exports)
        exported.push_back(entry.name);
    notes.push_back(exported.empty() ? "exports no function by name"
                                     : "exports " + Listed(exported));
    notes.push_back(file.moduleName.empty()
                        ? "the export directory names no module"
                        : "the export directory names the module " + file.moduleName);
    std::vector<std::string> dlls;
    for (const PeImport& import : file.imports)
        dlls.push_back(ImportedText(import));
    notes.push_back(dlls.empty() ? "imports nothing" : "imports from " + Joined(dlls, ", "));
    NoteXpImports(file, notes);
    return notes;
}

} // namespace

FileVerdict JudgeFile(const PeFile& file) {
    // The notes are taken before any judgement, so a failing verdict carries them too.
    FileVerdict verdict{FileStatus::Pass, {}, NotesOf(file)};
    // The wrong kind ends the judgement here, with one finding in place of a list of exports and
    // imports that would not matter.
    if (file.format != PeFormat::Pe32 || file.machine != PeMachineI386 || !file.isDll) {
        verdict.status = FileStatus::Fail;
        verdict.finding = "a " + KindOf(file) + ": the host loads only a PE32 DLL for i386";
        return verdict;
    }
    Findings findings;
    JudgeExports(file, findings);
    JudgeImports(file, findings);
    if (findings.failures.empty() && findings.warnings.empty()) {
        verdict.finding =
            "a PE32 DLL for i386 with the five exports, importing only DLLs of Windows";
        return verdict;
    }
    // Must come before the warnings are appended to failures: afterwards that list is never empty,
    // and a file with warnings alone would be a Fail.
    verdict.status = findings.failures.empty() ? FileStatus::Warn : FileStatus::Fail;
    findings.failures.insert(findings.failures.end(), findings.warnings.begin(),
                             findings.warnings.end());
    verdict.finding = Joined(findings.failures, "; ");
    return verdict;
}

FileVerdict CheckFile(const std::filesystem::path& path) {
    const host::Result<PeFile> file = ReadPeFile(path);
    // An unreadable file is a Fail with the reader's error as its finding, and has no notes.
    if (!file)
        return {FileStatus::Fail, file.error(), {}};
    return JudgeFile(*file);
}

} // namespace orbhost
