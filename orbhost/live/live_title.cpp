#include "orbhost/live/live_title.h"

#include <cstdio>

namespace orbhost {

namespace {

constexpr const char* Dot = " \xC2\xB7 ";  // a middle dot between spaces
constexpr const char* Micro = "\xC2\xB5s"; // µs

} // namespace

std::string LiveTitle(const DrawHookTimes& times, double rate, double framesPerSecond) {
    char text[256];
    const double budget = 1.0 / rate;
    if (times.count() == 0) {
        std::snprintf(text, sizeof text, "orbhost%sno plug-in window is drawn%s%.1f frames/s", Dot,
                      Dot, framesPerSecond);
        return text;
    }
    std::snprintf(text, sizeof text,
                  "orbhost%sDrawHook median %.0f %s, worst %.0f %s: %.1f %% and %.1f %% of the "
                  "%.1f ms frame%s%.1f frames/s",
                  Dot, times.Median(), Micro, times.worst(), Micro,
                  100.0 * times.Median() * 1e-6 / budget, 100.0 * times.worst() * 1e-6 / budget,
                  budget * 1e3, Dot, framesPerSecond);
    return text;
}

std::string FirstLiveTitle() {
    return std::string("orbhost") + Dot +
           "arrows: pitch and roll, A and Z: airspeed, Space: level the wings, W: the display, "
           "Esc: quit";
}

} // namespace orbhost
