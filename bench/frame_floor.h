// The floor of a frame: the least work that gives the same result by the fastest
// standard means. It clears the frame's memory, stores the frame's line pixels, formats
// the frame's 221 labels with std::to_chars and formats and writes its diagnostic lines to
// the same file as the plug-in does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbbench {

using DiagnosticValues = std::array<double, 5>;

struct FrameWork {
    std::vector<std::size_t> linePixels; // offsets of the pixels the lines set
    std::uint32_t colour = 0;
    std::vector<std::int32_t> labels;
    std::vector<DiagnosticValues> diagnostics;
};

// What one frame of the scene does, learnt from the plug-in drawing it once.
FrameWork LearnFrame();

// One frame's floor into pixels, a frame of the scene's size.
void DrawFloor(const FrameWork& work, std::vector<std::uint32_t>& pixels);

} // namespace orbbench
