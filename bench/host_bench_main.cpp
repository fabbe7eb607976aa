// orb_host_bench: what the host's pictures cost. The outside view painted in runs of its
// colour steps against each pixel worked out by the formula, level, in a 60-degree bank and
// on its side, on the whole screen and on the animation's part of it; and the PNG writer's
// levels, on pictures given on the command line (the demo's, say), in time and size, beside
// stb's own encoder:
//   orb_host_bench [PICTURE.png ...]
// Each figure is the median of several repetitions.
#include "stb_own_png.h"

#include "orbhost/output/animation_recorder.h"
#include "orbhost/output/png_writer.h"
#include "orbhost/screen/outside_view.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include "stb_image.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orbhost;

namespace {

constexpr int Repetitions = 7;

// The median time of work, in milliseconds.
double MedianMilliseconds(const std::function<void()>& work, int repetitions = Repetitions) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + repetitions / 2, times.end());
    return times[repetitions / 2];
}

// A screen of outside view takes a millisecond or so, which a busy machine's noise can
// double: its figures are medians of many more drawings than the formula's.
constexpr int OutsideViewRepetitions = 101;

void BenchOutsideView() {
    Image screen(1024, 768);
    const OutsideView view(screen.height);
    // The animation's part of the screen, where frames only it shows are drawn.
    const ScreenRegion animation{(screen.width - AnimationWidth) / 2,
                                 (screen.height - AnimationHeight) / 2, AnimationWidth,
                                 AnimationHeight};
    std::printf("outside view, 1024 x 768       runs       %d x %d part   formula per pixel\n",
                AnimationWidth, AnimationHeight);
    for (const double roll : {0.0, 60.0, 90.0}) {
        const double runs = MedianMilliseconds(
            [&] { view.Draw(screen, 3.0, roll, WholeScreen(screen)); }, OutsideViewRepetitions);
        const double part = MedianMilliseconds([&] { view.Draw(screen, 3.0, roll, animation); },
                                               OutsideViewRepetitions);
        const double formula = MedianMilliseconds([&] {
            for (std::int32_t y = 0; y < screen.height; ++y)
                for (std::int32_t x = 0; x < screen.width; ++x)
                    screen.At(x, y) = OutsideViewPixel(screen, 3.0, roll, x, y);
        });
        std::printf("  roll %4.0f degrees        %7.3f ms   %7.3f ms       %7.2f ms\n", roll, runs,
                    part, formula);
    }
    const double made = MedianMilliseconds([] { OutsideView(768); });
    std::printf("  making the table           %7.2f ms\n", made);
}

std::vector<Image> ReadPictures(int count, char** paths) {
    std::vector<Image> pictures;
    for (int i = 0; i < count; ++i) {
        int width = 0, height = 0, channels = 0;
        unsigned char* rgb = stbi_load(paths[i], &width, &height, &channels, 3);
        if (rgb == nullptr) {
            std::fprintf(stderr, "orb_host_bench: cannot read %s\n", paths[i]);
            continue;
        }
        Image picture(width, height);
        for (std::size_t p = 0; p < picture.pixels.size(); ++p)
            picture.pixels[p] =
                host::Pixel{rgb[3 * p]} << 16 | host::Pixel{rgb[3 * p + 1]} << 8 | rgb[3 * p + 2];
        stbi_image_free(rgb);
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

void PrintEncoding(const char* name, const std::vector<Image>& pictures,
                   const std::function<std::vector<unsigned char>(const Image&)>& encode) {
    std::size_t bytes = 0;
    for (const Image& picture : pictures)
        bytes += encode(picture).size();
    const double time = MedianMilliseconds([&] {
        for (const Image& picture : pictures)
            encode(picture);
    });
    std::printf("  %-28s %8.1f ms %10zu bytes\n", name, time, bytes);
}

void BenchPng(const std::vector<Image>& pictures) {
    std::printf("PNG encoding of %zu pictures    time        size\n", pictures.size());
    PrintEncoding("stb's own deflate", pictures, EncodePngWithStbOnly);
    for (const int level : {1, 3, 5, 6, 9}) {
        char name[64];
        std::snprintf(name, sizeof name, "level %d%s", level,
                      level == HostPngLevel ? " (the host's)" : "");
        PngWriter writer(level);
        PrintEncoding(name, pictures, [&](const Image& picture) { return writer.Encode(picture); });
    }
}

} // namespace

int main(int argc, char** argv) {
    BenchOutsideView();
    const std::vector<Image> pictures = ReadPictures(argc - 1, argv + 1);
    if (!pictures.empty())
        BenchPng(pictures);
    return 0;
}
