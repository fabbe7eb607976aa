// The live window's clock: when the next frame runs, in real time, at a quarter of it, or
// held while paused. Frames stay on the scenario's grid of 1 / rate whatever the speed, so
// that a recording replays to the same pictures.
#pragma once

#include "orbhost/live/live_window.h"

#include <chrono>
#include <vector>

namespace orbhost {

class LivePace {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr double SlowFactor = 4.0;
    // Further behind than this, the clock gives up the lost time instead of racing after it.
    static constexpr double LargestLag = 0.25;

    explicit LivePace(double rate) : rate_(rate) {}

    // The host's own keys among the inputs, which reach the plug-in's key hook as every key
    // does: P pauses and flies on, S slows to a quarter of real time and back, and `.` steps
    // while paused. True when paused or slow changed.
    bool TakeKeys(const std::vector<WindowInput>& inputs);

    void TogglePause();
    void ToggleSlow();
    // While paused, lets the next frame move the flight on; otherwise nothing.
    void Step();

    bool paused() const { return paused_; }
    bool slow() const { return slow_; }

    // Whether the frame about to run moves the flight on; a step taken is used up.
    bool TakeAdvance();
    // When the next frame runs, at now just after a frame; nextTime is the scenario's time
    // of the next frame that moves the flight on.
    Clock::time_point NextMoment(Clock::time_point now, double nextTime);

  private:
    double rate_;
    bool paused_ = false;
    bool slow_ = false;
    bool stepping_ = false;
    bool anchored_ = false;
    Clock::time_point anchorMoment_;
    double anchorTime_ = 0.0;
};

} // namespace orbhost
