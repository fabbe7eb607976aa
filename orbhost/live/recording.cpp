#include "orbhost/live/recording.h"

#include "orbhost/scenario/scenario_text.h"

namespace orbhost {

namespace {

// "end " and the longest number that ExactNumber writes.
constexpr std::size_t EndWidth = 4 + 24;

} // namespace

std::string PaddedEnd(double end) {
    std::string line = "end " + ExactNumber(end);
    if (line.size() < EndWidth)
        line.append(EndWidth - line.size(), ' ');
    return line + "\n";
}

Recording::Recording(double rate, std::int32_t screenWidth, std::int32_t screenHeight) {
    text_ =
        "# A flight recorded by orbhost --live.\n" + HeaderLines(rate, screenWidth, screenHeight);
}

void Recording::KeyFrame(const orbhost::KeyFrame& frame) {
    text_ += AtLine(frame.time, KeyFrameText(frame.values) + (frame.onward ? " onward" : ""));
}

void Recording::Deliver(double time, const Event& event) {
    text_ += AtLine(time, EventText(event));
}

std::string Recording::Finish(double end) const {
    return text_ + EndLine(end);
}

} // namespace orbhost
