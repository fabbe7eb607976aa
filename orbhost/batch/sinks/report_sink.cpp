#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/scenario/angles.h"

#include <algorithm>

namespace orbhost {

namespace {

// Into a vector reserved for the whole run, so that a frame costs no allocation: the page is
// written from it once the run is over, with the contact sheet and the summary it shows.
class ReportFrames final : public FrameSink {
  public:
    explicit ReportFrames(std::vector<ReportFrame>& frames) : frames_(frames) {}

    bool Before(std::int64_t, ProgramHost&) override { return false; }

    host::Result<> Take(const FrameFacts& facts, ProgramHost&, PlayResult&) override {
        const host::AircraftState& a = facts.aircraft;
        ReportFrame& frame = frames_.emplace_back();
        frame.frame = facts.number;
        frame.time = facts.time;
        frame.pitch = Degrees(a.attitude[0]);
        frame.roll = Degrees(a.attitude[2]);
        frame.heading = a.heading;
        frame.airspeed = a.airspeed;
        frame.height = a.heightAboveGround;
        frame.verticalSpeed = a.verticalSpeed;
        frame.drawHookMicroseconds = facts.drawHookMicroseconds;
        frame.ownMicroseconds = facts.ownMicroseconds;
        frame.servicesMicroseconds =
            std::max(0.0, facts.drawHookMicroseconds - facts.ownMicroseconds);
        return host::Done{};
    }

    host::Result<> Stop(bool) override { return host::Done{}; }

  private:
    std::vector<ReportFrame>& frames_;
};

} // namespace

std::unique_ptr<FrameSink> ReportSink(std::vector<ReportFrame>& frames) {
    return std::make_unique<ReportFrames>(frames);
}

} // namespace orbhost
