// The floor of a frame as a benchmark, with what the floor does counted per frame.
#include "bench_scene.h"
#include "frame_floor.h"

#include "host/stdout_redirect.h"

#include <benchmark/benchmark.h>

namespace orbbench {

namespace {

void FrameFloor(benchmark::State& state) {
    const FrameWork work = LearnFrame();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(BenchScene::Width) *
                                      BenchScene::Height);
    host::StdoutRedirect redirect(DiagnosticFile());
    for (auto _ : state) {
        DrawFloor(work, pixels);
        benchmark::ClobberMemory();
    }
    state.counters["line_pixels"] = static_cast<double>(work.linePixels.size());
    state.counters["labels"] = static_cast<double>(work.labels.size());
    state.counters["diagnostic_lines"] = static_cast<double>(work.diagnostics.size());
}

} // namespace

BENCHMARK(FrameFloor);

} // namespace orbbench
