// Determinism: one seeded flight flown again gives the same pixels, frame by frame: after an
// unload and a fresh load, on frames that hold garbage before each draw instead of zeros (a
// plug-in that reads pixels it never wrote), and, compared by the runner, in two fresh
// processes. At level 3, a kill and a new start-up without unloading is flown too, as a note:
// a plug-in may keep its state over that.
#include "orbhost/check/checks/checks.h"
#include "orbhost/check/plugin_session.h"

#include <cstdio>
#include <vector>

namespace orbhost {

namespace {

constexpr int Frames = 30;

struct Flown {
    std::vector<std::uint64_t> digests; // a frame's each
    int windows = 0;                    // frames of windows drawn
    std::optional<CheckOutcome> fault;
};

// The seeded flight on a host that has the plug-in started and its display opened.
void Fly(host::Host& host, std::uint64_t seed, bool garbage, Flown& flown) {
    SeededRandom random(seed);
    SeededRandom filling(seed ^ 0x5DEECE66Dull);
    FrameBench bench;
    for (int frame = 0; frame < Frames && !host.faulted(); ++frame) {
        host::SetGuardFrame(frame);
        host.aircraft = CalmAircraft(random);
        const FrameBench::Drawn drawn = bench.DrawAll(host, garbage ? &filling : nullptr);
        flown.digests.push_back(drawn.digest);
        flown.windows += drawn.windows;
    }
    flown.fault = FaultOutcome(host, "");
}

Flown FlyFresh(const CheckContext& context, bool garbage) {
    Flown flown;
    host::Host host;
    flown.fault = LoadQuietlyAndOpen(host, context.plugin);
    if (flown.fault)
        return flown;
    Fly(host, context.seed, garbage, flown);
    return flown;
}

// The first frame whose pixels differ, or -1.
int FirstDifference(const Flown& one, const Flown& other) {
    for (std::size_t frame = 0; frame < one.digests.size(); ++frame)
        if (frame >= other.digests.size() || one.digests[frame] != other.digests[frame])
            return static_cast<int>(frame);
    return one.digests.size() == other.digests.size() ? -1 : static_cast<int>(one.digests.size());
}

std::string Fingerprint(const Flown& flown) {
    std::uint64_t all = 0xCBF29CE484222325ull;
    for (const std::uint64_t digest : flown.digests)
        all = (all ^ digest) * 0x100000001B3ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(all));
    return text;
}

// Killed and started again in the same module: the flight again.
Flown FlyAfterKill(const CheckContext& context) {
    Flown flown;
    host::Host host;
    flown.fault = LoadQuietlyAndOpen(host, context.plugin);
    if (flown.fault)
        return flown;
    Flown first;
    Fly(host, context.seed, false, first);
    while (!host.windows().empty() && !host.faulted())
        host.CloseWindow(host.windows().front().handle);
    host.Kill();
    host.hooks.fill(host::Host::HookMarker());
    host.InitPrivate(host.services.data(), host.referenceNumber);
    host.Init();
    host.RunStartHook();
    host.PressKey(OpenKey);
    Fly(host, context.seed, false, flown);
    return flown;
}

} // namespace

CheckOutcome CheckDeterminism(const CheckContext& context) {
    const Flown first = FlyFresh(context, false);
    if (first.fault)
        return *first.fault;
    const Flown again = FlyFresh(context, false);
    if (again.fault)
        return *again.fault;
    const Flown garbage = FlyFresh(context, true);
    if (garbage.fault)
        return *garbage.fault;
    Findings findings;
    if (first.windows == 0)
        findings.Warn("no window opened on the key W: no pixels to compare");
    const int reloaded = FirstDifference(first, again);
    const int filled = FirstDifference(first, garbage);
    if (reloaded >= 0)
        findings.Fail("the pixels differ after an unload and a fresh load, from frame " +
                      std::to_string(reloaded));
    else if (filled >= 0)
        findings.Fail("the pixels differ when the frame held garbage before the draw, from "
                      "frame " +
                      std::to_string(filled) +
                      ": the plug-in leaves pixels unwritten or reads them");
    if (context.level >= 3) {
        const Flown killed = FlyAfterKill(context);
        if (killed.fault)
            return *killed.fault;
        if (const int frame = FirstDifference(first, killed); frame >= 0)
            findings.Note("after DLLKill and a new start-up without unloading the pixels differ "
                          "from frame " +
                          std::to_string(frame) + ": the plug-in keeps its state over a kill");
        else
            findings.Note("after DLLKill and a new start-up without unloading the pixels are "
                          "the same");
    }
    CheckOutcome outcome =
        findings.Outcome(std::to_string(first.digests.size()) +
                         " frames the same after a fresh load and on a frame of garbage");
    outcome.fingerprint = Fingerprint(first);
    return outcome;
}

} // namespace orbhost
