/*
 * Checks the plan against two ceilings, the pixels of all pictures first and the animation's
 * frames second, and fails with the figures of the first one passed. Nothing but the plan is read.
 */
#include "orbhost/batch/run_bounds.h"

#include "formats/frame_stream.h"

#include <string>

namespace orbhost {

host::Result<> RunFits(const RunPlan& plan) {
    if (plan.pictures > 0) {
        const std::int64_t pictures = plan.pictures;
        const std::int64_t pixels = plan.largestScreenPixels;
        // The rounded-down quotient decides exactly as the product would: at 1920 by 1080, 2073600
        // pixels, up to 2120971 pictures pass. With pictures planned, pixels must not be 0.
        if (pictures > MostPicturePixels / pixels)
            return host::Failure{"the run would write " + std::to_string(pictures) +
                                 " pictures of up to " + std::to_string(pixels) + " pixels, " +
                                 std::to_string(pictures * pixels) + " pixels in all, more than " +
                                 std::to_string(MostPicturePixels) +
                                 "; choose fewer with --every, or a smaller screen"};
    }
    if (plan.animationFrames > frame_stream::MostFrames)
        return host::Failure{"the animation would have " + std::to_string(plan.animationFrames) +
                             " frames, more than " + std::to_string(frame_stream::MostFrames) +
                             "; choose fewer a second with --animation, or a shorter scenario"};
    return host::Done{};
}

} // namespace orbhost
