// The crash guard's bookkeeping, shared by its portable half and the platform's: which calls
// into the plug-in and which host services are running, and what the watchdog sees of them.
#pragma once

#include "host/crash_guard.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace host {

// A finding made on a thread other than the host's, in parts that need no memory to keep:
// the host's thread puts it into words as it takes it (FoundElsewhere). The first thread to
// claim it writes it; that thread, and every other one that finds something after it, is
// held for good.
struct Elsewhere {
    std::atomic<bool> claimed{false};
    std::atomic<bool> ready{false};
    bool taken = false; // by the host's thread
    FaultKind kind = FaultKind::Forbidden;
    // A crash, which the platform's half keeps as it caught it and puts into words; else
    // what holds the words.
    bool crash = false;
    char what[160] = {};
    std::uintptr_t address = 0;
};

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
    Elsewhere elsewhere;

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

// Whether the thread running is the host's, the one that calls the plug-in; every thread is
// while the guard is not installed. Every host service asks: it reads no more than a word.
bool OnCallingThread();
// Holds the thread running for good, taking no signal.
[[noreturn]] void HoldThread();
// An address as the module that holds it and the offset into it.
std::string AddressText(std::uintptr_t address);
// The crash that a thread other than the host's met, in words.
std::string ElsewhereCrashText();
// The call running on the host's thread ends here as a crash does, as a fault of what: the
// platform's way back to the outermost guarded call.
[[noreturn]] void EndCall(const char* what, std::uintptr_t address);
// The name of the plug-in's code that runs as the system loads and unloads it, outside
// every call: a fault there names it.
extern const char* const EntryCallName;

// The plug-in did what, a thing that ends the process or the host's thread, from the
// instruction at address. The call running ends as if it crashed; where none runs (the
// plug-in is being loaded or unloaded), the last words are said and the process ends; on a
// thread other than the host's, it is that thread's finding and the thread is held.
[[noreturn]] void Forbid(const char* what, std::uintptr_t address);
// Forbid, for a trap of a function the plug-in called: what in the words format makes of the
// function's argument ("called exit(%ld)"), at the address the trap returns to.
[[noreturn]] void ForbidCall(const char* format, long value, void* returnAddress);
// The address a trap returns to, as Forbid takes it.
std::uintptr_t CallerAddress(void* returnAddress);
// Keeps a finding of a thread other than the host's for the host's thread, where none is
// kept already, and holds the thread.
[[noreturn]] void FindElsewhere(FaultKind kind, const char* what, std::uintptr_t address);
// The two halves of it: whether this thread is the first to find, which then keeps its
// finding; what is null for a crash, which the platform keeps as it caught it.
bool ClaimElsewhere();
void KeepElsewhere(FaultKind kind, const char* what, std::uintptr_t address);
// A new module is guarded: what a thread found of the one before is past. Its threads that
// are held stay held.
void ForgetElsewhere();

// Makes the module's imports of the functions that end the process or the host's thread
// the guard's traps (on Windows, those of SetUnhandledExceptionFilter and GetProcAddress
// too); the platform's import traps.
void TrapImports(ModuleHandle module);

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
