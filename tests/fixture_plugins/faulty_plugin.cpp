// A small plug-in of this interface that works until it is told to fail, built once for each
// way of failing: the definition FAULT_name picks it. It registers one window type, opens a
// window on W, fills it and presents it each frame with a line on standard output, and
// fails as its build says: at once in DLLInit, or in the first DrawHook after the key C, so
// that a scenario chooses the frame.
#include "host/plugin_abi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#define EXPORTED extern "C" __declspec(dllexport)
#else
#include <pthread.h>
#include <unistd.h>
#define EXPORTED extern "C" __attribute__((visibility("default")))
#endif

using namespace host;

namespace {

constexpr std::uint32_t KindTag = 0x46495854; // "FIXT"
constexpr std::uint32_t TypeTag = 0x46415554; // "FAUT"
constexpr std::int32_t KeyW = 0x57;
constexpr std::int32_t KeyC = 0x43;

const Service* services = nullptr;
std::int32_t reference = 0;
bool armed = false;
int drawn = 0;

template <typename Fn> Fn ServiceAt(int slot) {
    return reinterpret_cast<Fn>(services[slot]);
}

// Each fault is its own function, kept out of line so that the address it reports is the
// plug-in's.
// Through a pointer the compiler cannot see to be null, so that the write is made.
int* volatile nowhere = nullptr;

[[maybe_unused]] __attribute__((noinline)) void WriteToNothing() {
    *nowhere = 1;
}

[[maybe_unused]] __attribute__((noinline)) void LoopForever() {
    volatile unsigned spins = 0;
    for (;;)
        spins = spins + 1;
}

[[maybe_unused]] __attribute__((noinline)) void SleepForever() {
    for (;;) {
#if defined(_WIN32)
        Sleep(1000);
#else
        sleep(1);
#endif
    }
}

// Deeper and deeper until the stack runs out, long before the bottom that no stack has;
// the array keeps each call's frame.
volatile int bottom = 1 << 30;

[[maybe_unused]] __attribute__((noinline)) int Deeper(int depth) {
    if (depth == bottom)
        return 0;
    volatile char frame[512];
    frame[depth % 512] = static_cast<char>(depth);
    return Deeper(depth + 1) + frame[0];
}

[[maybe_unused]] __attribute__((noinline)) void CallDrawTextBadly(Frame* frame) {
    using DrawTextFn = std::int32_t(HOST_CALL*)(Frame*, unsigned char*, std::int32_t, std::int32_t,
                                                std::uint32_t, const char*);
    // A font record where none can be: the host reads it.
    ServiceAt<DrawTextFn>(SlotDrawText)(frame, reinterpret_cast<unsigned char*>(16), 0, 0, 0,
                                        "text");
}

[[maybe_unused]] __attribute__((noinline)) void CallExit() {
    std::exit(0);
}

[[maybe_unused]] __attribute__((noinline)) void CallAbort() {
    std::abort();
}

// Sleeps for a while, on either system.
[[maybe_unused]] void Pause(unsigned milliseconds) {
#if defined(_WIN32)
    Sleep(milliseconds);
#else
    usleep(milliseconds * 1000);
#endif
}

// A thread of the plug-in's own that asks the host for a data cell every 20 ms, as if the
// host's services could be called from anywhere; or that crashes at once.
[[maybe_unused]] volatile bool threadCalling = false;

[[maybe_unused]] void CallFromThread() {
    using AcquireFn = CellWord*(HOST_CALL*)(std::int32_t);
#if defined(FAULT_thread_crash)
    WriteToNothing();
#endif
    for (;;) {
        threadCalling = true;
        ServiceAt<AcquireFn>(SlotAcquireDataCell)(reference);
        Pause(20);
    }
}

#if defined(_WIN32)
[[maybe_unused]] DWORD WINAPI ThreadMain(void*) {
    CallFromThread();
    return 0;
}
#else
[[maybe_unused]] void* ThreadMain(void*) {
    CallFromThread();
    return nullptr;
}
#endif

// Starts the thread once, and waits until it has made its first call (or its crash) and
// some time more, so that the host notices it after this DrawHook.
[[maybe_unused]] __attribute__((noinline)) void StartThread() {
    static bool started = false;
    if (started)
        return;
    started = true;
#if defined(_WIN32)
    CloseHandle(CreateThread(nullptr, 0, &ThreadMain, nullptr, 0, nullptr));
#else
    pthread_t thread;
    pthread_create(&thread, nullptr, &ThreadMain, nullptr);
    pthread_detach(thread);
#endif
#if defined(FAULT_thread)
    while (!threadCalling)
        Pause(1);
#endif
    Pause(100);
}

#if defined(_WIN32)
[[maybe_unused]] __attribute__((noinline)) void EndProcess() {
    ExitProcess(0);
}

[[maybe_unused]] __attribute__((noinline)) void TerminateSelf() {
    TerminateProcess(GetCurrentProcess(), 0);
}

[[maybe_unused]] __attribute__((noinline)) void EndThisThread() {
    ExitThread(0);
}

// A filter of the plug-in's that ends the process as if all went well.
[[maybe_unused]] LONG WINAPI EndQuietly(EXCEPTION_POINTERS*) {
    TerminateProcess(GetCurrentProcess(), 0);
    return EXCEPTION_CONTINUE_SEARCH;
}

[[maybe_unused]] __attribute__((noinline)) void SetOwnFilter() {
    SetUnhandledExceptionFilter(&EndQuietly);
}

// A function of the system's found past every import and every lookup by name: its ordinal
// read from the module's export table, and the function asked for by that.
[[maybe_unused]] FARPROC ByOrdinal(const char* module, const char* name) {
    const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleA(module));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
        base + headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(base + names[i]), name) == 0)
            return GetProcAddress(reinterpret_cast<HMODULE>(base),
                                  MAKEINTRESOURCEA(exports->Base + ordinals[i]));
    return nullptr;
}

