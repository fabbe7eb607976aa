// The portable half of the crash guard: the calls' bookkeeping, the watchdog's judgement,
// the last words and the text of a fault.
#include "host/crash_guard.h"

#include "host/platform/crash_guard_state.h"

#include <cstdio>
#include <thread>

namespace host {

namespace {

GuardState guard;
LastWords* newestWords = nullptr;

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

} // namespace

GuardState& Guard() {
    return guard;
}

PluginFault GuardState::FaultHere(FaultKind kind, std::string what, std::string where) const {
    PluginFault found;
    found.kind = kind;
    found.frame = frame;
    found.what = std::move(what);
    found.where = std::move(where);
    for (int level = std::min(depth, Deepest) - 1; level >= 0; --level) {
        const GuardLevel& running = levels[level];
        if (running.service && found.service.empty() && found.call.empty())
            found.service = running.name;
        if (!running.service) {
            found.call = running.name;
            break;
        }
    }
    return found;
}

std::string StoppedText(FaultKind kind, double timeout) {
    if (kind == FaultKind::Interrupted)
        return "Ctrl-C came while it ran";
    return "it did not return within " + SecondsText(timeout);
}

std::string FaultText(const PluginFault& fault) {
    const char* verb = fault.kind == FaultKind::Crashed           ? "crashed"
                       : fault.kind == FaultKind::Hung            ? "hung"
                       : fault.kind == FaultKind::BrokeConvention ? "broke the calling convention"
                                                                  : "was stopped";
    std::string text = std::string("the plug-in ") + verb + " in " + fault.call;
    if (fault.frame >= 0)
        text += " at frame " + std::to_string(fault.frame);
    if (!fault.service.empty())
        text += ", inside the host's " + fault.service;
    text += ": " + fault.what;
    if (!fault.where.empty())
        text += (fault.kind == FaultKind::Crashed ? " at " : "; it was at ") + fault.where;
    return text;
}

void Abandon(FaultKind kind, const std::string& where) {
    SayLastWords(guard.FaultHere(kind, StoppedText(kind, guard.timeout), where));
    std::fflush(stderr);
    EndProcess(kind == FaultKind::Interrupted ? guard.interruptedStatus : guard.abandonedStatus);
}

std::optional<FaultKind> CallWatch::Look(std::uint32_t calls, Clock::time_point now, double timeout,
                                         bool interrupted) {
    if (calls != seen_) {
        seen_ = calls;
        since_ = now;
        return std::nullopt;
    }
    if (calls % 2 == 0)
        return std::nullopt;
    if (interrupted && now - since_ >= InterruptedCallLimit)
        return FaultKind::Interrupted;
    if (std::chrono::duration<double>(now - since_).count() >= timeout)
        return FaultKind::Hung;
    return std::nullopt;
}

void WatchCalls(void (*stop)(std::uint32_t calls, FaultKind kind)) {
    CallWatch watch;
    while (!guard.ending.load()) {
        std::this_thread::sleep_for(WatchdogLook);
        const std::uint32_t calls = guard.calls.load();
        if (const std::optional<FaultKind> kind =
                watch.Look(calls, CallWatch::Clock::now(), guard.timeout, Interrupted()))
            stop(calls, *kind);
    }
}

const PluginFault& LastFault() {
    return guard.fault;
}

void SetGuardFrame(std::int64_t frame) {
    guard.frame = frame;
}

std::int64_t GuardFrame() {
    return guard.frame;
}

bool CrashGuardInstalled() {
    return guard.installed;
}

InHostService::InHostService(const char* name) {
    guard.Push(name, true);
}

InHostService::~InHostService() {
    guard.Pop();
}

LastWords::LastWords(std::function<void(const PluginFault&)> words)
    : words_(std::move(words)), older_(newestWords) {
    newestWords = this;
}

LastWords::~LastWords() {
    newestWords = older_;
}

void SayLastWords(const PluginFault& fault) {
    for (LastWords* words = newestWords; words != nullptr; words = words->older_)
        words->words_(fault);
}

} // namespace host
