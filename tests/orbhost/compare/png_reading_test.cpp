/*
 * Builds PNG files byte by byte and checks what the reader makes of them: the exact pixels of
 * well-formed files, and the exact error text for files with a fault. Small helpers build on each
 * other: bytes become chunk data, a chunk gets its length and CRC, and a header, optional chunks
 * and packed rows become a file, which goes to disk and is read back. The chunk helper works out
 * the CRC from what it is given, so a fault put in before it gets past the CRC check, while one
 * put in afterwards can be caught there.
 */
#include "orbhost/compare/comparison.h"
#include "orbhost/compare/png_reading.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace orbhost;

namespace {

// PNG files made byte by byte, so that each case holds exactly the fault it names.

std::string Be32(std::uint32_t value) {
    // PNG stores numbers with the highest byte first: 13 becomes 0, 0, 0, 13. Each cast keeps the
    // lowest 8 bits of its shifted value.
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// Takes ints, so that values above 127 can stand in a brace list without a narrowing error, and
// adds them one at a time, so that zero bytes are kept; a string made from a text literal would
// end at the first zero.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (const int byte : bytes)
        text += static_cast<char>(byte);
    return text;
}

// The CRC covers a chunk's type and data but not its length, so the caller joins those two and
// leaves the length out.
std::uint32_t CrcOf(const std::string& typeAndData) {
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                                            static_cast<uInt>(typeAndData.size())));
}

// A chunk with its length and its right CRC.
std::string Chunk(const std::string& type, const std::string& data) {
    // The frame around the data is 12 bytes: length, type and CRC of 4 each, and the length counts
    // the data alone. The offsets in the cases below rest on this.
    return Be32(static_cast<std::uint32_t>(data.size())) + type + data + Be32(CrcOf(type + data));
}

// 13 bytes of data, hence a chunk of 25. The compression and filter methods are fixed at 0, so the
// cases that need another value build the chunk themselves. Nothing is checked here: impossible
// sizes and depths go through as given.
std::string Header(std::uint32_t width, std::uint32_t height, int depth, int colour,
                   int interlace = 0) {
    return Chunk("IHDR", Be32(width) + Be32(height) + Bytes({depth, colour, 0, 0, interlace}));
}

// The rows, each with its filter type first, as a zlib stream.
std::string Packed(const std::string& rows) {
    // compress takes the buffer's size through this variable and leaves the stream's real length
    // in it, so the string is first made as long as the worst case needs and then cut. Without the
    // cut, spare zero bytes would follow the stream, and the reader refuses bytes there.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    packed.resize(size);
    return packed;
}

const std::string Signature = "\x89PNG\r\n\x1a\n";
const std::string End = Chunk("IEND", "");

// A whole file: the header, the chunks between it and the image data, the rows.
std::string Png(const std::string& header, const std::string& rows,
                const std::string& between = "") {
    // The rows are not held against the header, which lets a case claim one size and bring data
    // for another. Chunks such as the palette go in between, as PNG wants them before the image
    // data.
    return Signature + header + between + Chunk("IDAT", Packed(rows)) + End;
}

// Works on a copy and does not work out the CRC anew. CRC-32 finds a single changed bit wherever
// it is, so a chunk that holds the byte no longer matches its own CRC.
std::string WithByteChanged(std::string file, std::size_t at) {
    file[at] = static_cast<char>(file[at] ^ 0x01);
    return file;
}

// The file's last chunk before IEND ends 12 bytes before the file: its CRC is there.
std::size_t LastCrcByte(const std::string& file) {
    return file.size() - End.size() - 1;
}

// An 8-bit RGB picture of 2 x 1 with nothing wrong, and its image data's chunk.
const std::string GoodHeader = Header(2, 1, 8, 2);
const std::string GoodRows = Bytes({0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60});

std::string ImageDataWithAdlerChanged() {
    // A zlib stream ends in the Adler-32 sum of the unpacked bytes, so its last byte belongs to
    // that sum. The chunk is made after the change and has a right CRC, which leaves the fault for
    // zlib to find.
    std::string packed = Packed(GoodRows);
    packed.back() = static_cast<char>(packed.back() ^ 0x01);
    return Signature + GoodHeader + Chunk("IDAT", packed) + End;
}

