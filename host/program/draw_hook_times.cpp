/*
 * Counts draw times in a histogram, so that the median of a run of any length takes a fixed amount
 * of memory. DrawHookSplit keeps three of them, for the whole time, the own part and the rest, and
 * DrawHookSummary turns them into text.
 */
#include "host/program/draw_hook_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orbhost {

namespace {

constexpr auto StepCount = static_cast<std::size_t>(DrawHookTimes::LongestCounted * 10) + 1;

} // namespace

DrawHookTimes::DrawHookTimes() : steps_(StepCount, 0) {}

void DrawHookTimes::Add(double microseconds) {
    // The clamp keeps the index in range: longer times share the last counter, while worst_ keeps
    // them exactly.
    const double step =
        std::clamp(std::round(microseconds / Step), 0.0, static_cast<double>(StepCount - 1));
    ++steps_[static_cast<std::size_t>(step)];
    ++count_;
    worst_ = std::max(worst_, microseconds);
}

double DrawHookTimes::Median() const {
    if (count_ == 0)
        return 0.0;
    // The lower middle of an even count: of 4 times, index 1, the second smallest.
    const std::int64_t middle = (count_ - 1) / 2;
    std::int64_t seen = 0;
    for (std::size_t step = 0; step < steps_.size(); ++step) {
        seen += steps_[step];
        if (seen > middle)
            return static_cast<double>(step) * Step;
    }
    return LongestCounted;
}

void DrawHookSplit::Add(double wholeMicroseconds, double ownMicroseconds) {
    whole.Add(wholeMicroseconds);
    own.Add(ownMicroseconds);
    services.Add(std::max(0.0, wholeMicroseconds - ownMicroseconds));
}

std::string DrawHookSummary(const DrawHookSplit& times) {
    if (times.whole.count() == 0)
        return "";
    char text[160];
    std::snprintf(text, sizeof text,
                  "; DrawHook median %.1f us, worst %.1f us; own median %.1f us, host services "
                  "median %.1f us",
                  times.whole.Median(), times.whole.worst(), times.own.Median(),
                  times.services.Median());
    return text;
}

} // namespace orbhost
