// Registration: DLLGetSDKVersion answers 200; DLLInitPrivate hands back the number it is
// given and DLLGetReferenceNumber gives it back, for two numbers, so that a constant does
// not pass; DLLInit answers 1, writes the identification block's five texts, each ending
// within its field, and its number, and nothing else of the block; every hook it installs
// points into its own image, and the entries it does not write keep what the host put there.
#include "orbhost/check/checks/checks.h"
#include "orbhost/check/plugin_session.h"

#include "host/module_loader.h"

#include <cstdio>
#include <cstring>

namespace orbhost {

namespace {

constexpr const char* InfoFields[] = {"displayName", "companyName", "authorName", "versionText",
                                      "contactEmail"};
constexpr int InfoTexts = 5;
// A host gives the plug-in at least this many entries of the hook table.
constexpr int HookEntriesGiven = 18;

// The pattern the identification block is filled with first: no zero byte in it, so that a
// terminator is always the plug-in's.
unsigned char Pattern(std::size_t offset) {
    const auto byte = static_cast<unsigned char>(offset * 37 + 0x41);
    return byte == 0 ? 0x7F : byte;
}

// A hook table entry as the host filled it: each one its own, in no module.
host::HookSlot Sentinel(int entry) {
    return reinterpret_cast<host::HookSlot>(
        static_cast<std::uintptr_t>(0x4D4B0000u + static_cast<unsigned>(entry) * 4));
}

std::string Hex(std::uintptr_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(value));
    return text;
}

// A text of the plug-in's, quoted, with every byte that is not printable ASCII as \xHH.
std::string Quoted(const unsigned char* text, std::size_t length) {
    std::string shown = "'";
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] >= 0x20 && text[i] < 0x7F && text[i] != '\\') {
            shown += static_cast<char>(text[i]);
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", text[i]);
        shown += escape;
    }
    return shown + "'";
}

// The decorated names a stdcall build gives an export of this many argument bytes.
std::string StdcallExportOf(host::ModuleHandle module, const char* name) {
    for (int bytes = 0; bytes <= 16; bytes += 4)
        for (const char* prefix : {"", "_"}) {
            const std::string decorated = prefix + std::string(name) + "@" + std::to_string(bytes);
            if (host::FindExport(module, decorated.c_str()) != nullptr)
                return decorated;
        }
    return {};
}

// A plug-in that does not load because an export is missing is told apart from one whose
// exports carry the names of the other calling convention.
CheckOutcome MissingExport(const std::string& path, const std::string& error) {
    CheckOutcome outcome = LoadFailure(error);
    const host::Result<host::ModuleHandle> module = host::LoadModule(path);
    if (!module)
        return outcome;
    const host::Module loaded(*module);
    for (const char* name :
         {"DLLGetSDKVersion", "DLLInitPrivate", "DLLGetReferenceNumber", "DLLInit", "DLLKill"}) {
        const std::string decorated = StdcallExportOf(*module, name);
        if (!decorated.empty()) {
            outcome.finding += "; it exports " + decorated +
                               ", a stdcall name: the host calls its exports as cdecl";
            break;
        }
    }
    return outcome;
}

void CheckInfoBlock(const host::Host& host, Findings& findings, std::string& seen) {
    const unsigned char* info = host.info.data();
    for (int field = 0; field < InfoTexts; ++field) {
        const std::size_t start = static_cast<std::size_t>(field) * host::InfoTextSize;
        const void* end = std::memchr(info + start, 0, host::InfoTextSize);
        if (end == nullptr) {
            findings.Fail(std::string("the identification block's ") + InfoFields[field] +
                          " has no terminator within its " + std::to_string(host::InfoTextSize) +
                          " bytes");
            continue;
        }
        const std::size_t length = static_cast<const unsigned char*>(end) - (info + start);
        seen += std::string(field == 0 ? "" : ", ") + InfoFields[field] + " " +
                Quoted(info + start, length);
        for (std::size_t i = start + length + 1; i < start + host::InfoTextSize; ++i)
            if (info[i] != Pattern(i)) {
                findings.Fail("DLLInit wrote byte " + std::to_string(i) +
                              " of the identification block, behind the terminator of " +
                              InfoFields[field]);
                break;
            }
    }
    bool numberWritten = false;
    for (std::size_t i = host::InfoNumberOffset; i < host::InfoNumberOffset + 4; ++i)
        numberWritten = numberWritten || info[i] != Pattern(i);
    std::int32_t number = 0;
    std::memcpy(&number, info + host::InfoNumberOffset, sizeof number);
    if (numberWritten)
        seen += ", infoNumber " + std::to_string(number);
    else
        findings.Warn("DLLInit did not write infoNumber at byte " +
                      std::to_string(host::InfoNumberOffset));
    for (std::size_t i = static_cast<std::size_t>(InfoTexts) * host::InfoTextSize;
         i < host::InfoBlockSize; ++i) {
        if (i >= host::InfoNumberOffset && i < host::InfoNumberOffset + 4)
            continue;
        if (info[i] != Pattern(i)) {
            findings.Fail("DLLInit wrote byte " + std::to_string(i) +
                          " of the identification block, outside its fields");
            break;
        }
    }
}

