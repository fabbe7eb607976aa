#include "frame_floor.h"

#include "bench_scene.h"

#include "tests/support/stdout_capture.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>

namespace orbbench {

namespace {

// Every number a frame formats, whether or not its label lands on the frame: the pitch
// scale's 7, each tape's 38, the heading scale's 77 and the vertical-speed scale's 61.
std::vector<std::int32_t> FrameLabels() {
    std::vector<std::int32_t> labels;
    for (std::int32_t v = -90; v < 100; v += 30)
        labels.push_back(v);
    for (int tape = 0; tape < 2; ++tape)
        for (std::int32_t i = -360; i < 20; i += 10)
            labels.push_back(-i);
    for (std::int32_t i = -370; i < 15; i += 5)
        labels.push_back(-(i > 0 ? i - 360 : i < -360 ? i + 360 : i));
    for (std::int32_t i = -150; i < 151; i += 5)
        labels.push_back(-i * 100);
    return labels;
}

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
    std::fwrite(line, 1, static_cast<std::size_t>(out - line), stdout);
}

// The fastest clear each runtime has: the C library's memset where it is fast, and on
// Windows, whose C runtime stores four bytes a step, a string store of the pixels, which
// there takes about half the time of a loop of 16-byte stores.
void Clear(std::vector<std::uint32_t>& pixels) {
#if defined(_WIN32)
    std::uint32_t* pixel = pixels.data();
    std::size_t count = pixels.size();
    asm volatile("rep stosl" : "+D"(pixel), "+c"(count) : "a"(0u) : "memory");
#else
    std::fill(pixels.begin(), pixels.end(), 0u);
#endif
}

// Makes the compiler assume the text is read, so that its formatting is not optimised away.
void Keep(const char* text) {
    asm volatile("" : : "r"(text) : "memory");
}

} // namespace

FrameWork LearnFrame() {
    BenchScene scene;
    FrameWork work;
    work.diagnostics = ParseDiagnostics(host::CaptureStdout([&scene] { scene.Draw(); }));
    const std::vector<std::uint32_t>& pixels = scene.pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == 0)
            continue;
        work.linePixels.push_back(i);
        work.colour = pixels[i];
    }
    work.labels = FrameLabels();
    return work;
}

void DrawFloor(const FrameWork& work, std::vector<std::uint32_t>& pixels) {
    Clear(pixels);
    for (const std::size_t pixel : work.linePixels)
        pixels[pixel] = work.colour;
    char text[16];
    for (const std::int32_t label : work.labels) {
        *std::to_chars(text, text + sizeof text - 1, label).ptr = '\0';
        Keep(text);
    }
    for (const DiagnosticValues& line : work.diagnostics)
        WriteDiagnostic(line);
}

} // namespace orbbench
