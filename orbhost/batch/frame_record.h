// The record of a run beside the plug-in's log: one line a frame in frames.csv, with what
// the host handed the plug-in, what it delivered and what the plug-in took to draw.
#pragma once

#include "orbhost/batch/frame_sink.h"

#include <string>

namespace orbhost {

// The header line, with its newline.
std::string FrameRecordHeader();

// One frame's line, with its newline. Values are written so that they read back exactly.
std::string FrameRecordLine(const FrameFacts& facts);

} // namespace orbhost
