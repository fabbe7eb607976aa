// A small frame for raster tests with a ring of sentinel pixels around it, so that a
// write outside the frame's pixels is seen.
#pragma once

#include "raster/frame_buffer.h"
#include "tests/support/pixel_set.h"

#include <algorithm>
#include <vector>

namespace orbtest {

class TinyFrame {
  public:
    static constexpr Colour Sentinel = 0xA5A5A5A5;
    static constexpr Colour Background = 0x12345678;
    static constexpr int Margin = 64;

    TinyFrame(int width, int height)
        : storage_(static_cast<std::size_t>(width * height + 2 * Margin), Sentinel) {
        std::fill(storage_.begin() + Margin, storage_.end() - Margin, Background);
        frame_ = FrameBuffer{storage_.data() + Margin, 0, height, width};
    }

    FrameBuffer* frame() { return &frame_; }
    Colour At(int x, int y) const { return frame_.pixels[x + y * frame_.width]; }

    // The pixels that hold colour; every other pixel must still hold the background.
    PixelSet PixelsOf(Colour colour) const {
        PixelSet found;
        for (int y = 0; y < frame_.height; ++y)
            for (int x = 0; x < frame_.width; ++x)
                if (At(x, y) == colour)
                    found.insert({x, y});
        return found;
    }

    bool OnlyBackgroundBesides(Colour colour) const {
        for (int y = 0; y < frame_.height; ++y)
            for (int x = 0; x < frame_.width; ++x)
                if (At(x, y) != colour && At(x, y) != Background)
                    return false;
        return true;
    }

    bool SentinelsIntact() const {
        for (int i = 0; i < Margin; ++i)
            if (storage_[static_cast<std::size_t>(i)] != Sentinel ||
                storage_[storage_.size() - 1 - static_cast<std::size_t>(i)] != Sentinel)
                return false;
        return true;
    }

  private:
    std::vector<Colour> storage_;
    FrameBuffer frame_;
};

} // namespace orbtest
