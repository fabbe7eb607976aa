/*
 * Turns draw-hook timings into a few figures and sets them into the text of the live window's
 * title. SummariseHookTimes reduces the samples, and LiveTitle joins its parts with a middle dot,
 * choosing between those figures and the hint about the keys. FirstLiveTitle gives the hint alone,
 * so it needs no measurements.
 */
#include "host/program/live/live_title.h"

#include <algorithm>
#include <cstdio>

namespace orbhost {

namespace {

constexpr const char* Dot = " \xC2\xB7 ";  // a middle dot between spaces
constexpr const char* Micro = "\xC2\xB5s"; // µs
constexpr const char* KeysHint = "press W for the display, F1 for the keys";

// nth_element puts the middle value in place without a full sort, but reorders the caller's
// vector. The vector must not be empty; with four samples, index 2 is taken.
double MedianOf(std::vector<double>& seconds) {
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    return *middle;
}

std::string HookText(const HookTimes& times, double rate) {
    if (times.frames == 0)
        return "no plug-in window is drawn";
    char text[256];
    // Seconds per frame. At a rate of 30 a median of 0.0004 s prints as 400 µs and 1.2 % of the
    // 33.3 ms frame.
    const double budget = 1.0 / rate;
    std::snprintf(text, sizeof text,
                  "DrawHook median %.0f %s (own %.1f %s), worst %.0f %s: %.1f %% and %.1f %% of "
                  "the %.1f ms frame",
                  times.median * 1e6, Micro, times.ownMedian * 1e6, Micro, times.worst * 1e6, Micro,
                  100.0 * times.median / budget, 100.0 * times.worst / budget, budget * 1e3);
    return text;
}

} // namespace

HookTimes SummariseHookTimes(std::vector<double> seconds, std::vector<double> ownSeconds) {
    HookTimes times;
    if (seconds.empty())
        return times;
    times.frames = static_cast<int>(seconds.size());
    times.worst = *std::max_element(seconds.begin(), seconds.end());
    times.median = MedianOf(seconds);
    times.ownMedian = ownSeconds.empty() ? 0.0 : MedianOf(ownSeconds);
    return times;
}

std::string LiveTitle(const TitleState& state, const HookTimes& times, double rate,
                      double framesPerSecond) {
    std::string title = std::string("orbhost") + Dot + state.plugin;
    if (!state.problem.empty())
        title += Dot + state.problem;
    if (state.paused)
        title += std::string(Dot) + "paused";
    else if (state.slow)
        title += std::string(Dot) + "a quarter of real time";
    title += Dot + (state.displayOpened ? HookText(times, rate) : std::string(KeysHint));
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "%.1f frames/s", framesPerSecond);
    return title + Dot + rateText;
}

std::string FirstLiveTitle() {
    return std::string("orbhost") + Dot + KeysHint;
}

} // namespace orbhost
