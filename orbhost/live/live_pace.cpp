/*
 * Turns key presses into pause, slow flight and single steps, and works out when the next frame is
 * due. The loop passes the keys in first, asks TakeAdvance whether the frame moves the flight on,
 * and calls NextMoment once it is drawn. Changing pause or speed drops the anchor that NextMoment
 * measures from.
 */
#include "orbhost/live/live_pace.h"

namespace orbhost {

namespace {

LivePace::Clock::duration Span(double seconds) {
    return std::chrono::duration_cast<LivePace::Clock::duration>(
        std::chrono::duration<double>(seconds));
}

} // namespace

bool LivePace::TakeKeys(const std::vector<WindowInput>& inputs) {
    bool changed = false;
    for (const WindowInput& input : inputs) {
        if (input.kind != InputKind::Key)
            continue;
        if (input.key == keys::P) {
            TogglePause();
            changed = true;
        } else if (input.key == keys::S) {
            ToggleSlow();
            changed = true;
        } else if (input.key == keys::Period) {
            Step();
        }
    }
    return changed;
}

void LivePace::TogglePause() {
    paused_ = !paused_;
    stepping_ = false;
    anchored_ = false;
}

void LivePace::ToggleSlow() {
    slow_ = !slow_;
    // With the old anchor, the time already flown would be stretched or shrunk too.
    anchored_ = false;
}

void LivePace::Step() {
    if (paused_)
        stepping_ = true;
}

bool LivePace::TakeAdvance() {
    if (!paused_)
        return true;
    const bool step = stepping_;
    stepping_ = false;
    return step;
}

LivePace::Clock::time_point LivePace::NextMoment(Clock::time_point now, double nextTime) {
    const double frame = 1.0 / rate_;
    // Paused, the screen is drawn again at the frame rate of real time.
    if (paused_)
        return now + Span(frame);
    const double factor = slow_ ? SlowFactor : 1.0;
    // The frame just drawn counts as drawn now.
    if (!anchored_) {
        anchorMoment_ = now;
        anchorTime_ = nextTime - frame;
        anchored_ = true;
    }
    // Measured from the anchor, so small delays do not add up: at rate 50 and slow, the third
    // frame is due 0.06 * 4 = 0.24 s after it.
    Clock::time_point moment = anchorMoment_ + Span((nextTime - anchorTime_) * factor);
    if (now - moment > Span(LargestLag)) {
        anchorMoment_ = now;
        anchorTime_ = nextTime;
        moment = now;
    }
    return moment;
}

} // namespace orbhost