std::filesystem::path Fixture(const std::string& name, const std::string& bytes) {
    const std::filesystem::path folder = "png_fixtures";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / (name + ".png");
    // The stream is closed at the end of this statement, so the file is complete when its path is
    // returned. A name used again overwrites the file, which is how the readable cases share one.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Written as the reader gives pixels, 0xRRGGBBAA with opaque alpha, while the strings below are
// 3-byte palette entries as a file holds them.
constexpr std::uint32_t Black = 0x000000FF, White = 0xFFFFFFFF;
const std::string Red = Bytes({0xFF, 0, 0}), Green = Bytes({0, 0xFF, 0}),
                  Blue = Bytes({0, 0, 0xFF}), Grey = Bytes({0x80, 0x80, 0x80});

} // namespace

TEST(PngReading, DecodesEveryKindOfPictureToItsPixels) {
    struct Case {
        const char* what;
        std::string file;
        std::int32_t width, height;
        std::vector<std::uint32_t> pixels; // 0xRRGGBBAA, worked out by hand
    };
    // Depths below 8 bits are spread over 0 to 255: 4-bit greys by 17, so 1, 15 and 8 give 0x11,
    // 0xFF and 0x88. Of 16 bits the upper byte is kept, but the transparent grey is matched in
    // full: 0x1234 becomes clear and 0x1235 stays opaque, though both show as 0x12. An interlaced
    // pass without pixels has no bytes, not even a filter type: a picture of 1 x 2 has its first
    // pixel in pass 1 and its second in pass 7, 4 bytes together.
    const Case cases[] = {
        {"8-bit RGB", Png(GoodHeader, GoodRows), 2, 1, {0x102030FF, 0x405060FF}},
        {"8-bit RGBA",
         Png(Header(1, 1, 8, 6), Bytes({0, 0x11, 0x22, 0x33, 0x44})),
         1,
         1,
         {0x11223344}},
        {"8-bit grey", Png(Header(2, 1, 8, 0), Bytes({0, 0x00, 0x80})), 2, 1, {Black, 0x808080FF}},
        // 1011 0000 01: the second byte's last six bits are padding.
        {"1-bit grey",
         Png(Header(10, 1, 1, 0), Bytes({0, 0xB0, 0x40})),
         10,
         1,
         {White, Black, White, White, Black, Black, Black, Black, Black, White}},
        // 00 01 11, spread over 0 to 255 in steps of 85.
        {"2-bit grey", Png(Header(3, 1, 2, 0), Bytes({0, 0x1C})), 3, 1, {Black, 0x555555FF, White}},
        {"4-bit grey",
         Png(Header(3, 1, 4, 0), Bytes({0, 0x1F, 0x80})),
         3,
         1,
         {0x111111FF, White, 0x888888FF}},
        {"8-bit grey and alpha",
         Png(Header(1, 1, 8, 4), Bytes({0, 0x40, 0x80})),
         1,
         1,
         {0x40404080}},
        {"16-bit RGB on its upper bytes",
         Png(Header(1, 1, 16, 2), Bytes({0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC})),
         1,
         1,
         {0x12569AFF}},
        {"16-bit grey whose transparent grey is all 16 bits",
         Png(Header(2, 1, 16, 0), Bytes({0, 0x12, 0x34, 0x12, 0x35}),
             Chunk("tRNS", Bytes({0x12, 0x34}))),
         2,
         1,
         {0x12121200, 0x121212FF}},
        {"8-bit RGB with a transparent colour",
         Png(Header(2, 1, 8, 2), Bytes({0, 1, 2, 3, 1, 2, 4}),
             Chunk("tRNS", Bytes({0, 1, 0, 2, 0, 3}))),
         2,
         1,
         {0x01020300, 0x010204FF}},
        // Indices 1 0 1.
        {"1-bit palette",
         Png(Header(3, 1, 1, 3), Bytes({0, 0xA0}), Chunk("PLTE", Red + Green)),
         3,
         1,
         {0x00FF00FF, 0xFF0000FF, 0x00FF00FF}},
        // Indices 3 2 1 0.
        {"2-bit palette",
         Png(Header(4, 1, 2, 3), Bytes({0, 0xE4}), Chunk("PLTE", Red + Green + Blue + Grey)),
         4,
         1,
         {0x808080FF, 0x0000FFFF, 0x00FF00FF, 0xFF0000FF}},
        // Indices 1 0; the first colour half transparent, the second opaque for want of an
        // entry.
        {"4-bit palette with transparency",
         Png(Header(2, 1, 4, 3), Bytes({0, 0x10}),
             Chunk("PLTE", Red + Green) + Chunk("tRNS", Bytes({0x80}))),
         2,
         1,
         {0x00FF00FF, 0xFF000080}},
        {"8-bit palette",
         Png(Header(2, 1, 8, 3), Bytes({0, 2, 0}), Chunk("PLTE", Red + Green + Blue)),
         2,
         1,
         {0x0000FFFF, 0xFF0000FF}},
        // One row a filter: none; sub (5, 5+5, 10+5); up (above + 1, 2, 3); average
        // (3 + 16, (19 + 12) / 2 + 16, (31 + 18) / 2 + 16); Paeth (up + 1, up + 1, up - 1,
        // as up is nearest to left + up - upper left in every column).
        {"each row filter",
         Png(Header(3, 5, 8, 0), Bytes({0, 0x10, 0x20, 0x30, 1,    5,    5, 5, 2, 1,
                                        2, 3,    3,    0x10, 0x10, 0x10, 4, 1, 1, 0xFF})),
         3,
         5,
         {0x101010FF, 0x202020FF, 0x303030FF, 0x050505FF, 0x0A0A0AFF, 0x0F0F0FFF, 0x060606FF,
          0x0C0C0CFF, 0x121212FF, 0x131313FF, 0x1F1F1FFF, 0x282828FF, 0x141414FF, 0x202020FF,
          0x272727FF}},
        // Sub takes the byte a whole pixel, three bytes, to the left.
        {"a filter over pixels of three bytes",
         Png(Header(2, 1, 8, 2), Bytes({1, 1, 2, 3, 1, 1, 1})),
         2,
         1,
         {0x010203FF, 0x020304FF}},
        // Adam7's seven passes over 5 x 5 grey pixels whose values are 5y + x: (0,0); (4,0);
        // (0,4) (4,4); (2,0) (2,4); (0,2) (2,2) (4,2); x 1 and 3 of rows 0, 2, 4; rows 1
        // and 3, the second of them filtered up.
        {"interlaced",
         Png(Header(5, 5, 8, 0, 1),
             Bytes({0, 0,  0,  4, 0,  20, 24, 0, 2, 0, 22, 0, 10, 12, 14, 0,  1,  3,
                    0, 11, 13, 0, 21, 23, 0,  5, 6, 7, 8,  9, 2,  10, 10, 10, 10, 10})),
         5,
         5,
         {0x000000FF, 0x010101FF, 0x020202FF, 0x030303FF, 0x040404FF, 0x050505FF, 0x060606FF,
          0x070707FF, 0x080808FF, 0x090909FF, 0x0A0A0AFF, 0x0B0B0BFF, 0x0C0C0CFF, 0x0D0D0DFF,
          0x0E0E0EFF, 0x0F0F0FFF, 0x101010FF, 0x111111FF, 0x121212FF, 0x131313FF, 0x141414FF,
          0x151515FF, 0x161616FF, 0x171717FF, 0x181818FF}},
        {"an interlaced picture smaller than some passes",
         Png(Header(1, 2, 8, 0, 1), Bytes({0, 7, 0, 9})),
         1,
         2,
         {0x070707FF, 0x090909FF}},
        {"chunks a reader may pass over, and image data in three chunks",
         Signature + GoodHeader + Chunk("tEXt", "Comment" + std::string(1, '\0') + "made by hand") +
             Chunk("IDAT", Packed(GoodRows).substr(0, 3)) + Chunk("IDAT", "") +
             Chunk("IDAT", Packed(GoodRows).substr(3)) + Chunk("zzZz", "x") + End,
         2,
         1,
         {0x102030FF, 0x405060FF}},
    };
    for (const Case& c : cases) {
        const host::Result<Picture> read = ReadPng(Fixture("good", c.file));
        ASSERT_TRUE(read) << c.what << ": " << read.error();
        EXPECT_EQ(read->width, c.width) << c.what;
        EXPECT_EQ(read->height, c.height) << c.what;
        EXPECT_EQ(read->pixels, c.pixels) << c.what;
    }
}

