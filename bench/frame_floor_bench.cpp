// The floor of a frame as a benchmark, with what the floor does counted per frame.
#include "bench_scene.h"
#include "frame_floor.h"

#include "host/stdout_redirect.h"

#include <benchmark/benchmark.h>

namespace orbbench {

namespace {

void FrameFloor(benchmark::State& state) {
    BenchScene scene;
    const FrameWork work = LearnFrame(scene);
    host::StdoutRedirect redirect(DiagnosticFile());
    for (auto _ : state) {
        DrawFloor(work, scene.services(), scene.frame());
        benchmark::ClobberMemory();
    }
    state.counters["line_pixels"] = static_cast<double>(work.linePixels.size());
    state.counters["draw_texts"] = static_cast<double>(work.texts.size());
    state.counters["diagnostic_lines"] = static_cast<double>(work.diagnostics.size());
}

void Clear(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state) {
        ClearFrame(scene.frame());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(FrameFloor);
BENCHMARK(Clear);

} // namespace orbbench
