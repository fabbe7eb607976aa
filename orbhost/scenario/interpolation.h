// The aircraft at any moment of a scenario: key frames interpolated linearly, angles
// wrapped as a simulator reports them, and the values in the form the host hands out.
#pragma once

#include "host/host.h"
#include "orbhost/scenario/scenario.h"

#include <vector>

namespace orbhost {

// Interpolated values at time: roll wrapped into (-180, 180], heading into [0, 360), and
// inverted resolved to Yes or No (Auto: the wrapped roll is beyond 90 degrees either way).
// Before the first key frame the first one holds, after the last the last one; inverted
// is taken from the key frame at or before time. After an onward key frame the values go
// on along the line from the key frame before through it, up to the largest double of
// either sign, so that every value stays finite.
FlightValues ValuesAt(const std::vector<KeyFrame>& keyFrames, double time);

// Values as ValuesAt hands them out: roll and heading wrapped, inverted resolved.
FlightValues ResolvedValues(FlightValues values);

// The getters' values: radians for the angles, inverted as a positive second orientation.
host::AircraftState HostStateOf(const FlightValues& values);

} // namespace orbhost
