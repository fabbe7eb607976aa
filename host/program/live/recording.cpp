/*
 * Builds the text of a scenario while a flight goes on: the constructor writes the rate and the
 * screen, then KeyFrame and Deliver append lines stamped with their time. The statements gather in
 * text_ without an end line. Finish returns a copy with an end added, so the recording itself can
 * still grow.
 */
#include "host/program/live/recording.h"

#include <charconv>

namespace orbhost {

namespace {

// "end " and the longest number that ExactNumber writes.
constexpr std::size_t EndWidth = 4 + 24;

std::string At(double time) {
    return "at " + ExactNumber(time) + " ";
}

const char* InvertedWord(Inverted inverted) {
    return inverted == Inverted::Yes ? "yes" : inverted == Inverted::No ? "no" : "auto";
}

} // namespace

// Given no format or precision, to_chars writes the shortest text that reads back as the same
// double, such as 0.1, and ignores the locale.
std::string ExactNumber(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

// Blanks fill the line to 28 characters, so that an end written over an earlier one at the same
// place covers it whole: end 9.75 over end 10.125 leaves no stray digits behind.
std::string PaddedEnd(double end) {
    std::string line = "end " + ExactNumber(end);
    if (line.size() < EndWidth)
        line.append(EndWidth - line.size(), ' ');
    return line + "\n";
}

Recording::Recording(double rate, std::int32_t screenWidth, std::int32_t screenHeight) {
    text_ = "# A flight recorded by orbhost --live.\n"
            "rate " +
            ExactNumber(rate) + "\nscreen " + std::to_string(screenWidth) + " " +
            std::to_string(screenHeight) + "\n";
}

void Recording::KeyFrame(const orbhost::KeyFrame& frame) {
    const FlightValues& v = frame.values;
    text_ += At(frame.time) + "pitch " + ExactNumber(v.pitch) + " roll " + ExactNumber(v.roll) +
             " inverted " + InvertedWord(v.inverted) + " airspeed " + ExactNumber(v.airspeed) +
             " height " + ExactNumber(v.height) + " heading " + ExactNumber(v.heading) +
             " vspeed " + ExactNumber(v.verticalSpeed) + (frame.onward ? " onward\n" : "\n");
}

void Recording::Deliver(double time, const Event& event) {
    switch (event.kind) {
    case EventKind::Key:
        text_ += At(time) + "key " + std::to_string(event.a) + "\n";
        break;
    case EventKind::Mouse:
        text_ +=
            At(time) + "mouse " + std::to_string(event.a) + " " + std::to_string(event.b) + "\n";
        break;
    case EventKind::Screen:
        text_ +=
            At(time) + "screen " + std::to_string(event.a) + " " + std::to_string(event.b) + "\n";
        break;
    case EventKind::StartHook:
        text_ += At(time) + "starthook\n";
        break;
    }
}

std::string Recording::Finish(double end) const {
    return text_ + "end " + ExactNumber(end) + "\n";
}

} // namespace orbhost
