/*
 * Learns what one frame of the plug-in produces and replays it with as little work as possible.
 * LearnFrame draws the scene once and keeps the line pixels, the DrawText calls and the diagnostic
 * values in a FrameWork; DrawFloor then repeats these from the record, without the plug-in's own
 * calculations. The record holds pixel offsets, so it fits only a frame of the same size and
 * layout as the scene's.
 */
#include "frame_floor.h"

#include "bench_scene.h"

#include "instruments/label_tables.h"
#include "tests/support/stdout_capture.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace orbbench {

namespace {

// Reads back the format that WriteDiagnostic writes: "1.00 2.00 3.00 4.00 m=5.00" gives the five
// values 1 to 5. A line without the "m=" part converts only four and is dropped.
std::vector<DiagnosticValues> ParseDiagnostics(const std::string& text) {
    std::vector<DiagnosticValues> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        DiagnosticValues v{};
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf m=%lf", &v[0], &v[1], &v[2], &v[3], &v[4]) ==
            5)
            lines.push_back(v);
    }
    return lines;
}

// Returns the position after the last character, where the next piece goes; to_chars adds no
// terminating zero. 3.14159 becomes "3.14".
char* AppendFixed2(char* out, char* limit, double value) {
    return std::to_chars(out, limit, value, std::chars_format::fixed, 2).ptr;
}

void WriteDiagnostic(const DiagnosticValues& values) {
    char line[256];
    char* const limit = line + sizeof line;
    char* out = line;
    for (std::size_t i = 0; i < 4; ++i) {
        out = AppendFixed2(out, limit, values[i]);
        *out++ = ' ';
    }
    *out++ = 'm';
    *out++ = '=';
    out = AppendFixed2(out, limit, values[4]);
    *out++ = '\n';
    // The line has no terminating zero, so its length comes from the two pointers, and it goes out
    // in one call.
    std::fwrite(line, 1, static_cast<std::size_t>(out - line), stdout);
}

// Makes the compiler assume the text is read, so that its copy is not optimised away.
void Keep(const char* text) {
    asm volatile("" : : "r"(text) : "memory");
}

// Every constant label a frame copies, whether or not it lands on the frame, from the
// plug-in's own tables: the pitch scale's 7, each tape's 38, the heading scale's 77 and the
// vertical-speed scale's 61.
template <std::size_t Size>
void CopyLabels(const std::array<LabelText, Size>& table, char (&buffer)[256]) {
    // Copies the field's full size without looking for the text's end. Each copy overwrites the
    // one before, so without Keep inside the loop the compiler could drop all but the last.
    for (const LabelText& label : table) {
        std::memcpy(buffer, label.text, sizeof label.text);
        Keep(buffer);
    }
}

// The service's signature is deduced from the arguments, so their types must be those the service
// takes; arrays arrive as pointers.
template <typename... Args>
void CallService(const host::Service* services, int slot, Args... args) {
    reinterpret_cast<std::int32_t(HOST_CALL*)(Args...)>(services[slot])(args...);
}

void SampleAircraft(const host::Service* services) {
    std::uint32_t aircraft[3];
    double attitude[3];
    double orientation[3];
    float value;
    // Comes first, as the six calls after it pass the aircraft it was given to fill.
    CallService(services, host::SlotGetUserAircraft, aircraft);
    CallService(services, host::SlotGetAttitude, aircraft, attitude);
    CallService(services, host::SlotGetOrientation, aircraft, orientation);
    CallService(services, host::SlotGetAirspeed, aircraft, &value);
    CallService(services, host::SlotGetHeightAboveGround, aircraft, &value);
    CallService(services, host::SlotGetHeading, aircraft, &value);
    CallService(services, host::SlotGetVerticalSpeed, aircraft, &value);
    Keep(reinterpret_cast<const char*>(&value));
}

} // namespace

FrameWork LearnFrame(BenchScene& scene) {
    FrameWork work;
    scene.RecordTexts(&work.texts);
    work.diagnostics = ParseDiagnostics(host::CaptureStdout([&scene] { scene.Draw(); }));
    // The recorder points into the local work, so it is stopped before work is returned; later
    // frames would otherwise still append to it.
    scene.RecordTexts(nullptr);
    const std::span<const host::Pixel> pixels = scene.pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Zero is what the clear stores, so these pixels need no store of their own. DrawText
        // draws nothing in this scene, so no text pixels are among the rest.
        if (pixels[i] == 0)
            continue;
        work.linePixels.push_back(i);
        // One colour is kept for all the lines, the last one found, which relies on the scene
        // drawing them in a single colour.
        work.colour = pixels[i];
    }
    return work;
}

void ClearFrame(host::Frame* frame) {
    std::uint32_t* pixel = frame->pixels;
    // Rows are taken to follow each other without gaps: 400 x 200 gives 80000 stores of four
    // bytes. The instruction advances the pointer and counts down to zero, hence the read-write
    // operands.
    std::size_t count = static_cast<std::size_t>(frame->width) * frame->height;
    // The string store that the plug-in's clear uses: on every runtime measured it stores
    // the frame fastest, as the processor writes its lines without reading them first.
    asm volatile("rep stosl" : "+D"(pixel), "+c"(count) : "a"(0u) : "memory");
}

void DrawFloor(const FrameWork& work, const host::Service* services, host::Frame* frame) {
    // Must precede the line pixels, which it would otherwise wipe out.
    ClearFrame(frame);
    for (const std::size_t pixel : work.linePixels)
        frame->pixels[pixel] = work.colour;
    SampleAircraft(services);
    static char buffer[256];
    CopyLabels(PitchScaleLabels, buffer);
    // Copied twice, once for each of the two tapes: 7 + 38 + 38 + 77 + 61 makes the frame's 221
    // labels.
    CopyLabels(TapeLabels, buffer);
    CopyLabels(TapeLabels, buffer);
    CopyLabels(HeadingLabels, buffer);
    CopyLabels(VerticalSpeedLabels, buffer);
    // Labels are passed with whatever the last copy left in buffer; font, place and colour are
    // those recorded.
    for (const TextCall& text : work.texts)
        CallService(services, host::SlotDrawText, frame, text.font, text.x, text.y, text.colour,
                    text.caption != nullptr ? text.caption : buffer);
    for (const DiagnosticValues& line : work.diagnostics)
        WriteDiagnostic(line);
    // The typed zero matters: a plain 0 would make CallService deduce a signed int parameter.
    CallService(services, host::SlotPresentFrame, frame, std::uint32_t{0});
}

} // namespace orbbench
