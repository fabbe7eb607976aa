#include "orbhost/output/png_writer.h"

#include "host/path_text.h"
#include "orbhost/output/file_writing.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

#include <string_view>

namespace orbhost {

namespace {

void AppendToBytes(void* context, void* data, int size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    static_cast<std::vector<unsigned char>*>(context)->insert(
        static_cast<std::vector<unsigned char>*>(context)->end(), bytes, bytes + size);
}

} // namespace

host::Result<> WritePng(const std::filesystem::path& path, const Image& image) {
    const PictureSize size{image.width, image.height};
    if (!PictureFits(size) ||
        image.pixels.size() != static_cast<std::size_t>(size.width * size.height))
        return host::Failure{"cannot write " + host::PathText(path) + ": a picture of " +
                             SizeText(size) + " pixels is larger than the host writes"};
    const std::vector<unsigned char> rgb = RgbBytesOf(image);
    std::vector<unsigned char> png;
    if (stbi_write_png_to_func(AppendToBytes, &png, image.width, image.height, 3, rgb.data(),
                               image.width * 3) == 0)
        return host::Failure{"cannot write " + host::PathText(path) +
                             ": the picture could not be encoded"};
    return WriteWholeFile(path,
                          std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

} // namespace orbhost
