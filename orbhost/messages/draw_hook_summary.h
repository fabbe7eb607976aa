// The DrawHook times in the line that ends a batch run and the one that ends a live flight.
#pragma once

#include "orbhost/messages/draw_hook_times.h"

#include <string>

namespace orbhost {

// "; DrawHook median 48.2 us, worst 97.0 us; own median 6.4 us, host services median
// 41.8 us", or empty without times.
std::string DrawHookSummary(const DrawHookSplit& times);

} // namespace orbhost
