// The record of a run beside the plug-in's log: one line a frame in frames.csv, with what
// the host handed the plug-in, what it delivered and what the plug-in took to draw.
#pragma once

#include "host/host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbhost {

struct FrameFacts {
    std::int64_t number = 0;
    double time = 0.0;
    host::AircraftState aircraft;          // as the getters hand it out
    std::vector<std::string> events;       // delivered before the frame, in order
    std::vector<host::WindowHandle> drawn; // the windows whose DrawHook ran
    double drawHookMicroseconds = 0.0;     // all of them together
    double ownMicroseconds = 0.0;          // of that, the plug-in's own part
};

// The header line, with its newline.
std::string FrameRecordHeader();

// One frame's line, with its newline. Values are written so that they read back exactly.
std::string FrameRecordLine(const FrameFacts& facts);

} // namespace orbhost
