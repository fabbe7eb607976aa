// The live window's title: the plug-in flown and how often it was loaded, the clock's
// state, and what the plug-in's draw hook cost over the last second.
#pragma once

#include "orbhost/hosting/program_host.h"
#include "orbhost/messages/draw_hook_times.h"

#include <chrono>
#include <optional>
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

// The title's figures, counted frame by frame over each second, and its words.
class TitleMeter {
  public:
    using Clock = std::chrono::steady_clock;

    TitleMeter(std::string plugin, double rate);

    // After each frame shown, at now: true when the title has something new to say, the
    // display opened for the first time or a second's figures. The first frame starts the
    // first second, as the last frame of each second starts the next: the rate counts the
    // frames after the start, which at 30 frames a second are 30.
    bool Count(const ProgramHost::FrameDrawn& drawn, bool displayOpen, Clock::time_point now);
    // The build flown, and why the newest is not; problem is empty when it is.
    void SetPlugin(std::string plugin, std::string problem);
    void SetPace(bool paused, bool slow);

    std::string Title() const;

  private:
    double rate_;
    TitleState state_;
    HookTimes lastSecond_;
    double framesPerSecond_ = 0.0;
    std::optional<Clock::time_point> secondStart_; // none before the first frame
    DrawHookSplit second_;
    int frames_ = 0; // shown since the second started
};

} // namespace orbhost
