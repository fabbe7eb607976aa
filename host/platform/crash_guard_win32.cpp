// The crash guard on Windows. A crash reaches the unhandled-exception filter, which sends
// the faulting thread back to the outermost guarded call: Windows, and Wine, call the filter
// only for an exception that no handler of the plug-in's took, never for one that the
// plug-in handles itself, and with the filter answering, Wine starts no debugger. The
// watchdog, a thread of its own, holds a thread whose call has run too long and sends it
// back the same way while it runs the plug-in's code; one that waits inside the system
// cannot be moved, and then the last words are said and the process ends. A crash on a
// thread other than the host's is that thread's finding, and the thread is held. The
// plug-in's own unhandled-exception filter is never set: the trap of its import keeps it to
// be told, and after each call the host's filter is put back where something else set one.
#include "host/crash_guard.h"

#include "host/guarded_region.h"
#include "host/path_text.h"
#include "host/platform/crash_guard_state.h"
#include "host/platform/crash_guard_win32.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

namespace host {

namespace {

// What stopped the call, as the filter or the watchdog found it; turned into words once the
// thread is back on its own stack.
struct Caught {
    FaultKind kind = FaultKind::Crashed;
    DWORD code = 0;
    DWORD parameters = 0;
    ULONG_PTR information[2] = {};
    std::uintptr_t address = 0;
};

Caught caught;
// The words of a fault of the Forbidden kind, set with caught.
std::string forbiddenWhat;
// What a thread other than the host's met: the first one's, once it claimed the finding.
Caught elsewhereCaught;
// The outermost call's way back: the registers of __builtin_setjmp, the exception handlers
// in force then, and where on its stack the way back runs.
void* comeBack[5];
void* handlersThen = nullptr;
std::uintptr_t stackBack = 0;

DWORD callingThread = 0;
// Its information block, whose address the thread finds at fs:0x18: the quickest way for a
// host service to tell the host's thread from another.
std::uintptr_t callingBlock = 0;
HANDLE callingThreadHandle = nullptr;
std::uintptr_t moduleStart = 0, moduleEnd = 0;
LPTOP_LEVEL_EXCEPTION_FILTER earlierFilter = nullptr;
// The filter the plug-in set last, which it is handed back as the one before its next; and
// the one it set that is still to be told, said once for each module.
std::atomic<void*> pluginFilter{nullptr};
std::atomic<void*> filterToTell{nullptr};
bool filterTold = false;

// How many looks the watchdog takes for a thread inside the plug-in's code before it
// gives up on moving it, and how far apart.
constexpr int StopAttempts = 20;
constexpr DWORD StopAttemptGap = 10; // ms

std::uintptr_t ThreadBlock() {
    std::uintptr_t block;
    asm("movl %%fs:0x18, %0" : "=r"(block));
    return block;
}

// The thread's chain of exception handlers, the first word of its information block.
void* Handlers() {
    void* first;
    asm volatile("movl %%fs:0, %0" : "=r"(first));
    return first;
}

void SetHandlers(void* first) {
    asm volatile("movl %0, %%fs:0" : : "r"(first) : "memory");
}

// Entered with no caller, on the guarded call's stack, below its frame: the handlers of
// the frames left behind are dropped with them.
[[noreturn]] __attribute__((noinline)) void ComeBack() {
    // The plug-in may have set the direction flag, which the host's string copies assume clear.
    asm volatile("cld");
    SetHandlers(handlersThen);
    __builtin_longjmp(comeBack, 1);
}

void SendBack(CONTEXT& context) {
    context.Eip = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(&ComeBack));
    context.Esp = static_cast<DWORD>(stackBack);
}

Caught CaughtOf(const EXCEPTION_RECORD& record) {
    Caught found;
    found.code = record.ExceptionCode;
    found.parameters = record.NumberParameters;
    for (DWORD i = 0; i < 2 && i < record.NumberParameters; ++i)
        found.information[i] = record.ExceptionInformation[i];
    found.address = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
    return found;
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* pointers) {
    const bool hostThread = GetCurrentThreadId() == callingThread;
    // A thread other than the host's, once a plug-in is loaded, is the plug-in's: its crash
    // is a finding, and no debugger starts.
    if (!hostThread && moduleStart != 0) {
        if (ClaimElsewhere()) {
            elsewhereCaught = CaughtOf(*pointers->ExceptionRecord);
            KeepElsewhere(FaultKind::Crashed, nullptr, elsewhereCaught.address);
        }
        HoldThread();
    }
    if (!Guard().Running() || !hostThread)
        return earlierFilter != nullptr ? earlierFilter(pointers) : EXCEPTION_CONTINUE_SEARCH;
    caught = CaughtOf(*pointers->ExceptionRecord);
    SendBack(*pointers->ContextRecord);
    return EXCEPTION_CONTINUE_EXECUTION;
}

std::string Hex(std::uintptr_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(value));
    return text;
}

