#include "orbhost/scenario/interpolation.h"

#include "orbhost/scenario/angles.h"

#include <algorithm>
#include <cmath>

namespace orbhost {

namespace {

double Mix(double from, double to, double share) {
    return from + (to - from) * share;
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

} // namespace

FlightValues ValuesAt(const std::vector<KeyFrame>& keyFrames, double time) {
    if (keyFrames.empty())
        return FlightValues{0.0, 0.0, Inverted::No, 0.0, 0.0, 0.0, 0.0};
    auto after = std::upper_bound(keyFrames.begin(), keyFrames.end(), time,
                                  [](double t, const KeyFrame& frame) { return t < frame.time; });
    FlightValues values = after == keyFrames.begin() ? keyFrames.front().values
                          : after == keyFrames.end() ? keyFrames.back().values
                                                     : Between(*(after - 1), *after, time);
    return ResolvedValues(values);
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
    state.airspeed = static_cast<float>(values.airspeed);
    state.heightAboveGround = static_cast<float>(values.height);
    state.heading = static_cast<float>(values.heading);
    state.verticalSpeed = static_cast<float>(values.verticalSpeed);
    return state;
}

} // namespace orbhost
