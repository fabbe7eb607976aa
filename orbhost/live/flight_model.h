// The small flight model of the live mode: the pilot's keys move pitch, roll and airspeed
// at fixed rates, and heading, vertical speed and height follow from them.
#pragma once

#include "orbhost/scenario/scenario.h"

namespace orbhost {

// What the pilot holds this frame: -1, 0 or +1 on each axis.
struct FlightControls {
    int pitch = 0;      // +1 raises the nose
    int roll = 0;       // +1 rolls to the right
    int speed = 0;      // +1 speeds up
    bool level = false; // rolls the wings back to level, until a roll key is held
};

struct FlightRates {
    static constexpr double PitchDegreesPerSecond = 10.0;
    static constexpr double RollDegreesPerSecond = 60.0;
    static constexpr double AirspeedPerSecond = 30.0; // feet per second, each second
    static constexpr double HighestAirspeed = 1000.0; // feet per second
    static constexpr double LargestPitch = 90.0;
    // A coordinated turn at a steep bank or a crawling speed would spin the heading round.
    static constexpr double FastestTurnDegreesPerSecond = 30.0;
    static constexpr double Gravity = 32.174; // feet per second squared
    // The lift that a level turn needs grows without end towards 90 degrees of bank; the
    // wing gives no more than this many times the weight.
    static constexpr double HighestLoadFactor = 4.0;
    // The values handed out are rounded to this many significant digits, so that a recording
    // reads "pitch 15" where the sum of many small steps came to 15.000000000000009.
    static constexpr int HandedOutDigits = 12;
};

// Heading rate of a coordinated turn, degrees a second: the horizontal part of the lift,
// g * n * sin(roll) / true airspeed, with the load factor n that a level turn needs
// (1 / cos(roll)) up to the highest. Below that it is g * tan(roll) / airspeed; beyond 90
// degrees of bank it still turns towards the lowered wing. None without airspeed, at most
// the fastest turn either way.
double TurnRate(double rollDegrees, double airspeed);

// The values with every negative zero made positive, as a replay's interpolation makes
// them; nothing else changes.
FlightValues WithoutNegativeZeros(FlightValues values);

class FlightModel {
  public:
    // Starts from values: pitch, roll, heading, airspeed and height are taken over, the
    // vertical speed follows from them.
    explicit FlightModel(const FlightValues& start);

    // Moves the aircraft on by seconds under the controls.
    void Step(const FlightControls& controls, double seconds);

    // The aircraft as the host hands it out: roll in (-180, 180], heading in [0, 360),
    // inverted by the scenarios' auto rule, no negative zeros, each rounded to the handed-out
    // digits. The model flies on from its own unrounded values.
    const FlightValues& values() const { return handedOut_; }

  private:
    void Settle();

    FlightValues values_;
    FlightValues handedOut_;
    bool levelling_ = false;
};

} // namespace orbhost
