/*
 * Draws frames through the loaded plug-in inside a test host and checks the pixels, the memory
 * around them and the host's log of service calls. DisplayOpen gives a test its own host with the
 * display open, the nose high and the log cleared, so what is logged afterwards comes from
 * drawing. Tests that want another attitude set it between opening and Draw.
 */
#include "lit_pixels.h"
#include "loaded_plugin.h"
#include "reticle_pixels.h"
#include "tests/support/display_colours.h"

using host::GuardedFrame;
using host::Host;
using orbtest::LitPixels;
using orbtest::LoadedPlugin;
using orbtest::ReticleAndTicks;

namespace {

using orbtest::Green;

// A pitch beyond the clip window: no horizon line and no pitch marker, so the frame's
// lines are the reticle and the two tape ticks alone.
void FlyNoseHigh(Host& host) {
    host.aircraft.attitude[0] = 1.6;
}

// plugin must stay declared before handle: members are initialised in that order, and handle comes
// from a call on plugin.
struct DisplayOpen {
    LoadedPlugin plugin;
    host::WindowHandle handle;
    DisplayOpen() : handle(plugin.OpenDisplay().handle) {
        FlyNoseHigh(plugin.host);
        plugin.host.log.Clear();
    }
};

} // namespace

TEST(DrawHook, ClearsTheFrameAndDrawsTheReticleOnEveryFrameSize) {
    struct Size {
        int width, height;
    };
    // The expected pixels depend on the height alone, so a frame 512 wide must show the same
    // columns as one 400 wide.
    for (const Size size : {Size{400, 200}, Size{400, 201}, Size{512, 240}}) {
        DisplayOpen display;
        GuardedFrame frame(size.width, size.height);
        display.plugin.host.Draw(display.handle, frame.frame());
        EXPECT_EQ(LitPixels(frame, size.width, size.height), ReticleAndTicks(size.height))
            << size.width << " x " << size.height;
        for (const auto& [x, y] : ReticleAndTicks(size.height))
            ASSERT_EQ(frame.At(x, y), Green);
        EXPECT_TRUE(frame.GuardsIntact());
    }
}

TEST(DrawHook, WritesNothingOutsideSmallFrames) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{0, 0}, Size{1, 1}, Size{400, 120}, Size{150, 200}, Size{1, 300}}) {
        DisplayOpen display;
        // Replaces the nose-high pitch of DisplayOpen, so that the horizon takes part in frames
        // too small for the layout.
        display.plugin.host.aircraft.attitude[0] = 0.0;
        GuardedFrame frame(size.width, size.height);
        display.plugin.host.Draw(display.handle, frame.frame());
        EXPECT_TRUE(frame.GuardsIntact()) << size.width << " x " << size.height;
        EXPECT_TRUE(frame.OnlyHolds(0, Green));
        EXPECT_EQ(display.plugin.host.log.CountOf(host::SlotPresentFrame), 1u);
    }
}

// The host's calls of one frame, slot and text, on a display opened in a fresh host.
std::vector<std::pair<int, std::string>> CallsOfOneFrame(GuardedFrame& frame) {
    DisplayOpen display;
    display.plugin.host.Draw(display.handle, frame.frame());
    std::vector<std::pair<int, std::string>> calls;
    // Arguments are left out because they hold the frame's address, which differs between the two
    // frames compared.
    for (const auto& call : display.plugin.host.log.calls())
        calls.emplace_back(call.slot, call.text);
    return calls;
}

TEST(DrawHook, FrameWithoutPixelsGetsEveryCallButNoPixel) {
    GuardedFrame real(400, 200);
    const auto expected = CallsOfOneFrame(real);
    GuardedFrame empty(400, 200, false);
    EXPECT_EQ(CallsOfOneFrame(empty), expected);
    EXPECT_TRUE(empty.GuardsIntact());
    for (const auto pixel : empty)
        ASSERT_EQ(pixel, GuardedFrame::Fill);
}

TEST(DrawHook, HandsTheFrameBackOnceAfterEveryLayer) {
    // The hand-back must not depend on the horizon: at 0.0 a line is drawn, at 1.6 none is.
    for (double pitch : {0.0, 1.6, -3.0}) {
        DisplayOpen display;
        display.plugin.host.aircraft.attitude[0] = pitch;
        GuardedFrame frame(400, 200);
        display.plugin.host.Draw(display.handle, frame.frame());
        const auto& calls = display.plugin.host.log.calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(display.plugin.host.log.CountOf(host::SlotPresentFrame), 1u);
        EXPECT_EQ(calls.back().slot, host::SlotPresentFrame);
        // The log keeps arguments as integers, so the frame's address is compared as one.
        const auto frameWord = reinterpret_cast<std::uintptr_t>(frame.frame());
        EXPECT_EQ(calls.back().args, (std::vector<std::uint64_t>{frameWord, 0}));
        for (const auto& call : display.plugin.host.log.OfSlot(host::SlotDrawText)) {
            EXPECT_EQ(call.args[0], frameWord);
            EXPECT_EQ(call.args[4], Green);
        }
    }
}

TEST(DrawHook, SameSampleGivesTheSameFrameInAnyWindow) {
    DisplayOpen display;
    Host& host = display.plugin.host;
    host.aircraft = {{0.2, 0.0, 0.3}, {0.0, 0.0, 0.0}, 120.0f, 900.0f, 1.2f, 3.5f};
    GuardedFrame first(400, 200), second(400, 200);
    host.Draw(display.handle, first.frame());
    // A made-up handle, not the one OpenDisplay returned: the pixels may depend on the sample and
    // the frame size, not on the window.
    host.Draw(0xBADC0DE, second.frame());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
}
