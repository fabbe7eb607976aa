// The properties the draw-hook fuzzer checks after every frame. They sit apart from the
// session that drives the plug-in so that the fuzzer takes no coverage from them: their
// loops over every call and every pixel would cost a comparison callback a step, and their
// branches tell nothing about the plug-in.
#pragma once

#include "host/host.h"
#include "tests/support/guarded_frame.h"

#include <cstdint>

namespace orbfuzz {

// The frame's calls: only the samplers, texts into the frame in the display's colour, and
// the hand-back of the frame with black as key colour exactly once, last.
void CheckCalls(const host::Host& host, const host::Frame* frame, std::uint32_t colour);

// Nothing written outside the frame's pixels; every pixel black or in the display's colour,
// or, in a frame without pixels, nothing written at all. The pixels are left filled for the
// next frame in the same memory.
void CheckPixels(host::GuardedFrame& frame, bool withPixels, std::uint32_t colour);

} // namespace orbfuzz
