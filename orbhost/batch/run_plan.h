// What a batch run will play and write, worked out once from the scenario and the options
// before anything runs: the bounds check it, the player and its outputs follow it, and the
// lines that end the run tell it.
#pragma once

#include "orbhost/options/options.h"
#include "orbhost/scenario/scenario.h"
#include "orbhost/screen/image.h"

#include <cstddef>
#include <cstdint>

namespace orbhost {

struct RunPlan {
    std::int64_t lastFrame = 0; // frames 0 to lastFrame play
    std::int64_t frames = 1;
    int every = 0;                    // a picture of every Nth frame; 0 none
    std::int64_t pictures = 0;        // that many pictures in all
    std::size_t sheetFrames = 0;      // on the contact sheet: as asked, or all the run has
    int animationStep = 1;            // every how many frames the animation takes one
    std::int64_t animationFrames = 0; // that many frames in all
    // The largest screen of the scenario, its own or one an event changes to: its pixels,
    // and the thumbnail that the contact sheet's cells are made for.
    std::int64_t largestScreenPixels = 0;
    PictureSize largestThumbnail;
};

RunPlan PlanRun(const Scenario& scenario, const Options& options);

// The size of the plan's contact sheet in columns, with labels of labelHeight rows.
PictureSize SheetSizeOf(const RunPlan& plan, int columns, int labelHeight);

} // namespace orbhost
