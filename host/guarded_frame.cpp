/*
 * Keeps a frame's pixels in one vector between two runs of guard words, so that a write just
 * outside them can be found afterwards. Reshape lays the guards and pixels afresh and points the
 * frame record at them; GuardsIntact and OnlyHolds then read what has been written since.
 */
#include "host/guarded_frame.h"

#include <algorithm>

namespace host {

namespace {

void FillWith(Pixel* first, Pixel* last, Pixel value) {
    for (Pixel* p = first; p != last; ++p)
        *p = value;
}

} // namespace

GuardedFrame::GuardedFrame(std::int32_t width, std::int32_t height, bool withPixels) {
    Reshape(width, height, withPixels);
}

void GuardedFrame::Reshape(std::int32_t width, std::int32_t height, bool withPixels) {
    // A side of zero or less gives no pixels, and the two guards then lie back to back. The test
    // comes before the casts, which would turn a negative side into a huge size.
    pixelCount_ = width > 0 && height > 0
                      ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                      : 0;
    // A vector that only shrinks keeps its memory; every word is written below.
    storage_.resize(2 * GuardWords + pixelCount_);
    // Taken after the resize, which may move the storage. A 4 x 3 frame is GuardWords guards, 12
    // pixels and GuardWords guards again.
    Pixel* const first = storage_.data();
    Pixel* const last = first + storage_.size();
    FillWith(first, first + GuardWords, Guard);
    FillWith(first + GuardWords, last - GuardWords, Fill);
    FillWith(last - GuardWords, last, Guard);
    frame_ = Frame{withPixels ? first + GuardWords : nullptr, 0x484F5354, height, width};
}

// Rows follow each other without a gap: in a frame 4 wide, x 2, y 1 is word 6. Both must lie
// inside the frame.
Pixel GuardedFrame::At(std::int32_t x, std::int32_t y) const {
    return begin()[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame_.width) +
                   static_cast<std::size_t>(x)];
}

bool GuardedFrame::GuardsIntact() const {
    const auto isGuard = [](Pixel word) { return word == Guard; };
    return std::all_of(storage_.begin(), storage_.begin() + GuardWords, isGuard) &&
           std::all_of(storage_.end() - GuardWords, storage_.end(), isGuard);
}

bool GuardedFrame::OnlyHolds(Pixel a, Pixel b) const {
    // Counted without an early exit, so that the compiler checks several pixels a step.
    std::size_t others = 0;
    for (const Pixel *p = begin(), *last = end(); p != last; ++p)
        others += static_cast<std::size_t>((*p != a) & (*p != b));
    return others == 0;
}

} // namespace host
