// What a live flight wrote down: the aircraft frame by frame and the events at their
// times, as a scenario that plays in batch mode to the same pictures.
#pragma once

#include "orbhost/scenario/scenario.h"

#include <cstdint>
#include <string>

namespace orbhost {

class Recording {
  public:
    Recording(double rate, std::int32_t screenWidth, std::int32_t screenHeight);

    // The aircraft of a frame; frames come in order. A stretch of frames with the same
    // values is written as its first and last frame, which the replay's interpolation
    // turns back into the same values exactly. A negative zero would come back positive:
    // the values hold none.
    void KeyFrame(double time, const FlightValues& values);
    // An event delivered in the frame of the last key frame.
    void Deliver(double time, const Event& event);

    // The scenario's text, ending at the last frame.
    std::string Finish();

  private:
    void WriteKeyFrame(double time, const FlightValues& values);

    std::string text_;
    FlightValues last_;
    double lastTime_ = 0.0;
    bool anyFrame_ = false;
    bool lastWritten_ = false;
};

} // namespace orbhost
