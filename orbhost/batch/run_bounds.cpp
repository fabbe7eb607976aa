#include "orbhost/batch/run_bounds.h"

#include "formats/frame_stream.h"
#include "orbhost/batch/player.h"

#include <algorithm>
#include <string>

namespace orbhost {

namespace {

// The most pixels a picture of the scenario has: its screen, or a larger one it changes to.
std::int64_t LargestScreenPixels(const Scenario& scenario) {
    std::int64_t largest = std::int64_t{scenario.screenWidth} * scenario.screenHeight;
    for (const Event& event : scenario.events)
        if (event.kind == EventKind::Screen)
            largest = std::max(largest, std::int64_t{event.a} * event.b);
    return largest;
}

// Frames 0 to last, every step-th of them.
std::int64_t EveryOf(std::int64_t last, int step) {
    return last / step + 1;
}

} // namespace

host::Result<> RunFits(const Scenario& scenario, const RunShape& shape) {
    const std::int64_t last = LastFrameOf(scenario);
    if (shape.every > 0) {
        const std::int64_t pictures = EveryOf(last, shape.every);
        const std::int64_t pixels = LargestScreenPixels(scenario);
        if (pictures > MostPicturePixels / pixels)
            return host::Failure{"the run would write " + std::to_string(pictures) +
                                 " pictures of up to " + std::to_string(pixels) + " pixels, " +
                                 std::to_string(pictures * pixels) + " pixels in all, more than " +
                                 std::to_string(MostPicturePixels) +
                                 "; choose fewer with --every, or a smaller screen"};
    }
    if (shape.animation > 0) {
        const std::int64_t frames = EveryOf(last, shape.animationStep);
        if (frames > frame_stream::MostFrames)
            return host::Failure{"the animation would have " + std::to_string(frames) +
                                 " frames, more than " + std::to_string(frame_stream::MostFrames) +
                                 "; choose fewer a second with --animation, or a shorter scenario"};
    }
    return host::Done{};
}

} // namespace orbhost
