// What the plug-in's draw hook cost over the last second, for the live window's title:
// the median and the worst as the run's summary counts them.
#pragma once

#include "orbhost/batch/draw_hook_times.h"

#include <string>

namespace orbhost {

// "orbhost · DrawHook median 412 µs, worst 980 µs: 1.2 % and 2.9 % of the 33.3 ms frame ·
// 30.0 frames/s", in UTF-8.
std::string LiveTitle(const DrawHookTimes& times, double rate, double framesPerSecond);

// The title before the first second has been measured: the keys.
std::string FirstLiveTitle();

} // namespace orbhost
