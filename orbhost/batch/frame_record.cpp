/*
 * Writes one frame's facts as a row of comma-separated text under a fixed header. The two
 * functions build header and row independently, so a column added to one needs its counterpart at
 * the same place in the other.
 */
#include "orbhost/batch/frame_record.h"

#include "orbhost/scenario/scenario_text.h"

#include <algorithm>
#include <cstdio>

namespace orbhost {

namespace {

// Seventeen significant digits tell any two doubles apart, and the longest such text,
// -1.7976931348623157e+308, has 24 characters.
std::string Double(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Nine digits do the same for a float; widening it to double first loses nothing.
std::string Float(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Several items in one field, apart by a space and a semicolon, never a comma.
template <typename Items, typename Text> std::string Joined(const Items& items, Text text) {
    std::string joined;
    for (const auto& item : items)
        joined += (joined.empty() ? "" : "; ") + text(item);
    return joined;
}

} // namespace

std::string FrameRecordHeader() {
    return "frame,time_s,pitch_rad,yaw_rad,roll_rad,orientation_0,orientation_1,orientation_2,"
           "airspeed,height_above_ground,heading,vertical_speed,events,windows_drawn,"
           "draw_hook_us,draw_hook_own_us,draw_hook_host_us\n";
}

std::string FrameRecordLine(const FrameFacts& facts) {
    const host::AircraftState& a = facts.aircraft;
    char hook[64];
    // The host's share is the total less the plug-in's own part, 120.0 less 95.5 giving 24.5, and
    // is held at zero.
    std::snprintf(hook, sizeof hook, "%.1f,%.1f,%.1f", facts.drawHookMicroseconds,
                  facts.ownMicroseconds,
                  std::max(0.0, facts.drawHookMicroseconds - facts.ownMicroseconds));
    // Without a drawn window the three times stay empty, which keeps the row at 17 fields.
    return std::to_string(facts.number) + "," + Double(facts.time) + "," + Double(a.attitude[0]) +
           "," + Double(a.attitude[1]) + "," + Double(a.attitude[2]) + "," +
           Double(a.orientation[0]) + "," + Double(a.orientation[1]) + "," +
           Double(a.orientation[2]) + "," + Float(a.airspeed) + "," + Float(a.heightAboveGround) +
           "," + Float(a.heading) + "," + Float(a.verticalSpeed) + "," +
           Joined(facts.events, EventText) + "," +
           Joined(facts.drawn,
                  [](host::WindowHandle window) {
                      char text[16];
                      std::snprintf(text, sizeof text, "0x%X", window);
                      return std::string(text);
                  }) +
           "," + (facts.drawn.empty() ? std::string(",,") : std::string(hook)) + "\n";
}

} // namespace orbhost
