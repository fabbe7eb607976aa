// A frame for tests: guard words before and after its pixels and a non-zero fill, so that
// a write outside the frame or a missed clear shows.
#pragma once

#include "host/plugin_abi.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace host {

class GuardedFrame {
  public:
    static constexpr Pixel Guard = 0x6A6A6A6A;
    static constexpr Pixel Fill = 0xDEADBEEF;
    static constexpr std::size_t GuardWords = 1024;

    // A frame of width x height pixels; without pixels, its pixel pointer is null.
    GuardedFrame(std::int32_t width, std::int32_t height, bool withPixels = true);

    // Makes this a new frame of that shape, as if constructed anew, in the memory it already
    // has where that is large enough: a fresh allocation for every frame of a long run costs
    // more than drawing it. Under the address sanitizer the memory beyond the new frame's
    // guards is poisoned, as it would be past a fresh allocation.
    void Reshape(std::int32_t width, std::int32_t height, bool withPixels = true);

    // The frame to draw into; once handed out, its pixels count as drawn.
    Frame* frame();
    Pixel At(std::int32_t x, std::int32_t y) const;
    bool GuardsIntact() const;
    // Whether every pixel holds a or b.
    bool OnlyHolds(Pixel a, Pixel b) const;
    // OnlyHolds, filling the pixels on the way as a new frame has them, so that the next
    // Reshape need not fill what this frame covered: a frame of a million pixels is then
    // read once a draw instead of read and filled in two passes. Until that Reshape the
    // pixels hold the fill rather than what was drawn.
    bool OnlyHoldsThenRefill(Pixel a, Pixel b);
    std::size_t PixelCount() const { return pixelCount_; }
    const Pixel* begin() const { return words_.get() + GuardWords; }
    const Pixel* end() const { return begin() + pixelCount_; }

  private:
    std::unique_ptr<Pixel[]> words_; // guards, pixels, guards, then unused memory
    std::size_t capacity_ = 0;
    std::size_t used_ = 0; // the words of the current shape; those past it are poisoned
    std::size_t pixelCount_ = 0;
    std::size_t refilled_ = 0; // the pixels from the first that OnlyHoldsThenRefill filled
    Frame frame_{};
};

} // namespace host
