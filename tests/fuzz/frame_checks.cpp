/*
 * Judges one drawn frame by the host's log of service calls and by the frame's memory, stopping
 * the process at the first broken property. CheckCalls takes every log entry as this frame's, so
 * the log must be cleared before the draw. CheckPixels refills the pixels as it checks them, so it
 * can judge a drawing only once.
 */
#include "frame_checks.h"

#include "require.h"

#include <cstddef>

namespace orbfuzz {

namespace {

bool IsSampler(int slot) {
    switch (slot) {
    case host::SlotGetUserAircraft:
    case host::SlotGetAttitude:
    case host::SlotGetOrientation:
    case host::SlotGetAirspeed:
    case host::SlotGetHeightAboveGround:
    case host::SlotGetHeading:
    case host::SlotGetVerticalSpeed:
        return true;
    default:
        return false;
    }
}

} // namespace

void CheckCalls(const host::Host& host, const host::Frame* frame, std::uint32_t colour) {
    const auto calls = host.log.calls();
    const auto frameWord = reinterpret_cast<std::uintptr_t>(frame);
    std::size_t presents = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const host::ServiceCall& call = calls[i];
        if (call.slot == host::SlotPresentFrame) {
            ++presents;
            Require(call.args[0] == frameWord && call.args[1] == 0,
                    "the frame is handed back with black as key colour");
            // Of five calls the hand-back must be at index 4; an earlier one fails here even if
            // another follows.
            Require(i + 1 == calls.size(), "the hand-back is the frame's last call");
        } else if (call.slot == host::SlotDrawText) {
            Require(call.args[0] == frameWord, "every text is drawn into the frame");
            Require(call.args[4] == colour, "every text is in the display's colour");
        } else {
            Require(IsSampler(call.slot), "a frame calls only the samplers, text and hand-back");
        }
    }
    // An empty log passes the loop, so this count catches a frame never handed back.
    Require(presents == 1, "every frame is handed back exactly once");
}

void CheckPixels(host::GuardedFrame& frame, bool withPixels, std::uint32_t colour) {
    Require(frame.GuardsIntact(), "nothing is written outside the frame's pixels");
    if (!withPixels) {
        // Both allowed values are the fill, so any other value fails.
        Require(frame.OnlyHoldsThenRefill(host::GuardedFrame::Fill, host::GuardedFrame::Fill),
                "nothing is written into a frame without pixels");
        return;
    }
    // While colour is still 0, both allowed values are black.
    Require(frame.OnlyHoldsThenRefill(0, colour),
            "every pixel is black or in the display's colour");
}

} // namespace orbfuzz
