// Runs the benchmarks and prints the frame's time against its floor.
#include "bench_scene.h"

#include "tests/support/stdout_capture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The console report, keeping each benchmark's time per iteration for the ratio: the
// median of the repetitions when there are several, which a busy machine disturbs least.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration)
                times_[name] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time per iteration of the named benchmark, or 0 when it did not run.
    double TimeOf(const std::string& name) const {
        for (const auto* times : {&medians_, &times_}) {
            const auto found = times->find(name);
            if (found != times->end())
                return found->second;
        }
        return 0.0;
    }

  private:
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    host::RemoveFile(orbbench::DiagnosticFile());
    const double frame = reporter.TimeOf("DrawHook");
    const double floor = reporter.TimeOf("FrameFloor");
    if (frame > 0.0 && floor > 0.0)
        std::printf("frame %.0f ns, floor %.0f ns, frame / floor = %.2f (goal: at most 1.10)\n",
                    frame, floor, frame / floor);
    return 0;
}
