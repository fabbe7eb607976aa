// The crash guard on POSIX systems (x86-64). A crash is a signal, caught on a stack of its
// own (a stack overflow leaves none), whose handler sends the thread back to the outermost
// guarded call by changing the context the signal returns to: the way back then runs on
// the call's own stack, where a jump may run as any other code. The watchdog, a thread of
// its own, signals a thread whose call has run too long; the handler sends it back the same
// way while it runs the plug-in's code, and holds it where it waits inside the system, so
// that the watchdog says the last words and ends the process. Under the address sanitizer
// the stack that the way back leaves behind is unpoisoned, as a jump of the sanitizer's own
// would. abort() is a crash too, wherever it is called from. A crash on a thread other than
// the host's is that thread's finding, and the thread is held.
#include "host/crash_guard.h"

#include "host/guarded_region.h"
#include "host/platform/crash_guard_state.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <pthread.h>
#include <thread>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace host {

namespace {

#if defined(__x86_64__)
constexpr bool Catches = true;
std::uintptr_t ThreadBlock() {
    std::uintptr_t block;
    asm("movq %%fs:0, %0" : "=r"(block));
    return block;
}
std::uintptr_t ProgramCounter(const ucontext_t& context) {
    return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RIP]);
}
std::uintptr_t StackPointer(const ucontext_t& context) {
    return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RSP]);
}
// The page fault's error code: bit 1 a write, bit 4 an instruction fetch.
std::uintptr_t AccessBits(const ucontext_t& context) {
    return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_ERR]);
}
#else
// Elsewhere the guard runs the calls but catches nothing: a crash ends the program.
constexpr bool Catches = false;
std::uintptr_t ThreadBlock() {
    return 0;
}
#endif

constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
// The watchdog's signal to the calling thread.
constexpr int StopSignal = SIGALRM;

struct Caught {
    FaultKind kind = FaultKind::Crashed;
    int signal = 0;
    int code = 0;
    std::uintptr_t faultAddress = 0;
    std::uintptr_t access = 0;
    std::uintptr_t address = 0; // of the instruction
    std::uintptr_t stackPointer =
        0; // when it was caught: the sanitizer's shadow goes up from there
};

Caught caught;
// The words of a fault of the Forbidden kind, set with caught.
std::string forbiddenWhat;
// What a thread other than the host's met: the first one's, once it claimed the finding.
Caught elsewhereCaught;
sigjmp_buf comeBack;
std::uintptr_t stackBack = 0;
std::uintptr_t stackTop = 0; // the outermost call's frame

pthread_t callingThread;
// Its control block, whose address the thread finds at fs:0: the quickest way for a host
// service to tell the host's thread from another.
std::uintptr_t callingBlock = 0;
std::uintptr_t moduleStart = 0, moduleEnd = 0;
struct sigaction earlier[sizeof CrashSignals / sizeof *CrashSignals];

// What the watchdog asks of the handler, and what it answers.
enum Answer : int { Waiting, SentBack, Returned, Outside, Held };
std::atomic<std::uint32_t> stopCalls{0};
std::atomic<int> stopKind{0};
std::atomic<bool> stopFinal{false};
std::atomic<int> answer{Waiting};
std::atomic<std::uintptr_t> heldAt{0};

constexpr int StopAttempts = 20;
constexpr std::chrono::milliseconds StopAttemptGap{10};

// Entered with no caller, on the guarded call's stack, below its frame.
[[noreturn]] __attribute__((noinline)) void ComeBack() {
    // The plug-in may have set the direction flag, which the host's string copies assume clear.
    asm volatile("cld");
#if defined(__SANITIZE_ADDRESS__)
    // The frames left behind keep their red zones in the shadow; the stack they were on is
    // free again.
    const std::uintptr_t lowest = std::min(caught.stackPointer, stackBack) - 256;
    __asan_unpoison_memory_region(reinterpret_cast<void*>(lowest), stackTop - lowest);
#endif
    siglongjmp(comeBack, 1);
}

#if defined(__x86_64__)
void SendBack(ucontext_t& context) {
    caught.stackPointer = StackPointer(context);
    context.uc_mcontext.gregs[REG_RIP] =
        static_cast<greg_t>(reinterpret_cast<std::uintptr_t>(&ComeBack));
    context.uc_mcontext.gregs[REG_RSP] = static_cast<greg_t>(stackBack);
}
#endif

void HandOn(int signal, siginfo_t* info, void* context) {
    for (std::size_t i = 0; i < std::size(CrashSignals); ++i) {
        if (CrashSignals[i] != signal)
            continue;
        const struct sigaction& before = earlier[i];
        if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
            before.sa_sigaction(signal, info, context);
            return;
        }
        if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
            before.sa_handler(signal);
            return;
        }
    }
    // The instruction runs again and meets the system's default, as abort() raises its
    // signal again: the program ends as it would have.
    std::signal(signal, SIG_DFL);
}

