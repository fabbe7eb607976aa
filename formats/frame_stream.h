// The hand-over of an animation from orbhost to the GIF maker: one file of frames, all of
// one size, each with its time, and an end record that says the file is whole. Every
// number is little-endian.
//
//   header  "ORBA", version (u32), width (u32), height (u32)
//   frame   "FRAM", time in microseconds (u64), byte count (u32), that many bytes: the
//           frame's pixels as R, G, B bytes, row after row from the top, in one zlib stream
//   end     "DONE", end of the last frame's showing in microseconds (u64), frame count (u32)
#pragma once

#include "host/result.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orbhost {

namespace frame_stream {

constexpr std::uint32_t Version = 1;
// Bounds that a reader holds a file to, so that a damaged one asks for no absurd memory.
constexpr std::uint32_t LargestSide = 4096;
constexpr std::uint32_t LargestFrameBytes = 64u << 20;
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
    std::vector<unsigned char> pixels; // a frame's compressed pixels
};

void WriteHeader(std::ostream& out, const Header& header);
void WriteFrame(std::ostream& out, std::uint64_t time, const std::vector<unsigned char>& pixels);
void WriteEnd(std::ostream& out, std::uint64_t endTime, std::uint32_t frameCount);

// Fails when the stream does not begin with a header of this version within the bounds.
host::Result<Header> ReadHeader(std::istream& in);
// The next record; fails for a short, unknown or out-of-bounds one (a time beyond
// LatestTime among them).
host::Result<Record> ReadRecord(std::istream& in);

} // namespace frame_stream

} // namespace orbhost
