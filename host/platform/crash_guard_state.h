// The crash guard's bookkeeping, shared by its portable half and the platform's: which calls
// into the plug-in and which host services are running, and what the watchdog sees of them.
#pragma once

#include "host/crash_guard.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace host {

// One call being run: the plug-in's, or a host service that the plug-in called.
struct GuardLevel {
    const char* name;
    bool service;
};

struct GuardState {
    // Deeper than a plug-in's calls go through the host's services and back; levels past it
    // are counted, not named.
    static constexpr int Deepest = 16;
    GuardLevel levels[Deepest] = {};
    int depth = 0;
    int depthOutside = 0; // when the outermost call began: what a fault goes back to
    std::int64_t frame = -1;
    // Counts the outermost calls' starts and ends: odd while one runs. The watchdog reads it
    // from its own thread.
    std::atomic<std::uint32_t> calls{0};
    // Set as the process ends normally: the watchdog then returns, to be joined.
    std::atomic<bool> ending{false};
    double timeout = DefaultPluginTimeout;
    int abandonedStatus = 1;
    int interruptedStatus = 1;
    bool installed = false;
    PluginFault fault;

    void Push(const char* name, bool service) {
        if (depth < Deepest)
            levels[depth] = GuardLevel{name, service};
        ++depth;
    }
    void Pop() { --depth; }
    // Whether an outermost guarded call is running, the one that a fault goes back to.
    bool Running() const { return calls.load() % 2 == 1; }
    // A fault of this kind in the innermost call running now.
    PluginFault FaultHere(FaultKind kind, std::string what, std::string where) const;
};

GuardState& Guard();

// The words of a fault that the watchdog stopped: "did not return within 5 s".
std::string StoppedText(FaultKind kind, double timeout);
// Says the last words of a call that could not be stopped and ends the process; where is
// the address its thread was held at.
[[noreturn]] void Abandon(FaultKind kind, const std::string& where);
// Ends the process at once with status, running nothing of the plug-in's.
[[noreturn]] void EndProcess(int status);

// The watchdog's view of the calls: a look every WatchdogLook, each with the counter of
// calls, tells when the call running has run too long.
constexpr std::chrono::milliseconds WatchdogLook{50};
// A call that Ctrl-C came during is stopped once it has run this long: the run looks at
// Ctrl-C after each frame, so only a call that does not return needs stopping.
constexpr std::chrono::milliseconds InterruptedCallLimit{200};

class CallWatch {
  public:
    using Clock = std::chrono::steady_clock;
    // The kind of stop the call running needs, if any.
    std::optional<FaultKind> Look(std::uint32_t calls, Clock::time_point now, double timeout,
                                  bool interrupted);

  private:
    std::uint32_t seen_ = 0;
    Clock::time_point since_;
};

// The watchdog's loop, on a thread of the platform's own: stop is the platform's way of
// stopping the call that the counter shows running. Returns once the process is ending.
void WatchCalls(void (*stop)(std::uint32_t calls, FaultKind kind));

} // namespace host
