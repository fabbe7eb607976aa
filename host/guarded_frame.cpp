#include "host/guarded_frame.h"

#include <algorithm>

namespace host {

GuardedFrame::GuardedFrame(std::int32_t width, std::int32_t height, bool withPixels)
    : pixelCount_(width > 0 && height > 0
                      ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                      : 0) {
    storage_.assign(2 * GuardWords + pixelCount_, Guard);
    std::fill(storage_.begin() + GuardWords, storage_.begin() + GuardWords + pixelCount_, Fill);
    frame_ = Frame{withPixels ? storage_.data() + GuardWords : nullptr, 0x484F5354, height, width};
}

Pixel GuardedFrame::At(std::int32_t x, std::int32_t y) const {
    return begin()[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame_.width) +
                   static_cast<std::size_t>(x)];
}

bool GuardedFrame::GuardsIntact() const {
    const auto isGuard = [](Pixel word) { return word == Guard; };
    return std::all_of(storage_.begin(), storage_.begin() + GuardWords, isGuard) &&
           std::all_of(storage_.end() - GuardWords, storage_.end(), isGuard);
}

} // namespace host
