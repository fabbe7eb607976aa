// What a batch run will write, bounded before it starts: a run that would take days and
// fill disks is refused with the figure rather than found out half-way.
#pragma once

#include "host/result.h"
#include "orbhost/scenario/scenario.h"

#include <cstdint>

namespace orbhost {

// The pixels of all the pictures of a run: enough for a picture a second of a day-long
// flight on an 8K screen (the longest recording a flight in the live window can make, on
// the largest desktop), far below a day of pictures of the largest screen.
constexpr std::int64_t MostPicturePixels = std::int64_t{1} << 42;

struct RunShape {
    int every = 0;         // a picture of every Nth frame; 0 none
    int animation = 0;     // the animation's frames a second; 0 none
    int animationStep = 1; // every how many frames the animation takes one
};

// Fails when the scenario played with these options would write more than the bounds allow,
// with the figures and the option that changes them. The scenario's own bounds (a day at
// 1000 frames a second) bound its frames.
host::Result<> RunFits(const Scenario& scenario, const RunShape& shape);

} // namespace orbhost
