// Cost: the time of DLLInit, and the plug-in's own part of a frame as a run measures it: its
// DrawHook less the host's services it called, which time themselves. A warning above 100 ms
// for DLLInit or above the frame budget for the median frame; a failure for a median frame
// longer than a whole frame at 60 Hz.
#include "orbhost/check/checks/checks.h"
#include "orbhost/check/plugin_session.h"
#include "orbhost/hosting/program_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace orbhost {

namespace {

constexpr double SlowInit = 100.0; // ms

int FramesAt(int level) {
    return level >= 3 ? 1000 : 200;
}

std::string Figure(double value, const char* unit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

// DLLInit alone, in a host whose services do no more than record.
std::optional<double> InitMilliseconds(const CheckContext& context,
                                       std::optional<CheckOutcome>& fault) {
    host::Host host;
    if (host::Result<> loaded = host.Load(context.plugin); !loaded) {
        fault = LoadFailure(loaded.error());
        return std::nullopt;
    }
    host.log.SetRecording(false);
    host.GetSDKVersion();
    host.InitPrivate(host.services.data(), host.referenceNumber);
    const auto start = std::chrono::steady_clock::now();
    host.Init();
    const double taken =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    host.Kill();
    fault = FaultOutcome(host, "");
    return taken;
}

} // namespace

CheckOutcome CheckCost(const CheckContext& context) {
    std::optional<CheckOutcome> fault;
    const std::optional<double> init = InitMilliseconds(context, fault);
    if (fault)
        return *fault;
    Findings findings;
    if (*init > SlowInit)
        findings.Warn("DLLInit took " + Figure(*init, "ms") + ", more than " +
                      Figure(SlowInit, "ms"));

    ProgramHost program(context.fontFolder);
    if (host::Result<> started = program.Start(context.plugin); !started) {
        if (auto crash = FaultOutcome(program.host(), "at start-up"))
            return *crash;
        return LoadFailure(started.error());
    }
    program.host().RunStartHook();
    program.host().PressKey(OpenKey);
    SeededRandom random(context.seed);
    std::vector<double> own;
    const int frames = FramesAt(context.level);
    own.reserve(static_cast<std::size_t>(frames));
    for (int frame = 0; frame < frames && !program.host().faulted(); ++frame) {
        host::SetGuardFrame(frame);
        program.host().aircraft = CalmAircraft(random);
        const ProgramHost::FrameDrawn drawn = program.DrawFrame(false);
        if (!drawn.windows.empty())
            own.push_back(drawn.ownMicroseconds);
    }
    if (auto crash = FaultOutcome(program.host(), "timing frames"))
        return *crash;
    const std::string initText = "DLLInit " + Figure(*init, "ms");
    if (own.empty()) {
        findings.Warn("no window opened on the key W: no frame to time");
        return findings.Outcome(initText);
    }
    std::sort(own.begin(), own.end());
    const double median = own[own.size() / 2];
    const double worst = own.back();
    if (median > WholeFrame)
        findings.Fail("the plug-in's own part of a frame takes " + Figure(median, "us") +
                      " (median), more than a whole frame at 60 Hz");
    else if (median > context.frameBudget)
        findings.Warn("the plug-in's own part of a frame takes " + Figure(median, "us") +
                      " (median), more than the budget of " + Figure(context.frameBudget, "us"));
    return findings.Outcome(initText + "; own part of a frame " + Figure(median, "us") +
                            " median, " + Figure(worst, "us") + " worst of " +
                            std::to_string(own.size()) + " frames");
}

} // namespace orbhost
