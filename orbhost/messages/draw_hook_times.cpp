#include "orbhost/messages/draw_hook_times.h"

#include <algorithm>
#include <cmath>

namespace orbhost {

namespace {

constexpr auto StepCount = static_cast<std::size_t>(DrawHookTimes::LongestCounted * 10) + 1;

} // namespace

DrawHookTimes::DrawHookTimes() : steps_(StepCount, 0) {}

void DrawHookTimes::Add(double microseconds) {
    const double step =
        std::clamp(std::round(microseconds / Step), 0.0, static_cast<double>(StepCount - 1));
    ++steps_[static_cast<std::size_t>(step)];
    ++count_;
    worst_ = std::max(worst_, microseconds);
}

void DrawHookTimes::Clear() {
    std::fill(steps_.begin(), steps_.end(), 0);
    count_ = 0;
    worst_ = 0.0;
}

double DrawHookTimes::Median() const {
    if (count_ == 0)
        return 0.0;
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

void DrawHookSplit::Clear() {
    whole.Clear();
    own.Clear();
    services.Clear();
}

} // namespace orbhost
