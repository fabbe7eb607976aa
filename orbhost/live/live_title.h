// The live window's title: the plug-in flown and how often it was loaded, the clock's
// state, and what the plug-in's draw hook cost over the last second.
#pragma once

#include "orbhost/messages/draw_hook_times.h"

#include <string>

namespace orbhost {

// What the title says of a second's DrawHook times, kept to say it again when the title
// changes within the next second.
struct HookTimes {
    std::int64_t frames = 0; // frames in which a window was drawn
    double median = 0.0;     // microseconds
    double worst = 0.0;
    double ownMedian = 0.0; // the plug-in's own part, without the host's services
};

HookTimes SummariseHookTimes(const DrawHookSplit& second);

struct TitleState {
    std::string plugin;  // "ORB-1.0.dll, load 2"
    std::string problem; // why the newest build is not flown; empty when it is
    bool displayOpened = false;
    bool paused = false;
    bool slow = false;
};

// "orbhost · ORB-1.0.dll, load 2 · paused · DrawHook median 48 µs (own 6 µs), worst 97 µs:
// 0.1 % and 0.3 % of the 33.3 ms frame · 30.0 frames/s", in UTF-8. Until the display has
// first been opened, the keys that open it and the help take the draw hook's place.
std::string LiveTitle(const TitleState& state, const HookTimes& times, double rate,
                      double framesPerSecond);

// The title before the first frame.
std::string FirstLiveTitle();

} // namespace orbhost
