// The guard around every call into the plug-in: a crash, or a call that does not return
// within a time limit, ends that call and not the host. The host then calls nothing more of
// that plug-in. One guard for the process, set up before any plug-in is loaded; what it
// asks of the system is in one file per platform.
#pragma once

#include "host/checked_call.h"
#include "host/platform/platform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace host {

enum class FaultKind {
    Crashed,
    Hung,            // did not return within the time limit
    Interrupted,     // Ctrl-C came while the call did not return
    BrokeConvention, // returned with registers that a function keeps changed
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
// watchdog.
void GuardModule(ModuleHandle module);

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
// it. The service runs in the host's floating-point modes.
class InHostService {
  public:
    explicit InHostService(const char* name);
    ~InHostService();
    InHostService(const InHostService&) = delete;
    InHostService& operator=(const InHostService&) = delete;

  private:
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
