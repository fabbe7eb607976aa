/*
 * Encodes an image as a PNG through stb_image_write, which hands its bytes to a callback that
 * writes them to an open file stream.
 */
#include "host/program/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

#include <fstream>

namespace orbhost {

namespace {

// Returns nothing to the encoder, so a failed write shows only in the stream's state, which
// WritePng tests afterwards.
void AppendToFile(void* context, void* data, int size) {
    static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
}

} // namespace

bool WritePng(const std::filesystem::path& path, const Image& image) {
    std::vector<unsigned char> rgb;
    rgb.reserve(image.pixels.size() * 3);
    // Each cast keeps the low eight bits: 0x112233 becomes 0x11, 0x22, 0x33.
    for (const host::Pixel pixel : image.pixels) {
        rgb.push_back(static_cast<unsigned char>(pixel >> 16));
        rgb.push_back(static_cast<unsigned char>(pixel >> 8));
        rgb.push_back(static_cast<unsigned char>(pixel));
    }
    std::ofstream file(path, std::ios::binary);
    if (!file)
        return false;
    const int written = stbi_write_png_to_func(AppendToFile, &file, image.width, image.height, 3,
                                               rgb.data(), image.width * 3);
    return written != 0 && file.good();
}

} // namespace orbhost
