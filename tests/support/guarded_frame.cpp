#include "tests/support/guarded_frame.h"

#include <algorithm>
#include <cstddef>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace host {

namespace {

void FillWith(Pixel* first, Pixel* last, Pixel value) {
    for (Pixel* p = first; p != last; ++p)
        *p = value;
}

// The pixels, up to four megabytes a frame, are filled with one string store: the processor
// writes its lines without reading them first, nearly twice as fast as a loop of vector stores.
void FillPixels(Pixel* first, Pixel* last, Pixel value) {
#if defined(__i386__) || defined(__x86_64__)
    std::size_t count = static_cast<std::size_t>(last - first);
    asm volatile("rep stosl" : "+D"(first), "+c"(count) : "a"(value) : "memory");
#else
    FillWith(first, last, value);
#endif
}

// Whether every word holds a or b. Gathered without an early exit and in words of the
// pixels' own width, so that the compiler checks several words a step.
bool AllHoldEither(const Pixel* first, const Pixel* last, Pixel a, Pixel b) {
    Pixel others = 0;
    for (const Pixel* p = first; p != last; ++p)
        others |= static_cast<Pixel>((*p != a) & (*p != b));
    return others == 0;
}

} // namespace

GuardedFrame::GuardedFrame(std::int32_t width, std::int32_t height, bool withPixels) {
    Reshape(width, height, withPixels);
}

void GuardedFrame::Reshape(std::int32_t width, std::int32_t height, bool withPixels) {
    pixelCount_ = width > 0 && height > 0
                      ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                      : 0;
    const std::size_t used = 2 * GuardWords + pixelCount_;
    if (used > capacity_) {
        words_.reset(new Pixel[used]);
        capacity_ = used;
        used_ = used;
        refilled_ = 0;
    }
    Pixel* const first = words_.get();
    Pixel* const last = first + used;
    // Only the words between the old and the new end change state: poisoning the whole rest
    // of a large allocation for every frame would cost as much as filling it.
    if (used > used_)
        ASAN_UNPOISON_MEMORY_REGION(first + used_, (used - used_) * sizeof(Pixel));
    else
        ASAN_POISON_MEMORY_REGION(last, (used_ - used) * sizeof(Pixel));
    used_ = used;
    FillWith(first, first + GuardWords, Guard);
    const std::size_t refilled = std::min(refilled_, pixelCount_);
    refilled_ = 0;
    FillPixels(first + GuardWords + refilled, last - GuardWords, Fill);
    FillWith(last - GuardWords, last, Guard);
    frame_ = Frame{withPixels ? first + GuardWords : nullptr, 0x484F5354, height, width};
}

Pixel GuardedFrame::At(std::int32_t x, std::int32_t y) const {
    return begin()[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame_.width) +
                   static_cast<std::size_t>(x)];
}

bool GuardedFrame::GuardsIntact() const {
    const Pixel* const first = words_.get();
    const Pixel* const last = end() + GuardWords;
    return AllHoldEither(first, first + GuardWords, Guard, Guard) &&
           AllHoldEither(last - GuardWords, last, Guard, Guard);
}

bool GuardedFrame::OnlyHolds(Pixel a, Pixel b) const {
    return AllHoldEither(begin(), end(), a, b);
}

Frame* GuardedFrame::frame() {
    refilled_ = 0;
    return &frame_;
}

bool GuardedFrame::OnlyHoldsThenRefill(Pixel a, Pixel b) {
    Pixel others = 0;
    Pixel* const first = words_.get() + GuardWords;
    for (Pixel *p = first, *last = first + pixelCount_; p != last; ++p) {
        others |= static_cast<Pixel>((*p != a) & (*p != b));
        *p = Fill;
    }
    refilled_ = pixelCount_;
    return others == 0;
}

} // namespace host
