/*
 * Encodes an image's RGB bytes as a PNG in memory: stb passes its encoded bytes to a callback,
 * which appends them to the vector handed over as its context.
 */
#include "stb_own_png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

namespace {

void AppendToBytes(void* context, void* data, int size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    auto* png = static_cast<std::vector<unsigned char>*>(context);
    png->insert(png->end(), bytes, bytes + size);
}

} // namespace

std::vector<unsigned char> EncodePngWithStbOnly(const orbhost::Image& image) {
    const std::vector<unsigned char> rgb = orbhost::RgbBytesOf(image);
    std::vector<unsigned char> png;
    // The stride of width * 3 means rows packed without padding.
    stbi_write_png_to_func(AppendToBytes, &png, image.width, image.height, 3, rgb.data(),
                           image.width * 3);
    return png;
}