std::string AccessText(const Caught& found, const char* what) {
    const char* how = found.information[0] == 1   ? "writing"
                      : found.information[0] == 8 ? "executing"
                                                  : "reading";
    return std::string(what) + " " + how + " " + Hex(found.information[1]);
}

Access CaughtAccess(const Caught& found) {
    return found.information[0] == 1   ? Access::Write
           : found.information[0] == 8 ? Access::Execute
                                       : Access::Read;
}

// The exception's code in words.
std::string CaughtText(const Caught& found) {
    switch (found.code) {
    case EXCEPTION_ACCESS_VIOLATION:
        if (found.parameters < 2)
            return "access violation";
        // Memory that the host guards says what it is.
        if (std::string guarded = GuardedAccessText(found.information[1], CaughtAccess(found));
            !guarded.empty())
            return guarded;
        return AccessText(found, "access violation");
    case EXCEPTION_IN_PAGE_ERROR:
        return found.parameters >= 2 ? AccessText(found, "page error") : "page error";
    case EXCEPTION_STACK_OVERFLOW:
        return "stack overflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return "integer division by zero";
    case EXCEPTION_INT_OVERFLOW:
        return "integer overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
        return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION:
        return "privileged instruction";
    case EXCEPTION_BREAKPOINT:
        return "breakpoint";
    case EXCEPTION_SINGLE_STEP:
        return "single step";
    case EXCEPTION_DATATYPE_MISALIGNMENT:
        return "misaligned data";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        return "array bounds exceeded";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        return "floating-point division by zero";
    case EXCEPTION_FLT_INVALID_OPERATION:
        return "invalid floating-point operation";
    case EXCEPTION_FLT_OVERFLOW:
        return "floating-point overflow";
    case EXCEPTION_FLT_UNDERFLOW:
        return "floating-point underflow";
    case EXCEPTION_FLT_INEXACT_RESULT:
        return "inexact floating-point result";
    case EXCEPTION_FLT_DENORMAL_OPERAND:
        return "denormal floating-point operand";
    case EXCEPTION_FLT_STACK_CHECK:
        return "x87 stack overflow or underflow";
    case 0xE06D7363:
        return "a C++ exception (Visual C++) that nothing caught";
    case 0x20474343:
        return "a C++ exception (GCC) that nothing caught";
    default:
        return "exception " + Hex(found.code);
    }
}

// The address as the module that holds it and the offset into it.
std::string Where(std::uintptr_t address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(address), &module))
        return Hex(address);
    wchar_t name[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, name, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return Hex(address);
    char offset[16];
    std::snprintf(offset, sizeof offset, "+0x%lx",
                  static_cast<unsigned long>(address - reinterpret_cast<std::uintptr_t>(module)));
    return PathText(std::filesystem::path(name).filename()) + offset;
}

bool InPlugin(std::uintptr_t address) {
    return address >= moduleStart && address < moduleEnd;
}

// Holds the calling thread and moves it out of the call. A thread that stays outside the
// plug-in's code (inside the system, or a host service) is left held: then the last words,
// and the end.
void StopCall(std::uint32_t calls, FaultKind kind) {
    DWORD lastAddress = 0;
    for (int attempt = 0; attempt < StopAttempts; ++attempt) {
        if (SuspendThread(callingThreadHandle) == static_cast<DWORD>(-1))
            return;
        if (Guard().calls.load() != calls) {
            ResumeThread(callingThreadHandle);
            return;
        }
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
        if (GetThreadContext(callingThreadHandle, &context)) {
            lastAddress = context.Eip;
            if (InPlugin(context.Eip)) {
                caught = Caught{kind, 0, 0, {}, context.Eip};
                SendBack(context);
                if (SetThreadContext(callingThreadHandle, &context)) {
                    ResumeThread(callingThreadHandle);
                    return;
                }
            }
        }
        if (attempt + 1 == StopAttempts)
            break;
        ResumeThread(callingThreadHandle);
        Sleep(StopAttemptGap);
    }
    Abandon(kind, Where(lastAddress));
}

