/*
 * Moves the progress bar on after each frame taken and ends it when the run stops, whether or not
 * the output is kept.
 */
#include "orbhost/batch/progress_bar.h"
#include "orbhost/batch/sinks/sinks.h"

namespace orbhost {

namespace {

class Progress final : public FrameSink {
  public:
    explicit Progress(std::int64_t frames) : bar_(frames) {}

    bool Before(std::int64_t, ProgramHost&) override { return false; }

    host::Result<> Take(const FrameFacts& facts, ProgramHost&, PlayResult&) override {
        // Frames count from 0, so frame 0 shows as 1 and the last one as the plan's total.
        bar_.Update(facts.number + 1);
        return host::Done{};
    }

    // The bar goes before anything else is said of the run.
    host::Result<> Stop(bool) override {
        bar_.Finish();
        return host::Done{};
    }

  private:
    ProgressBar bar_;
};

} // namespace

std::unique_ptr<FrameSink> ProgressSink(const RunPlan& plan) {
    return std::make_unique<Progress>(plan.frames);
}

} // namespace orbhost
