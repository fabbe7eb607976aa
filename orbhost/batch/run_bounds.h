// What a batch run will write, bounded before it starts: a run that would take days and
// fill disks is refused with the figure rather than found out half-way.
#pragma once

#include "host/result.h"
#include "orbhost/batch/run_plan.h"

#include <cstdint>

namespace orbhost {

// The pixels of all the pictures of a run: enough for a picture a second of a day-long
// flight on an 8K screen (the longest recording a flight in the live window can make, on
// the largest desktop), far below a day of pictures of the largest screen.
constexpr std::int64_t MostPicturePixels = std::int64_t{1} << 42;

// Fails when the run planned would write more than the bounds allow, with the figures and
// the option that changes them. The scenario's own bounds (a day at 1000 frames a second)
// bound its frames.
host::Result<> RunFits(const RunPlan& plan);

} // namespace orbhost
