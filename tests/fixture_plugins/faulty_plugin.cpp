// A small plug-in of this interface that works until it is told to fail, built once for each
// way of failing: the definition FAULT_name picks it. It registers one window type, opens a
// window on W, fills it and presents it each frame with a line on standard output, and
// fails as its build says: at once in DLLInitPrivate or DLLInit, or in the first DrawHook
// after the key C, so that a scenario chooses the frame. The faults of the machine state come
// back from every DrawHook after the key C. The faults of the check command's fixtures, in a
// block of their own below, break a rule of the interface rather than crash.
#include "host/plugin_abi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <x86intrin.h>

#if defined(_WIN32)
#include <windows.h>
#define EXPORTED extern "C" __declspec(dllexport)
#define HIDDEN
#else
#include <pthread.h>
#include <unistd.h>
#define EXPORTED extern "C" __attribute__((visibility("default")))
#define HIDDEN __attribute__((visibility("hidden")))
#endif

using namespace host;

namespace {

constexpr std::uint32_t KindTag = 0x46495854; // "FIXT"
constexpr std::uint32_t TypeTag = 0x46415554; // "FAUT"
constexpr std::int32_t KeyW = 0x57;
constexpr std::int32_t KeyC = 0x43;
#if defined(FAULT_before_frame) || defined(FAULT_read_before_frame)
// 9600 bytes of pixels, which fill no whole number of pages: the host's frame has room left
// before the first pixel on its page, where these builds write or read.
constexpr std::int32_t WindowWidth = 60, WindowHeight = 40;
#else
// 12288 bytes, three pages.
constexpr std::int32_t WindowWidth = 64, WindowHeight = 48;
#endif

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

// Writes through a volatile pixel, so that the store is made however the compiler sees it.
[[maybe_unused]] __attribute__((noinline)) void WritePixel(Frame* frame, std::int64_t index) {
    static_cast<volatile Pixel*>(frame->pixels)[index] = 0xFFFF0000;
}

[[maybe_unused]] __attribute__((noinline)) Pixel ReadPixel(Frame* frame, std::int64_t index) {
    return static_cast<volatile Pixel*>(frame->pixels)[index];
}

[[maybe_unused]] __attribute__((noinline)) void WriteFrameWidth(Frame* frame) {
    *static_cast<volatile std::int32_t*>(&frame->width) = 1;
}

[[maybe_unused]] __attribute__((noinline)) void WriteServiceSlot(const Service* table) {
    const_cast<volatile Service*>(table)[SlotHostReady] = nullptr;
}

// Left on every return until the module is unloaded: flush to zero, rounding toward zero.
[[maybe_unused]] __attribute__((noinline)) void FlushTowardZero() {
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr |= 0xE000;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

// One more value on the x87 stack at each call.
[[maybe_unused]] __attribute__((noinline)) void LeaveOnX87Stack() {
    asm volatile("fld1");
}

// The x87's precision down to 24 bits.
[[maybe_unused]] __attribute__((noinline)) void SinglePrecision() {
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    control = static_cast<std::uint16_t>(control & ~0x300);
    asm volatile("fldcw %0" : : "m"(control));
}

} // namespace

#if defined(FAULT_ebx_esi) || defined(FAULT_esp)
// Set once a DrawHook has failed: the hook's way back then breaks the calling convention.
extern "C" {
HIDDEN bool orb_fixture_break_return = false;
}
#endif

namespace {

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
#elif defined(FAULT_before_frame)
    WritePixel(frame, -1);
#elif defined(FAULT_read_before_frame)
    ReadPixel(frame, -1);
#elif defined(FAULT_far_before_frame)
    WritePixel(frame, -2048);
#elif defined(FAULT_after_frame)
    WritePixel(frame, std::int64_t{frame->width} * frame->height);
#elif defined(FAULT_frame_record)
    WriteFrameWidth(frame);
#elif defined(FAULT_ebx_esi) || defined(FAULT_esp)
    orb_fixture_break_return = true;
#elif defined(FAULT_mxcsr)
    FlushTowardZero();
#elif defined(FAULT_x87_stack)
    LeaveOnX87Stack();
#elif defined(FAULT_fpu_control)
    SinglePrecision();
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

// The check command's fixtures: each breaks one rule that a check is to catch.
// slot_300: every DrawHook calls slot 300, which no host of this kind offers.
// font_leak: DLLInit loads a font that DLLKill never unloads.
// varying: the pixels come from the clock, and differ from run to run.
// info_unterminated: the identification block's authorName fills its 128 bytes, unterminated.
// stdcall_export: the exports are stdcall, and so exported by decorated names (Windows only).
#if defined(FAULT_font_leak)
unsigned char leakedFont[FontRecordSize] = "FTASCI10.RAW";
#endif

void BreakInDrawHook([[maybe_unused]] Frame* frame) {
#if defined(FAULT_slot_300)
    ServiceAt<void(HOST_CALL*)()>(300)();
#elif defined(FAULT_varying)
    // The processor's time stamp: the C++ clock of the Windows toolchain's thread library
    // takes two handles a load that it never gives back, which the load cycles would find.
    const auto now = static_cast<std::uint32_t>(__rdtsc());
    for (std::int32_t i = 0; i < frame->width * frame->height; ++i)
        frame->pixels[i] = now + static_cast<std::uint32_t>(i);
#endif
}

void BreakInDLLInit([[maybe_unused]] unsigned char* info) {
#if defined(FAULT_font_leak)
    using LoadFontFn = std::int32_t(HOST_CALL*)(unsigned char*);
    ServiceAt<LoadFontFn>(SlotLoadFont)(leakedFont);
#elif defined(FAULT_info_unterminated)
    std::memset(info + 2 * InfoTextSize, 'x', InfoTextSize);
#endif
}

void HOST_CALL KeyHook(std::int32_t key) {
    using OpenWindowFn = WindowHandle(HOST_CALL*)(std::uint32_t, std::int32_t, std::int32_t,
                                                  std::int32_t, std::int32_t, std::uint32_t);
    if (key == KeyW)
        ServiceAt<OpenWindowFn>(SlotOpenWindow)(TypeTag, 100, 100, WindowWidth, WindowHeight, 0);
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
    BreakInDrawHook(frame);
    ServiceAt<PresentFn>(SlotPresentFrame)(frame, 0);
    std::printf("fixture frame %d\n", drawn++);
}

} // namespace

// The hook that the host is handed: the plug-in's DrawHook, whose way back a compiler would
// not break, inside one written out for each processor that breaks it once a DrawHook failed.
// For ebx_esi it comes back with EBX and ESI changed (RBX and R12 natively); for esp it pops
// 4 bytes more than the host pushed, as a stdcall function of one argument would (8 natively).
#if defined(FAULT_ebx_esi) || defined(FAULT_esp)
extern "C" HIDDEN void HOST_CALL orb_fixture_draw_hook(WindowHandle window, Frame* frame) {
    DrawHook(window, frame);
}
extern "C" HIDDEN void orb_fixture_breaking_draw_hook();

#if defined(FAULT_ebx_esi)
#define BREAKING_RETURN_32 "notl %ebx\n notl %esi\n ret\n"
#define BREAKING_RETURN_64 "notq %rbx\n notq %r12\n ret\n"
#else
#define BREAKING_RETURN_32 "ret $4\n"
#define BREAKING_RETURN_64 "ret $8\n"
#endif

#if defined(__i386__)
asm(".text\n"
    ".globl _orb_fixture_breaking_draw_hook\n"
    "_orb_fixture_breaking_draw_hook:\n"
    " pushl 8(%esp)\n"
    " pushl 8(%esp)\n"
    " call _orb_fixture_draw_hook\n"
    " addl $8, %esp\n"
    " cmpb $0, _orb_fixture_break_return\n"
    " jne 1f\n"
    " ret\n"
    "1: " BREAKING_RETURN_32);
#elif defined(__x86_64__)
asm(".text\n"
    ".globl orb_fixture_breaking_draw_hook\n"
    ".hidden orb_fixture_breaking_draw_hook\n"
    ".type orb_fixture_breaking_draw_hook, @function\n"
    "orb_fixture_breaking_draw_hook:\n"
    " subq $8, %rsp\n"
    " call orb_fixture_draw_hook\n"
    " addq $8, %rsp\n"
    " cmpb $0, orb_fixture_break_return(%rip)\n"
    " jne 1f\n"
    " ret\n"
    "1: " BREAKING_RETURN_64
    ".size orb_fixture_breaking_draw_hook, .-orb_fixture_breaking_draw_hook\n");
#endif
#define HANDED_DRAW_HOOK orb_fixture_breaking_draw_hook
#else
#define HANDED_DRAW_HOOK DrawHook
#endif

#if defined(FAULT_exit_dllmain) || defined(FAULT_crash_dllmain)
// The entry function that the system calls as it loads the module, before any export.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
#if defined(FAULT_exit_dllmain)
    if (reason == DLL_PROCESS_ATTACH)
        EndProcess();
#else
    if (reason == DLL_PROCESS_ATTACH)
        WriteToNothing();
#endif
    return TRUE;
}
#endif

#if defined(FAULT_stdcall_export)
#define EXPORT_CALL __stdcall
#else
#define EXPORT_CALL HOST_CALL
#endif

EXPORTED std::int32_t EXPORT_CALL DLLGetSDKVersion() {
    return 200;
}

EXPORTED std::int32_t EXPORT_CALL DLLInitPrivate(const Service* table, std::int32_t number) {
#if defined(FAULT_service_table)
    WriteServiceSlot(table);
#endif
    services = table;
    reference = number;
    return number;
}

EXPORTED std::int32_t EXPORT_CALL DLLGetReferenceNumber() {
    return reference;
}

EXPORTED std::int32_t EXPORT_CALL DLLInit(HookSlot* hooks, unsigned char* info,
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
    hooks[EntryDrawHook] = reinterpret_cast<HookSlot>(&HANDED_DRAW_HOOK);
    ServiceAt<RegisterFn>(SlotRegisterWindowType)(pluginHandle, KindTag, TypeTag);
    BreakInDLLInit(info);
    return 1;
}

EXPORTED void EXPORT_CALL DLLKill() {
    std::printf("fixture killed\n");
}
