// How two pictures differ, pixel by pixel, and the picture that shows it.
#pragma once

#include "orbhost/compare/picture.h"
#include "orbhost/screen/image.h"

#include <cstdint>

namespace orbhost {

// The smallest rectangle around the differing pixels, its edges included.
struct PixelBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = -1;
    std::int32_t bottom = -1;
};

// Over the area that either picture covers: a pixel differs when its values differ or when
// only one of the pictures has it, so that pictures of different sizes differ too.
struct Difference {
    std::int64_t pixels = 0;
    PixelBox box;
    bool sizesDiffer = false;
};

Difference DifferenceOf(const Picture& expected, const Picture& actual);

// The width and height of the area that either picture covers.
PictureSize UnionSizeOf(const Picture& expected, const Picture& actual);

// Over that area, which must fit a picture of the host's: the expected picture dimmed to a
// third, and every differing pixel in magenta.
Image DiffPicture(const Picture& expected, const Picture& actual);

} // namespace orbhost
