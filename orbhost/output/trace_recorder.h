// A trace of the frames a person asks for, in the trace-event format that trace viewers open
// as a flame chart: each frame's DrawHook a slice on the plug-in's track with the host's
// services it called inside it, each with its arguments, and the host's own work of the frame
// on a track of its own. The events are kept in room made before the first frame and written
// once, at the end.
#pragma once

#include "host/result.h"
#include "host/service_times.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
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

// When a frame's parts happened, in ticks: its start, its DrawHook from the first window's
// call to the last one's return (0 for both when none drew), and the painting of the screen
// (0 for both when it was not painted).
struct TracedFrame {
    std::int64_t number = 0;
    std::uint64_t begin = 0;
    std::uint64_t hookBegin = 0, hookEnd = 0;
    std::uint64_t paintBegin = 0, paintEnd = 0;
};

class TraceRecorder {
  public:
    // Room for the frames from first to last, both counted, that a flight ending at
    // lastFrame reaches.
    TraceRecorder(std::filesystem::path file, std::int64_t first, std::int64_t last,
                  std::int64_t lastFrame);
    // The services keep no arguments for a trace that is gone.
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    bool Wants(std::int64_t frame) const { return frame >= first_ && frame <= last_; }
    // Before frame is drawn: the services keep their calls' arguments if it is wanted.
    void Ready(std::int64_t frame) const;
    // A slice of frame on track, from begin to end in ticks; kept while there is room.
    void Add(TraceTrack track, const char* name, std::uint64_t begin, std::uint64_t end,
             std::int64_t frame, int depth);
    // A frame drawn, once the host's work on it is done: its DrawHook with the services the
    // plug-in called in it and their arguments, the painting of the screen, and the frame's
    // whole host part from its begin to now.
    void AddFrame(const TracedFrame& frame, const host::ServiceTimes& services);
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
        int arguments; // among arguments_; -1 for none
    };

    void AddService(const host::ServiceSlice& service, std::int64_t frame,
                    const host::ServiceTimes& services);
    void AppendArguments(std::string& out, const host::ServiceArguments& kept) const;

    std::filesystem::path file_;
    std::int64_t first_;
    std::int64_t last_;
    std::vector<Slice> slices_;
    std::size_t unkept_ = 0;
    // The services' arguments, their texts pointing into text_.
    std::vector<host::ServiceArguments> arguments_;
    std::string text_;
    std::size_t unkeptArguments_ = 0;
};

} // namespace orbhost
