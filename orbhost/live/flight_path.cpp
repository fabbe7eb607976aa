#include "orbhost/live/flight_path.h"

#include "orbhost/live/flight_model.h"
#include "orbhost/scenario/interpolation.h"

#include <cmath>

namespace orbhost {

namespace {

// An angle's change as the shortest way round, so that a segment does not turn the long way
// where a wrapped value passes 360 or 180.
double AngleChange(double from, double to) {
    const double change = std::remainder(to - from, 360.0);
    return change == -180.0 ? 180.0 : change;
}

bool Near(const FlightValues& a, const FlightValues& b) {
    return std::abs(a.pitch - b.pitch) <= PathTolerance::Degrees &&
           std::abs(AngleChange(a.roll, b.roll)) <= PathTolerance::Degrees &&
           std::abs(AngleChange(a.heading, b.heading)) <= PathTolerance::Degrees &&
           std::abs(a.airspeed - b.airspeed) <= PathTolerance::Airspeed &&
           std::abs(a.height - b.height) <= PathTolerance::Height &&
           std::abs(a.verticalSpeed - b.verticalSpeed) <= PathTolerance::VerticalSpeed;
}

// The target as the second point of the segment from start: its angles unwrapped next to the
// start's.
FlightValues Continuing(const FlightValues& start, FlightValues target) {
    target.roll = start.roll + AngleChange(start.roll, target.roll);
    target.heading = start.heading + AngleChange(start.heading, target.heading);
    target.inverted = start.inverted;
    return target;
}

} // namespace

std::optional<KeyFrame> FlightPath::Follow(double time, const FlightValues& target, bool restart) {
    const FlightValues resolved = ResolvedValues(target);
    std::optional<KeyFrame> added;
    if (last_.empty() || restart) {
        added = KeyFrame{time, WithoutNegativeZeros(target)};
    } else if (framesInSegment_ == 1) {
        added = KeyFrame{time, WithoutNegativeZeros(Continuing(last_.back().values, target)), true};
    } else {
        const FlightValues along = ValuesAt(last_, time);
        if (!Near(along, resolved) || along.inverted != resolved.inverted)
            added = KeyFrame{time, WithoutNegativeZeros(target)};
    }
    if (added) {
        framesInSegment_ = added->onward ? framesInSegment_ : 0;
        if (last_.size() == 2)
            last_.erase(last_.begin());
        last_.push_back(*added);
    }
    ++framesInSegment_;
    values_ = WithoutNegativeZeros(ValuesAt(last_, time));
    return added;
}

} // namespace orbhost
