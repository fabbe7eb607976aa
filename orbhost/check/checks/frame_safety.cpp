// Frame safety: the plug-in draws into the frame memory of every run, its pixels against a
// no-access page at their end with a pad before the first that is checked after each
// DrawHook, and in a second load against one at their start, where a touch before the first
// pixel is a crash at once, a read included, which no pad can see. A touch outside the
// pixels is named with its offset and the x and y it would be at; the FrameBuffer record and
// the service table are on read-only pages, where a write is a crash naming the record.
#include "orbhost/check/checks/checks.h"
#include "orbhost/check/plugin_session.h"

namespace orbhost {

namespace {

constexpr int FramesBeforeKeys = 3;
constexpr int FramesAfterKeys = 5;
// Keys beside the open key, after which the plug-in may draw otherwise: C, A and 1.
constexpr std::int32_t Keys[] = {67, 65, 49};

struct Placed {
    host::FramePlacement placement;
    const char* words;
};

constexpr Placed Placements[] = {
    {host::FramePlacement::AgainstEnd, "with the pixels against a no-access page at their end"},
    {host::FramePlacement::AgainstStart, "with the pixels against a no-access page at their start"},
};

struct Flown {
    std::optional<CheckOutcome> fault;
    int windows = 0; // frames of windows drawn
};

// A fresh load flown with its frames laid so: start-up, its display opened, frames, keys,
// frames, shutdown.
Flown Fly(const CheckContext& context, const Placed& placed) {
    Flown flown;
    host::Host host;
    flown.fault = LoadQuietlyAndOpen(host, context.plugin);
    if (flown.fault)
        return flown;
    SeededRandom random(context.seed);
    FrameBench bench(placed.placement);
    for (int frame = 0; frame < FramesBeforeKeys + FramesAfterKeys && !host.faulted(); ++frame) {
        if (frame == FramesBeforeKeys)
            for (const std::int32_t key : Keys)
                host.PressKey(key);
        host::SetGuardFrame(frame);
        host.aircraft = CalmAircraft(random);
        flown.windows += bench.DrawAll(host).windows;
    }
    host.Shutdown();
    flown.fault = FaultOutcome(host, placed.words);
    return flown;
}

} // namespace

CheckOutcome CheckFrameSafety(const CheckContext& context) {
    Findings findings;
    for (const Placed& placed : Placements) {
        const Flown flown = Fly(context, placed);
        if (flown.fault)
            return *flown.fault;
        if (flown.windows == 0) {
            findings.Warn("no window opened on the key W: no frame to guard");
            break;
        }
    }
    return findings.Outcome("no touch outside the frame's pixels, with them against a no-access "
                            "page at their end and at their start; the FrameBuffer record and "
                            "the service table left as they were");
}

} // namespace orbhost
