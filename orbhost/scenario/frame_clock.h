// The one rule of a scenario's time, for batch runs and the live window alike, so that a
// flight recorded live replays to the same pictures: frame n is at n/rate, and an event is
// delivered before the first frame at or after its time.
#pragma once

#include "orbhost/scenario/scenario.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbhost {

// Frame times are n / rate; a time written in the scenario may lie a rounding step off.
constexpr double TimeSlack = 1e-9;

// The number of the last frame that plays the scenario: frames from time 0 to its end, and
// on to the first frame at or after its last event, so that every event is delivered.
std::int64_t LastFrameOf(const Scenario& scenario);

class FrameClock {
  public:
    // The scenario outlives the clock.
    explicit FrameClock(const Scenario& scenario) : scenario_(scenario) {}

    double TimeOf(std::int64_t frame) const { return static_cast<double>(frame) / scenario_.rate; }

    // The events due by the frame that earlier calls did not hand out, in the scenario's
    // order. Asked for frames in rising order, it hands out every event once, at its
    // frame; a frame skipped hands its events to the next one asked for.
    std::span<const Event> Due(std::int64_t frame);

  private:
    const Scenario& scenario_;
    std::size_t next_ = 0; // the first event not handed out
};

} // namespace orbhost
