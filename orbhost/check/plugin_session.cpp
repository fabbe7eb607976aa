#include "orbhost/check/plugin_session.h"

#include <algorithm>
#include <cstdio>

namespace orbhost {

namespace {

// Words on both sides of a frame's pixels, each side this many, and what they hold.
constexpr std::size_t GuardWords = 64;
constexpr host::Pixel GuardWord = 0xDEADBEEF;

// Windows larger than this are given no frame, as a run gives them none.
constexpr std::int32_t LargestFrameSide = 8192;

std::uint64_t Mix(std::uint64_t digest, std::uint32_t word) {
    // FNV-1a, a byte at a time.
    for (int byte = 0; byte < 4; ++byte) {
        digest ^= (word >> (8 * byte)) & 0xFF;
        digest *= 0x100000001B3ull;
    }
    return digest;
}

// Where the plug-in wrote outside the frame, or nothing.
std::string Outside(const std::vector<host::Pixel>& words, std::int32_t width,
                    std::int32_t height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < GuardWords; ++i)
        if (words[GuardWords - 1 - i] != GuardWord)
            return "DrawHook wrote " + std::to_string((i + 1) * 4) +
                   " bytes before the start of its frame of " + std::to_string(width) + " x " +
                   std::to_string(height);
    for (std::size_t i = 0; i < GuardWords; ++i)
        if (words[GuardWords + pixels + i] != GuardWord)
            return "DrawHook wrote " + std::to_string(i * 4) +
                   " bytes past the end of its frame of " + std::to_string(width) + " x " +
                   std::to_string(height);
    return {};
}

} // namespace

std::optional<CheckOutcome> FaultOutcome(const host::Host& host, const std::string& doing) {
    if (!host.faulted())
        return std::nullopt;
    const host::PluginFault& fault = *host.fault();
    CheckOutcome outcome;
    outcome.status =
        fault.kind == host::FaultKind::Crashed ? CheckStatus::Crashed : CheckStatus::TimedOut;
    outcome.finding = host::FaultText(fault) + (doing.empty() ? "" : " (" + doing + ")");
    outcome.hook = fault.call;
    return outcome;
}

CheckOutcome LoadFailure(const std::string& error) {
    CheckOutcome outcome;
    outcome.status = CheckStatus::Fail;
    outcome.finding = error;
    return outcome;
}

std::string SlotText(int slot) {
    if (const char* name = host::NameOf(host::ServiceNames, slot))
        return std::string(name) + " (slot " + std::to_string(slot) + ")";
    return "slot " + std::to_string(slot) + ", which this host does not emulate";
}

std::optional<int> SlotNotEmulated(const host::CallLog& log) {
    for (const host::ServiceCall& call : log.calls())
        if (host::NameOf(host::ServiceNames, call.slot) == nullptr)
            return call.slot;
    return std::nullopt;
}

host::AircraftState CalmAircraft(SeededRandom& random) {
    host::AircraftState state;
    state.attitude[0] = random.Between(-0.5, 0.5);
    state.attitude[1] = random.Between(0.0, 6.28);
    state.attitude[2] = random.Between(-1.0, 1.0);
    state.airspeed = static_cast<float>(random.Between(0.0, 350.0));
    state.heightAboveGround = static_cast<float>(random.Between(0.0, 8000.0));
    state.heading = static_cast<float>(random.Between(0.0, 360.0));
    state.verticalSpeed = static_cast<float>(random.Between(-3000.0, 3000.0));
    return state;
}

void OpenDisplay(host::Host& host) {
    host.Start();
    host.RunStartHook();
    host.PressKey(OpenKey);
}

FrameBench::Drawn FrameBench::DrawAll(host::Host& host, SeededRandom* garbage) {
    Drawn drawn;
    drawn.digest = 0xCBF29CE484222325ull;
    std::vector<host::WindowHandle> open;
    for (const host::Window& window : host.windows())
        open.push_back(window.handle);
    std::erase_if(frames_, [&open](const auto& entry) {
        return std::find(open.begin(), open.end(), entry.first) == open.end();
    });
    for (const host::WindowHandle handle : open) {
        const host::Window* window = host.FindWindow(handle);
        if (window == nullptr || host.faulted())
            continue;
        const std::int32_t width = window->width, height = window->height;
        if (width <= 0 || height <= 0 || width > LargestFrameSide || height > LargestFrameSide)
            continue;
        const std::size_t pixels =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        std::vector<host::Pixel>& words = frames_[handle];
        words.resize(pixels + 2 * GuardWords);
        std::fill(words.begin(), words.begin() + GuardWords, GuardWord);
        std::fill(words.end() - GuardWords, words.end(), GuardWord);
        if (garbage != nullptr)
            for (std::size_t i = 0; i < pixels; ++i)
                words[GuardWords + i] = static_cast<host::Pixel>(garbage->Next());
        else
            std::fill(words.begin() + GuardWords, words.end() - GuardWords, 0);
        host::Frame frame{words.data() + GuardWords, handle, height, width};
        host.Draw(handle, &frame);
        if (host.faulted())
            break;
        ++drawn.windows;
        if (drawn.outside.empty())
            drawn.outside = Outside(words, width, height);
        drawn.digest = Mix(Mix(drawn.digest, static_cast<std::uint32_t>(width)),
                           static_cast<std::uint32_t>(height));
        for (std::size_t i = 0; i < pixels; ++i)
            drawn.digest = Mix(drawn.digest, words[GuardWords + i]);
    }
    return drawn;
}

} // namespace orbhost
