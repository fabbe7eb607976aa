#include "host/frame_pages.h"

#include "host/platform/platform.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace host {

namespace {

// The pad's pattern, in every byte.
constexpr unsigned char PadByte = 0xA5;
constexpr std::uint32_t PadWord = 0xA5A5A5A5u;

// Of no access on either side: a write that runs on past the pixels by rows of a wide frame
// still lands in them. Address space only.
constexpr std::size_t GuardBytes = 64 * 1024;

std::size_t RoundToPages(std::size_t bytes) {
    return (bytes + PageSize() - 1) / PageSize() * PageSize();
}

std::size_t Guard() {
    return RoundToPages(GuardBytes);
}

std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
    const std::int64_t quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

std::string Bytes(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string RecordPart(std::size_t offset) {
    const char* field = offset < offsetof(Frame, hostWord) ? "pixels"
                        : offset < offsetof(Frame, height) ? "hostWord"
                        : offset < offsetof(Frame, width)  ? "height"
                                                           : "width";
    return std::string("the FrameBuffer record's ") + field;
}

// The pad's first byte that is not the pattern's, or end when there is none. The check runs
// after every DrawHook, over most of a page: in blocks of 16 bytes, which the compiler makes
// one vector operation each, four a step into sums of their own, so that a step does not
// wait for the one before.
const unsigned char* FirstChanged(const unsigned char* pad, const unsigned char* end) {
    using Block = std::uint32_t __attribute__((vector_size(16)));
    const Block pattern = Block{} + PadWord;
    const auto changedIn = [&pattern](const unsigned char* at) {
        Block block;
        std::memcpy(&block, at, sizeof block);
        return block ^ pattern;
    };
    Block a{}, b{}, c{}, d{};
    const unsigned char* at = pad;
    for (; end - at >= static_cast<std::ptrdiff_t>(4 * sizeof(Block)); at += 4 * sizeof(Block)) {
        a |= changedIn(at);
        b |= changedIn(at + sizeof(Block));
        c |= changedIn(at + 2 * sizeof(Block));
        d |= changedIn(at + 3 * sizeof(Block));
    }
    for (; end - at >= static_cast<std::ptrdiff_t>(sizeof(Block)); at += sizeof(Block))
        a |= changedIn(at);
    std::uint32_t rest = 0;
    for (; at < end; ++at)
        rest |= *at ^ PadByte;
    const Block all = a | b | c | d;
    if ((all[0] | all[1] | all[2] | all[3] | rest) == 0)
        return end;
    return std::find_if(pad, end, [](unsigned char byte) { return byte != PadByte; });
}

} // namespace

FramePages::FramePages(FramePlacement placement)
    : placement_(placement), record_("the FrameBuffer record", &RecordPart), region_(this, &Words) {
}

FramePages::~FramePages() {
    Release();
}

void FramePages::Release() {
    if (pages_ != nullptr)
        ReleasePages(pages_, 2 * Guard() + capacity_);
    pages_ = nullptr;
    capacity_ = 0;
}

void FramePages::Fit(WindowHandle window, std::int32_t width, std::int32_t height) {
    if (width != width_ || height != height_) {
        Lay(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        width_ = width;
        height_ = height;
    }
    const Frame laid{first_, window, height, width};
    const Frame& now = *record_;
    if (now.pixels != laid.pixels || now.hostWord != laid.hostWord || now.height != laid.height ||
        now.width != laid.width)
        record_.Write([&laid](Frame& frame) { frame = laid; });
}

void FramePages::Lay(std::size_t count) {
    const std::size_t bytes = count * sizeof(Pixel);
    const std::size_t need = RoundToPages(bytes);
    const std::size_t kept = std::min(count, count_);
    const std::size_t guard = Guard();
    Pixel* first = nullptr;
    if (need > capacity_) {
        auto* pages = static_cast<unsigned char*>(ReservePages(2 * guard + need));
        if (pages == nullptr)
            throw std::bad_alloc();
        if (!ProtectPages(pages + guard, need, PageAccess::ReadWrite)) {
            ReleasePages(pages, 2 * guard + need);
            throw std::bad_alloc();
        }
        first = reinterpret_cast<Pixel*>(pages + guard + (AtEnd() ? need - bytes : 0));
        if (kept > 0)
            std::memcpy(first, first_, kept * sizeof(Pixel));
        Release();
        pages_ = pages;
        capacity_ = need;
    } else {
        // The pixels move to their end of the pages kept; those they no longer reach are the
        // guard's.
        unsigned char* area = pages_ + guard;
        if (!ProtectPages(area, capacity_, PageAccess::ReadWrite))
            throw std::bad_alloc();
        first = reinterpret_cast<Pixel*>(area + (AtEnd() ? capacity_ - bytes : 0));
        std::memmove(first, first_, kept * sizeof(Pixel));
        unsigned char* unreached = area + (AtEnd() ? 0 : need);
        if (capacity_ > need && !ProtectPages(unreached, capacity_ - need, PageAccess::None))
            throw std::bad_alloc();
    }
    // The pixels not kept are black. New pages are zero already, but written all the same:
    // the system then maps them here, as an array's memory is written when it is resized,
    // rather than inside the plug-in's first DrawHook, whose time the run reports.
    std::memset(first + kept, 0, (count - kept) * sizeof(Pixel));
    first_ = first;
    count_ = count;
    pad_ = need - bytes;
    std::memset(Pad(), PadByte, pad_);
    region_.Cover(pages_, 2 * guard + capacity_);
}

unsigned char* FramePages::Pad() const {
    auto* first = reinterpret_cast<unsigned char*>(first_);
    return AtEnd() ? first - pad_ : first + count_ * sizeof(Pixel);
}

std::string FramePages::PadWritten() const {
    const unsigned char* pad = Pad();
    const unsigned char* end = pad + pad_;
    const unsigned char* changed = FirstChanged(pad, end);
    if (changed == end)
        return std::string();
    return FrameAccessText(changed - reinterpret_cast<const unsigned char*>(first_), Access::Write,
                           width_, height_);
}

std::string FramePages::Words(const void* owner, std::uintptr_t address, Access access) {
    const FramePages& frame = *static_cast<const FramePages*>(owner);
    // Signed before the difference: on a 32-bit system an address before the first pixel
    // would wrap.
    const std::int64_t offset =
        static_cast<std::int64_t>(address) -
        static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(frame.first_));
    return FrameAccessText(offset, access, frame.width_, frame.height_);
}

std::string FrameAccessText(std::int64_t offset, Access access, std::int32_t width,
                            std::int32_t height) {
    const std::int64_t bytes = std::int64_t{width} * height * std::int64_t{sizeof(Pixel)};
    const std::int64_t pixel = FloorDivide(offset, sizeof(Pixel));
    const std::int64_t y = FloorDivide(pixel, width);
    const std::int64_t x = pixel - y * width;
    std::string text = std::string("it ") + AccessVerb(access);
    if (offset < 0)
        text += " before the frame's first pixel, " + Bytes(-offset) + " before it";
    else if (offset >= bytes)
        text += " past the frame's last pixel, " +
                Bytes(offset - (bytes - std::int64_t{sizeof(Pixel)})) + " after it";
    else
        text += " the frame's pixels";
    return text + " (x " + std::to_string(x) + ", y " + std::to_string(y) + " of a " +
           std::to_string(width) + " x " + std::to_string(height) + " frame)";
}

} // namespace host
