/*
 * Compares two pictures pixel by pixel, giving either a count with a bounding box or a picture of
 * the differences. DifferenceOf and DiffPicture walk the same area, taken from UnionSizeOf, and
 * put the same question to Differs, so the pixels painted magenta are exactly the ones counted.
 */
#include "orbhost/compare/picture_difference.h"

#include <algorithm>

namespace orbhost {

namespace {

constexpr host::Pixel Magenta = 0xFF00FF;

bool Differs(const Picture& expected, const Picture& actual, std::int32_t x, std::int32_t y) {
    // Comes first because At does no bounds check. With 10 x 2 against 2 x 10 the area is 10 x 10,
    // and (5, 5), which neither picture holds, counts as differing too.
    if (!expected.Holds(x, y) || !actual.Holds(x, y))
        return true;
    return expected.At(x, y) != actual.At(x, y);
}

// The expected pixel's red, green and blue at a third of their brightness; its alpha is
// left out, as the host's pictures have none.
host::Pixel Dimmed(std::uint32_t rgba) {
    // 0xFF8040FF gives 85, 42 and 21, so 0x552A15. No channel exceeds 85, so a dimmed pixel is
    // never magenta.
    const std::uint32_t red = (rgba >> 24) / 3, green = (rgba >> 16 & 0xFF) / 3,
                        blue = (rgba >> 8 & 0xFF) / 3;
    return red << 16 | green << 8 | blue;
}

} // namespace

PictureSize UnionSizeOf(const Picture& expected, const Picture& actual) {
    return PictureSize{std::max(expected.width, actual.width),
                       std::max(expected.height, actual.height)};
}

Difference DifferenceOf(const Picture& expected, const Picture& actual) {
    Difference difference;
    difference.sizesDiffer = expected.width != actual.width || expected.height != actual.height;
    const PictureSize area = UnionSizeOf(expected, actual);
    PixelBox& box = difference.box;
    // Starts inside out, so that the first differing pixel sets all four edges.
    box = PixelBox{static_cast<std::int32_t>(area.width), static_cast<std::int32_t>(area.height),
                   -1, -1};
    for (std::int32_t y = 0; y < area.height; ++y)
        for (std::int32_t x = 0; x < area.width; ++x) {
            if (!Differs(expected, actual, x, y))
                continue;
            ++difference.pixels;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    // With no differing pixel the box is still inside out at the area's size, so it goes back to
    // the default empty box.
    if (difference.pixels == 0)
        box = PixelBox{};
    return difference;
}

Image DiffPicture(const Picture& expected, const Picture& actual) {
    const PictureSize area = UnionSizeOf(expected, actual);
    Image diff(static_cast<std::int32_t>(area.width), static_cast<std::int32_t>(area.height));
    // The expected pixel is read only where Differs is false, which means that both pictures hold
    // it.
    for (std::int32_t y = 0; y < diff.height; ++y)
        for (std::int32_t x = 0; x < diff.width; ++x)
            diff.At(x, y) = Differs(expected, actual, x, y) ? Magenta : Dimmed(expected.At(x, y));
    return diff;
}

} // namespace orbhost
