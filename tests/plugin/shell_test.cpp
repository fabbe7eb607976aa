/*
 * Drives the built plug-in through an emulated host and checks its contract: the exported
 * functions, the calls made at start-up and shutdown, the hooks that attach data to windows, and
 * the set of services it uses. A test calls a hook or export through the host, then reads what
 * that left behind in the identification block, the hook table, the window list or the call log.
 * The log fills from start-up on, so a test that counts every call of a later step clears it
 * first.
 */
#include "loaded_plugin.h"

#include <cstring>
#include <set>

using host::Host;
using orbtest::LoadedPlugin;

namespace {

// The display's window type is this pair in this order; the creation hook ignores it swapped, half
// matched or off by one.
constexpr std::uint32_t KindTag = 0x77696E64;
constexpr std::uint32_t TypeTag = 0x3277645F;

// The seven hooks the plug-in installs, as table entries and as byte offsets of the 32-bit
// table.
constexpr int HookEntries[] = {0, 2, 4, 7, 11, 14, 17};
// Each offset is the entry times the 4-byte word, such as 17 * 4 = 68.
constexpr std::size_t HookByteOffsets[] = {0, 8, 16, 28, 44, 56, 68};

// Compared with the slots seen in both directions, so a service newly called or no longer called
// needs a change here.
const std::set<int> ServicesUsed = {0,   5,   11,  13,  14,  115, 120, 128, 130,
                                    148, 150, 189, 192, 194, 206, 281, 527};

// Reads up to the first zero byte; the bytes behind that terminator are left to the caller to
// check.
std::string TextAt(const Host& host, std::size_t offset) {
    return std::string(reinterpret_cast<const char*>(host.info.data() + offset));
}

} // namespace

TEST(Exports, ReportInterfaceVersionAndReferenceNumber) {
    // Start-up is left out so that the first reference number read is the 0 from before
    // InitPrivate.
    LoadedPlugin plugin(false);
    Host& host = plugin.host;
    EXPECT_EQ(host.GetSDKVersion(), 200);
    EXPECT_EQ(host.GetReferenceNumber(), 0);
    EXPECT_EQ(host.InitPrivate(host.services.data(), 7), 7);
    EXPECT_EQ(host.GetReferenceNumber(), 7);
    EXPECT_EQ(host.InitPrivate(host.services.data(), -12), -12);
    EXPECT_EQ(host.GetReferenceNumber(), -12);
    EXPECT_EQ(host.Init(), 1);
}

TEST(Exports, KeepTheServiceTableAsItWasAtInitPrivate) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    // Static because the replacement must become a plain function pointer, which a lambda with
    // captures cannot; it is set again below since it outlives a repeated run of the test.
    static bool replacementCalled = false;
    replacementCalled = false;
    host.services.Write([](std::array<host::Service, host::ServiceCount>& table) {
        table[host::SlotHostReady] =
            reinterpret_cast<host::Service>(+[]() -> std::int32_t HOST_CALL {
                replacementCalled = true;
                return 0;
            });
    });
    host.PressKey(87);
    EXPECT_FALSE(replacementCalled);
    // The original service still got the key press's one readiness question, so the plug-in uses
    // the pointers it took at InitPrivate.
    EXPECT_EQ(host.log.CountOf(host::SlotHostReady), 1u);
    EXPECT_EQ(host.windows().size(), 1u);
}

TEST(Init, FillsTheIdentificationBlockAndNothingElse) {
    LoadedPlugin plugin;
    const Host& host = plugin.host;
    const struct {
        std::size_t offset;
        const char* text;
    } fields[] = {{0, "ORB-1.0 DLL"},
                  {128, "DUVO Inc."},
                  {256, "Velnorak"},
                  {384, "1.00, 19/11/00 DUVO"},
                  {512, "velnorak@example.com"}};
    for (const auto& field : fields) {
        EXPECT_EQ(TextAt(host, field.offset), field.text);
        // A field is 128 bytes. "ORB-1.0 DLL" has 11 characters, so its terminator is byte 11 and
        // bytes 12 to 127 must still hold the fill.
        const std::size_t behind = field.offset + std::strlen(field.text) + 1;
        for (std::size_t i = behind; i < field.offset + 128; ++i)
            ASSERT_EQ(host.info[i], Host::InfoFill) << "byte " << i;
    }
    // These four bytes are the 32-bit number 100, low byte first.
    EXPECT_EQ(host.info[640], 100);
    EXPECT_EQ(host.info[641], 0);
    EXPECT_EQ(host.info[642], 0);
    EXPECT_EQ(host.info[643], 0);
    for (std::size_t i = 644; i < host::InfoBlockSize; ++i)
        ASSERT_EQ(host.info[i], Host::InfoFill) << "byte " << i;
}

TEST(Init, InstallsSevenHooksAndLeavesTheOtherEntries) {
    LoadedPlugin plugin;
    const Host& host = plugin.host;
    // An entry counts as installed once it differs from the host's marker, so a missing hook and a
    // stray write both fail.
    const std::set<int> written(std::begin(HookEntries), std::end(HookEntries));
    for (int entry = 0; entry < host::HookTableEntries; ++entry)
        EXPECT_EQ(host.hooks[static_cast<std::size_t>(entry)] != Host::HookMarker(),
                  written.count(entry) == 1)
            << "entry " << entry;
    // On the 32-bit host the table is 4-byte words: the entries sit at the byte offsets of
    // the interface.
    if (sizeof(void*) == 4) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(host.hooks.data());
        for (std::size_t i = 0; i < std::size(HookEntries); ++i) {
            host::HookSlot slot;
            std::memcpy(&slot, bytes + HookByteOffsets[i], sizeof slot);
            EXPECT_EQ(slot, host.hooks[static_cast<std::size_t>(HookEntries[i])]);
        }
    }
}

