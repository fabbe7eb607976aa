#include "orbhost/compare/png_reading.h"

#include "host/path_text.h"
#include "host/whole_file.h"
#include "orbhost/screen/image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include "stb_image.h"

#include <cstring>
#include <memory>

namespace orbhost {

namespace {

// Room for the largest picture the host makes, stored without compression.
constexpr std::size_t LargestPngFile = 320 * 1024 * 1024;

bool StartsAsPng(const std::string& bytes) {
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    return bytes.size() >= 8 && std::memcmp(bytes.data(), Signature, 8) == 0;
}

} // namespace

host::Result<Picture> ReadPng(const std::filesystem::path& path) {
    const host::Result<std::string> file = host::ReadWholeFile(path, "", LargestPngFile);
    if (!file)
        return host::Failure{file.error()};
    if (!StartsAsPng(*file))
        return host::Failure{host::PathText(path) + " is not a PNG picture"};
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file->data());
    const int length = static_cast<int>(file->size());
    int width = 0, height = 0, channels = 0;
    // The size first, so that a picture too large is refused before it is decoded.
    if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0)
        return host::Failure{host::PathText(path) + " is a broken PNG: " + stbi_failure_reason()};
    if (!PictureFits(PictureSize{width, height}))
        return host::Failure{host::PathText(path) + " is a picture of " +
                             SizeText(PictureSize{width, height}) +
                             " pixels, larger than the host's pictures"};
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(bytes, length, &width, &height, &channels, 4), stbi_image_free);
    if (!rgba)
        return host::Failure{host::PathText(path) + " is a broken PNG: " + stbi_failure_reason()};
    Picture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    picture.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* pixel = rgba.get() + 4 * i;
        picture.pixels[i] = std::uint32_t{pixel[0]} << 24 | std::uint32_t{pixel[1]} << 16 |
                            std::uint32_t{pixel[2]} << 8 | pixel[3];
    }
    return picture;
}

} // namespace orbhost