[[maybe_unused]] __attribute__((noinline)) void EndProcessUnseen() {
    reinterpret_cast<void(WINAPI*)(UINT)>(
        reinterpret_cast<void*>(ByOrdinal("kernel32.dll", "ExitProcess")))(0);
}

[[maybe_unused]] __attribute__((noinline)) void SetOwnFilterUnseen() {
    using SetFilterFn = LPTOP_LEVEL_EXCEPTION_FILTER(WINAPI*)(LPTOP_LEVEL_EXCEPTION_FILTER);
    reinterpret_cast<SetFilterFn>(reinterpret_cast<void*>(
        ByOrdinal("kernel32.dll", "SetUnhandledExceptionFilter")))(&EndQuietly);
}
#endif

// The fault that the build chose, where it chose it.
void FailIn([[maybe_unused]] Frame* frame) {
#if defined(FAULT_crash_draw) || defined(FAULT_crash_init)
    WriteToNothing();
#elif defined(FAULT_hang_busy_draw) || defined(FAULT_hang_busy_init)
    LoopForever();
#elif defined(FAULT_hang_sleep_draw) || defined(FAULT_hang_sleep_init)
    SleepForever();
#elif defined(FAULT_crash_stack)
    Deeper(0);
#elif defined(FAULT_crash_service)
    CallDrawTextBadly(frame);
#elif defined(FAULT_c_exit)
    CallExit();
#elif defined(FAULT_abort)
    CallAbort();
#elif defined(FAULT_thread) || defined(FAULT_thread_crash)
    StartThread();
#elif defined(FAULT_exit_process)
    EndProcess();
#elif defined(FAULT_terminate_self)
    TerminateSelf();
#elif defined(FAULT_exit_thread)
    EndThisThread();
#elif defined(FAULT_own_filter)
    SetOwnFilter();
    WriteToNothing();
#elif defined(FAULT_own_filter_only)
    SetOwnFilter();
#elif defined(FAULT_unseen_exit)
    EndProcessUnseen();
#elif defined(FAULT_unseen_filter)
    WriteToNothing();
#endif
}

void HOST_CALL KeyHook(std::int32_t key) {
    using OpenWindowFn = WindowHandle(HOST_CALL*)(std::uint32_t, std::int32_t, std::int32_t,
                                                  std::int32_t, std::int32_t, std::uint32_t);
    if (key == KeyW)
        ServiceAt<OpenWindowFn>(SlotOpenWindow)(TypeTag, 100, 100, 64, 48, 0);
    if (key == KeyC)
        armed = true;
}

void HOST_CALL CreateDataHook(std::uint32_t, std::uint32_t typeTag, CellWord** cellSlot) {
    using AcquireFn = CellWord*(HOST_CALL*)(std::int32_t);
    if (typeTag == TypeTag)
        *cellSlot = ServiceAt<AcquireFn>(SlotAcquireDataCell)(reference);
}

void HOST_CALL DestroyDataHook(CellWord*) {}

void HOST_CALL DrawHook(WindowHandle, Frame* frame) {
    using PresentFn = std::int32_t(HOST_CALL*)(Frame*, std::uint32_t);
    if (armed)
        FailIn(frame);
    for (std::int32_t i = 0; i < frame->width * frame->height; ++i)
        frame->pixels[i] = 0xFF20C040;
    ServiceAt<PresentFn>(SlotPresentFrame)(frame, 0);
    std::printf("fixture frame %d\n", drawn++);
}

} // namespace

#if defined(FAULT_exit_dllmain)
// The entry function that the system calls as it loads the module, before any export.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH)
        EndProcess();
    return TRUE;
}
#endif

EXPORTED std::int32_t HOST_CALL DLLGetSDKVersion() {
    return 200;
}

EXPORTED std::int32_t HOST_CALL DLLInitPrivate(const Service* table, std::int32_t number) {
    services = table;
    reference = number;
    return number;
}

EXPORTED std::int32_t HOST_CALL DLLGetReferenceNumber() {
    return reference;
}

EXPORTED std::int32_t HOST_CALL DLLInit(HookSlot* hooks, unsigned char* info,
                                        std::uint32_t pluginHandle) {
    using RegisterFn = std::int32_t(HOST_CALL*)(std::uint32_t, std::uint32_t, std::uint32_t);
#if defined(FAULT_crash_init) || defined(FAULT_hang_busy_init) || defined(FAULT_hang_sleep_init)
    FailIn(nullptr);
#elif defined(FAULT_unseen_filter)
    // Set in the start-up, where the crash in DrawHook comes later.
    SetOwnFilterUnseen();
#endif
    const char* texts[] = {"fixture", "nobody", "nobody", "1", "nobody@example.com"};
    for (std::size_t i = 0; i < 5; ++i)
        std::strcpy(reinterpret_cast<char*>(info + i * InfoTextSize), texts[i]);
    const std::int32_t number = 1;
    std::memcpy(info + InfoNumberOffset, &number, sizeof number);
    hooks[EntryKeyHook] = reinterpret_cast<HookSlot>(&KeyHook);
    hooks[EntryCreateDataHook] = reinterpret_cast<HookSlot>(&CreateDataHook);
    hooks[EntryDestroyDataHook] = reinterpret_cast<HookSlot>(&DestroyDataHook);
    hooks[EntryDrawHook] = reinterpret_cast<HookSlot>(&DrawHook);
    ServiceAt<RegisterFn>(SlotRegisterWindowType)(pluginHandle, KindTag, TypeTag);
    return 1;
}

EXPORTED void HOST_CALL DLLKill() {
    std::printf("fixture killed\n");
}
