// Delivering a scenario's events to the host at their frames, as batch mode and the live
// window both play them.
#pragma once

#include "orbhost/hosting/program_host.h"
#include "orbhost/scenario/scenario.h"

namespace orbhost {

// Hands the event to the host; false, after saying so on standard error, for a mouse
// event while no window is open.
bool DeliverEvent(const Event& event, ProgramHost& host);

} // namespace orbhost
