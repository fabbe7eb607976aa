// Service calls by phase: none in DLLInitPrivate; in DLLInit only LoadFont and
// RegisterWindowType; in the hooks only the services this host offers; in DLLKill only
// UnloadFont; and none from a thread of the plug-in's own, while it runs or once DLLKill has
// returned. The host holds such a thread where it calls and tells of it after the call into
// the plug-in that was running, as in every run; after DLLKill the check asks itself.
#include "orbhost/check/checks/checks.h"
#include "orbhost/check/plugin_session.h"

#include <chrono>
#include <initializer_list>
#include <thread>

namespace orbhost {

namespace {

// How long the check waits after DLLKill for calls of a thread the plug-in left running.
constexpr std::chrono::milliseconds AfterKill{200};
constexpr int Frames = 5;
// Keys beside the open key, after which the plug-in may call otherwise: C, A and 1.
constexpr std::int32_t Keys[] = {67, 65, 49};

// Fails for every call in the log that the phase does not allow, and clears the log.
void Allow(host::Host& host, const char* phase, std::initializer_list<int> allowed,
           Findings& findings) {
    for (const host::ServiceCall& call : host.log.calls()) {
        bool fits = false;
        for (const int slot : allowed)
            fits = fits || slot == call.slot;
        if (!fits) {
            findings.Fail(std::string(phase) + " called " + SlotText(call.slot));
            break;
        }
    }
    host.log.Clear();
}

// In a hook, every service this host offers.
void AllowOffered(host::Host& host, const char* hook, Findings& findings) {
    if (const std::optional<int> slot = SlotNotEmulated(host.log))
        findings.Fail(std::string(hook) + " called " + SlotText(*slot));
    host.log.Clear();
}

} // namespace

CheckOutcome CheckServiceCalls(const CheckContext& context) {
    host::Host host;
    if (host::Result<> loaded = host.Load(context.plugin); !loaded)
        return LoadFailure(loaded.error());
    Findings findings;
    host.GetSDKVersion();
    host.log.Clear();
    host.InitPrivate(host.services.data(), host.referenceNumber);
    Allow(host, "DLLInitPrivate", {}, findings);
    host.Init();
    Allow(host, "DLLInit", {host::SlotLoadFont, host::SlotRegisterWindowType}, findings);
    if (auto fault = FaultOutcome(host, "at start-up"))
        return *fault;

    SeededRandom random(context.seed);
    FrameBench bench;
    host.RunStartHook();
    AllowOffered(host, "StartHook", findings);
    host.PressKey(OpenKey);
    AllowOffered(host, "KeyHook", findings);
    for (int frame = 0; frame < 2 * Frames && !host.faulted(); ++frame) {
        if (frame == Frames) {
            for (const std::int32_t key : Keys)
                host.PressKey(key);
            AllowOffered(host, "KeyHook", findings);
        }
        host::SetGuardFrame(frame);
        host.aircraft = CalmAircraft(random);
        bench.DrawAll(host);
        AllowOffered(host, "DrawHook", findings);
    }
    for (const host::Window& window : host.windows()) {
        host.MouseEvent(window.handle, 1, 1, 1);
        AllowOffered(host, "MouseHook", findings);
        host.SpareWindow(window.handle);
        AllowOffered(host, "SpareWindowHook", findings);
    }
    // The host closes what is left open, as it does before DLLKill.
    while (!host.windows().empty() && !host.faulted())
        host.CloseWindow(host.windows().front().handle);
    AllowOffered(host, "DestroyDataHook", findings);
    if (auto fault = FaultOutcome(host, "in the hooks"))
        return *fault;

    host.Kill();
    Allow(host, "DLLKill", {host::SlotUnloadFont}, findings);
    if (auto fault = FaultOutcome(host, ""))
        return *fault;
    std::this_thread::sleep_for(AfterKill);
    if (const std::optional<host::PluginFault> found = host::FoundElsewhere())
        return OutcomeOfFault(*found, "after DLLKill had returned");
    return findings.Outcome(
        "none in DLLInitPrivate; DLLInit, the hooks and DLLKill called only what they may");
}

} // namespace orbhost
