/*
 * Sets up the plug-in in the emulated host and swaps entries of the service table, so that drawing
 * and presenting cost next to nothing and the getters' allocations count as paused. The
 * constructor loads the module, changes the table, starts the host, opens the display by a key
 * press and then sets the aircraft's values. The replaced services are plain functions without a
 * scene to refer to, so the saved table and the text recorder are shared by all scenes in the
 * process.
 */
#include "bench_scene.h"

#include "allocation_counter.h"

#include "tests/support/stdout_capture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orbbench {

namespace {

constexpr std::int32_t KeyW = 87;

// Null while nothing is recorded. The vector belongs to the caller of RecordTexts and must outlive
// the recording.
std::vector<TextCall>* recordedTexts = nullptr;

// The captions' texts kept as the plug-in's own, which go when the plug-in is unloaded.
const char* CaptionOf(const char* text) {
    for (const char* caption : {" KTAS", "AGL"})
        if (std::strcmp(text, caption) == 0)
            return caption;
    // Any other text is a label, whose buffer may have changed by the time the call is replayed;
    // null tells DrawFloor to pass its own buffer.
    return nullptr;
}

std::int32_t HOST_CALL SilentDrawText(host::Frame*, unsigned char* font, std::int32_t x,
                                      std::int32_t y, std::uint32_t colour, const char* text) {
    if (recordedTexts != nullptr)
        recordedTexts->push_back({font, x, y, colour, CaptionOf(text)});
    return 1;
}

std::int32_t HOST_CALL SilentPresentFrame(host::Frame*, std::uint32_t) {
    return 1;
}

std::array<host::Service, host::ServiceCount> hostServices{};

// The host's own service, with what it allocates counted as the host's.
template <int Slot, typename... Args> std::int32_t HOST_CALL Uncounted(Args... args) {
    // Lives until the service has returned, so the whole call counts as paused.
    const AllocationPause pause;
    // Slot is a template argument, so each service gets a function of its own that fits in the
    // table. Args must match the real service's parameters, since the entry is cast back to that
    // signature.
    return reinterpret_cast<std::int32_t(HOST_CALL*)(Args...)>(hostServices[Slot])(args...);
}

template <typename Fn> host::Service AsService(Fn function) {
    return reinterpret_cast<host::Service>(function);
}

void InstallFrameServices(std::array<host::Service, host::ServiceCount>& table) {
    // The copy must come before the entries are replaced: Uncounted would otherwise find itself in
    // hostServices and call itself without end.
    hostServices = table;
    table[host::SlotDrawText] = AsService(&SilentDrawText);
    table[host::SlotPresentFrame] = AsService(&SilentPresentFrame);
    table[host::SlotGetUserAircraft] = AsService(&Uncounted<host::SlotGetUserAircraft, void*>);
    table[host::SlotGetAttitude] = AsService(&Uncounted<host::SlotGetAttitude, void*, void*>);
    table[host::SlotGetOrientation] = AsService(&Uncounted<host::SlotGetOrientation, void*, void*>);
    table[host::SlotGetAirspeed] = AsService(&Uncounted<host::SlotGetAirspeed, void*, void*>);
    table[host::SlotGetHeightAboveGround] =
        AsService(&Uncounted<host::SlotGetHeightAboveGround, void*, void*>);
    table[host::SlotGetHeading] = AsService(&Uncounted<host::SlotGetHeading, void*, void*>);
    table[host::SlotGetVerticalSpeed] =
        AsService(&Uncounted<host::SlotGetVerticalSpeed, void*, void*>);
}

} // namespace

BenchScene::BenchScene() {
    frame_.Fit(0, Width, Height);
    if (const host::Result<> loaded = host_.Load(ORB_PLUGIN_FILE); !loaded) {
        std::fprintf(stderr, "%s\n", loaded.error().c_str());
        std::exit(1);
    }
    host_.services.Write(InstallFrameServices);
    host_.Start();
    host_.PressKey(KeyW);
    // Checked before front(), which is undefined on an empty list; without a window there would be
    // no frame to time.
    if (host_.windows().empty()) {
        std::fprintf(stderr, "the display did not open\n");
        std::exit(1);
    }
    window_ = host_.windows().front().handle;
    host_.aircraft.airspeed = 250.0f;
    host_.aircraft.heightAboveGround = 3000.0f;
    host_.aircraft.heading = 90.0f;
    host_.aircraft.verticalSpeed = 5.0f;
    host_.log.SetRecording(false);
    host_.log.Clear();
}

void BenchScene::RecordTexts(std::vector<TextCall>* texts) {
    recordedTexts = texts;
}

const std::string& DiagnosticFile() {
    // Made on the first call and kept, so the benchmarks that write the file and main, which
    // removes it, use the same path.
    static const std::string path = host::ScratchPath("bench-diagnostics");
    return path;
}

} // namespace orbbench
