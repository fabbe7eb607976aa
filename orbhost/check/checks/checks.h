// The checks, each in a file of its own; each runs in the process it is called in, which the
// runner makes a child process of its own for each that runs the plug-in.
#pragma once

#include "orbhost/check/check_context.h"
#include "orbhost/check/check_outcome.h"

namespace orbhost {

// The file as the system's loader reads it: its format, exports and imports. It reads the
// file and runs nothing of it.
CheckOutcome CheckTheFile(const CheckContext& context);
// The exports' answers and the records DLLInit fills.
CheckOutcome CheckRegistration(const CheckContext& context);
// What every call gives back of the machine state: the registers, flags and FPU's modes.
CheckOutcome CheckCallingConvention(const CheckContext& context);
// Which services the plug-in calls in each phase of its life.
CheckOutcome CheckServiceCalls(const CheckContext& context);
// The same inputs give the same pixels.
CheckOutcome CheckDeterminism(const CheckContext& context);
// Many loads and kills in one process leave nothing behind.
CheckOutcome CheckLoadCycles(const CheckContext& context);
// The time of DLLInit and of the plug-in's own part of a frame.
CheckOutcome CheckCost(const CheckContext& context);
// Values no flight hands out, every key and clicks anywhere.
CheckOutcome CheckHostileValues(const CheckContext& context);
// No touch outside the frame's pixels, at either end, nor of the records handed to read.
CheckOutcome CheckFrameSafety(const CheckContext& context);

} // namespace orbhost
