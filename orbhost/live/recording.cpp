/*
 * Appends to one string as the flight goes on: the header, then key frames and events in the order
 * of the calls. A frame that repeats the last values is held back, and is written only once the
 * values change or the recording finishes.
 */
#include "orbhost/live/recording.h"

#include "orbhost/scenario/scenario_text.h"

namespace orbhost {

namespace {

bool SameValues(const FlightValues& a, const FlightValues& b) {
    return a.pitch == b.pitch && a.roll == b.roll && a.inverted == b.inverted &&
           a.airspeed == b.airspeed && a.height == b.height && a.heading == b.heading &&
           a.verticalSpeed == b.verticalSpeed;
}

} // namespace

Recording::Recording(double rate, std::int32_t screenWidth, std::int32_t screenHeight) {
    text_ =
        "# A flight recorded by orbhost --live.\n" + HeaderLines(rate, screenWidth, screenHeight);
}

void Recording::WriteKeyFrame(double time, const FlightValues& values) {
    text_ += AtLine(time, KeyFrameText(values));
}

void Recording::KeyFrame(double time, const FlightValues& values) {
    // With values A, A, A, B at times 0, 1, 2, 3, nothing is written at 1 and 2; B's arrival
    // writes 2 and then 3, so that the change does not start at 0.
    const bool same = anyFrame_ && SameValues(values, last_);
    if (!same) {
        // The frame before ends a stretch of equal values.
        if (anyFrame_ && !lastWritten_)
            WriteKeyFrame(lastTime_, last_);
        WriteKeyFrame(time, values);
    }
    lastWritten_ = !same;
    last_ = values;
    lastTime_ = time;
    anyFrame_ = true;
}

void Recording::Deliver(double time, const Event& event) {
    text_ += AtLine(time, EventText(event));
}

std::string Recording::Finish() {
    if (anyFrame_ && !lastWritten_)
        WriteKeyFrame(lastTime_, last_);
    // The end line goes only into the returned text, and a second call writes no key frame twice.
    lastWritten_ = true;
    return text_ + EndLine(lastTime_);
}

} // namespace orbhost
