#include "orbhost/output/trace_recorder.h"

#include "host/path_text.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/output/own_file.h"
#include "orbhost/output/same_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orbhost {

namespace {

// Room a frame is given: its DrawHook, the host's work beside it, and more service calls than
// a frame of the HUD makes; a frame past it loses the rest of its slices, which the file
// counts.
constexpr std::size_t SlicesPerFrame = 160;

// Whole nanoseconds, so that a slice's end is where its numbers say and one inside
// another stays inside it once written.
std::int64_t Nanoseconds(std::uint64_t ticks) {
    return std::llround(host::TicksToMicroseconds(ticks) * 1000.0);
}

// Nanoseconds written as microseconds, as the format counts them.
void AppendMicroseconds(std::string& out, std::int64_t nanoseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(nanoseconds / 1000),
                  static_cast<long long>(nanoseconds % 1000));
    out += text;
}

} // namespace

host::Result<> MayWriteTrace(const std::filesystem::path& file,
                             std::span<const std::filesystem::path> others) {
    const std::string shown = host::PathText(file);
    if (file.extension() == ".png" || file.extension() == ".PNG")
        return host::Failure{"--trace " + shown +
                             ": the trace's name may not end in .png, as pictures are named"};
    for (const std::filesystem::path& other : others)
        if (!other.empty() && SameFile(file, other))
            return host::Failure{"--trace " + shown + " is " + host::PathText(other) +
                                 ", which the flight reads or writes besides"};
    return MayWriteOwnFile(file, TraceMark, "orbhost --trace");
}

TraceRecorder::TraceRecorder(std::filesystem::path file, std::int64_t first, std::int64_t last,
                             std::int64_t lastFrame)
    : file_(std::move(file)), first_(first), last_(last) {
    const std::int64_t reached = std::min(last, lastFrame) - first + 1;
    if (reached > 0)
        slices_.reserve(static_cast<std::size_t>(reached) * SlicesPerFrame);
}

void TraceRecorder::Add(TraceTrack track, const char* name, std::uint64_t begin, std::uint64_t end,
                        std::int64_t frame, int depth) {
    if (slices_.size() == slices_.capacity()) {
        ++unkept_;
        return;
    }
    slices_.push_back(Slice{name, begin, std::max(begin, end), frame, depth, track});
}

void TraceRecorder::AddDrawHook(std::int64_t frame, std::uint64_t begin, std::uint64_t end,
                                std::span<const host::ServiceSlice> services) {
    Add(TraceTrack::Plugin, "DrawHook", begin, end, frame, 0);
    for (const host::ServiceSlice& service : services)
        Add(TraceTrack::Plugin, service.name, service.begin, service.end, frame, service.depth);
}

host::Result<> TraceRecorder::Write() const {
    // Times start at the first slice's, so that the viewer's axis starts near 0.
    std::uint64_t origin = 0;
    if (!slices_.empty())
        origin =
            std::min_element(slices_.begin(), slices_.end(), [](const Slice& a, const Slice& b) {
                return a.begin < b.begin;
            })->begin;
    std::string out = TraceMark;
    out += ",\"unkeptSlices\":" + std::to_string(unkept_) + ",\"traceEvents\":[\n";
    out += "{\"ph\":\"M\",\"name\":\"thread_name\",\"pid\":1,\"tid\":1,"
           "\"args\":{\"name\":\"plug-in\"}},\n"
           "{\"ph\":\"M\",\"name\":\"thread_name\",\"pid\":1,\"tid\":2,"
           "\"args\":{\"name\":\"host\"}}";
    for (const Slice& slice : slices_) {
        out += ",\n{\"ph\":\"X\",\"pid\":1,\"tid\":";
        out += std::to_string(static_cast<int>(slice.track));
        out += ",\"name\":\"";
        out += slice.name; // the host's own names, which need no escape
        out += "\",\"ts\":";
        const std::int64_t begin = Nanoseconds(slice.begin - origin);
        AppendMicroseconds(out, begin);
        out += ",\"dur\":";
        AppendMicroseconds(out, Nanoseconds(slice.end - origin) - begin);
        out += ",\"args\":{\"frame\":" + std::to_string(slice.frame) +
               ",\"depth\":" + std::to_string(slice.depth) + "}}";
    }
    out += "\n]}\n";
    return WriteWholeFile(file_, out);
}

} // namespace orbhost