DWORD WINAPI Watchdog(void*) {
    WatchCalls(&StopCall);
    return 0;
}

// Back from a fault: the fault in words, and the bookkeeping as before the call.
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

} // namespace

const char* const EntryCallName = "DllMain";

bool OnCallingThread() {
    return !Guard().installed || ThreadBlock() == callingBlock;
}

std::uint32_t CallingThreadId() {
    return callingThread;
}

void HoldThread() {
    for (;;)
        Sleep(INFINITE);
}

std::string AddressText(std::uintptr_t address) {
    return Where(address);
}

std::string ElsewhereCrashText() {
    return CaughtText(elsewhereCaught);
}

void EndCall(const char* what, std::uintptr_t address) {
    caught = Caught{FaultKind::Forbidden, 0, 0, {}, address};
    forbiddenWhat = what;
    ComeBack();
}

void* SetPluginFilter(void* filter) {
    filterToTell = filter;
    return pluginFilter.exchange(filter);
}

std::optional<std::string> GuardWarning(const char* call) {
    if (!Guard().installed)
        return std::nullopt;
    // One set by a way that the trap does not see is replaced by the host's at once.
    const LPTOP_LEVEL_EXCEPTION_FILTER current = SetUnhandledExceptionFilter(&OnUnhandled);
    void* const theirs =
        current != &OnUnhandled ? reinterpret_cast<void*>(current) : filterToTell.exchange(nullptr);
    if (theirs == nullptr || filterTold)
        return std::nullopt;
    filterTold = true;
    std::string text =
        std::string("the plug-in set an unhandled-exception filter of its own in ") + call;
    if (Guard().frame >= 0)
        text += " at frame " + std::to_string(Guard().frame);
    return text + ", at " + Where(reinterpret_cast<std::uintptr_t>(theirs)) + "; the host's stays";
}

void EndProcess(int status) {
    // Not ExitProcess, which would run the plug-in's entry function once more.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    ExitProcess(static_cast<UINT>(status));
}

void InstallCrashGuard(double timeoutSeconds, int abandonedStatus, int interruptedStatus) {
    GuardState& state = Guard();
    if (state.installed)
        return;
    state.timeout = timeoutSeconds;
    state.abandonedStatus = abandonedStatus;
    state.interruptedStatus = interruptedStatus;
    callingThread = GetCurrentThreadId();
    callingBlock = ThreadBlock();
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                         &callingThreadHandle,
                         THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_SET_CONTEXT |
                             THREAD_QUERY_INFORMATION,
                         FALSE, 0))
        return;
    earlierFilter = SetUnhandledExceptionFilter(&OnUnhandled);
    state.installed = true;
}

void GuardModule(ModuleHandle module) {
    // The watchdog starts with the first plug-in: a run that loads none starts no thread.
    static bool watching = false;
    if (Guard().installed && !watching) {
        HANDLE watchdog = CreateThread(nullptr, 64 * 1024, &Watchdog, nullptr, 0, nullptr);
        watching = watchdog != nullptr;
        if (watchdog != nullptr)
            CloseHandle(watchdog);
    }
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    moduleStart = base;
    moduleEnd = base + headers->OptionalHeader.SizeOfImage;
    ForgetElsewhere();
    // A filter that its DllMain set is still to be told, after its first call.
    pluginFilter = nullptr;
    filterTold = false;
    if (Guard().installed)
        TrapImports(module);
}

bool RunGuarded(const char* call, void (*function)(void*), void* context) {
    GuardState& state = Guard();
    // A call inside a call is the outer one's: a fault takes both back.
    if (!state.installed || state.Running() || GetCurrentThreadId() != callingThread) {
        state.Push(call, false);
        function(context);
        state.Pop();
        return true;
    }
    handlersThen = Handlers();
    // Far enough below this frame for the way back to run without touching it, aligned as
    // a call leaves the stack.
    stackBack = ((reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - 4096) &
                 ~static_cast<std::uintptr_t>(15)) -
                sizeof(void*);
    state.depthOutside = state.depth;
    if (__builtin_setjmp(comeBack) != 0)
        return Recovered();
    state.Push(call, false);
    state.calls.fetch_add(1);
    function(context);
    state.calls.fetch_add(1);
    state.Pop();
    return true;
}

} // namespace host
