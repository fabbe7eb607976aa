/*
 * Walks the chunks of a PNG file from front to back and gathers in PngParts what decoding needs:
 * the header, the palette, the transparent colour and the image data, still compressed.
 * ReadPngChunks checks each chunk's frame, length and CRC before TakeChunk sees it; TakeChunk
 * keeps the order of chunks with Seen and hands the contents to HeaderOf, TakePalette or
 * TakeTransparency. The last two depend on the header's colour type, so the header has to come
 * first. The first failure ends the reading.
 */
#include "orbhost/compare/png_chunks.h"

#include <zlib.h>

#include <cstdio>
#include <string>

namespace orbhost {

namespace {

constexpr std::size_t SignatureSize = 8;
// A chunk's length, its type and its CRC.
constexpr std::size_t ChunkFrame = 12;
// PNG's own bound on a chunk's length.
constexpr std::uint32_t LongestChunk = 0x7FFFFFFF;

// Reads four bytes, which the caller must know to be there: 00 00 01 02 gives 258. Each goes
// through unsigned char, so that a byte of 0x80 or more is not sign-extended, and is widened
// before the shift by 24, which could overflow an int.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return std::uint32_t{static_cast<unsigned char>(bytes[at + i])};
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::uint16_t BigEndian16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

// Spelled out as ASCII ranges, so that the locale has no say in what a letter is.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A type as the user can read it: its letters quoted, or else its bytes in hex.
std::string TypeText(std::string_view type) {
    bool letters = true;
    for (const char c : type)
        letters = letters && IsLetter(c);
    if (letters)
        return "'" + std::string(type) + "'";
    // Holds "0x", eight digits and the closing null, 11 characters in all. The bytes 00 01 02 03
    // read 0x00010203.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(BigEndian(type, 0)));
    return hex;
}

const char* ColourName(PngColour colour) {
    switch (colour) {
    case PngColour::Grey:
        return "grey";
    case PngColour::Rgb:
        return "RGB";
    case PngColour::Palette:
        return "palette";
    case PngColour::GreyAlpha:
        return "grey and alpha";
    case PngColour::Rgba:
        return "RGBA";
    }
    return "";
}

// The bit depths PNG allows for a colour type, or null for a colour type it does not know.
const char* BitDepthsOf(int colourType) {
    // This text only goes into the failure message; AllowsBitDepth makes the decision, so the two
    // must be changed together.
    switch (colourType) {
    case 0:
        return "1, 2, 4, 8, 16";
    case 3:
        return "1, 2, 4, 8";
    case 2:
    case 4:
    case 6:
        return "8, 16";
    default:
        return nullptr;
    }
}

// Colour types other than 0 and 3 all fall through to the last line, so the caller must have
// refused unknown types first, as HeaderOf does through BitDepthsOf.
bool AllowsBitDepth(int colourType, int bitDepth) {
    const bool narrow = bitDepth == 1 || bitDepth == 2 || bitDepth == 4;
    if (colourType == 0)
        return narrow || bitDepth == 8 || bitDepth == 16;
    if (colourType == 3)
        return narrow || bitDepth == 8;
    return bitDepth == 8 || bitDepth == 16;
}

host::Result<PngHeader> HeaderOf(std::string_view data) {
    if (data.size() != 13)
        return host::Failure{"its header chunk has " + std::to_string(data.size()) +
                             " bytes, not 13"};
    PngHeader header;
    // The fixed layout of the 13 bytes: width at 0, height at 4, then one byte each for bit depth,
    // colour type, compression, filter and interlace method.
    header.width = BigEndian(data, 0);
    header.height = BigEndian(data, 4);
    header.bitDepth = static_cast<unsigned char>(data[8]);
    const int colourType = static_cast<unsigned char>(data[9]);
    if (header.width == 0 || header.height == 0 || header.width > LongestChunk ||
        header.height > LongestChunk)
        return host::Failure{"its size " + std::to_string(header.width) + " x " +
                             std::to_string(header.height) + " is not one PNG allows"};
    // Has to come before the cast, so that header.colour only ever holds one of the named colours,
    // and before the message below, which would otherwise build a string from a null pointer.
    if (BitDepthsOf(colourType) == nullptr)
        return host::Failure{"colour type " + std::to_string(colourType) +
                             " is not one of PNG's (0, 2, 3, 4, 6)"};
    header.colour = static_cast<PngColour>(colourType);
    if (!AllowsBitDepth(colourType, header.bitDepth))
        return host::Failure{"bit depth " + std::to_string(header.bitDepth) +
                             " is not one of colour type " + std::to_string(colourType) + " (" +
                             ColourName(header.colour) + "): " + BitDepthsOf(colourType)};
    if (data[10] != 0)
        return host::Failure{"compression method " +
                             std::to_string(static_cast<unsigned char>(data[10])) +
                             " is not PNG's 0"};
    if (data[11] != 0)
        return host::Failure{"filter method " +
                             std::to_string(static_cast<unsigned char>(data[11])) +
                             " is not PNG's 0"};
    if (data[12] != 0 && data[12] != 1)
        return host::Failure{"interlace method " +
                             std::to_string(static_cast<unsigned char>(data[12])) +
                             " is not PNG's 0 or 1"};
    header.interlaced = data[12] == 1;
    return header;
}

host::Result<> TakePalette(std::string_view data, PngParts& parts) {
    // An RGB picture may bring a palette as well; it is checked and kept in the same way.
    if (parts.header.colour == PngColour::Grey || parts.header.colour == PngColour::GreyAlpha)
        return host::Failure{"a grey picture has a palette chunk"};
    if (data.empty() || data.size() % 3 != 0 || data.size() > 3 * 256)
        return host::Failure{"its palette chunk has " + std::to_string(data.size()) +
                             " bytes, not 3 for each of 1 to 256 colours"};
    // Colours start opaque, with alpha 0xFF, until a transparency chunk says otherwise: FF 80 00
    // becomes 0xFF8000FF.
    for (std::size_t i = 0; i < data.size(); i += 3)
        parts.palette.push_back(std::uint32_t{static_cast<unsigned char>(data[i])} << 24 |
                                std::uint32_t{static_cast<unsigned char>(data[i + 1])} << 16 |
                                std::uint32_t{static_cast<unsigned char>(data[i + 2])} << 8 | 0xFF);
    return host::Done{};
}

// What the chunk means depends on the colour type: an alpha for each palette entry, or one colour
// that is to be transparent. Pictures that carry their own alpha may not have it.
host::Result<> TakeTransparency(std::string_view data, PngParts& parts) {
    const std::string size = std::to_string(data.size());
    switch (parts.header.colour) {
    case PngColour::Palette:
        // Fewer entries than colours are fine, and the colours left over stay opaque. More would
        // write past the end of the palette.
        if (data.size() > parts.palette.size())
            return host::Failure{"its transparency chunk has " + size + " entries for " +
                                 std::to_string(parts.palette.size()) + " colours"};
        // Replaces just the low byte: 0xFF8000FF with an entry of 0x40 becomes 0xFF800040.
        for (std::size_t i = 0; i < data.size(); ++i)
            parts.palette[i] =
                (parts.palette[i] & 0xFFFFFF00) | static_cast<unsigned char>(data[i]);
        return host::Done{};
    case PngColour::Grey:
        if (data.size() != 2)
            return host::Failure{"its transparency chunk has " + size + " bytes, not 2"};
        // The one grey value is repeated for red, green and blue, so the key has the same form as
        // that of an RGB picture.
        parts.key = {BigEndian16(data, 0), BigEndian16(data, 0), BigEndian16(data, 0)};
        return host::Done{};
    case PngColour::Rgb:
        if (data.size() != 6)
            return host::Failure{"its transparency chunk has " + size + " bytes, not 6"};
        parts.key = {BigEndian16(data, 0), BigEndian16(data, 2), BigEndian16(data, 4)};
        return host::Done{};
    default:
        return host::Failure{"a picture with alpha has a transparency chunk"};
    }
}

// What the chunks so far have been, for the order PNG asks of them.
struct Seen {
    bool header = false;
    bool palette = false;
    bool transparency = false;
    bool imageData = false;
    bool afterImageData = false; // another chunk came after the image data began
};

// Checks a chunk against the ones before it, then takes what it holds into parts. Its type must
// already be known to be four letters, and 'IEND' never gets here, as ReadPngChunks stops at it.
host::Result<> TakeChunk(std::string_view type, std::string_view data, Seen& seen,
                         PngParts& parts) {
    const std::string name = TypeText(type);
    if (!seen.header && type != "IHDR")
        return host::Failure{"its first chunk is " + name + ", not 'IHDR'"};
    if (type == "IHDR") {
        if (seen.header)
            return host::Failure{"it has a second 'IHDR' chunk"};
        seen.header = true;
        const host::Result<PngHeader> header = HeaderOf(data);
        if (!header)
            return host::Failure{header.error()};
        parts.header = *header;
        return host::Done{};
    }
    // The image data may be split over several chunks, which are kept in file order. In the order
    // IDAT, IDAT, tEXt, IDAT, the last one fails, because tEXt has set afterImageData.
    if (type == "IDAT") {
        if (seen.afterImageData)
            return host::Failure{"its 'IDAT' chunks are not all together"};
        seen.imageData = true;
        parts.imageData.push_back(data);
        return host::Done{};
    }
    // Reached by every chunk other than 'IHDR' and 'IDAT', even one that is passed over. Once set
    // it stays set, since imageData is never cleared.
    seen.afterImageData = seen.imageData;
    if (type == "PLTE") {
        // A palette after the transparency chunk is refused too, since that chunk's entries are
        // checked against the palette and written into it.
        if (seen.palette || seen.imageData || seen.transparency)
            return host::Failure{"its 'PLTE' chunk is out of place"};
        seen.palette = true;
        return TakePalette(data, parts);
    }
    if (type == "tRNS") {
        if (seen.transparency || seen.imageData)
            return host::Failure{"its 'tRNS' chunk is out of place"};
        // Without this, TakeTransparency would complain about entries for 0 colours instead of
        // naming the wrong order.
        if (parts.header.colour == PngColour::Palette && !seen.palette)
            return host::Failure{"its 'tRNS' chunk comes before the palette"};
        seen.transparency = true;
        return TakeTransparency(data, parts);
    }
    // A lower-case first letter marks a chunk that a decoder may pass over.
    if (type[0] <= 'Z')
        return host::Failure{"it has a chunk " + name + " that pictures cannot be read without"};
    // Passed over without being kept, though its CRC has been checked by now.
    return host::Done{};
}

} // namespace

host::Result<PngParts> ReadPngChunks(std::string_view file) {
    PngParts parts;
    Seen seen;
    // The signature is skipped, not checked. The caller must pass at least these 8 bytes, or the
    // subtraction below would wrap round.
    std::size_t at = SignatureSize;
    for (;;) {
        // A whole empty chunk must fit before its length and type are read.
        if (file.size() - at < ChunkFrame)
            return host::Failure{at == file.size() ? "the file ends before its 'IEND' chunk"
                                                   : "the file ends inside a chunk's frame"};
        const std::uint32_t length = BigEndian(file, at);
        const std::string_view type = file.substr(at + 4, 4);
        if (length > LongestChunk)
            return host::Failure{"chunk " + TypeText(type) + " claims " + std::to_string(length) +
                                 " bytes, more than PNG allows"};
        // Compares the length with what remains instead of adding it to the position, so a huge
        // length cannot overflow the sum.
        if (file.size() - at - ChunkFrame < length)
            return host::Failure{"the file ends inside chunk " + TypeText(type)};
        for (const char c : type)
            if (!IsLetter(c))
                return host::Failure{"chunk type " + TypeText(type) + " is not four letters"};
        // Length at 0, type at 4, data at 8, then the CRC. A header chunk at 8 has its data at 16
        // and its CRC at 29, and the next chunk starts at 33.
        const std::string_view data = file.substr(at + 8, length);
        const auto* typeBytes = reinterpret_cast<const Bytef*>(type.data());
        // The CRC covers the type and the data but not the length, so the second call carries on
        // from the first. For an empty chunk the data pointer still points into the file; given a
        // null pointer, crc32 would return its start value and lose the type's part.
        const uLong crc = crc32(crc32(0, typeBytes, 4), reinterpret_cast<const Bytef*>(data.data()),
                                static_cast<uInt>(length));
        if (crc != BigEndian(file, at + 8 + length))
            return host::Failure{"the CRC of chunk " + TypeText(type) + " is wrong"};
        // The checks above keep this within the file's size, so the subtraction at the top of the
        // loop cannot wrap round.
        at += ChunkFrame + length;
        if (type == "IEND" && length != 0)
            return host::Failure{"its 'IEND' chunk is not empty"};
        // Leaves before TakeChunk, whose check for a missing header is therefore not made for this
        // chunk; the check after the loop stands in for it.
        if (type == "IEND")
            break;
        const host::Result<> taken = TakeChunk(type, data, seen, parts);
        if (!taken)
            return host::Failure{taken.error()};
    }
    if (!seen.header)
        return host::Failure{"its first chunk is 'IEND', not 'IHDR'"};
    if (at != file.size())
        return host::Failure{"there are " + std::to_string(file.size() - at) +
                             " bytes after its 'IEND' chunk"};
    // An empty palette can only mean that no 'PLTE' chunk came, since TakePalette refuses one
    // without colours. This waits for the end of the file because the chunk may come anywhere
    // before the image data.
    if (parts.header.colour == PngColour::Palette && parts.palette.empty())
        return host::Failure{"a palette picture has no 'PLTE' chunk"};
    // Counts chunks and not bytes: a single empty 'IDAT' chunk passes here.
    if (parts.imageData.empty())
        return host::Failure{"it has no 'IDAT' chunk"};
    return parts;
}

} // namespace orbhost
