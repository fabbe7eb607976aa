/*
 * Checks how the W key and the close box drive the display's window and its colour. W opens the
 * window in green, turns it red, then closes it; a click in the corner closes it early. The tests
 * read that state from outside, through the host's window list, the call log and one pixel of a
 * frame drawn for the purpose. Colour, open state and window place last as long as the loaded
 * module, so each test loads its own.
 */
#include "loaded_plugin.h"
#include "tests/support/display_colours.h"

using host::Host;
using orbtest::LoadedPlugin;

namespace {

constexpr std::int32_t KeyW = 87;
using orbtest::Green;
using orbtest::Red;

// The colour of the display's lines: the left reticle arm's first pixel.
std::uint32_t DisplayColour(Host& host) {
    // A new frame holds a non-zero fill, so a result of 0 was drawn and not left over. Drawing for
    // window 0 lets the colour be read with no window open.
    host::GuardedFrame frame(400, 200);
    host.Draw(0, frame.frame());
    return frame.At(100, 100);
}

std::vector<std::uint64_t> OpenArgs(const Host& host) {
    // Gives an empty list when nothing was opened, so the caller's comparison fails instead of
    // reading a missing call.
    const auto opens = host.log.OfSlot(host::SlotOpenWindow);
    return opens.empty() ? std::vector<std::uint64_t>{} : opens.back().args;
}

// The first word is the window type the plug-in registers. The log holds 64-bit words, and the
// casts widen the 32-bit coordinates without extending a sign.
std::vector<std::uint64_t> OpenedAt(std::int32_t x, std::int32_t y) {
    return {0x3277645F, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 400, 200,
            0x30};
}

} // namespace

TEST(WindowControl, WCyclesThroughGreenRedAndClosed) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    EXPECT_EQ(DisplayColour(host), 0u) << "no colour before the first W";

    host.PressKey(KeyW);
    ASSERT_EQ(host.windows().size(), 1u);
    const host::WindowHandle first = host.windows().front().handle;
    EXPECT_EQ(OpenArgs(host), OpenedAt(312, 284));
    EXPECT_EQ(DisplayColour(host), Green);

    host.PressKey(KeyW);
    EXPECT_EQ(host.windows().size(), 1u);
    EXPECT_EQ(DisplayColour(host), Red);

    host.PressKey(KeyW);
    EXPECT_TRUE(host.windows().empty());
    ASSERT_EQ(host.log.CountOf(host::SlotCloseWindow), 1u);
    EXPECT_EQ(host.log.OfSlot(host::SlotCloseWindow)[0].args, std::vector<std::uint64_t>{first});
    EXPECT_EQ(DisplayColour(host), Red) << "closing keeps the colour";

    host.PressKey(KeyW);
    ASSERT_EQ(host.windows().size(), 1u);
    EXPECT_NE(host.windows().front().handle, first);
    EXPECT_EQ(DisplayColour(host), Green);
    EXPECT_EQ(host.log.CountOf(host::SlotOpenWindow), 2u);
}

TEST(WindowControl, PlacesTheWindowByScreenSizeAndKeepsThe800By600Place) {
    struct Case {
        std::int32_t width, height, x, y;
    };
    // The place does not follow the screen size. (312, 284) centres the window on 1024 x 768, as
    // (1024 - 400) / 2 = 312 and (768 - 200) / 2 = 284, yet 640 x 480 and 800 x 601 get it too;
    // 800 x 600 gets its own centre, (200, 200).
    const Case sizes[] = {
        {1024, 768, 312, 284}, {800, 601, 312, 284}, {640, 480, 312, 284}, {800, 600, 200, 200}};
    for (const Case& size : sizes) {
        // Loaded anew for each size, because the 800 x 600 place, once taken, stays.
        LoadedPlugin plugin;
        plugin.host.screenWidth = size.width;
        plugin.host.screenHeight = size.height;
        plugin.host.PressKey(KeyW);
        EXPECT_EQ(OpenArgs(plugin.host), OpenedAt(size.x, size.y))
            << size.width << " x " << size.height;
    }

    LoadedPlugin plugin;
    Host& host = plugin.host;
    host.screenWidth = 800;
    host.screenHeight = 600;
    // The start hook reads the screen size too, so the place is taken here, before the window
    // opens, and the larger screen set next does not undo it.
    host.RunStartHook();
    host.screenWidth = 1024;
    host.screenHeight = 768;
    host.PressKey(KeyW);
    EXPECT_EQ(OpenArgs(host), OpenedAt(200, 200));
}

