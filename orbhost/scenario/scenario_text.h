// Scenario text as orbhost writes it: the one writer of the lines that the parser reads,
// for the recording of a live flight and for the events in the record of every frame.
#pragma once

#include "orbhost/scenario/scenario.h"

#include <cstdint>
#include <string>

namespace orbhost {

// The shortest text that reads back as the same double.
std::string ExactNumber(double value);

// The event as a scenario words it after its time: "key 87", "mouse 10 20", "starthook".
std::string EventText(const Event& event);

// The key frame's values after its time: "pitch 1.5 roll 0 inverted auto ...", each
// value exact.
std::string KeyFrameText(const FlightValues& values);

// The lines that begin a scenario: its rate and screen.
std::string HeaderLines(double rate, std::int32_t screenWidth, std::int32_t screenHeight);

// "at TIME WHAT", with its newline.
std::string AtLine(double time, const std::string& what);

// "end TIME", with its newline.
std::string EndLine(double time);

} // namespace orbhost
