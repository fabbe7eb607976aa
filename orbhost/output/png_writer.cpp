/*
 * Turns an image into the bytes of a PNG file and writes them out whole. Write checks the size,
 * has Encode build the file in memory, and passes the bytes to WriteWholeFile. Encode lays out the
 * raw rows, packs them and wraps the result in chunks, using three member buffers that keep their
 * memory from one picture to the next. One PngWriter therefore serves one picture at a time.
 */
#include "orbhost/output/png_writer.h"

#include "host/path_text.h"
#include "orbhost/output/file_writing.h"

#include <zlib.h>

#include <array>
#include <string_view>

namespace orbhost {

namespace {

constexpr std::array<unsigned char, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void AppendBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
    // Highest byte first, as PNG wants its numbers: 258 is appended as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// A chunk: its length, its type and data, and the CRC of those two.
void AppendChunk(std::vector<unsigned char>& out, const char (&type)[5], const unsigned char* data,
                 std::size_t size) {
    AppendBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    // Four of the five characters, leaving out the string's closing zero.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    // The CRC starts at the type, not at the length, hence size + 4: for IHDR's 13 bytes of data
    // the length says 13 and the CRC covers 17.
    const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(size + 4));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Each row as PNG stores it unfiltered: a zero for "no filter", then its R, G, B bytes.
void UnfilteredRows(const Image& image, std::vector<unsigned char>& rows) {
    const std::size_t width = static_cast<std::size_t>(image.width);
    // One filter byte and three colour bytes a pixel: an image of 2 by 2 takes 2 * (1 + 6) = 14
    // bytes. The pixel's top byte is not stored.
    rows.resize(static_cast<std::size_t>(image.height) * (1 + 3 * width));
    unsigned char* byte = rows.data();
    const host::Pixel* pixel = image.pixels.data();
    for (std::int32_t y = 0; y < image.height; ++y) {
        *byte++ = 0;
        for (std::size_t x = 0; x < width; ++x, ++pixel) {
            *byte++ = static_cast<unsigned char>(*pixel >> 16);
            *byte++ = static_cast<unsigned char>(*pixel >> 8);
            *byte++ = static_cast<unsigned char>(*pixel);
        }
    }
}

} // namespace

const std::vector<unsigned char>& PngWriter::Encode(const Image& image) {
    png_.clear();
    UnfilteredRows(image, rows_);
    const std::size_t packed = deflate_.Pack(rows_.data(), rows_.size(), packed_);
    // A packed size of zero means failure; png_ was cleared above, so the caller gets the empty
    // result that Write tests for.
    if (packed == 0)
        return png_;
    png_.insert(png_.end(), Signature.begin(), Signature.end());
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    // The sides, then 8 bits a channel, RGB, deflate, PNG's filters, no interlacing.
    const std::array<unsigned char, 13> header{static_cast<unsigned char>(width >> 24),
                                               static_cast<unsigned char>(width >> 16),
                                               static_cast<unsigned char>(width >> 8),
                                               static_cast<unsigned char>(width),
                                               static_cast<unsigned char>(height >> 24),
                                               static_cast<unsigned char>(height >> 16),
                                               static_cast<unsigned char>(height >> 8),
                                               static_cast<unsigned char>(height),
                                               8,
                                               2,
                                               0,
                                               0,
                                               0};
    AppendChunk(png_, "IHDR", header.data(), header.size());
    AppendChunk(png_, "IDAT", packed_.data(), packed);
    AppendChunk(png_, "IEND", nullptr, 0);
    return png_;
}

host::Result<> PngWriter::Write(const std::filesystem::path& path, const Image& image,
                                OutputList* list) {
    const PictureSize size{image.width, image.height};
    // PictureFits comes first, so that the product is worked out only for a size that passed it.
    // The pixel count must match exactly because UnfilteredRows walks width times height pixels
    // without checking the vector's end.
    if (!PictureFits(size) ||
        image.pixels.size() != static_cast<std::size_t>(size.width * size.height))
        return host::Failure{"cannot write " + host::PathText(path) + ": a picture of " +
                             SizeText(size) + " pixels is larger than the host writes"};
    // A reference to png_, which the next Encode overwrites, so it is used up before this call
    // returns.
    const std::vector<unsigned char>& png = Encode(image);
    if (png.empty())
        return host::Failure{"cannot write " + host::PathText(path) +
                             ": the picture could not be encoded"};
    return WriteWholeFile(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), list);
}

host::Result<> WritePng(const std::filesystem::path& path, const Image& image, OutputList* list) {
    PngWriter writer;
    return writer.Write(path, image, list);
}

} // namespace orbhost
