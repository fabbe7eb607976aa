// Turning orbhost's frame file into an animated GIF: a first pass over the frames chooses
// one palette from all their colours, a second writes each frame as what it changes on the
// one before. A frame that changes nothing lengthens the one before; one that would show
// for less than the shortest delay that browsers keep is left out, the next taking its
// place, so the animation keeps the run's timing.
#pragma once

#include "host/result.h"

#include <cstdint>
#include <functional>
#include <string>

namespace gifmaker {

// Browsers show a frame of a shorter delay, in hundredths of a second, for much longer.
constexpr std::uint64_t ShortestDelay = 2;

// The first pass keeps the frames it inflated, as runs of one colour, for the second, up
// to this many bytes of runs (the demo's 571 frames of 576 x 324 take about 46 MB); a
// file whose frames take more is read and inflated again instead.
constexpr std::size_t KeptFramesBound = std::size_t{256} << 20;

struct AnimationMade {
    std::uint32_t width = 0, height = 0;
    std::uint32_t framesRead = 0;    // the frames in the frame file
    std::uint32_t framesWritten = 0; // the frames in the GIF
    std::uint64_t duration = 0;      // microseconds, from the first frame to the end
    std::uint64_t bytes = 0;         // the GIF's size
    std::size_t colours = 0;         // the palette's
};

// Called after each frame of each pass (1 or 2) with the frames done so far and the file's
// frame count, which the first pass does not know yet (0).
using Progress = std::function<void(int pass, std::uint32_t done, std::uint32_t total)>;

// Writes the GIF at gifPath, whole, or leaves that name as it was and says why. keptBound
// is the bound on the frames kept between the passes.
host::Result<AnimationMade> MakeAnimation(const std::string& framesPath, const std::string& gifPath,
                                          const Progress& progress = {},
                                          std::size_t keptBound = KeptFramesBound);

} // namespace gifmaker
