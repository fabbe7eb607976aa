#include "orbhost/output/trace_recorder.h"

#include "host/call_log.h"
#include "host/path_text.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/output/own_file.h"
#include "orbhost/output/same_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace orbhost {

namespace {

// Room a frame is given: its DrawHook, the host's work beside it, and more service calls than
// a frame of the HUD makes; a frame past it loses the rest of its slices, which the file
// counts.
constexpr std::size_t SlicesPerFrame = 160;
// Room for the arguments of a frame's service calls and the bytes of their fonts' names and
// texts, more than a frame of the HUD needs; a call past it keeps its slice, and the file
// counts the arguments it lost.
constexpr std::size_t ArgumentsPerFrame = 128;
constexpr std::size_t TextPerFrame = 2048;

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

// A JSON string of the plug-in's bytes: whatever it drew stays a text, a byte past ASCII
// the character of that number, as the bytes are no sure UTF-8.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else
            out += c;
    }
    out += '"';
}

// The shortest number that reads back as the value; a float's as a float.
void AppendNumber(std::string& out, double value, bool asFloat) {
    if (!std::isfinite(value)) {
        out += "null"; // JSON has no infinity
        return;
    }
    std::array<char, 32> text{};
    const std::to_chars_result written =
        asFloat ? std::to_chars(text.data(), text.data() + text.size(), static_cast<float>(value))
                : std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), written.ptr);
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
    if (reached > 0) {
        const auto frames = static_cast<std::size_t>(reached);
        slices_.reserve(frames * SlicesPerFrame);
        arguments_.reserve(frames * ArgumentsPerFrame);
        text_.reserve(frames * TextPerFrame);
    }
}

TraceRecorder::~TraceRecorder() {
    host::TheServiceTimes().KeepArguments(false);
}

void TraceRecorder::Ready(std::int64_t frame) const {
    host::TheServiceTimes().KeepArguments(Wants(frame));
}

void TraceRecorder::Add(TraceTrack track, const char* name, std::uint64_t begin, std::uint64_t end,
                        std::int64_t frame, int depth) {
    if (slices_.size() == slices_.capacity()) {
        ++unkept_;
        return;
    }
    slices_.push_back(Slice{name, begin, std::max(begin, end), frame, depth, track, -1});
}

void TraceRecorder::AddService(const host::ServiceSlice& service, std::int64_t frame,
                               const host::ServiceTimes& services) {
    const std::size_t before = slices_.size();
    Add(TraceTrack::Plugin, service.name, service.begin, service.end, frame, service.depth);
    // A slice with no room is counted already, with what it carried.
    if (slices_.size() == before)
        return;
    const std::span<const host::ServiceArguments> arguments = services.arguments();
    if (service.call < 0 || static_cast<std::size_t>(service.call) >= arguments.size())
        return;
    const host::ServiceArguments& kept = arguments[static_cast<std::size_t>(service.call)];
    if (kept.slot < 0)
        return;
    const std::size_t textSize = std::size_t{kept.fontSize} + kept.textSize;
    if (arguments_.size() == arguments_.capacity() || textSize > text_.capacity() - text_.size()) {
        ++unkeptArguments_;
        return;
    }
    host::ServiceArguments copied = kept;
    copied.textBegin = static_cast<std::uint32_t>(text_.size());
    text_.append(services.text().substr(kept.textBegin, textSize));
    slices_.back().arguments = static_cast<int>(arguments_.size());
    arguments_.push_back(copied);
}

void TraceRecorder::AddFrame(const TracedFrame& frame, const host::ServiceTimes& services) {
    if (frame.hookEnd != 0) {
        Add(TraceTrack::Plugin, "DrawHook", frame.hookBegin, frame.hookEnd, frame.number, 0);
        for (const host::ServiceSlice& service : services.slices())
            AddService(service, frame.number, services);
        unkeptArguments_ += services.unkeptArguments();
    }
    if (frame.paintEnd != 0)
        Add(TraceTrack::Host, "outside view", frame.paintBegin, frame.paintEnd, frame.number, 1);
    Add(TraceTrack::Host, "frame", frame.begin, host::Ticks(), frame.number, 0);
}

void TraceRecorder::AppendArguments(std::string& out, const host::ServiceArguments& kept) const {
    std::array<std::uint64_t, 6> words{};
    std::copy_n(kept.words.begin(), kept.wordCount, words.begin());
    const std::string_view text(text_.data() + kept.textBegin,
                                std::size_t{kept.fontSize} + kept.textSize);
    for (const host::CallArgument& argument :
         host::DescribeArguments(kept.slot, std::span(words.data(), kept.wordCount),
                                 text.substr(0, kept.fontSize), text.substr(kept.fontSize))) {
        out += ",\"";
        out += argument.name;
        out += "\":";
        if (argument.number)
            out += argument.value;
        else
            AppendQuoted(out, argument.value);
    }
    if (kept.returnedCount == 0)
        return;
    out += ",\"returned\":[";
    for (std::size_t i = 0; i < kept.returnedCount; ++i) {
        if (i > 0)
            out += ',';
        AppendNumber(out, kept.returned[i], kept.returnedFloats);
    }
    out += ']';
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
    out += ",\"unkeptSlices\":" + std::to_string(unkept_) +
           ",\"unkeptArguments\":" + std::to_string(unkeptArguments_) + ",\"traceEvents\":[\n";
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
               ",\"depth\":" + std::to_string(slice.depth);
        if (slice.arguments >= 0)
            AppendArguments(out, arguments_[static_cast<std::size_t>(slice.arguments)]);
        out += "}}";
    }
    out += "\n]}\n";
    return WriteWholeFile(file_, out);
}

} // namespace orbhost
