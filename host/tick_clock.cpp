#include "host/tick_clock.h"

#include <chrono>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// How long the rate is learnt over: the steady clock's step under Wine is 0.1 us, a ten
// thousandth of it.
constexpr std::chrono::milliseconds LearningTime{1};

struct Reading {
    std::uint64_t ticks;
    Clock::time_point time;
};

// The steady clock's time with the counter read on either side of it: the pair whose two
// reads lie closest together, where nothing came between them.
Reading ReadBoth() {
    Reading best{};
    std::uint64_t closest = ~std::uint64_t{0};
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::uint64_t before = Ticks();
        const Clock::time_point time = Clock::now();
        const std::uint64_t after = Ticks();
        if (after - before < closest) {
            closest = after - before;
            best = Reading{before + (after - before) / 2, time};
        }
    }
    return best;
}

double LearnMicrosecondsPerTick() {
    const Reading start = ReadBoth();
    while (Clock::now() - start.time < LearningTime) {
    }
    const Reading end = ReadBoth();
    const double microseconds =
        std::chrono::duration<double, std::micro>(end.time - start.time).count();
    return microseconds / static_cast<double>(end.ticks - start.ticks);
}

} // namespace

double TicksToMicroseconds(std::uint64_t ticks) {
    static const double microsecondsPerTick = LearnMicrosecondsPerTick();
    return static_cast<double>(ticks) * microsecondsPerTick;
}

} // namespace host
