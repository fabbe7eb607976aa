// A small plug-in of this interface that works until it is told to fail, built once for each
// way of failing: the definition FAULT_name picks it. It registers one window type, opens a
// window on W, fills it and presents it each frame with a line on standard output, and
// fails as its build says: at once in DLLInit, or in the first DrawHook after the key C, so
// that a scenario chooses the frame. The faults of the check command's fixtures, in a block of
// their own below, break a rule of the interface rather than crash.
#include "host/plugin_abi.h"

#include <cstdio>
#include <cstring>
#include <x86intrin.h>

#if defined(_WIN32)
#include <windows.h>
#define EXPORTED extern "C" __declspec(dllexport)
#else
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
    BreakInDrawHook(frame);
    ServiceAt<PresentFn>(SlotPresentFrame)(frame, 0);
    std::printf("fixture frame %d\n", drawn++);
}

} // namespace

#if defined(FAULT_stdcall_export)
#define EXPORT_CALL __stdcall
#else
#define EXPORT_CALL HOST_CALL
#endif

EXPORTED std::int32_t EXPORT_CALL DLLGetSDKVersion() {
    return 200;
}

EXPORTED std::int32_t EXPORT_CALL DLLInitPrivate(const Service* table, std::int32_t number) {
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
    BreakInDLLInit(info);
    return 1;
}

EXPORTED void EXPORT_CALL DLLKill() {
    std::printf("fixture killed\n");
}
