// The scene both benchmarks share: the real plug-in module in the emulated host, its
// display open in green, the aircraft in level cruise, and a 400 x 200 frame. The host's
// DrawText and PresentFrame do nothing and nothing is recorded; the aircraft getters are
// the host's own, with their allocations counted apart from the plug-in's.
#pragma once

#include "host/host.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orbbench {

// One DrawText call as the plug-in made it; a caption's text is its own constant.
struct TextCall {
    unsigned char* font;
    std::int32_t x;
    std::int32_t y;
    std::uint32_t colour;
    const char* caption; // null for a label from the text buffer
};

class BenchScene {
  public:
    static constexpr std::int32_t Width = 400;
    static constexpr std::int32_t Height = 200;

    BenchScene();

    // One frame, as the host asks for it: into a frame laid out as every run lays it out,
    // with the check that every run makes after it.
    void Draw() {
        host_.Draw(window_, frame_.record());
        Check();
    }
    // That check alone.
    void Check() { host_.CheckFrame(frame_); }

    std::span<const host::Pixel> pixels() const { return {frame_.pixels(), frame_.count()}; }
    host::Frame* frame() { return frame_.record(); }
    const host::Service* services() const { return host_.services.data(); }

    // Keeps the DrawText calls of the frames drawn from now on in texts; null stops it.
    static void RecordTexts(std::vector<TextCall>* texts);

  private:
    host::Host host_;
    host::WindowHandle window_ = 0;
    host::FramePages frame_;
};

// Where the plug-in's diagnostic lines go while the benchmarks run.
const std::string& DiagnosticFile();

} // namespace orbbench
