#include "host/tick_clock.h"
#include "orbhost/batch/sinks/sinks.h"

namespace orbhost {

namespace {

// Another output, its part of each traced frame a slice on the host's track.
class Timed final : public FrameSink {
  public:
    Timed(std::unique_ptr<FrameSink> output, const char* name, TraceRecorder& trace)
        : output_(std::move(output)), name_(name), trace_(trace) {}

    bool Before(std::int64_t frame, ProgramHost& host) override {
        return output_->Before(frame, host);
    }

    host::Result<> Take(const FrameFacts& facts, ProgramHost& host, PlayResult& played) override {
        const std::uint64_t begin = host::Ticks();
        host::Result<> taken = output_->Take(facts, host, played);
        if (trace_.Wants(facts.number))
            trace_.Add(TraceTrack::Host, name_, begin, host::Ticks(), facts.number, 1);
        return taken;
    }

    host::Result<> Stop(bool kept) override { return output_->Stop(kept); }
    void Abandon() override { output_->Abandon(); }

  private:
    std::unique_ptr<FrameSink> output_;
    const char* name_;
    TraceRecorder& trace_;
};

// The frame's DrawHook with its services, and the frame's whole host part around them: from
// before its events to here, the last output.
class Trace final : public FrameSink {
  public:
    explicit Trace(TraceRecorder& trace) : trace_(trace) {}

    bool Before(std::int64_t frame, ProgramHost&) override {
        trace_.Ready(frame);
        return false;
    }

    host::Result<> Take(const FrameFacts& facts, ProgramHost&, PlayResult&) override {
        if (!trace_.Wants(facts.number))
            return host::Done{};
        trace_.AddFrame(TracedFrame{facts.number, facts.begin, facts.hookBegin, facts.hookEnd,
                                    facts.paintBegin, facts.paintEnd},
                        host::TheServiceTimes());
        return host::Done{};
    }

    // Only a run that stays has its trace.
    host::Result<> Stop(bool kept) override {
        if (!kept)
            return host::Done{};
        return trace_.Write();
    }
    // The frames before the call that could not be stopped are the ones to look at.
    void Abandon() override { (void)trace_.Write(); }

  private:
    TraceRecorder& trace_;
};

} // namespace

std::unique_ptr<FrameSink> TimedSink(std::unique_ptr<FrameSink> output, const char* name,
                                     TraceRecorder* trace) {
    if (trace == nullptr)
        return output;
    return std::make_unique<Timed>(std::move(output), name, *trace);
}

std::unique_ptr<FrameSink> TraceSink(TraceRecorder& trace) {
    return std::make_unique<Trace>(trace);
}

} // namespace orbhost