#if defined(__x86_64__)
Caught CaughtOf(int signal, const siginfo_t& info, const ucontext_t& context) {
    Caught found;
    found.signal = signal;
    found.code = info.si_code;
    found.faultAddress = reinterpret_cast<std::uintptr_t>(info.si_addr);
    found.access = AccessBits(context);
    found.address = ProgramCounter(context);
    found.stackPointer = StackPointer(context);
    return found;
}
#endif

void OnCrash(int signal, siginfo_t* info, void* raw) {
    const bool hostThread = pthread_equal(pthread_self(), callingThread);
#if defined(__x86_64__)
    ucontext_t& context = *static_cast<ucontext_t*>(raw);
    // A thread other than the host's, once a plug-in is loaded, is the plug-in's: its crash
    // is a finding.
    if (Catches && !hostThread && moduleStart != 0) {
        if (ClaimElsewhere()) {
            elsewhereCaught = CaughtOf(signal, *info, context);
            KeepElsewhere(FaultKind::Crashed, nullptr, elsewhereCaught.address);
        }
        HoldThread();
    }
#endif
    if (!Catches || !Guard().Running() || !hostThread) {
        HandOn(signal, info, raw);
        return;
    }
#if defined(__x86_64__)
    caught = CaughtOf(signal, *info, context);
    SendBack(context);
#endif
}

bool InPlugin(std::uintptr_t address) {
    return address >= moduleStart && address < moduleEnd;
}

void OnStop(int, siginfo_t*, void* raw) {
#if defined(__x86_64__)
    ucontext_t& context = *static_cast<ucontext_t*>(raw);
    if (Guard().calls.load() != stopCalls.load()) {
        answer = Returned;
        return;
    }
    const std::uintptr_t address = ProgramCounter(context);
    if (InPlugin(address)) {
        caught.kind = static_cast<FaultKind>(stopKind.load());
        caught.address = address;
        SendBack(context);
        answer = SentBack;
        return;
    }
    if (!stopFinal) {
        answer = Outside;
        return;
    }
    heldAt = address;
    answer = Held;
    // Held here until the process ends.
    sigset_t nothing;
    sigfillset(&nothing);
    for (;;)
        sigsuspend(&nothing);
#else
    (void)raw;
    answer = Outside;
#endif
}

// How far above the stack pointer a frame's own writes reach, for a fault there to be the
// stack's end.
constexpr std::uintptr_t StackFrameReach = 64 * 1024;

std::string Hex(std::uintptr_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The signal in words, as the Windows build words the exception.
std::string CaughtText(const Caught& found) {
    switch (found.signal) {
    case SIGSEGV: {
        const Access access = (found.access & 16) != 0  ? Access::Execute
                              : (found.access & 2) != 0 ? Access::Write
                                                        : Access::Read;
        // Memory that the host guards says what it is.
        if (std::string guarded = GuardedAccessText(found.faultAddress, access); !guarded.empty())
            return guarded;
        // A write just below the stack pointer is a call or a frame that found no stack, and
        // so is one into the frame above it, which is mapped unless the stack ran out: which
        // of the two comes first depends on where the stack began.
        if (found.faultAddress < found.stackPointer + StackFrameReach &&
            found.faultAddress + 4096 > found.stackPointer)
            return "stack overflow";
        const char* how = access == Access::Execute ? "executing"
                          : access == Access::Write ? "writing"
                                                    : "reading";
        return std::string("access violation ") + how + " " + Hex(found.faultAddress);
    }
    case SIGBUS:
        return "bus error at " + Hex(found.faultAddress);
    case SIGFPE:
        switch (found.code) {
        case FPE_INTDIV:
            return "integer division by zero";
        case FPE_INTOVF:
            return "integer overflow";
        case FPE_FLTDIV:
            return "floating-point division by zero";
        case FPE_FLTINV:
            return "invalid floating-point operation";
        default:
            return "arithmetic exception";
        }
    case SIGILL:
        return "illegal instruction";
    case SIGTRAP:
        return "breakpoint";
    case SIGABRT:
        return "abort() was called";
    default:
        return std::string("signal ") + std::to_string(found.signal);
    }
}

std::string Where(std::uintptr_t address) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr)
        return Hex(address);
    char offset[24];
    std::snprintf(offset, sizeof offset, "+0x%llx",
                  static_cast<unsigned long long>(
                      address - reinterpret_cast<std::uintptr_t>(info.dli_fbase)));
    return std::filesystem::path(info.dli_fname).filename().string() + offset;
}

