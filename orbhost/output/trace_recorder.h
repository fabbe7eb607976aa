// A trace of the frames a person asks for, in the trace-event format that trace viewers open
// as a flame chart: each frame's DrawHook a slice on the plug-in's track with the host's
// services it called inside it, and the host's own work of the frame on a track of its own.
// The events are kept in room made before the first frame and written once, at the end.
#pragma once

#include "host/result.h"
#include "host/service_times.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace orbhost {

// The first bytes of every trace orbhost writes: what tells it may replace the file.
constexpr const char* TraceMark = "{\"orbhost\":\"trace\"";

// Whether a trace may be written at file: one orbhost wrote or none, not a picture's name,
// and none of others, the files the flight reads and writes besides.
host::Result<> MayWriteTrace(const std::filesystem::path& file,
                             std::span<const std::filesystem::path> others);

// The two tracks of a trace.
enum class TraceTrack { Plugin = 1, Host = 2 };

class TraceRecorder {
  public:
    // Room for the frames from first to last, both counted, that a flight ending at
    // lastFrame reaches.
    TraceRecorder(std::filesystem::path file, std::int64_t first, std::int64_t last,
                  std::int64_t lastFrame);

    bool Wants(std::int64_t frame) const { return frame >= first_ && frame <= last_; }
    // A slice of frame on track, from begin to end in ticks; kept while there is room.
    void Add(TraceTrack track, const char* name, std::uint64_t begin, std::uint64_t end,
             std::int64_t frame, int depth);
    // Frame's DrawHook from begin to end, and the services the plug-in called in it.
    void AddDrawHook(std::int64_t frame, std::uint64_t begin, std::uint64_t end,
                     std::span<const host::ServiceSlice> services);
    // Writes the file, complete or absent.
    host::Result<> Write() const;

  private:
    struct Slice {
        const char* name;
        std::uint64_t begin;
        std::uint64_t end;
        std::int64_t frame;
        int depth;
        TraceTrack track;
    };

    std::filesystem::path file_;
    std::int64_t first_;
    std::int64_t last_;
    std::vector<Slice> slices_;
    std::size_t unkept_ = 0;
};

} // namespace orbhost