// The hooks are only looked at: the check calls none of them.
void CheckHooks(const host::Host& host, host::ModuleHandle image, Findings& findings,
                std::string& seen) {
    int installed = 0;
    for (int entry = 0; entry < host::HookTableEntries; ++entry) {
        const host::HookSlot value = host.hooks[entry];
        if (value == Sentinel(entry))
            continue;
        const char* name = host::NameOf(host::HookNames, entry);
        const std::string label =
            name != nullptr ? std::string(name) : "entry " + std::to_string(entry);
        seen += std::string(installed++ == 0 ? "" : ", ") + label;
        const auto address = reinterpret_cast<std::uintptr_t>(value);
        if (entry >= HookEntriesGiven)
            findings.Fail("DLLInit wrote entry " + std::to_string(entry) +
                          " of the hook table, beyond the " + std::to_string(HookEntriesGiven) +
                          " a host gives");
        else if (value == nullptr ||
                 host::ModuleContaining(reinterpret_cast<const void*>(address)) != image)
            findings.Fail("the hook table's " + label + " points at " + Hex(address) +
                          ", outside the plug-in's image");
        else if (name == nullptr)
            findings.Warn("DLLInit wrote entry " + std::to_string(entry) +
                          " of the hook table, which this host does not call");
    }
    if (installed == 0)
        seen += "none";
}

} // namespace

CheckOutcome CheckRegistration(const CheckContext& context) {
    host::Host host;
    if (host::Result<> loaded = host.Load(context.plugin); !loaded)
        return MissingExport(context.plugin, loaded.error());
    // A second reference of the module's, for the image its exports lie in.
    const host::Result<host::ModuleHandle> module = host::LoadModule(context.plugin);
    if (!module)
        return LoadFailure(module.error());
    const host::Module reference(*module);
    const host::ModuleHandle image = host::ModuleContaining(reference.FindExport("DLLInit"));

    Findings findings;
    const std::int32_t version = host.GetSDKVersion();
    if (auto fault = FaultOutcome(host, ""))
        return *fault;
    if (version != 200)
        findings.Fail("DLLGetSDKVersion answered " + std::to_string(version) + ", not 200");
    // Two numbers from the seed, apart and neither 0, which a plug-in holds before any.
    const auto first = static_cast<std::int32_t>(1000 + context.seed % 900000);
    const std::int32_t numbers[] = {first, first + 7919};
    for (const std::int32_t number : numbers) {
        const std::int32_t answer = host.InitPrivate(host.services.data(), number);
        const std::int32_t back = host.GetReferenceNumber();
        if (auto fault = FaultOutcome(host, ""))
            return *fault;
        if (answer != number)
            findings.Fail("DLLInitPrivate answered " + std::to_string(answer) + " to " +
                          std::to_string(number));
        if (back != number)
            findings.Fail("DLLGetReferenceNumber gave " + std::to_string(back) + " after " +
                          std::to_string(number) + " was handed over");
    }

    for (std::size_t i = 0; i < host::InfoBlockSize; ++i)
        host.info[i] = Pattern(i);
    for (int entry = 0; entry < host::HookTableEntries; ++entry)
        host.hooks[entry] = Sentinel(entry);
    const std::int32_t result = host.Init();
    if (auto fault = FaultOutcome(host, ""))
        return *fault;
    if (result != 1)
        findings.Fail("DLLInit answered " + std::to_string(result) + ", not 1");
    std::string block, hooks;
    CheckInfoBlock(host, findings, block);
    CheckHooks(host, image, findings, hooks);
    host.Kill();
    if (auto fault = FaultOutcome(host, ""))
        return *fault;
    return findings.Outcome("DLLGetSDKVersion 200; " + std::to_string(numbers[0]) + " and " +
                            std::to_string(numbers[1]) + " handed back; DLLInit 1; " + block +
                            "; hooks installed: " + hooks);
}

} // namespace orbhost
