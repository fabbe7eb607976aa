// What a live flight wrote down: the aircraft's key frames and the events at their times,
// as a scenario that plays in batch mode to the same pictures.
#pragma once

#include "orbhost/scenario/scenario.h"

#include <cstdint>
#include <string>

namespace orbhost {

class Recording {
  public:
    Recording(double rate, std::int32_t screenWidth, std::int32_t screenHeight);

    // Key frames and events come in the order of their times; a key frame's numbers are
    // written so that they read back as the same doubles.
    void KeyFrame(const orbhost::KeyFrame& frame);
    void Deliver(double time, const Event& event);

    // Every statement so far, whole lines, without an end.
    const std::string& statements() const { return text_; }
    // The scenario's text, ending at end.
    std::string Finish(double end) const;

  private:
    std::string text_;
};

// "end SECONDS", blanks after the number up to a width that every time fits in, and a line
// break: one end written over another leaves nothing of it behind.
std::string PaddedEnd(double end);

} // namespace orbhost
