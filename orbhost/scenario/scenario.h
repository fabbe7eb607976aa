// A scenario: what the host plays to the plug-in. Key frames of the aircraft, which the
// host interpolates, and timed events that it delivers in order.
#pragma once

#include "host/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbhost {

// The latest time a scenario may name, in seconds: a day of flight.
constexpr double LongestScenario = 86400.0;
// The longest side of a screen, for the scenario and the live window alike.
constexpr std::int32_t LargestScreenSide = 8192;

enum class Inverted { No, Yes, Auto };

// The aircraft as the scenario gives it: degrees for the angles, the host's own units for
// the rest (feet per second, feet).
struct FlightValues {
    double pitch = 0.0;
    double roll = 0.0;
    Inverted inverted = Inverted::Auto;
    double airspeed = 0.0;
    double height = 0.0;
    double heading = 0.0;
    double verticalSpeed = 0.0;
};

struct KeyFrame {
    double time;
    FlightValues values;
    // From this key frame to the next, the values go on along the line from the key frame
    // before through this one, instead of towards the next.
    bool onward = false;
};

enum class EventKind { Key, Mouse, Screen, StartHook };

// Each kind of event holds its own fields; the others stay 0.
struct Event {
    double time;
    EventKind kind;
    std::int32_t key = 0;      // Key: the key's code
    std::int32_t x = 0, y = 0; // Mouse: the point in the newest window
    std::int32_t width = 0;    // Screen: the screen's new size
    std::int32_t height = 0;
    int line = 0; // of the scenario file; 0 for an event that no file gave
};

struct Scenario {
    double rate = 30.0;
    std::int32_t screenWidth = 1024;
    std::int32_t screenHeight = 768;
    double end = 0.0; // the latest time the scenario names
    std::vector<KeyFrame> keyFrames;
    std::vector<Event> events;
};

// Reads a scenario's text; fileName only names the file in errors, which read
// "file:line: what is wrong".
host::Result<Scenario> ParseScenario(const std::string& text, const std::string& fileName);

} // namespace orbhost
