// The floor of a frame: the least work that gives the same result by the fastest exact
// means. It clears the frame's memory, stores the frame's line pixels, asks the host for the
// aircraft's seven values through its service table, copies the frame's 221 constant labels
// from the plug-in's tables into a text buffer, makes the frame's DrawText calls through the
// table, formats and writes its diagnostic lines to the same file as the plug-in does and
// hands the frame back.
#pragma once

#include "bench_scene.h"

#include "host/host.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbbench {

using DiagnosticValues = std::array<double, 5>;

struct FrameWork {
    std::vector<std::size_t> linePixels; // offsets of the pixels the lines set
    std::uint32_t colour = 0;
    std::vector<TextCall> texts;
    std::vector<DiagnosticValues> diagnostics;
};

// What one frame of the scene does, learnt from the plug-in drawing it once.
FrameWork LearnFrame(BenchScene& scene);

// One frame's floor into frame, a frame of the scene's size, with the host's services.
void DrawFloor(const FrameWork& work, const host::Service* services, host::Frame* frame);

// The clear alone: the physical limit of a frame, a store of every pixel.
void ClearFrame(host::Frame* frame);

} // namespace orbbench
