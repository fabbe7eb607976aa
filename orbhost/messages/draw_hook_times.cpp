/*
 * Counts times in a histogram of fixed steps, with a coarser count for each block of steps. Add
 * raises both counts together, and Median and Clear rely on their agreement to pass over whole
 * blocks.
 */
#include "orbhost/messages/draw_hook_times.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace orbhost {

namespace {

// 100000 us in steps of 0.1 gives indexes 0 to 1000000, hence the one more; the 1000001 steps make
// 1001 blocks, the last with a single step. The 10 is 1 / Step and must change with it.
constexpr auto StepCount = static_cast<std::size_t>(DrawHookTimes::LongestCounted * 10) + 1;
constexpr std::size_t BlockSteps = 1000;
constexpr std::size_t BlockCount = (StepCount + BlockSteps - 1) / BlockSteps;

std::uint32_t* ZeroedSteps() {
    void* counts = std::calloc(StepCount, sizeof(std::uint32_t));
    if (counts == nullptr)
        throw std::bad_alloc();
    return static_cast<std::uint32_t*>(counts);
}

} // namespace

DrawHookTimes::DrawHookTimes() : steps_(ZeroedSteps()), blocks_(BlockCount, 0) {}

void DrawHookTimes::Add(double microseconds) {
    // 48.23 us goes to step 482; 250000 us is held to the last step, while worst_ keeps it in
    // full.
    const double step =
        std::clamp(std::round(microseconds / Step), 0.0, static_cast<double>(StepCount - 1));
    const auto index = static_cast<std::size_t>(step);
    ++steps_[index];
    ++blocks_[index / BlockSteps];
    ++count_;
    worst_ = std::max(worst_, microseconds);
}

void DrawHookTimes::Clear() {
    for (std::size_t block = 0; block < BlockCount; ++block) {
        if (blocks_[block] == 0)
            continue;
        const std::size_t first = block * BlockSteps;
        std::fill(&steps_[first], &steps_[std::min(first + BlockSteps, StepCount)], 0);
        blocks_[block] = 0;
    }
    count_ = 0;
    worst_ = 0.0;
}

double DrawHookTimes::Median() const {
    if (count_ == 0)
        return 0.0;
    // A rank from 0: with 4 times it is 1, so the second smallest is found once seen reaches 2.
    const std::int64_t middle = (count_ - 1) / 2;
    std::int64_t seen = 0;
    std::size_t block = 0;
    while (block < BlockCount && seen + blocks_[block] <= middle)
        seen += blocks_[block++];
    if (block == BlockCount)
        return LongestCounted;
    const std::size_t end = std::min((block + 1) * BlockSteps, StepCount);
    for (std::size_t step = block * BlockSteps; step < end; ++step) {
        seen += steps_[step];
        if (seen > middle)
            return static_cast<double>(step) * Step;
    }
    return LongestCounted;
}

void DrawHookSplit::Add(double wholeMicroseconds, double ownMicroseconds) {
    whole.Add(wholeMicroseconds);
    own.Add(ownMicroseconds);
    // Held at 0 where own exceeds whole. Each median is found separately, so those of own and
    // services need not add up to whole's.
    services.Add(std::max(0.0, wholeMicroseconds - ownMicroseconds));
}

void DrawHookSplit::Clear() {
    whole.Clear();
    own.Clear();
    services.Clear();
}

} // namespace orbhost
