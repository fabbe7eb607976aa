/*
 * Turns scenario times into frame numbers: LastFrameOf says how far a run goes, and Due moves a
 * cursor through the time-ordered events as frames are asked for.
 */
#include "orbhost/scenario/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace orbhost {

std::int64_t LastFrameOf(const Scenario& scenario) {
    // An end of 0.29 at 100 frames a second multiplies to just under 29; the slack keeps floor
    // from dropping that frame.
    const auto last =
        static_cast<std::int64_t>(std::floor(scenario.end * scenario.rate + TimeSlack));
    if (scenario.events.empty())
        return last;
    // Half the slack keeps this frame within the slack that Due allows.
    const double lastEvent = scenario.events.back().time;
    const auto atOrAfter =
        static_cast<std::int64_t>(std::ceil((lastEvent - TimeSlack / 2) * scenario.rate));
    return std::max(last, atOrAfter);
}

std::span<const Event> FrameClock::Due(std::int64_t frame) {
    const std::vector<Event>& events = scenario_.events;
    const double time = TimeOf(frame);
    const std::size_t first = next_;
    while (next_ < events.size() && events[next_].time <= time + TimeSlack)
        ++next_;
    return std::span<const Event>(events).subspan(first, next_ - first);
}

} // namespace orbhost
