#include "host/program/live/recording.h"

#include <charconv>

namespace orbhost {

namespace {

bool SameValues(const FlightValues& a, const FlightValues& b) {
    return a.pitch == b.pitch && a.roll == b.roll && a.inverted == b.inverted &&
           a.airspeed == b.airspeed && a.height == b.height && a.heading == b.heading &&
           a.verticalSpeed == b.verticalSpeed;
}

std::string At(double time) {
    return "at " + ExactNumber(time) + " ";
}

} // namespace

std::string ExactNumber(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

Recording::Recording(double rate, std::int32_t screenWidth, std::int32_t screenHeight) {
    text_ = "# A flight recorded by orbhost --live.\n"
            "rate " +
            ExactNumber(rate) + "\nscreen " + std::to_string(screenWidth) + " " +
            std::to_string(screenHeight) + "\n";
}

void Recording::WriteKeyFrame(double time, const FlightValues& v) {
    const char* inverted = v.inverted == Inverted::Yes  ? "yes"
                           : v.inverted == Inverted::No ? "no"
                                                        : "auto";
    text_ += At(time) + "pitch " + ExactNumber(v.pitch) + " roll " + ExactNumber(v.roll) +
             " inverted " + inverted + " airspeed " + ExactNumber(v.airspeed) + " height " +
             ExactNumber(v.height) + " heading " + ExactNumber(v.heading) + " vspeed " +
             ExactNumber(v.verticalSpeed) + "\n";
}

void Recording::KeyFrame(double time, const FlightValues& values) {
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

std::string Recording::Finish() {
    if (anyFrame_ && !lastWritten_)
        WriteKeyFrame(lastTime_, last_);
    lastWritten_ = true;
    return text_ + "end " + ExactNumber(lastTime_) + "\n";
}

} // namespace orbhost
