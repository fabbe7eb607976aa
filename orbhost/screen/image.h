// A picture of the host's: 0x00RRGGBB pixels, row after row, of a bounded size.
#pragma once

#include "host/plugin_abi.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbhost {

// The largest picture the host makes: as many pixels as the largest screen, and sides the
// PNG writer's 32-bit row arithmetic handles with room to spare. Sizes are 64-bit so that
// a size beyond these is seen, not wrapped.
constexpr std::int64_t LargestPictureSide = 32767;
constexpr std::int64_t LargestPicturePixels = std::int64_t{8192} * 8192;

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

constexpr bool PictureFits(PictureSize size) {
    return size.width >= 0 && size.height >= 0 && size.width <= LargestPictureSide &&
           size.height <= LargestPictureSide && size.width * size.height <= LargestPicturePixels;
}

inline std::string SizeText(PictureSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<host::Pixel> pixels;

    Image() = default;
    // A picture beyond the bounds is a fault of the caller's, which checks first.
    Image(std::int32_t w, std::int32_t h, host::Pixel fill = 0)
        : width(w), height(h), pixels(PixelCount(w, h), fill) {}

    host::Pixel& At(std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    host::Pixel At(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // The image as a drawing surface for text.
    host::Frame AsFrame() { return host::Frame{pixels.data(), 0, height, width}; }

  private:
    static std::size_t PixelCount(std::int32_t w, std::int32_t h) {
        if (!PictureFits(PictureSize{w, h}))
            throw std::length_error("a picture of " + SizeText(PictureSize{w, h}) +
                                    " pixels is larger than the host makes");
        return static_cast<std::size_t>(std::int64_t{w} * h);
    }
};

// The picture's pixels as red, green and blue bytes, row after row: what the PNG and the
// animation's frames store.
inline std::vector<unsigned char> RgbBytesOf(const Image& image) {
    std::vector<unsigned char> rgb(image.pixels.size() * 3);
    unsigned char* byte = rgb.data();
    for (const host::Pixel pixel : image.pixels) {
        *byte++ = static_cast<unsigned char>(pixel >> 16);
        *byte++ = static_cast<unsigned char>(pixel >> 8);
        *byte++ = static_cast<unsigned char>(pixel);
    }
    return rgb;
}

} // namespace orbhost
