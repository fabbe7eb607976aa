// What the checked call adds to every call into the plug-in: a plain call of a function that
// does nothing, the same through the thunk, and with its record examined as the host does;
// and what a host service pays to look at the modes it was called in, once the plug-in was
// found to keep its own.
#include "host/checked_call.h"

#include <benchmark/benchmark.h>

namespace orbbench {

namespace {

__attribute__((noinline)) void Nothing() {
    asm volatile("");
}

void PlainCall(benchmark::State& state) {
    void (*function)() = &Nothing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function);
        function();
    }
}

void CheckedCall(benchmark::State& state) {
    void (*function)() = &Nothing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function);
        host::CallRecord record;
        host::CallChecked(record, function);
        benchmark::DoNotOptimize(record);
    }
}

void CheckedCallExamined(benchmark::State& state) {
    void (*function)() = &Nothing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function);
        host::CallRecord record;
        host::CallChecked(record, function);
        const host::CallFindings findings = host::Examine(record);
        benchmark::DoNotOptimize(findings);
    }
}

void ServiceInHostModes(benchmark::State& state) {
    host::NoteHostModes();
    host::NotePluginModes(true);
    for (auto _ : state) {
        const host::InHostModes modes;
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(PlainCall);
BENCHMARK(CheckedCall);
BENCHMARK(CheckedCallExamined);
BENCHMARK(ServiceInHostModes);

} // namespace orbbench
