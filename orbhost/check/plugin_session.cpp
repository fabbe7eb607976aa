/*
 * Drives a loaded plug-in through its start, its open key and its frames, and turns what happens
 * into check outcomes and comparable digests. A check loads and opens first, then calls
 * FrameBench::DrawAll for each frame, and asks FaultOutcome afterwards, since drawing reports no
 * fault itself but stops at one. The bench keeps each window's frame memory between calls, so one
 * bench belongs to one host's run.
 */
#include "orbhost/check/plugin_session.h"

#include <algorithm>
#include <cstdio>

namespace orbhost {

namespace {

// Windows larger than this are given no frame, as a run gives them none.
constexpr std::int32_t LargestFrameSide = 8192;

// The low byte goes first by shifting, so the digest does not depend on the machine's byte order.
std::uint64_t Mix(std::uint64_t digest, std::uint32_t word) {
    // FNV-1a, a byte at a time.
    for (int byte = 0; byte < 4; ++byte) {
        digest ^= (word >> (8 * byte)) & 0xFF;
        digest *= 0x100000001B3ull;
    }
    return digest;
}

} // namespace

CheckOutcome OutcomeOfFault(const host::PluginFault& fault, const std::string& doing) {
    CheckOutcome outcome;
    switch (fault.kind) {
    case host::FaultKind::Crashed:
        outcome.status = CheckStatus::Crashed;
        break;
    case host::FaultKind::Hung:
    case host::FaultKind::Interrupted:
        outcome.status = CheckStatus::TimedOut;
        break;
    case host::FaultKind::BrokeConvention:
    case host::FaultKind::Forbidden:
        outcome.status = CheckStatus::Fail;
        break;
    }
    outcome.finding = host::FaultText(fault) + (doing.empty() ? "" : " (" + doing + ")");
    outcome.hook = fault.call;
    return outcome;
}

std::optional<CheckOutcome> FaultOutcome(const host::Host& host, const std::string& doing) {
    if (!host.faulted())
        return std::nullopt;
    // The fault is dereferenced only after faulted() has said that there is one.
    return OutcomeOfFault(*host.fault(), doing);
}

CheckOutcome LoadFailure(const std::string& error) {
    CheckOutcome outcome;
    outcome.status = CheckStatus::Fail;
    outcome.finding = error;
    return outcome;
}

std::string SlotText(int slot) {
    if (const char* name = host::NameOf(host::ServiceNames, slot))
        return std::string(name) + " (slot " + std::to_string(slot) + ")";
    return "slot " + std::to_string(slot) + ", which this host does not emulate";
}

std::optional<int> SlotNotEmulated(const host::CallLog& log) {
    for (const host::ServiceCall& call : log.calls())
        if (host::NameOf(host::ServiceNames, call.slot) == nullptr)
            return call.slot;
    return std::nullopt;
}

// Each value is drawn in a statement of its own, which fixes the order: one seed gives one state.
// Moving or adding a draw changes every value after it.
host::AircraftState CalmAircraft(SeededRandom& random) {
    host::AircraftState state;
    state.attitude[0] = random.Between(-0.5, 0.5);
    state.attitude[1] = random.Between(0.0, 6.28);
    state.attitude[2] = random.Between(-1.0, 1.0);
    state.airspeed = static_cast<float>(random.Between(0.0, 350.0));
    state.heightAboveGround = static_cast<float>(random.Between(0.0, 8000.0));
    state.heading = static_cast<float>(random.Between(0.0, 360.0));
    state.verticalSpeed = static_cast<float>(random.Between(-3000.0, 3000.0));
    return state;
}

void OpenDisplay(host::Host& host) {
    host.Start();
    host.RunStartHook();
    host.PressKey(OpenKey);
}

std::optional<CheckOutcome> LoadQuietlyAndOpen(host::Host& host, const std::string& path) {
    if (host::Result<> loaded = host.Load(path); !loaded)
        return LoadFailure(loaded.error());
    // Switched off only after a successful load; when the load fails, the log's setting is left as
    // it was.
    host.log.SetRecording(false);
    OpenDisplay(host);
    return std::nullopt;
}

FrameBench::Drawn FrameBench::DrawAll(host::Host& host, SeededRandom* garbage) {
    Drawn drawn;
    drawn.digest = 0xCBF29CE484222325ull;
    // The handles are copied because a plug-in may open or close windows while it draws, which
    // would upset a loop over the host's own list. For the same reason each handle is looked up
    // again before use.
    std::vector<host::WindowHandle> open;
    for (const host::Window& window : host.windows())
        open.push_back(window.handle);
    // Drops the frames of windows that have closed, so a kept frame always belongs to a window
    // open at the start of this call.
    std::erase_if(frames_, [&open](const auto& entry) {
        return std::find(open.begin(), open.end(), entry.first) == open.end();
    });
    for (const host::WindowHandle handle : open) {
        const host::Window* window = host.FindWindow(handle);
        if (window == nullptr || host.faulted())
            continue;
        // Copied before the draw, so the digest uses the size that the frame was fitted to,
        // whatever the plug-in does to the window.
        const std::int32_t width = window->width, height = window->height;
        if (width <= 0 || height <= 0 || width > LargestFrameSide || height > LargestFrameSide)
            continue;
        host::FramePages& frame = frames_.try_emplace(handle, placement_).first->second;
        frame.Fit(handle, width, height);
        host::Pixel* const pixels = frame.pixels();
        if (garbage != nullptr)
            for (std::size_t i = 0; i < frame.count(); ++i)
                pixels[i] = static_cast<host::Pixel>(garbage->Next());
        else
            std::fill(pixels, pixels + frame.count(), 0);
        host.Draw(handle, frame.record());
        // Checked before the window is counted, so a frame that caused a fault adds nothing to the
        // count or the digest.
        host.CheckFrame(frame);
        if (host.faulted())
            break;
        ++drawn.windows;
        // The size is mixed in so that blank windows of 2 by 8 and 4 by 4, with 16 equal pixels
        // each, give different digests.
        drawn.digest = Mix(Mix(drawn.digest, static_cast<std::uint32_t>(width)),
                           static_cast<std::uint32_t>(height));
        for (std::size_t i = 0; i < frame.count(); ++i)
            drawn.digest = Mix(drawn.digest, pixels[i]);
    }
    return drawn;
}

} // namespace orbhost
