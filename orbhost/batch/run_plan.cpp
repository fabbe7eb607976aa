/*
 * Turns the scenario and options into the figures that the rest of the run follows. The last frame
 * comes first, since the counts of pictures, sheet frames and animation frames are derived from
 * it; the screen events are then searched for the largest sizes.
 */
#include "orbhost/batch/run_plan.h"

#include "orbhost/output/animation_recorder.h"
#include "orbhost/scenario/frame_clock.h"
#include "orbhost/screen/contact_sheet.h"

#include <algorithm>
#include <cmath>

namespace orbhost {

namespace {

// A picture of every Nth frame: the option's, or one a second of the scenario.
int PictureInterval(const Scenario& scenario, const Options& options) {
    // A negative option means one a second, while 0 is kept and means no pictures. A rate of 29.97
    // gives 30; one of 0.4 rounds to 0 and is raised to 1, so that it doesn't turn pictures off.
    return options.every >= 0 ? options.every
                              : std::max(1, static_cast<int>(std::lround(scenario.rate)));
}

// Of frames 0 to last, how many every step-th of them is.
std::int64_t EveryStepOf(std::int64_t last, int step) {
    // Frame 0 counts too: frames 0 to 100 by 30 are 0, 30, 60 and 90, 100 / 30 + 1 = 4. step must
    // not be 0.
    return last / step + 1;
}

} // namespace

RunPlan PlanRun(const Scenario& scenario, const Options& options) {
    RunPlan plan;
    plan.lastFrame = LastFrameOf(scenario);
    plan.frames = plan.lastFrame + 1;
    plan.every = PictureInterval(scenario, options);
    plan.pictures = plan.every > 0 ? EveryStepOf(plan.lastFrame, plan.every) : 0;
    plan.sheetFrames = SheetFrameCount(plan.lastFrame, options.sheet);
    plan.animationStep = AnimationFrameStep(scenario.rate, options.animation);
    plan.animationFrames =
        options.animation > 0 ? EveryStepOf(plan.lastFrame, plan.animationStep) : 0;
    const PictureSize screen{scenario.screenWidth, scenario.screenHeight};
    plan.largestScreenPixels = screen.width * screen.height;
    plan.largestThumbnail = ThumbnailSize(screen);
    for (const Event& event : scenario.events) {
        if (event.kind != EventKind::Screen)
            continue;
        const PictureSize other{event.width, event.height};
        plan.largestScreenPixels = std::max(plan.largestScreenPixels, other.width * other.height);
        const PictureSize thumbnail = ThumbnailSize(other);
        // Width and height grow separately, as the widest and the tallest thumbnail may come from
        // different screens and a cell must hold both.
        plan.largestThumbnail.width = std::max(plan.largestThumbnail.width, thumbnail.width);
        plan.largestThumbnail.height = std::max(plan.largestThumbnail.height, thumbnail.height);
    }
    return plan;
}

PictureSize SheetSizeOf(const RunPlan& plan, int columns, int labelHeight) {
    return SheetSize(plan.sheetFrames, columns, plan.largestThumbnail, labelHeight);
}

} // namespace orbhost
