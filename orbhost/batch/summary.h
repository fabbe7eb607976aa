// The lines that end a batch run on standard error: what it made and where, or how far an
// interrupted run came and what of it is complete.
#pragma once

#include "orbhost/batch/player.h"
#include "orbhost/options.h"
#include "orbhost/scenario/scenario.h"

#include <cstdint>
#include <string>

namespace orbhost {

// "; DrawHook median 12.3 us, worst 45.6 us", or empty without times.
std::string DrawHookSummary(const DrawHookTimes& times);

// animationFrames is 0 without an animation.
void PrintSummary(const PlayResult& played, bool sheet, bool animation,
                  std::uint32_t animationFrames, double seconds, const Options& options);

void PrintInterrupted(const PlayResult& played, const Scenario& scenario, const Options& options);

} // namespace orbhost
