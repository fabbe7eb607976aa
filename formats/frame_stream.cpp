/*
 * Writes and reads the frame file's records and converts pixels to and from runs of one colour. A
 * writer calls WriteHeader once, then for each frame writes FrameHeadOf's bytes and the packed
 * runs, and finishes with WriteEnd. A reader calls ReadHeader and then ReadRecord until it returns
 * an End record. Compression lies between the two layers: ReadRecord returns a frame's bytes still
 * packed, and UnpackRuns expects them inflated.
 */
#include "formats/frame_stream.h"

#include <algorithm>
#include <array>

namespace orbhost::frame_stream {

namespace {

constexpr std::array<char, 4> HeaderTag{'O', 'R', 'B', 'A'};
constexpr std::array<char, 4> FrameTag{'F', 'R', 'A', 'M'};
constexpr std::array<char, 4> EndTag{'D', 'O', 'N', 'E'};

void WriteTag(std::ostream& out, const std::array<char, 4>& tag) {
    out.write(tag.data(), tag.size());
}

// Shifting bytes out by value, lowest first, gives the same file whatever the processor's byte
// order.
void WriteNumber(std::ostream& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i) & 0xFF));
}

bool ReadTag(std::istream& in, std::array<char, 4>& tag) {
    return static_cast<bool>(in.read(tag.data(), tag.size()));
}

bool ReadNumber(std::istream& in, int bytes, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < bytes; ++i) {
        // get returns 0 to 255 or eof as an int; kept as an int, a byte of 0xFF is not mistaken
        // for the end.
        const int byte = in.get();
        if (byte == std::char_traits<char>::eof())
            return false;
        value |= static_cast<std::uint64_t>(byte) << (8 * i);
    }
    return true;
}

bool Read32(std::istream& in, std::uint32_t& value) {
    std::uint64_t wide = 0;
    const bool read = ReadNumber(in, 4, wide);
    value = static_cast<std::uint32_t>(wide);
    return read;
}

// The length must be 1 to LongestRun: it is stored less one, so 0 would wrap, and 0x8000 becomes
// 0x7FFF, the most that fits beside the top bit. A run of 300 is stored as 299 = 0x12B, in the
// bytes 0x81 0x2B; a run of 128 is stored as 127, in one byte.
void AppendRun(std::vector<unsigned char>& out, std::uint32_t colour, std::uint32_t length) {
    const std::uint32_t stored = length - 1;
    if (stored < 0x80) {
        out.push_back(static_cast<unsigned char>(stored));
    } else {
        out.push_back(static_cast<unsigned char>(0x80 | stored >> 8));
        out.push_back(static_cast<unsigned char>(stored & 0xFF));
    }
    out.push_back(static_cast<unsigned char>(colour >> 16 & 0xFF));
    out.push_back(static_cast<unsigned char>(colour >> 8 & 0xFF));
    out.push_back(static_cast<unsigned char>(colour & 0xFF));
}

std::string TooLate(const char* what, std::uint64_t time) {
    return std::string(what) + "'s time " + std::to_string(time) + " us is beyond " +
           std::to_string(LatestTime) + " us";
}

} // namespace

void WriteHeader(std::ostream& out, const Header& header) {
    WriteTag(out, HeaderTag);
    WriteNumber(out, Version, 4);
    WriteNumber(out, header.width, 4);
    WriteNumber(out, header.height, 4);
}

// Lays the fields out as WriteTag and WriteNumber would: the tag in bytes 0 to 3, the time in 4 to
// 11 and the byte count in 12 to 15.
FrameHead FrameHeadOf(std::uint64_t time, std::uint32_t bytes) {
    FrameHead head{};
    std::copy(FrameTag.begin(), FrameTag.end(), head.begin());
    for (int i = 0; i < 8; ++i)
        head[4 + i] = static_cast<char>(time >> (8 * i) & 0xFF);
    for (int i = 0; i < 4; ++i)
        head[12 + i] = static_cast<char>(bytes >> (8 * i) & 0xFF);
    return head;
}

