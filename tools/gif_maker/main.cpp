// orb_gif_maker: turns the frame file that orbhost writes with --animation into an
// animated GIF. It runs on the build machine, whatever orbhost was built for.
#include "animation_maker.h"
#include "formats/progress_line.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* Usage = "usage: orb_gif_maker FRAMES GIF\n"
                              "Makes an animated GIF of the frame file that orbhost writes "
                              "with --animation.\n";

// The progress line's text for each pass over the frames.
std::string ProgressText(int pass, std::uint32_t done, std::uint32_t total) {
    // The total is still 0 in the first pass, so only the frames done are shown.
    if (pass == 1)
        return "choosing the palette: frame " + std::to_string(done);
    return "writing the GIF: frame " + std::to_string(done) + " of " + std::to_string(total);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    // A wrong number of arguments exits with 2 and a failed conversion with 1. Usage goes to
    // standard error here, but to standard output when it was asked for.
    if (argc != 3) {
        std::fputs(Usage, stderr);
        return 2;
    }
    orbhost::ProgressLine line(isatty(2) != 0);
    const host::Result<gifmaker::AnimationMade> making = gifmaker::MakeAnimation(
        argv[1], argv[2], [&](int pass, std::uint32_t done, std::uint32_t total) {
            // This runs for each frame of both passes, so Due is asked first and the text is built
            // only when it will be shown.
            if (line.Due())
                line.Show(ProgressText(pass, done, total));
        });
    // Cleared whether the making succeeded or not, before the error or the summary is printed.
    line.Clear();
    if (!making) {
        std::fprintf(stderr, "orb_gif_maker: %s\n", making.error().c_str());
        return 1;
    }
    const gifmaker::AnimationMade& made = *making;
    // The duration is in microseconds: 12,500,000 make 12.50 s, and 250 frames read over that time
    // are 20.0 a second.
    const double seconds = static_cast<double>(made.duration) / 1e6;
    std::fprintf(stderr,
                 "orb_gif_maker: %s, %llu bytes: %u x %u pixels, %u frames over %.2f s (%.1f a "
                 "second), %u of them changing the picture, %zu colours\n",
                 argv[2], static_cast<unsigned long long>(made.bytes), made.width, made.height,
                 made.framesRead, seconds, made.framesRead / seconds, made.framesWritten,
                 made.colours);
    return 0;
}
