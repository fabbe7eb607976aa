// The aircraft as the live mode shows and records it: straight segments, each through the
// values of its first two frames and on, so that the recording holds a segment for every
// change of what leads the aircraft rather than a key frame for every frame. The values of
// a frame come from the segments alone, as a replay of the recording computes them.
#pragma once

#include "orbhost/scenario/scenario.h"

#include <optional>
#include <vector>

namespace orbhost {

// How far the segment may leave the values it follows before a new one starts: less than
// the display can show.
struct PathTolerance {
    static constexpr double Degrees = 0.02;
    static constexpr double Airspeed = 0.05; // feet per second
    static constexpr double Height = 0.2;    // feet
    static constexpr double VerticalSpeed = 0.05;
};

class FlightPath {
  public:
    // Follows target, the values that lead the aircraft at time (frames come in order; its
    // inverted is the rule to keep, Auto or a fixed one). A new segment starts at target when
    // restart says that what leads the aircraft changed, or when the segment would leave
    // target by more than the tolerance. Returns the key frame that this frame added.
    std::optional<KeyFrame> Follow(double time, const FlightValues& target, bool restart);

    // The values of the last frame followed, as ValuesAt gives them from the key frames.
    const FlightValues& values() const { return values_; }

  private:
    std::vector<KeyFrame> last_; // the last two key frames, all that frames from now need
    int framesInSegment_ = 0;
    FlightValues values_;
};

} // namespace orbhost
