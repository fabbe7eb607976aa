// The hand-over of an animation from orbhost to the GIF maker: one file of frames, all of
// one size, each with its time, and an end record that says the file is whole. Every
// number is little-endian.
//
//   header  "ORBA", version (u32), width (u32), height (u32)
//   frame   "FRAM", time in microseconds (u64), byte count (u32), that many bytes: the
//           frame's pixels, row after row from the top, as runs of one colour, in one
//           zlib stream
//   end     "DONE", end of the last frame's showing in microseconds (u64), frame count (u32)
//
// A run is its length and its colour: one byte L below 0x80 for a run of L + 1 pixels, or
// two bytes H, L with H's top bit set for one of ((H & 0x7F) << 8 | L) + 1, then R, G, B.
// Runs go on from one row into the next, and the frame's runs add up to its pixels exactly.
// The host's frames are the outside view's bands and the HUD's lines: their runs take about
// a seventh of the pixels' bytes, so that deflate has that much less to pack and unpack,
// and packs them into fewer bytes than it packs the pixels into.
#pragma once

#include "host/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orbhost {

namespace frame_stream {

constexpr std::uint32_t Version = 2;
// Bounds that a reader holds a file to, so that a damaged one asks for no absurd memory.
constexpr std::uint32_t LargestSide = 4096;
// The packed runs of a frame of the largest sides, each pixel a run of its own.
constexpr std::uint32_t LargestFrameBytes = LargestSide * LargestSide * 4;
constexpr std::uint32_t LongestRun = 0x8000;
constexpr std::uint32_t MostFrames = 1'000'000;
// Far beyond any run (about 36,000 years in microseconds), and far enough below 2^64 that
// sums and roundings of times cannot wrap.
constexpr std::uint64_t LatestTime = std::uint64_t{1} << 60;

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

enum class RecordKind { Frame, End };

struct Record {
    RecordKind kind = RecordKind::Frame;
    std::uint64_t time = 0;            // a frame's time, or the end's
    std::uint32_t frameCount = 0;      // the end's
    std::vector<unsigned char> pixels; // a frame's packed runs
};

void WriteHeader(std::ostream& out, const Header& header);
// What comes before a frame's packed runs of bytes bytes.
using FrameHead = std::array<char, 16>;
FrameHead FrameHeadOf(std::uint64_t time, std::uint32_t bytes);
// The runs of count pixels (0xRRGGBB, the top byte ignored) into runs, which is cleared
// first and keeps its room, so that a recorder that keeps it allocates nothing.
void PackRuns(const std::uint32_t* pixels, std::size_t count, std::vector<unsigned char>& runs);
// The most bytes that the runs of count pixels take: each pixel a run of its own.
constexpr std::size_t LargestRunBytes(std::size_t count) {
    return count * 4;
}
void WriteEnd(std::ostream& out, std::uint64_t endTime, std::uint32_t frameCount);

// Fails when the stream does not begin with a header of this version within the bounds.
host::Result<Header> ReadHeader(std::istream& in);
// The next record; fails for a short, unknown or out-of-bounds one (a time beyond
// LatestTime among them).
host::Result<Record> ReadRecord(std::istream& in);
// Unpacked runs as R, G, B bytes into rgb, which holds count pixels; false when they do
// not add up to exactly that many.
bool UnpackRuns(const unsigned char* runs, std::size_t size, std::size_t count, unsigned char* rgb);

} // namespace frame_stream

} // namespace orbhost
