#include "orbhost/output/png_writer.h"

#include "host/path_text.h"
#include "orbhost/output/file_writing.h"

#include <zlib.h>

#include <cstdlib>
#include <string_view>

namespace {

// stb's own deflate, and its choice of a filter for every row, were nine tenths of a batch
// run: zlib packs the rows instead, at the level asked for.
unsigned char* ZlibCompress(unsigned char* data, int length, int* packedLength, int level) {
    uLong size = compressBound(static_cast<uLong>(length));
    auto* packed = static_cast<unsigned char*>(std::malloc(size));
    if (packed == nullptr)
        return nullptr;
    if (compress2(packed, &size, data, static_cast<uLong>(length), level) != Z_OK) {
        std::free(packed);
        return nullptr;
    }
    *packedLength = static_cast<int>(size);
    return packed;
}

} // namespace

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STBIW_CRC32(buffer, length)                                                                \
    static_cast<unsigned int>(crc32(0, buffer, static_cast<uInt>(length)))
#include "stb_image_write.h"

namespace orbhost {

namespace {

void AppendToBytes(void* context, void* data, int size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    auto* png = static_cast<std::vector<unsigned char>*>(context);
    png->insert(png->end(), bytes, bytes + size);
}

} // namespace

std::vector<unsigned char> EncodePng(const Image& image, PngEncoding encoding) {
    const std::vector<unsigned char> rgb = RgbBytesOf(image);
    // stb takes its settings from globals of its own, private to this file.
    stbi_write_force_png_filter = encoding.filter;
    stbi_write_png_compression_level = encoding.level;
    std::vector<unsigned char> png;
    if (stbi_write_png_to_func(AppendToBytes, &png, image.width, image.height, 3, rgb.data(),
                               image.width * 3) == 0)
        return {};
    return png;
}

host::Result<> WritePng(const std::filesystem::path& path, const Image& image, OutputList* list) {
    const PictureSize size{image.width, image.height};
    if (!PictureFits(size) ||
        image.pixels.size() != static_cast<std::size_t>(size.width * size.height))
        return host::Failure{"cannot write " + host::PathText(path) + ": a picture of " +
                             SizeText(size) + " pixels is larger than the host writes"};
    const std::vector<unsigned char> png = EncodePng(image, HostPngEncoding);
    if (png.empty())
        return host::Failure{"cannot write " + host::PathText(path) +
                             ": the picture could not be encoded"};
    return WriteWholeFile(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), list);
}

} // namespace orbhost
