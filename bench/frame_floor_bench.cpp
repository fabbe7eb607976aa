// The floor of a frame: the least work that gives the same result by the fastest
// standard means. It clears the frame's memory, stores the frame's line pixels, formats
// the frame's 221 labels with std::to_chars and formats and writes its diagnostic lines to
// the same file as the plug-in does.
#include "bench_scene.h"

#include "host/stdout_redirect.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace orbbench {

namespace {

using DiagnosticValues = std::array<double, 5>;

struct FrameWork {
    std::vector<std::size_t> linePixels; // offsets of the pixels the lines set
    std::uint32_t colour = 0;
    std::vector<std::int32_t> labels;
    std::vector<DiagnosticValues> diagnostics;
};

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

// What one frame of the scene does, learnt from the plug-in drawing it once.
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

void FrameFloor(benchmark::State& state) {
    const FrameWork work = LearnFrame();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(BenchScene::Width) *
                                      BenchScene::Height);
    char text[16];
    host::StdoutRedirect redirect(DiagnosticFile());
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        for (const std::size_t pixel : work.linePixels)
            pixels[pixel] = work.colour;
        for (const std::int32_t label : work.labels) {
            *std::to_chars(text, text + sizeof text - 1, label).ptr = '\0';
            benchmark::DoNotOptimize(text);
        }
        for (const DiagnosticValues& line : work.diagnostics)
            WriteDiagnostic(line);
        benchmark::ClobberMemory();
    }
    state.counters["line_pixels"] = static_cast<double>(work.linePixels.size());
    state.counters["labels"] = static_cast<double>(work.labels.size());
    state.counters["diagnostic_lines"] = static_cast<double>(work.diagnostics.size());
}

} // namespace

BENCHMARK(FrameFloor);

} // namespace orbbench
