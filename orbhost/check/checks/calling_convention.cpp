// Calling convention and machine state: every call into the plug-in goes through the host's
// checked call, which sees what each call gave back otherwise than it found it. The check
// makes calls of every kind a host makes (the start-up, the hooks, frames, keys, a click,
// the shutdown) and says what the host found: a broken convention ends the plug-in there;
// changed floating-point modes and values left on the x87 stack, which a run lives with, are
// failures here all the same, as a DLL that changes the FPU's modes breaks the arithmetic of
// a host that does not look.
#include "orbhost/check/checks/checks.h"
#include "orbhost/check/plugin_session.h"

#include "host/checked_call.h"

namespace orbhost {

namespace {

constexpr int FramesBeforeKeys = 3;
constexpr int FramesAfterKeys = 3;
// A few keys beside the open key, so that calls come from KeyHook too and the frames after
// them draw what the keys changed: C, A and 1.
constexpr std::int32_t Keys[] = {67, 65, 49};

// "ESP, EBX, ESI, EDI, EBP": what the processor's thunk keeps, in its own names.
std::string KeptRegisters() {
    std::string names;
    for (int i = 0; i < host::KeptRegisterCount; ++i)
        names += std::string(i == 0 ? "" : ", ") + host::KeptRegisterNames[i];
    return names;
}

void DrawFrames(host::Host& host, FrameBench& bench, SeededRandom& random, std::int64_t& frame,
                int count) {
    for (int i = 0; i < count && !host.faulted(); ++i) {
        host::SetGuardFrame(frame++);
        host.aircraft = CalmAircraft(random);
        bench.DrawAll(host);
    }
}

} // namespace

CheckOutcome CheckCallingConvention(const CheckContext& context) {
    host::Host host;
    Findings findings;
    host.onWarning = [&findings](host::PluginWarning kind, const std::string& text) {
        if (kind == host::PluginWarning::MachineState)
            findings.Fail(text);
        else
            findings.Warn(text);
    };
    if (std::optional<CheckOutcome> failed = LoadQuietlyAndOpen(host, context.plugin))
        return *failed;
    if (auto fault = FaultOutcome(host, "at start-up"))
        return *fault;

    SeededRandom random(context.seed);
    FrameBench bench;
    std::int64_t frame = 0;
    DrawFrames(host, bench, random, frame, FramesBeforeKeys);
    for (const std::int32_t key : Keys)
        host.PressKey(key);
    DrawFrames(host, bench, random, frame, FramesAfterKeys);
    for (const host::Window& window : host.windows()) {
        host.MouseEvent(window.handle, 1, 1, 1);
        host.SpareWindow(window.handle);
    }
    DrawFrames(host, bench, random, frame, 1);
    if (auto fault = FaultOutcome(host, "in the hooks"))
        return *fault;
    host.Shutdown();
    if (auto fault = FaultOutcome(host, "at shutdown"))
        return *fault;
    return findings.Outcome("every call from DLLGetSDKVersion to DLLKill gave back " +
                            KeptRegisters() +
                            ", the direction flag, the x87 control word and stack and MXCSR as "
                            "it found them");
}

} // namespace orbhost
