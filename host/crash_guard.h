// The guard around every call into the plug-in: a crash, or a call that does not return
// within a time limit, ends that call and not the host. The host then calls nothing more of
// that plug-in. One guard for the process, set up before any plug-in is loaded; what it
// asks of the system is in one file per platform.
#pragma once

#include "host/checked_call.h"
#include "host/platform/platform.h"
#include "host/service_times.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

namespace host {

enum class FaultKind {
    Crashed,
    Hung,            // did not return within the time limit
    Interrupted,     // Ctrl-C came while the call did not return
    BrokeConvention, // returned with registers that a function keeps changed
    // Did what a plug-in must not and the host stopped: ended the process or the host's
    // thread, or called the host from a thread of its own. What it did is the verb.
    Forbidden,
};

// What ended a call into the plug-in.
struct PluginFault {
    FaultKind kind = FaultKind::Crashed;
    std::string call;        // the plug-in's function that was running: "DrawHook"
    std::int64_t frame = -1; // the frame it was called for; -1 at start-up
    std::string service;     // the host's service it had called and was inside, or empty
    std::string what;        // "access violation writing 0x00000000"
    std::string where;       // the address as module and offset: "ORB-1.0.dll+0x14d9"
};

// "the plug-in crashed in DrawHook at frame 12: access violation writing 0x00000000 at
// ORB-1.0.dll+0x14d9"; "the plug-in called ExitProcess(0) in DrawHook at frame 12 at
// ORB-1.0.dll+0x14d9"
std::string FaultText(const PluginFault& fault);

// The time limit of one call, unless the command line gives another.
constexpr double DefaultPluginTimeout = 5.0;

// Sets the crash handling and the watchdog up: once, before any plug-in is loaded. A call
// that has not returned within timeoutSeconds, or soon after Ctrl-C, is stopped; where it
// cannot be (its thread is blocked in the system), the last words are said and the process
// ends with abandonedStatus, or interruptedStatus after Ctrl-C.
void InstallCrashGuard(double timeoutSeconds, int abandonedStatus, int interruptedStatus);
// Whether the guard is set up and catches crashes on this build.
bool CrashGuardInstalled();

// The module whose code is the plug-in's: a call that does not return is stopped only while
// its thread runs there, never inside the host or the system. The first starts the
// watchdog. Its imports of the functions that end the process or the calling thread are
// the guard's from now on (on Windows its crash filter's too), where they were not made so
// while it loaded (see LoadingModule).
void GuardModule(ModuleHandle module);

// While this lives, the module being loaded from path is the plug-in: where the system tells
// of it once it is mapped, and before its own code runs, its imports are made the guard's.
class LoadingModule {
  public:
    explicit LoadingModule(const std::string& path);
    ~LoadingModule();
    LoadingModule(const LoadingModule&) = delete;
    LoadingModule& operator=(const LoadingModule&) = delete;

    // Whether the system told of the module as mapped: a load that fails after that failed
    // in the module's own entry function, which crashed or refused.
    bool mapped() const;
};

// What the guard found after a call into the plug-in, or between calls, that ended no call:
// a fault made on a thread other than the host's (a call of a host service, a crash, an end
// of the process), which the host's thread is to take as its own. Empty when there is none;
// a fault is handed out once.
std::optional<PluginFault> FoundElsewhere();
// What the plug-in did that the guard undid, in words, once for each module guarded: an
// unhandled-exception filter of its own set in the host's place, found after call. Empty
// when there is nothing new to say.
std::optional<std::string> GuardWarning(const char* call);

// Runs function(context) as the plug-in's call named call; false when it crashed or was
// stopped, which LastFault() then tells. A call made while another runs (a hook that a
// host service calls) belongs to the outer one: a fault inside it ends both.
bool RunGuarded(const char* call, void (*function)(void*), void* context);

template <typename Fn> bool Guarded(const char* call, Fn&& fn) {
    using Function = std::remove_reference_t<Fn>;
    return RunGuarded(
        call, [](void* context) { (*static_cast<Function*>(context))(); },
        const_cast<void*>(static_cast<const void*>(&fn)));
}

// The last fault, once RunGuarded has returned false.
const PluginFault& LastFault();

// The frame that the calls from now on belong to; -1 before the first.
void SetGuardFrame(std::int64_t frame);
std::int64_t GuardFrame();

// Marks the host's service that the plug-in called, while it runs: a crash inside it names
// it. The service runs in the host's floating-point modes. Called from a thread other than
// the host's, it touches nothing of the host's: the finding names the service and the
// caller's address, and the thread is held there for good, never to call on into a host that
// may be unloading the plug-in or ending. On the host's thread the service times itself.
class InHostService {
  public:
    InHostService(const char* name, const void* caller);
    ~InHostService();
    InHostService(const InHostService&) = delete;
    InHostService& operator=(const InHostService&) = delete;

  private:
    // First, so that its slice takes in the switch of the modes either way.
    ServiceTimer timer_;
    InHostModes modes_;
};

// What must still be done when the process ends inside a call that cannot be stopped:
// finishing the files that are being written. Said on the watchdog's thread while the
// plug-in's is held, the newest first, for as long as this lives.
class LastWords {
  public:
    explicit LastWords(std::function<void(const PluginFault&)> words);
    ~LastWords();
    LastWords(const LastWords&) = delete;
    LastWords& operator=(const LastWords&) = delete;

  private:
    std::function<void(const PluginFault&)> words_;
    LastWords* older_;

    friend void SayLastWords(const PluginFault& fault);
};

// Says every last word, newest first. For the platform's half of the guard.
void SayLastWords(const PluginFault& fault);

} // namespace host
