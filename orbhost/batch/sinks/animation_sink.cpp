#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/hosting/program_host.h"

namespace orbhost {

namespace {

class Animation final : public FrameSink {
  public:
    Animation(AnimationRecorder& animation, int step) : animation_(animation), step_(step) {}

    bool Before(std::int64_t, ProgramHost&) override { return false; }

    host::Result<> Take(const FrameFacts& facts, ProgramHost& host, PlayResult&) override {
        if (facts.number % step_ != 0)
            return host::Done{};
        // A frame that only the animation shows needs only its part of the screen.
        if (!facts.painted)
            host.PaintScreen(animation_.RegionOf(host.screen(), host.host().windows()));
        return animation_.Add(host.screen(), host.host().windows(), facts.time);
    }

    // The run finishes the animation once the plug-in has shut down.
    host::Result<> Stop(bool) override { return host::Done{}; }

  private:
    AnimationRecorder& animation_;
    int step_;
};

} // namespace

std::unique_ptr<FrameSink> AnimationSink(AnimationRecorder& animation, const RunPlan& plan) {
    return std::make_unique<Animation>(animation, plan.animationStep);
}

} // namespace orbhost
