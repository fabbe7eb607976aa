// What a batch run will write, bounded before it starts: a run that would take days and
// fill disks is refused with the figure rather than found out half-way.
#pragma once

#include "host/program/scenario.h"

#include <cstdint>
#include <string>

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

// Why the scenario played with these options would write more than the bounds allow, with
// the figures and the option that changes them; empty when it is within them. The
// scenario's own bounds (a day at 1000 frames a second) bound its frames.
std::string RunSizeError(const Scenario& scenario, const RunShape& shape);

} // namespace orbhost