TEST(PngReading, RefusesABrokenPictureSayingWhatIsWrong) {
    // The cut cases take bytes off its end. The last 12 are IEND's and the 4 before them the image
    // data's CRC, so taking off 12 + 6 ends the file inside the data, and taking off 3 ends it
    // inside the last CRC.
    const std::string good = Png(GoodHeader, GoodRows);
    // Two colours, so a picture may use the indices 0 and 1, and 2 is already past the palette. An
    // interlaced picture's fault is told by the pixel's place in the picture: the second pixel of
    // 2 x 1 is stored in pass 6 but named 1, 0.
    const std::string palette = Chunk("PLTE", Red + Green);
    std::string notLetters = Png(GoodHeader, GoodRows);
    // The header chunk ends at byte 33 (8 + 25); 4 bytes of length and 3 letters further is the
    // last letter of 'IDAT'. The CRC is not made anew and no longer fits, so the expected message
    // also shows that the letters are checked first.
    notLetters[Signature.size() + GoodHeader.size() + 7] = '1'; // IDA1
    struct Case {
        const char* name;
        std::string file;
        std::string error; // after the file's name
    };
    // The oversized pictures bring 7 bytes of rows, so their size must be refused from the header,
    // before the rows are found too short. A row of 2 RGB pixels takes 7 bytes: two rows need 14,
    // which makes the short case, and 14 bytes for one row make the long one. A chunk type that
    // starts with a capital must be understood, so 'ABCD' is refused here, where 'zzZz' is passed
    // over above.
    const Case cases[] = {
        {"signature", WithByteChanged(good, 7), " is not a PNG picture"},
        {"header_crc", WithByteChanged(good, Signature.size() + GoodHeader.size() - 1),
         " is a broken PNG: the CRC of chunk 'IHDR' is wrong"},
        {"data_crc", WithByteChanged(good, LastCrcByte(good)),
         " is a broken PNG: the CRC of chunk 'IDAT' is wrong"},
        {"ancillary_crc",
         WithByteChanged(Png(GoodHeader, GoodRows, Chunk("tEXt", "a")),
                         Signature.size() + GoodHeader.size() + 12),
         " is a broken PNG: the CRC of chunk 'tEXt' is wrong"},
        {"adler", ImageDataWithAdlerChanged(),
         " is a broken PNG: its image data is broken (zlib: incorrect data check)"},
        {"zlib_header",
         Signature + GoodHeader + Chunk("IDAT", std::string(1, '\0') + Packed(GoodRows).substr(1)) +
             End,
         " is a broken PNG: its image data is broken (zlib: incorrect header check)"},
        {"past_palette", Png(Header(3, 1, 8, 3), Bytes({0, 0, 1, 2}), palette),
         " is a broken PNG: pixel 2, 0 has palette index 2, past a palette of 2 colours"},
        {"short_palette", Png(Header(2, 2, 4, 3), Bytes({0, 0x00, 0, 0x01}), Chunk("PLTE", Red)),
         " is a broken PNG: pixel 1, 1 has palette index 1, past a palette of 1 colour"},
        {"interlaced_past_palette", Png(Header(2, 1, 8, 3, 1), Bytes({0, 0, 0, 5}), palette),
         " is a broken PNG: pixel 1, 0 has palette index 5, past a palette of 2 colours"},
        {"cut_in_data", good.substr(0, good.size() - End.size() - 6),
         " is a broken PNG: the file ends inside chunk 'IDAT'"},
        {"cut_before_end", good.substr(0, good.size() - End.size()),
         " is a broken PNG: the file ends before its 'IEND' chunk"},
        {"cut_in_frame", good.substr(0, good.size() - 3),
         " is a broken PNG: the file ends inside a chunk's frame"},
        {"signature_only", Signature, " is a broken PNG: the file ends before its 'IEND' chunk"},
        {"too_wide", Png(Header(40000, 1, 8, 2), GoodRows),
         " is a picture of 40000 x 1 pixels, larger than the host's pictures"},
        {"too_many_pixels", Png(Header(32767, 32767, 8, 2), GoodRows),
         " is a picture of 32767 x 32767 pixels, larger than the host's pictures"},
        {"no_pixels", Png(Header(0, 1, 8, 2), GoodRows),
         " is a broken PNG: its size 0 x 1 is not one PNG allows"},
        {"beyond_png", Png(Header(0x80000000, 1, 8, 2), GoodRows),
         " is a broken PNG: its size 2147483648 x 1 is not one PNG allows"},
        {"header_size", Signature + Chunk("IHDR", "short") + End,
         " is a broken PNG: its header chunk has 5 bytes, not 13"},
        {"rgb_depth", Png(Header(2, 1, 4, 2), GoodRows),
         " is a broken PNG: bit depth 4 is not one of colour type 2 (RGB): 8, 16"},
        {"palette_depth", Png(Header(2, 1, 16, 3), GoodRows, palette),
         " is a broken PNG: bit depth 16 is not one of colour type 3 (palette): 1, 2, 4, 8"},
        {"colour_type", Png(Header(2, 1, 8, 1), GoodRows),
         " is a broken PNG: colour type 1 is not one of PNG's (0, 2, 3, 4, 6)"},
        {"interlace_method", Png(Header(2, 1, 8, 2, 2), GoodRows),
         " is a broken PNG: interlace method 2 is not PNG's 0 or 1"},
        {"compression_method",
         Png(Chunk("IHDR", Be32(2) + Be32(1) + Bytes({8, 2, 1, 0, 0})), GoodRows),
         " is a broken PNG: compression method 1 is not PNG's 0"},
        {"filter_method", Png(Chunk("IHDR", Be32(2) + Be32(1) + Bytes({8, 2, 0, 1, 0})), GoodRows),
         " is a broken PNG: filter method 1 is not PNG's 0"},
        {"filter_type", Png(GoodHeader, Bytes({5, 1, 2, 3, 4, 5, 6})),
         " is a broken PNG: row 0 has filter type 5, not one of PNG's 0 to 4"},
        // The first row of the sixth pass, the second pixel of row 0.
        {"interlaced_filter_type", Png(Header(2, 1, 8, 0, 1), Bytes({0, 0, 9, 0})),
         " is a broken PNG: row 0 in pass 6 has filter type 9, not one of PNG's 0 to 4"},
        {"rows_short", Png(Header(2, 2, 8, 2), GoodRows),
         " is a broken PNG: its image data ends early"},
        {"rows_long", Png(GoodHeader, GoodRows + GoodRows),
         " is a broken PNG: its image data holds more than the picture's rows"},
        {"after_stream", Signature + GoodHeader + Chunk("IDAT", Packed(GoodRows) + "abc") + End,
         " is a broken PNG: its image data has 3 bytes after its zlib stream"},
        {"stream_unclosed",
         Signature + GoodHeader + Chunk("IDAT", Packed(GoodRows).substr(0, 12)) + End,
         " is a broken PNG: its image data ends early"},
        {"no_data", Signature + GoodHeader + End, " is a broken PNG: it has no 'IDAT' chunk"},
        {"no_palette", Png(Header(2, 1, 8, 3), Bytes({0, 0, 0})),
         " is a broken PNG: a palette picture has no 'PLTE' chunk"},
        {"palette_size", Png(Header(2, 1, 8, 3), Bytes({0, 0, 0}), Chunk("PLTE", "abcd")),
         " is a broken PNG: its palette chunk has 4 bytes, not 3 for each of 1 to 256 colours"},
        {"grey_palette", Png(Header(2, 1, 8, 0), Bytes({0, 0, 0}), palette),
         " is a broken PNG: a grey picture has a palette chunk"},
        {"transparency_size",
         Png(Header(2, 1, 8, 3), Bytes({0, 0, 0}), palette + Chunk("tRNS", "abc")),
         " is a broken PNG: its transparency chunk has 3 entries for 2 colours"},
        {"transparency_first",
         Png(Header(2, 1, 8, 3), Bytes({0, 0, 0}), Chunk("tRNS", "a") + palette),
         " is a broken PNG: its 'tRNS' chunk comes before the palette"},
        {"transparency_with_alpha",
         Png(Header(1, 1, 8, 6), Bytes({0, 1, 2, 3, 4}), Chunk("tRNS", "ab")),
         " is a broken PNG: a picture with alpha has a transparency chunk"},
        {"header_not_first", Signature + palette + GoodHeader + End,
         " is a broken PNG: its first chunk is 'PLTE', not 'IHDR'"},
        {"two_headers", Png(GoodHeader, GoodRows, GoodHeader),
         " is a broken PNG: it has a second 'IHDR' chunk"},
        {"unknown_critical", Png(GoodHeader, GoodRows, Chunk("ABCD", "")),
         " is a broken PNG: it has a chunk 'ABCD' that pictures cannot be read without"},
        {"data_apart",
         Signature + GoodHeader + Chunk("IDAT", Packed(GoodRows).substr(0, 3)) +
             Chunk("tEXt", "a") + Chunk("IDAT", Packed(GoodRows).substr(3)) + End,
         " is a broken PNG: its 'IDAT' chunks are not all together"},
        {"after_end", good + "more", " is a broken PNG: there are 4 bytes after its 'IEND' chunk"},
        {"end_not_empty",
         Signature + GoodHeader + Chunk("IDAT", Packed(GoodRows)) + Chunk("IEND", "x"),
         " is a broken PNG: its 'IEND' chunk is not empty"},
        {"huge_chunk", Signature + GoodHeader + Be32(0xFFFFFFFF) + "IDAT" + End,
         " is a broken PNG: chunk 'IDAT' claims 4294967295 bytes, more than PNG allows"},
        {"type_not_letters", notLetters,
         " is a broken PNG: chunk type 0x49444131 is not four letters"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = Fixture(c.name, c.file);
        const host::Result<Picture> read = ReadPng(path);
        // Does not end the test: a file that is read after all is told and passed over, since it
        // has no error to compare, and the other cases still run.
        EXPECT_FALSE(read) << c.name << " is read";
        if (read)
            continue;
        // The whole text is compared, the path included, so a change of wording in the reader has
        // to be made here too.
        EXPECT_EQ(read.error(), "png_fixtures/" + std::string(c.name) + ".png" + c.error);
    }
}

TEST(PngReading, ABrokenPictureIsBadInputToTheComparison) {
    const std::filesystem::path good = Fixture("compared", Png(GoodHeader, GoodRows));
    // Its chunks and their CRCs are right, so the fault shows only when the image data is
    // unpacked.
    const std::filesystem::path broken = Fixture("compared_broken", ImageDataWithAdlerChanged());
    const host::Result<Comparison> comparison = Compare(good, broken, "");
    // The comparison itself succeeds: a picture that cannot be read is told in its status and
    // errors, not by a failed result.
    ASSERT_TRUE(comparison) << comparison.error();
    EXPECT_EQ(comparison->status, CompareBadInput);
    EXPECT_EQ(comparison->errors,
              std::vector<std::string>{"png_fixtures/compared_broken.png is a broken PNG: its "
                                       "image data is broken (zlib: incorrect data check)"});
}
