// The cost of one frame: DrawHook on the scene's 400 x 200 frame, with the plug-in's
// diagnostic lines going to a file.
#include "allocation_counter.h"
#include "bench_scene.h"

#include "host/stdout_redirect.h"

#include <benchmark/benchmark.h>

namespace orbbench {

namespace {

void DrawHook(benchmark::State& state) {
    BenchScene scene;
    host::StdoutRedirect redirect(DiagnosticFile());
    const std::size_t pluginBefore = AllocationCount();
    const std::size_t hostBefore = PausedAllocationCount();
    for (auto _ : state) {
        scene.Draw();
        benchmark::ClobberMemory();
    }
    const auto perFrame = [](std::size_t count) {
        return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
    };
    state.counters["plugin_allocs"] = perFrame(AllocationCount() - pluginBefore);
    state.counters["host_allocs"] = perFrame(PausedAllocationCount() - hostBefore);
}

} // namespace

BENCHMARK(DrawHook);

} // namespace orbbench
