// Delivering a scenario's events to the host at their frames, as batch mode and the live
// window both play them.
#pragma once

#include "orbhost/hosting/program_host.h"
#include "orbhost/scenario/scenario.h"

namespace orbhost {

// Frame times are n / rate; a time written in the scenario may lie a rounding step off.
constexpr double TimeSlack = 1e-9;

// Whether the event is due by the frame at time.
inline bool EventDue(const Event& event, double time) {
    return event.time <= time + TimeSlack;
}

// Hands the event to the host; false, after saying so on standard error, for a mouse
// event while no window is open.
bool DeliverEvent(const Event& event, ProgramHost& host);

} // namespace orbhost