TEST(Init, LoadsBothFontsThenRegistersTheWindowType) {
    LoadedPlugin plugin;
    const Host& host = plugin.host;
    const auto& calls = host.log.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].slot, host::SlotLoadFont);
    EXPECT_EQ(calls[0].text, "FTASCI10.RAW");
    EXPECT_EQ(calls[1].slot, host::SlotLoadFont);
    EXPECT_EQ(calls[1].text, "FTTINY7.RAW");
    // The first arguments must differ, or the test of Kill could not tell the order of the two
    // unloads.
    EXPECT_NE(calls[0].args[0], calls[1].args[0]);
    for (int i = 0; i < 2; ++i) {
        // The record as handed over: the file name, then zeros up to 68 bytes.
        const auto& bytes = calls[static_cast<std::size_t>(i)].bytes;
        const std::size_t nameEnd = calls[static_cast<std::size_t>(i)].text.size();
        ASSERT_EQ(bytes.size(), host::FontRecordSize);
        for (std::size_t b = nameEnd; b < bytes.size(); ++b)
            EXPECT_EQ(bytes[b], 0) << "font " << i << " byte " << b;
    }
    EXPECT_EQ(calls[2].slot, host::SlotRegisterWindowType);
    EXPECT_EQ(calls[2].args, (std::vector<std::uint64_t>{host.pluginHandle, KindTag, TypeTag}));
}

TEST(Kill, UnloadsTheFontsInLoadingOrderAndLeavesTheWindowOpen) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    // Copied before the log is cleared, as each unload must repeat the arguments of its load.
    const auto loads = host.log.OfSlot(host::SlotLoadFont);
    plugin.OpenDisplay();
    host.log.Clear();
    host.Kill();
    const auto& calls = host.log.calls();
    // A call to close the open window would be a third.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].slot, host::SlotUnloadFont);
    EXPECT_EQ(calls[0].args, loads[0].args);
    EXPECT_EQ(calls[1].slot, host::SlotUnloadFont);
    EXPECT_EQ(calls[1].args, loads[1].args);
    EXPECT_EQ(host.windows().size(), 1u);
}

TEST(DataHooks, AttachAZeroedBlockToWindowsOfTheDisplayType) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    host.log.Clear();
    host::CellWord* cell = nullptr;
    host.CreateData(KindTag, TypeTag, &cell);
    ASSERT_NE(cell, nullptr);
    const auto acquired = host.log.OfSlot(host::SlotAcquireDataCell);
    ASSERT_EQ(acquired.size(), 1u);
    EXPECT_EQ(acquired[0].args, std::vector<std::uint64_t>{7});
    // Acquiring the cell is the hook's only service call; destroying it adds none, so the count
    // stays at 1 below.
    EXPECT_EQ(host.log.calls().size(), 1u);
    ASSERT_NE(cell[0], nullptr);
    EXPECT_EQ(*static_cast<const std::uint32_t*>(cell[0]), 0u);
    host.DestroyData(cell);
    EXPECT_EQ(host.log.calls().size(), 1u);
}

TEST(DataHooks, IgnoreOtherWindowTypes) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    host.log.Clear();
    const std::pair<std::uint32_t, std::uint32_t> others[] = {
        {TypeTag, KindTag}, {KindTag, 0}, {0, TypeTag}, {0, 0}, {KindTag + 1, TypeTag}};
    for (const auto& [kind, type] : others) {
        // A made-up address rather than null, so that a hook that writes null is caught too; the
        // test only compares it.
        auto* const untouched = reinterpret_cast<host::CellWord*>(std::uintptr_t{0x5A5A5A5A});
        host::CellWord* cell = untouched;
        host.CreateData(kind, type, &cell);
        EXPECT_EQ(cell, untouched);
    }
    EXPECT_TRUE(host.log.calls().empty());
}

TEST(DataHooks, DestroyIgnoresACellWithoutBlock) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    host.log.Clear();
    host::CellWord cell[host::CellWords] = {};
    host.DestroyData(cell);
    EXPECT_EQ(cell[0], nullptr);
    EXPECT_TRUE(host.log.calls().empty());
}

// Takes the plug-in through enough paths to reach all its services: W cycles, draws in both
// colours, clicks inside and outside the close box, and shutdown. The log is not cleared, so the
// start-up calls count as well.
TEST(Services, NoSlotBeyondTheSeventeenIsEverCalled) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    host.RunStartHook();
    for (int round = 0; round < 2; ++round) {
        // Refers into the host's window list, so the handle is read only before the third W closes
        // the window. That close also lets the next OpenDisplay find just one window.
        host::Window& window = plugin.OpenDisplay();
        host::GuardedFrame frame(400, 200);
        host.Draw(window.handle, frame.frame());
        host.PressKey(87);
        host.Draw(window.handle, frame.frame());
        host.SpareWindow(window.handle);
        host.MouseEvent(window.handle, 0, 10, 10);
        host.PressKey(65);
        host.PressKey(87);
    }
    plugin.OpenDisplay();
    host.MouseEvent(host.windows().back().handle, 0, 390, 5);
    host.Shutdown();
    std::set<int> seen;
    for (const auto& call : host.log.calls())
        seen.insert(call.slot);
    // Names each unexpected slot; the comparison below also fails when an expected one was not
    // called.
    for (int slot : seen)
        EXPECT_EQ(ServicesUsed.count(slot), 1u) << "slot " << slot;
    EXPECT_EQ(seen, ServicesUsed);
}
