// What the plug-in's draw hook cost over the last second, for the live window's title.
#pragma once

#include <string>
#include <vector>

namespace orbhost {

struct HookTimes {
    int frames = 0;      // frames in which a window was drawn
    double median = 0.0; // seconds; of an even count, the upper of the middle two
    double worst = 0.0;
};

HookTimes SummariseHookTimes(std::vector<double> seconds);

// "orbhost · DrawHook median 412 µs, worst 980 µs: 1.2 % and 2.9 % of the 33.3 ms frame ·
// 30.0 frames/s", in UTF-8.
std::string LiveTitle(const HookTimes& times, double rate, double framesPerSecond);

// The title before the first second has been measured: the keys.
std::string FirstLiveTitle();

} // namespace orbhost