void StopCall(std::uint32_t calls, FaultKind kind) {
    for (int attempt = 0; attempt < StopAttempts; ++attempt) {
        stopCalls = calls;
        stopKind = static_cast<int>(kind);
        stopFinal = attempt + 1 == StopAttempts;
        answer = Waiting;
        if (pthread_kill(callingThread, StopSignal) != 0)
            return;
        for (int waited = 0; answer == Waiting && waited < 1000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int answered = answer;
        if (answered == SentBack || answered == Returned || answered == Waiting)
            return;
        if (answered == Held)
            break;
        std::this_thread::sleep_for(StopAttemptGap);
    }
    Abandon(kind, Where(heldAt));
}

void* Watchdog(void*) {
    WatchCalls(&StopCall);
    return nullptr;
}

pthread_t watchdog;

// A process that ends normally lets its watchdog go first, so that no thread of the guard's
// outlives what it watched.
void EndWatchdog() {
    Guard().ending = true;
    pthread_join(watchdog, nullptr);
}

// The altstack that crash handlers run on; the sanitizer's, where it made one.
void UseSignalStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)
        return;
    static char space[64 * 1024];
    stack_t ours{};
    ours.ss_sp = space;
    ours.ss_size = sizeof space;
    sigaltstack(&ours, nullptr);
}

bool Recovered() {
    GuardState& state = Guard();
    const std::string what = caught.kind == FaultKind::Crashed ? CaughtText(caught)
                             : caught.kind == FaultKind::Forbidden
                                 ? forbiddenWhat
                                 : StoppedText(caught.kind, state.timeout);
    state.fault = state.FaultHere(caught.kind, what, Where(caught.address));
    state.depth = state.depthOutside;
    state.calls.fetch_add(1);
    return false;
}

// The range of the module's code segments, found among the loaded objects by its base.
struct Range {
    std::uintptr_t base;
    std::uintptr_t start, end;
};

int FindRange(dl_phdr_info* info, std::size_t, void* data) {
    Range& range = *static_cast<Range*>(data);
    if (info->dlpi_addr != range.base)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0)
            continue;
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (range.start == 0 || start < range.start)
            range.start = start;
        range.end = std::max<std::uintptr_t>(range.end, start + segment.p_memsz);
    }
    return 1;
}

} // namespace

const char* const EntryCallName = "a constructor or destructor";

void HoldThread() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    for (;;)
        pause();
}

bool OnCallingThread() {
    return !Guard().installed || ThreadBlock() == callingBlock;
}

std::string AddressText(std::uintptr_t address) {
    return Where(address);
}

std::string ElsewhereCrashText() {
    return CaughtText(elsewhereCaught);
}

void EndCall(const char* what, std::uintptr_t address) {
    caught = Caught{};
    caught.kind = FaultKind::Forbidden;
    caught.address = address;
    caught.stackPointer = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    forbiddenWhat = what;
    ComeBack();
}

// The host's signal handlers are not looked at after a call.
std::optional<std::string> GuardWarning(const char*) {
    return std::nullopt;
}

void EndProcess(int status) {
    _exit(status);
}

void InstallCrashGuard(double timeoutSeconds, int abandonedStatus, int interruptedStatus) {
    GuardState& state = Guard();
    if (state.installed || !Catches)
        return;
    state.timeout = timeoutSeconds;
    state.abandonedStatus = abandonedStatus;
    state.interruptedStatus = interruptedStatus;
    callingThread = pthread_self();
    callingBlock = ThreadBlock();
    UseSignalStack();
    struct sigaction action {};
    action.sa_sigaction = &OnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(CrashSignals); ++i)
        sigaction(CrashSignals[i], &action, &earlier[i]);
    action.sa_sigaction = &OnStop;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigaction(StopSignal, &action, nullptr);
    state.installed = true;
}

void GuardModule(ModuleHandle module) {
    // The watchdog starts with the first plug-in: a run that loads none starts no thread.
    // It takes no signal of the calling thread's.
    static bool watching = false;
    if (Guard().installed && !watching) {
        sigset_t all, before;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        watching = pthread_create(&watchdog, nullptr, &Watchdog, nullptr) == 0;
        if (watching)
            std::atexit(&EndWatchdog);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return;
    Range range{map->l_addr, 0, 0};
    dl_iterate_phdr(&FindRange, &range);
    moduleStart = range.start;
    moduleEnd = range.end;
    ForgetElsewhere();
    if (Guard().installed)
        TrapImports(module);
}

bool RunGuarded(const char* call, void (*function)(void*), void* context) {
    GuardState& state = Guard();
    // A call inside a call is the outer one's: a fault takes both back.
    if (!state.installed || state.Running() || !pthread_equal(pthread_self(), callingThread)) {
        state.Push(call, false);
        function(context);
        state.Pop();
        return true;
    }
    stackTop = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    // Far enough below this frame for the way back to run without touching it, aligned as
    // a call leaves the stack.
    stackBack = ((stackTop - 4096) & ~static_cast<std::uintptr_t>(15)) - sizeof(void*);
    state.depthOutside = state.depth;
    if (sigsetjmp(comeBack, 0) != 0)
        return Recovered();
    state.Push(call, false);
    state.calls.fetch_add(1);
    function(context);
    state.calls.fetch_add(1);
    state.Pop();
    return true;
}

} // namespace host
