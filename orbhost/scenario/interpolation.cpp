#include "orbhost/scenario/interpolation.h"

#include "orbhost/scenario/angles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orbhost {

namespace {

constexpr double Largest = std::numeric_limits<double>::max();

// Past the second end, where the line may leave the doubles' range: it stops at the largest
// double of its sign, as a value the host could hand out.
double Beyond(double from, double to, double share) {
    // A level line: key frames a hair apart make the share infinite, and 0 times that NaN.
    if (from == to)
        return to;
    // Worked in quarters, the difference and the sum stay finite unless the step is so long
    // that the line is beyond the range whatever the start; powers of two keep the bits.
    constexpr double Quarter = 0.25;
    const double quarters = from * Quarter + (to * Quarter - from * Quarter) * share;
    if (std::abs(quarters) <= Largest * Quarter)
        return quarters / Quarter;
    return std::copysign(Largest, quarters);
}

double Mix(double from, double to, double share) {
    const double mixed = from + (to - from) * share;
    if (std::isfinite(mixed))
        return mixed;
    if (share > 1.0)
        return Beyond(from, to, share);
    // Ends far apart on either side of zero: their difference overflows (and infinity times
    // a share of 0 is NaN), but a weighted sum of the two stays between them.
    return from * (1.0 - share) + to * share;
}

FlightValues Between(const KeyFrame& from, const KeyFrame& to, double time) {
    const double share = (time - from.time) / (to.time - from.time);
    const FlightValues& a = from.values;
    const FlightValues& b = to.values;
    return FlightValues{Mix(a.pitch, b.pitch, share),
                        Mix(a.roll, b.roll, share),
                        a.inverted,
                        Mix(a.airspeed, b.airspeed, share),
                        Mix(a.height, b.height, share),
                        Mix(a.heading, b.heading, share),
                        Mix(a.verticalSpeed, b.verticalSpeed, share)};
}

double WrapRoll(double degrees) {
    const double wrapped = std::fmod(degrees, 360.0);
    if (wrapped > 180.0)
        return wrapped - 360.0;
    if (wrapped <= -180.0)
        return wrapped + 360.0;
    return wrapped;
}

double WrapHeading(double degrees) {
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0.0 ? wrapped + 360.0 : wrapped;
}

// The host hands some values out as floats; a larger double would reach the plug-in as
// infinity.
float FloatOf(double value) {
    constexpr double LargestFloat = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -LargestFloat, LargestFloat));
}

} // namespace

FlightValues ValuesAt(const std::vector<KeyFrame>& keyFrames, double time) {
    if (keyFrames.empty())
        return FlightValues{0.0, 0.0, Inverted::No, 0.0, 0.0, 0.0, 0.0};
    auto after = std::upper_bound(keyFrames.begin(), keyFrames.end(), time,
                                  [](double t, const KeyFrame& frame) { return t < frame.time; });
    if (after == keyFrames.begin())
        return ResolvedValues(keyFrames.front().values);
    const auto from = after - 1;
    if (from->onward && from != keyFrames.begin())
        return ResolvedValues(Between(*(from - 1), *from, time));
    if (after == keyFrames.end())
        return ResolvedValues(from->values);
    return ResolvedValues(Between(*from, *after, time));
}

FlightValues ResolvedValues(FlightValues values) {
    values.roll = WrapRoll(values.roll);
    values.heading = WrapHeading(values.heading);
    if (values.inverted == Inverted::Auto)
        values.inverted = std::abs(values.roll) > 90.0 ? Inverted::Yes : Inverted::No;
    return values;
}

host::AircraftState HostStateOf(const FlightValues& values) {
    host::AircraftState state;
    state.attitude[0] = Radians(values.pitch);
    state.attitude[1] = Radians(values.heading);
    state.attitude[2] = Radians(values.roll);
    state.orientation[1] = values.inverted == Inverted::Yes ? 1.0 : 0.0;
    state.airspeed = FloatOf(values.airspeed);
    state.heightAboveGround = FloatOf(values.height);
    state.heading = FloatOf(values.heading);
    state.verticalSpeed = FloatOf(values.verticalSpeed);
    return state;
}

} // namespace orbhost
