/*
 * Takes a PNG through stages that each stop at the first failure: the whole file in memory, its
 * signature, its chunks, its size, then its pixels. What ReadPngChunks and DecodeScanlines report
 * gets the path and "is a broken PNG" put before it, while a picture that is merely too large gets
 * a message of its own.
 */
#include "orbhost/compare/png_reading.h"

#include "host/path_text.h"
#include "host/whole_file.h"
#include "orbhost/compare/png_chunks.h"
#include "orbhost/compare/png_image_data.h"
#include "orbhost/compare/png_scanlines.h"
#include "orbhost/screen/image.h"

#include <cstring>

namespace orbhost {

namespace {

// Room for the largest picture the host makes, stored without compression.
constexpr std::size_t LargestPngFile = 320 * 1024 * 1024;

bool StartsAsPng(const std::string& bytes) {
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    // The length is tested first, so that memcmp does not read past a shorter file; the 8 leaves
    // out the literal's closing zero.
    return bytes.size() >= 8 && std::memcmp(bytes.data(), Signature, 8) == 0;
}

} // namespace

host::Result<Picture> ReadPng(const std::filesystem::path& path) {
    const host::Result<std::string> file = host::ReadWholeFile(path, "", LargestPngFile);
    if (!file)
        return host::Failure{file.error()};
    if (!StartsAsPng(*file))
        return host::Failure{host::PathText(path) + " is not a PNG picture"};
    const std::string broken = host::PathText(path) + " is a broken PNG: ";
    // The parts view into file's bytes, and data below refers to the parts, so both must stay
    // alive until decoding is done.
    const host::Result<PngParts> parts = ReadPngChunks(*file);
    if (!parts)
        return host::Failure{broken + parts.error()};
    // The size first, so that a picture too large is refused before it is decoded.
    const PictureSize size{parts->header.width, parts->header.height};
    if (!PictureFits(size))
        return host::Failure{host::PathText(path) + " is a picture of " + SizeText(size) +
                             " pixels, larger than the host's pictures"};
    PngImageData data(parts->imageData);
    host::Result<Picture> picture = DecodeScanlines(*parts, data);
    if (!picture)
        return host::Failure{broken + picture.error()};
    return picture;
}

} // namespace orbhost
