/*
 * Flies the aircraft on, one step at a time, from the keys held. Step moves roll, pitch and
 * airspeed first, derives vertical speed, heading and height from the new values, and ends in
 * Settle, which normalises the state and makes a second, rounded copy to hand out. The next step
 * starts from the unrounded state, so rounding errors do not add up.
 */
#include "orbhost/live/flight_model.h"

#include "orbhost/scenario/angles.h"
#include "orbhost/scenario/interpolation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orbhost {

namespace {

// Lands exactly on target instead of stepping past it, 5 going to 3, 1 and 0 by steps of 2; Step
// relies on this when it compares roll with 0.0.
double Toward(double value, double target, double step) {
    if (std::abs(target - value) <= step)
        return target;
    return value < target ? value + step : value - step;
}

// The double nearest to value written with digits significant digits.
double Rounded(double value, int digits) {
    char text[40];
    // The precision counts digits after the point, hence one less than the significant digits.
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, rounded);
    return rounded;
}

} // namespace

double TurnRate(double rollDegrees, double airspeed) {
    if (airspeed <= 0.0)
        return 0.0;
    const double roll = Radians(rollDegrees);
    // Beyond 90 degrees the cosine is negative; the absolute value leaves the direction of the
    // turn to the sine alone.
    const double levelTurnLoad = 1.0 / std::abs(std::cos(roll));
    // A bank of 60 degrees needs a load of 2; from about 75.5 degrees on the cap of 4 holds.
    const double load = std::min(levelTurnLoad, FlightRates::HighestLoadFactor);
    const double rate = Degrees(FlightRates::Gravity * load * std::sin(roll) / airspeed);
    // At 60 degrees and 100 feet per second the formula gives about 31.9 degrees a second, cut to
    // 30 here.
    return std::clamp(rate, -FlightRates::FastestTurnDegreesPerSecond,
                      FlightRates::FastestTurnDegreesPerSecond);
}

FlightModel::FlightModel(const FlightValues& start) : values_(start) {
    values_.inverted = Inverted::Auto;
    values_.verticalSpeed = values_.airspeed * std::sin(Radians(values_.pitch));
    Settle();
}

void FlightModel::Step(const FlightControls& controls, double seconds) {
    FlightValues& v = values_;
    // A roll key wins over level held at the same time. Once set, levelling goes on after its key
    // is let go, until the roll reaches zero.
    if (controls.roll != 0)
        levelling_ = false;
    else if (controls.level)
        levelling_ = true;

    const double rollStep = FlightRates::RollDegreesPerSecond * seconds;
    if (controls.roll != 0)
        v.roll += controls.roll * rollStep;
    else if (levelling_)
        v.roll = Toward(v.roll, 0.0, rollStep);
    levelling_ = levelling_ && v.roll != 0.0;

    v.pitch = std::clamp(v.pitch + controls.pitch * FlightRates::PitchDegreesPerSecond * seconds,
                         -FlightRates::LargestPitch, FlightRates::LargestPitch);
    v.airspeed = std::clamp(v.airspeed + controls.speed * FlightRates::AirspeedPerSecond * seconds,
                            0.0, FlightRates::HighestAirspeed);
    v.verticalSpeed = v.airspeed * std::sin(Radians(v.pitch));
    v.heading += TurnRate(v.roll, v.airspeed) * seconds;
    v.height += v.verticalSpeed * seconds;
    // On the ground the aircraft can climb away but not sink.
    if (v.height <= 0.0) {
        v.height = 0.0;
        v.verticalSpeed = std::max(v.verticalSpeed, 0.0);
    }
    Settle();
}

void FlightModel::Settle() {
    // The last Settle left a resolved answer here; back to Auto, the rule judges the new attitude
    // afresh.
    values_.inverted = Inverted::Auto;
    values_ = WithoutNegativeZeros(ResolvedValues(values_));
    handedOut_ = values_;
    for (double* field : {&handedOut_.pitch, &handedOut_.roll, &handedOut_.airspeed,
                          &handedOut_.height, &handedOut_.heading, &handedOut_.verticalSpeed})
        *field = Rounded(*field, FlightRates::HandedOutDigits);
    // Rounding may carry a value onto the wrap's far edge, 360 degrees of heading say.
    handedOut_.inverted = Inverted::Auto;
    handedOut_ = WithoutNegativeZeros(ResolvedValues(handedOut_));
}

FlightValues WithoutNegativeZeros(FlightValues values) {
    // Adding zero turns a negative zero into a positive one and leaves every other value.
    for (double* field : {&values.pitch, &values.roll, &values.airspeed, &values.height,
                          &values.heading, &values.verticalSpeed})
        *field += 0.0;
    return values;
}

} // namespace orbhost
