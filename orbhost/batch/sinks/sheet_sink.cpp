/*
 * Shrinks the screen to a thumbnail at each frame chosen for the contact sheet and appends it,
 * with its time, to the play's result. The chosen numbers are worked out beforehand and walked
 * through once, in step with the frames.
 */
#include "orbhost/batch/player.h"
#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/screen/contact_sheet.h"

#include <vector>

namespace orbhost {

namespace {

class Sheet final : public FrameSink {
  public:
    explicit Sheet(std::vector<std::int64_t> frames) : frames_(std::move(frames)) {}

    bool Before(std::int64_t frame, ProgramHost&) override { return OnSheet(frame); }

    host::Result<> Take(const FrameFacts& facts, ProgramHost& host, PlayResult& played) override {
        if (!OnSheet(facts.number))
            return host::Done{};
        played.sheet.push_back(SheetFrame{Thumbnail(host.screen()), facts.time});
        // Moved on here and not in Before, so that both give the same answer for one frame.
        ++next_;
        return host::Done{};
    }

    // The run lays the thumbnails out once the plug-in has shut down.
    host::Result<> Stop(bool) override { return host::Done{}; }

  private:
    bool OnSheet(std::int64_t frame) const {
        // Only the next number due is compared, so the list must rise without repeats: with 0, 0,
        // 50 the second 0 would never match and would block 50.
        return next_ < frames_.size() && frames_[next_] == frame;
    }

    std::vector<std::int64_t> frames_; // in order
    std::size_t next_ = 0;             // the first not taken
};

} // namespace

std::unique_ptr<FrameSink> SheetSink(const RunPlan& plan) {
    return std::make_unique<Sheet>(
        SheetFrameNumbers(plan.lastFrame, static_cast<int>(plan.sheetFrames)));
}

} // namespace orbhost
