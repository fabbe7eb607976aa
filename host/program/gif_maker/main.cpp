// orb_gif_maker: turns the frame file that orbhost writes with --animation into an
// animated GIF. It runs on the build machine, whatever orbhost was built for.
#include "animation_maker.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Checks the arguments, has MakeAnimation do the conversion and reports on stderr, with a progress
// line while it runs. The exit status is 0 on success or for --help, 1 when the conversion failed
// and 2 for wrong arguments.
constexpr const char* Usage = "usage: orb_gif_maker FRAMES GIF\n"
                              "Makes an animated GIF of the frame file that orbhost writes "
                              "with --animation.\n";

// A line on the terminal now and then, for runs long enough to wonder about.
class ProgressLine {
  public:
    // Each call starts with a carriage return and so overwrites the line before. Nothing is shown
    // in the first second, nor within 100 ms of the last line, nor when stderr is not a terminal.
    void Show(int pass, std::uint32_t done, std::uint32_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (!terminal_ || now - start_ < std::chrono::seconds(1) ||
            now - shown_ < std::chrono::milliseconds(100))
            return;
        shown_ = now;
        if (pass == 1)
            std::fprintf(stderr, "\rchoosing the palette: frame %u   ", done);
        else
            std::fprintf(stderr, "\rwriting the GIF: frame %u of %u   ", done, total);
        std::fflush(stderr);
        drawn_ = true;
    }
    // Blanks the line with 60 spaces and returns to its start. If nothing was drawn it prints
    // nothing, so redirected output gets no stray characters.
    void Clear() {
        if (drawn_)
            std::fprintf(stderr, "\r%60s\r", "");
    }

  private:
    bool terminal_ = isatty(2) != 0;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown_{};
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(Usage, stderr);
        return 2;
    }
    ProgressLine line;
    const gifmaker::AnimationMade made = gifmaker::MakeAnimation(
        argv[1], argv[2],
        [&](int pass, std::uint32_t done, std::uint32_t total) { line.Show(pass, done, total); });
    // Must come before either message below, which would otherwise start on top of the progress
    // line.
    line.Clear();
    if (!made.error.empty()) {
        std::fprintf(stderr, "orb_gif_maker: %s\n", made.error.c_str());
        return 1;
    }
    // The duration is in microseconds: 2500000 is 2.5 s, and 50 frames read over it are 20.0 a
    // second.
    const double seconds = static_cast<double>(made.duration) / 1e6;
    std::fprintf(stderr,
                 "orb_gif_maker: %s, %llu bytes: %u x %u pixels, %u frames over %.2f s (%.1f a "
                 "second), %u of them changing the picture, %zu colours\n",
                 argv[2], static_cast<unsigned long long>(made.bytes), made.width, made.height,
                 made.framesRead, seconds, made.framesRead / seconds, made.framesWritten,
                 made.colours);
    return 0;
}