void PackRuns(const std::uint32_t* pixels, std::size_t count, std::vector<unsigned char>& runs) {
    runs.clear();
    constexpr std::uint32_t Rgb = 0xFFFFFF;
    std::size_t at = 0;
    while (at < count) {
        // The top byte is masked off here and in the comparison below, so pixels that differ only
        // there share a run.
        const std::uint32_t colour = pixels[at] & Rgb;
        // A longer stretch of one colour is split: 70,000 equal pixels become runs of 32,768,
        // 32,768 and 4,464.
        const std::size_t longest = std::min<std::size_t>(count - at, LongestRun);
        std::size_t length = 1;
        while (length < longest && (pixels[at + length] & Rgb) == colour)
            ++length;
        AppendRun(runs, colour, static_cast<std::uint32_t>(length));
        at += length;
    }
}

void WriteEnd(std::ostream& out, std::uint64_t endTime, std::uint32_t frameCount) {
    WriteTag(out, EndTag);
    WriteNumber(out, endTime, 8);
    WriteNumber(out, frameCount, 4);
}

host::Result<Header> ReadHeader(std::istream& in) {
    std::array<char, 4> tag{};
    std::uint32_t version = 0;
    if (!ReadTag(in, tag) || tag != HeaderTag || !Read32(in, version))
        return host::Failure{"not a frame file of orbhost's"};
    if (version != Version)
        return host::Failure{"frame file version " + std::to_string(version) + ", expected " +
                             std::to_string(Version)};
    Header header;
    if (!Read32(in, header.width) || !Read32(in, header.height))
        return host::Failure{"the frame file ends inside its header"};
    if (header.width == 0 || header.height == 0 || header.width > LargestSide ||
        header.height > LargestSide)
        return host::Failure{"frames of " + std::to_string(header.width) + " x " +
                             std::to_string(header.height) + " pixels: each side must be 1 to " +
                             std::to_string(LargestSide)};
    return header;
}

// Running out of input at a tag is a failure, not a normal end, because a whole file closes with
// its end record. The caller must therefore stop at that record and not ask for another.
host::Result<Record> ReadRecord(std::istream& in) {
    std::array<char, 4> tag{};
    if (!ReadTag(in, tag))
        return host::Failure{
            "the frame file ends without its end record: orbhost did not finish it"};
    Record record;
    if (tag == EndTag) {
        record.kind = RecordKind::End;
        if (!ReadNumber(in, 8, record.time) || !Read32(in, record.frameCount))
            return host::Failure{"the frame file ends inside its end record"};
        if (record.time > LatestTime)
            return host::Failure{TooLate("the end", record.time)};
        return record;
    }
    if (tag != FrameTag)
        return host::Failure{"an unknown record in the frame file"};
    std::uint32_t bytes = 0;
    if (!ReadNumber(in, 8, record.time) || !Read32(in, bytes))
        return host::Failure{"the frame file ends inside a frame record"};
    if (record.time > LatestTime)
        return host::Failure{TooLate("a frame", record.time)};
    // The count is checked before the resize, so a damaged one cannot ask for more than 64 MiB.
    if (bytes > LargestFrameBytes)
        return host::Failure{"a frame of " + std::to_string(bytes) + " bytes, more than " +
                             std::to_string(LargestFrameBytes)};
    record.pixels.resize(bytes);
    if (!in.read(reinterpret_cast<char*>(record.pixels.data()), bytes))
        return host::Failure{"the frame file ends inside a frame"};
    record.kind = RecordKind::Frame;
    return record;
}

// Each run is checked against the input left and the pixels left before it is written, so rgb
// needs count * 3 bytes and no more. On failure the runs before the bad one are already in rgb.
bool UnpackRuns(const unsigned char* runs, std::size_t size, std::size_t count,
                unsigned char* rgb) {
    const unsigned char* in = runs;
    const unsigned char* const end = in + size;
    std::size_t left = count;
    while (in != end) {
        std::size_t length = *in++;
        if (length >= 0x80) {
            if (in == end)
                return false;
            // Undoes AppendRun: 0x81 0x2B gives 0x12B = 299, and the increment below makes it 300.
            length = (length & 0x7F) << 8 | *in++;
        }
        ++length;
        if (end - in < 3 || length > left)
            return false;
        const unsigned char red = in[0], green = in[1], blue = in[2];
        in += 3;
        for (std::size_t i = 0; i < length; ++i) {
            *rgb++ = red;
            *rgb++ = green;
            *rgb++ = blue;
        }
        left -= length;
    }
    // Runs that end early fail too, since the rest of rgb would be left unwritten.
    return left == 0;
}

} // namespace orbhost::frame_stream
