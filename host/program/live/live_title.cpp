#include "host/program/live/live_title.h"

#include <algorithm>
#include <cstdio>

namespace orbhost {

namespace {

constexpr const char* Dot = " \xC2\xB7 ";  // a middle dot between spaces
constexpr const char* Micro = "\xC2\xB5s"; // µs

} // namespace

HookTimes SummariseHookTimes(std::vector<double> seconds) {
    HookTimes times;
    if (seconds.empty())
        return times;
    times.frames = static_cast<int>(seconds.size());
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    times.median = *middle;
    times.worst = *std::max_element(seconds.begin(), seconds.end());
    return times;
}

std::string LiveTitle(const HookTimes& times, double rate, double framesPerSecond) {
    char text[256];
    const double budget = 1.0 / rate;
    if (times.frames == 0) {
        std::snprintf(text, sizeof text, "orbhost%sno plug-in window is drawn%s%.1f frames/s", Dot,
                      Dot, framesPerSecond);
        return text;
    }
    std::snprintf(text, sizeof text,
                  "orbhost%sDrawHook median %.0f %s, worst %.0f %s: %.1f %% and %.1f %% of the "
                  "%.1f ms frame%s%.1f frames/s",
                  Dot, times.median * 1e6, Micro, times.worst * 1e6, Micro,
                  100.0 * times.median / budget, 100.0 * times.worst / budget, budget * 1e3, Dot,
                  framesPerSecond);
    return text;
}

std::string FirstLiveTitle() {
    return std::string("orbhost") + Dot +
           "arrows: pitch and roll, A and Z: airspeed, Space: level the wings, W: the display, "
           "Esc: quit";
}

} // namespace orbhost
