#include "orbhost/batch/player.h"

#include "host/platform/platform.h"
#include "host/tick_clock.h"
#include "orbhost/hosting/event_delivery.h"
#include "orbhost/scenario/frame_clock.h"
#include "orbhost/scenario/interpolation.h"

namespace orbhost {

namespace {

// Frame n drawn: the aircraft set, the events due delivered, and the whole screen painted
// when an output needs it.
FrameFacts DrawFrame(std::int64_t n, const Scenario& scenario, FrameClock& clock, ProgramHost& host,
                     std::span<const std::unique_ptr<FrameSink>> outputs) {
    host::SetGuardFrame(n);
    FrameFacts facts;
    facts.begin = host::Ticks();
    facts.number = n;
    facts.time = clock.TimeOf(n);
    host.SetAircraft(ValuesAt(scenario.keyFrames, facts.time));
    facts.aircraft = host.host().aircraft;
    facts.events = clock.Due(n);
    for (const Event& event : facts.events)
        DeliverEvent(event, host);
    // Every output is asked, whatever those before it answered.
    for (const std::unique_ptr<FrameSink>& output : outputs)
        facts.painted = output->Before(n, host) || facts.painted;
    ProgramHost::FrameDrawn drawn = host.DrawFrame(facts.painted);
    facts.drawn = std::move(drawn.windows);
    facts.drawHookMicroseconds = drawn.drawHookMicroseconds;
    facts.ownMicroseconds = drawn.ownMicroseconds;
    facts.hookBegin = drawn.hookBegin;
    facts.hookEnd = drawn.hookEnd;
    facts.paintBegin = drawn.paintBegin;
    facts.paintEnd = drawn.paintEnd;
    return facts;
}

} // namespace

host::Result<PlayResult> Play(const Scenario& scenario, ProgramHost& host, const RunPlan& plan,
                              std::span<const std::unique_ptr<FrameSink>> outputs,
                              const AbandonedPlay& abandoned) {
    PlayResult result;
    // The first failure stops the run after its frame.
    host::Result<> status = host::Done{};
    // A call that cannot be stopped ends the process inside this loop: the frames before it
    // are all in the outputs.
    const host::LastWords finishing([&](const host::PluginFault& fault) {
        if (status)
            for (const std::unique_ptr<FrameSink>& output : outputs)
                output->Abandon();
        if (abandoned)
            abandoned(result, fault);
    });
    FrameClock clock(scenario);
    for (std::int64_t n = 0; n <= plan.lastFrame && status; ++n) {
        const FrameFacts facts = DrawFrame(n, scenario, clock, host, outputs);
        // The frame that the plug-in faulted in is not had: the run ends before it.
        if (host.host().faulted()) {
            result.fault = *host.host().fault();
            break;
        }
        result.frames = n + 1;
        if (!facts.drawn.empty())
            result.drawHookTimes.Add(facts.drawHookMicroseconds, facts.ownMicroseconds);
        for (auto output = outputs.begin(); output != outputs.end() && status; ++output)
            status = (*output)->Take(facts, host, result);
        if (host::Interrupted()) {
            result.interrupted = true;
            break;
        }
    }
    const bool kept = static_cast<bool>(status);
    for (auto output = outputs.rbegin(); output != outputs.rend(); ++output)
        if (const host::Result<> stopped = (*output)->Stop(kept); status && !stopped)
            status = stopped;
    if (!status)
        return host::Failure{status.error()};
    return result;
}

} // namespace orbhost
