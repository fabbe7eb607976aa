// The portable half of the crash guard: the calls' bookkeeping, the watchdog's judgement,
// the last words and the text of a fault.
#include "host/crash_guard.h"

#include "host/platform/crash_guard_state.h"

#include <cstdio>
#include <thread>

namespace host {

namespace {

GuardState guard;
// Head of a chain threaded through the LastWords objects themselves, so adding or removing one
// allocates nothing.
LastWords* newestWords = nullptr;

// With %g, 5.0 becomes "5 s" and 0.25 becomes "0.25 s".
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
    // Walks from the innermost level outwards and stops at the first that is no service. With
    // DrawHook at level 0 and two nested services above it, the inner service is named and the
    // call is DrawHook. The depth can exceed the levels stored, hence the min.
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
    // What a plug-in did that it must not is the verb itself.
    const bool forbidden = fault.kind == FaultKind::Forbidden;
    // A hang in DrawHook at frame 12 under a limit of 5 reads "the plug-in hung in DrawHook at
    // frame 12: it did not return within 5 s; it was at" and then the address.
    const std::string verb = forbidden                          ? fault.what
                             : fault.kind == FaultKind::Crashed ? "crashed"
                             : fault.kind == FaultKind::Hung    ? "hung"
                             : fault.kind == FaultKind::BrokeConvention
                                 ? "broke the calling convention"
                                 : "was stopped";
    std::string text = "the plug-in " + verb;
    if (!fault.call.empty())
        text += " in " + fault.call;
    // Frame 0 is named; only the negative start-up value is left out.
    if (fault.frame >= 0)
        text += " at frame " + std::to_string(fault.frame);
    if (!fault.service.empty())
        text += ", inside the host's " + fault.service;
    // For a forbidden act these words already stand as the verb.
    if (!forbidden)
        text += ": " + fault.what;
    if (!fault.where.empty())
        text +=
            (fault.kind == FaultKind::Hung || fault.kind == FaultKind::Interrupted ? "; it was at "
                                                                                   : " at ") +
            fault.where;
    return text;
}

void Forbid(const char* what, std::uintptr_t address) {
    if (!OnCallingThread()) {
        // As large as the field it is copied into, so a long text is cut once, here.
        char words[sizeof guard.elsewhere.what];
        std::snprintf(words, sizeof words, "%s from a thread of its own", what);
        FindElsewhere(FaultKind::Forbidden, words, address);
    }
    // A running call can be ended by itself; with none running, the process ends below.
    if (guard.Running())
        EndCall(what, address);
    PluginFault fault = guard.FaultHere(FaultKind::Forbidden, what, AddressText(address));
    // With no call running there is no level to take a name from.
    fault.call = EntryCallName;
    SayLastWords(fault);
    std::fflush(stderr);
    EndProcess(guard.abandonedStatus);
}

std::uintptr_t CallerAddress(void* returnAddress) {
    return reinterpret_cast<std::uintptr_t>(returnAddress);
}

void ForbidCall(const char* format, long value, void* returnAddress) {
    char what[96];
    // The format must take exactly one long; text beyond the buffer is cut.
    std::snprintf(what, sizeof what, format, value);
    Forbid(what, CallerAddress(returnAddress));
}

bool ClaimElsewhere() {
    // exchange gives back the old value, so just one of several racing threads sees false and
    // wins.
    return !guard.elsewhere.claimed.exchange(true);
}

void KeepElsewhere(FaultKind kind, const char* what, std::uintptr_t address) {
    Elsewhere& found = guard.elsewhere;
    found.kind = kind;
    found.crash = what == nullptr;
    if (what != nullptr)
        std::snprintf(found.what, sizeof found.what, "%s", what);
    found.address = address;
    // Set last: FoundElsewhere reads the other fields only after it sees this, so it never meets a
    // half-written finding.
    found.ready = true;
}

void FindElsewhere(FaultKind kind, const char* what, std::uintptr_t address) {
    if (ClaimElsewhere())
        KeepElsewhere(kind, what, address);
    // Held whether or not the claim was won; a loser's finding is dropped.
    HoldThread();
}

std::optional<PluginFault> FoundElsewhere() {
    Elsewhere& found = guard.elsewhere;
    if (found.taken || !found.ready.load())
        return std::nullopt;
    found.taken = true;
    PluginFault fault;
    fault.kind = found.kind;
    // The frame current at pick-up, which may be later than the one the fault happened in.
    fault.frame = guard.frame;
    if (found.crash) {
        fault.call = "a thread other than the host's";
        fault.what = ElsewhereCrashText();
    } else {
        fault.what = found.what;
    }
    fault.where = AddressText(found.address);
    return fault;
}

void ForgetElsewhere() {
    Elsewhere& found = guard.elsewhere;
    found.taken = false;
    found.ready = false;
    // Released last: if a thread could claim earlier, its fresh ready flag might be wiped by the
    // line above.
    found.claimed = false;
}

void Abandon(FaultKind kind, const std::string& where) {
    SayLastWords(guard.FaultHere(kind, StoppedText(kind, guard.timeout), where));
    std::fflush(stderr);
    EndProcess(kind == FaultKind::Interrupted ? guard.interruptedStatus : guard.abandonedStatus);
}

std::optional<FaultKind> CallWatch::Look(std::uint32_t calls, Clock::time_point now, double timeout,
                                         bool interrupted) {
    // A new count means a call began or ended since the last look, so the clock restarts. Time
    // thus runs from the first look that saw the call, not from its start.
    if (calls != seen_) {
        seen_ = calls;
        since_ = now;
        return std::nullopt;
    }
    // The count is odd while a call runs: 7 is a call in progress, 8 the time after it.
    if (calls % 2 == 0)
        return std::nullopt;
    // Tested before the timeout, so Ctrl-C is the reason given when both apply.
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
        // While the count stays the same, an expired call is reported again at each look.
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

InHostService::InHostService(const char* name, const void* caller) : timer_(name) {
    if (!OnCallingThread()) {
        char what[sizeof guard.elsewhere.what];
        std::snprintf(what, sizeof what, "called the host's %s from a thread of its own", name);
        FindElsewhere(FaultKind::Forbidden, what, reinterpret_cast<std::uintptr_t>(caller));
    }
    // Levels too deep to be named are taken to be inside a service: counted, not timed twice.
    bool insideService = guard.depth > GuardState::Deepest;
    // Must come before Push, or this service would find its own level and count as nested. The
    // depth test also keeps the index within the levels stored.
    for (int level = 0; level < guard.depth && !insideService; ++level)
        insideService = guard.levels[level].service;
    timer_.Place(guard.depth, insideService);
    guard.Push(name, true);
}

InHostService::~InHostService() {
    // The level goes first; then the members end in reverse order, the modes before the timer.
    guard.Pop();
}

LastWords::LastWords(std::function<void(const PluginFault&)> words)
    : words_(std::move(words)), older_(newestWords) {
    newestWords = this;
}

LastWords::~LastWords() {
    // Simply restores the older head, so these objects must end in the reverse order of their
    // making, as scoped ones do.
    newestWords = older_;
}

void SayLastWords(const PluginFault& fault) {
    for (LastWords* words = newestWords; words != nullptr; words = words->older_)
        words->words_(fault);
}

} // namespace host