TEST(WindowControl, IgnoresKeysWhileTheHostIsNotReadyAndOtherKeys) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    host.log.Clear();
    host.ready = 0;
    host.PressKey(KeyW);
    host.ready = 1;
    // The key is compared whole: 87 + 256 has the same low byte as W, and 119 is the lower-case
    // letter.
    for (std::int32_t key : {0, 86, 88, 119, -87, 87 + 256})
        host.PressKey(key);
    EXPECT_TRUE(host.windows().empty());
    for (const auto& call : host.log.calls())
        EXPECT_EQ(call.slot, host::SlotHostReady);
    // One readiness question for the refused W and one for each of the six other keys, so the host
    // is asked whatever the key.
    EXPECT_EQ(host.log.calls().size(), 7u);
}

TEST(WindowControl, CloseBoxIsTheTopRightCornerComparedUnsigned) {
    struct Case {
        std::uint32_t x, y;
        bool closes;
    };
    // A click closes when x > 380 and y < 37. Taken as signed, 0xFFFFFFFF would be -1, which would
    // close as y and not as x; the table expects the reverse.
    const Case cases[] = {{381, 0, true},   {399, 36, true},          {380, 0, false},
                          {399, 37, false}, {390, 0xFFFFFFFF, false}, {0xFFFFFFFF, 5, true},
                          {0, 0, false},    {200, 100, false}};
    for (const Case& c : cases) {
        LoadedPlugin plugin;
        Host& host = plugin.host;
        // The handle is copied because the click may remove the window it came from.
        const host::WindowHandle handle = plugin.OpenDisplay().handle;
        EXPECT_EQ(host.MouseEvent(handle, 0x1234, c.x, c.y), 0);
        EXPECT_EQ(host.windows().empty(), c.closes) << "(" << c.x << ", " << c.y << ")";
        // After a close from the corner the next W opens a new window, in green.
        host.PressKey(KeyW);
        EXPECT_EQ(DisplayColour(host), c.closes ? Green : Red);
    }
}

TEST(WindowControl, CloseBoxClosesTheWindowItIsGiven) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    const host::WindowHandle handle = plugin.OpenDisplay().handle;
    host.log.Clear();
    // Not the open window's handle: the plug-in must pass on the one in the event, not one it
    // remembers.
    host.MouseEvent(handle + 99, 0, 390, 10);
    ASSERT_EQ(host.log.calls().size(), 1u);
    EXPECT_EQ(host.log.calls()[0].slot, host::SlotCloseWindow);
    EXPECT_EQ(host.log.calls()[0].args, std::vector<std::uint64_t>{handle + 99});
    // The state is closed whatever the host did: W opens again.
    host.PressKey(KeyW);
    EXPECT_EQ(host.log.CountOf(host::SlotOpenWindow), 1u);
}

TEST(WindowControl, SpareWindowHookDoesNothing) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    host.log.Clear();
    EXPECT_EQ(host.SpareWindow(0x100), 0);
    EXPECT_TRUE(host.log.calls().empty());
}

// A host may draw the new window before OpenWindow returns; that frame still has the
// colour of before the key press.
TEST(WindowControl, ColourChangesOnlyAfterOpenWindowReturns) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    std::vector<std::uint32_t> seen;
    host.onWindowOpened = [&](host::Window& window) {
        host::GuardedFrame frame(window.width, window.height);
        host.Draw(window.handle, frame.frame());
        seen.push_back(frame.At(100, 100));
    };
    host.PressKey(KeyW);
    host.PressKey(KeyW);
    host.PressKey(KeyW);
    host.PressKey(KeyW);
    // Four presses open the window twice. The first opening still draws in 0; the second draws in
    // the red that outlasted the close, before green is set.
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0u, Red}));
}

TEST(WindowControl, StartHookSetsTheCentreRow) {
    LoadedPlugin plugin;
    Host& host = plugin.host;
    host.log.Clear();
    host.RunStartHook();
    ASSERT_EQ(host.log.calls().size(), 1u);
    EXPECT_EQ(host.log.calls()[0].slot, host::SlotGetScreenSize);
    // Opened only after the calls are counted, since W makes calls of its own; without it the
    // lines would have no colour to test.
    plugin.OpenDisplay();
    host::GuardedFrame frame(400, 200);
    host.Draw(0, frame.frame());
    EXPECT_EQ(frame.At(150, 100), Green);
    EXPECT_EQ(frame.At(250, 100), Green);
}
