/*
 * Turns scenario values into the lines of a scenario's text. EventText and KeyFrameText give only
 * the words that follow a time; AtLine puts the time before them and the newline after, while
 * HeaderLines and EndLine give whole lines. Doubles go through ExactNumber, so none is rounded on
 * the way.
 */
#include "orbhost/scenario/scenario_text.h"

#include <charconv>

namespace orbhost {

std::string ExactNumber(double value) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 32 are enough. std::to_chars writes no terminating null, which is why the string is built
    // from the range up to end.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string EventText(const Event& event) {
    switch (event.kind) {
    case EventKind::Key:
        return "key " + std::to_string(event.key);
    case EventKind::Mouse:
        return "mouse " + std::to_string(event.x) + " " + std::to_string(event.y);
    case EventKind::Screen:
        return "screen " + std::to_string(event.width) + " " + std::to_string(event.height);
    case EventKind::StartHook:
        break;
    }
    return "starthook";
}

std::string KeyFrameText(const FlightValues& v) {
    const char* inverted = v.inverted == Inverted::Yes  ? "yes"
                           : v.inverted == Inverted::No ? "no"
                                                        : "auto";
    return "pitch " + ExactNumber(v.pitch) + " roll " + ExactNumber(v.roll) + " inverted " +
           inverted + " airspeed " + ExactNumber(v.airspeed) + " height " + ExactNumber(v.height) +
           " heading " + ExactNumber(v.heading) + " vspeed " + ExactNumber(v.verticalSpeed);
}

std::string HeaderLines(double rate, std::int32_t screenWidth, std::int32_t screenHeight) {
    return "rate " + ExactNumber(rate) + "\nscreen " + std::to_string(screenWidth) + " " +
           std::to_string(screenHeight) + "\n";
}

std::string AtLine(double time, const std::string& what) {
    return "at " + ExactNumber(time) + " " + what + "\n";
}

std::string EndLine(double time) {
    return "end " + ExactNumber(time) + "\n";
}

} // namespace orbhost
