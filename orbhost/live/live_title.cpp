/*
 * Builds the window's title from the plug-in's name, its problem, the pace, the draw hook's times
 * and the frame rate. TitleMeter gathers the figures: Count takes in a shown frame, closes the
 * measuring span once a second has passed, and returns true when the title should be set again.
 * SetPlugin and SetPace only store their values, so the caller has to fetch Title afterwards.
 */
#include "orbhost/live/live_title.h"

#include <cstdio>

namespace orbhost {

namespace {

constexpr const char* Dot = " \xC2\xB7 ";  // a middle dot between spaces
// The s may follow the escape directly because it is no hex digit; a letter from a to f would be
// read as part of it.
constexpr const char* Micro = "\xC2\xB5s"; // µs
constexpr const char* KeysHint = "press W for the display, F1 for the keys";

std::string HookText(const HookTimes& times, double rate) {
    if (times.frames == 0)
        return "no plug-in window is drawn";
    char text[256];
    // In seconds, while the times are in microseconds: at rate 50 the frame is 20 ms, so a median
    // of 500 µs shows as 2.5 %.
    const double budget = 1.0 / rate;
    std::snprintf(text, sizeof text,
                  "DrawHook median %.0f %s (own %.1f %s), worst %.0f %s: %.1f %% and %.1f %% of "
                  "the %.1f ms frame",
                  times.median, Micro, times.ownMedian, Micro, times.worst, Micro,
                  100.0 * times.median * 1e-6 / budget, 100.0 * times.worst * 1e-6 / budget,
                  budget * 1e3);
    return text;
}

} // namespace

HookTimes SummariseHookTimes(const DrawHookSplit& second) {
    return HookTimes{second.whole.count(), second.whole.Median(), second.whole.worst(),
                     second.own.Median()};
}

std::string LiveTitle(const TitleState& state, const HookTimes& times, double rate,
                      double framesPerSecond) {
    std::string title = std::string("orbhost") + Dot + state.plugin;
    if (!state.problem.empty())
        title += Dot + state.problem;
    // Paused hides slow, though both can be on. Dot becomes a string first, since two character
    // pointers cannot be added.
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

TitleMeter::TitleMeter(std::string plugin, double rate) : rate_(rate) {
    state_.plugin = std::move(plugin);
}

bool TitleMeter::Count(const ProgramHost::FrameDrawn& drawn, bool displayOpen,
                       Clock::time_point now) {
    bool changed = false;
    if (!drawn.windows.empty())
        second_.Add(drawn.drawHookMicroseconds, drawn.ownMicroseconds);
    // Stays set once the display has opened, so closing it does not bring the keys hint back.
    if (!state_.displayOpened && displayOpen) {
        state_.displayOpened = true;
        changed = true;
    }
    // The first frame only starts the span, so that frames_ counts the intervals between frames:
    // 51 more in 1.02 s give 50 frames/s.
    if (!secondStart_) {
        secondStart_ = now;
        return changed;
    }
    ++frames_;
    const double elapsed = std::chrono::duration<double>(now - *secondStart_).count();
    if (elapsed >= 1.0) {
        lastSecond_ = SummariseHookTimes(second_);
        framesPerSecond_ = frames_ / elapsed;
        second_.Clear();
        frames_ = 0;
        secondStart_ = now;
        changed = true;
    }
    return changed;
}

void TitleMeter::SetPlugin(std::string plugin, std::string problem) {
    state_.plugin = std::move(plugin);
    // An empty problem clears the one shown before.
    state_.problem = std::move(problem);
}

void TitleMeter::SetPace(bool paused, bool slow) {
    state_.paused = paused;
    state_.slow = slow;
}

std::string TitleMeter::Title() const {
    return LiveTitle(state_, lastSecond_, rate_, framesPerSecond_);
}

} // namespace orbhost
