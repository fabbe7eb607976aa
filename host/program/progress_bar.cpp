/*
 * Redraws one line of standard error in place, by returning to its start, and blanks it at the
 * end.
 */
#include "host/program/progress_bar.h"

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <io.h>
#define IsTerminal _isatty
#else
#include <unistd.h>
#define IsTerminal isatty
#endif

namespace orbhost {

namespace {

constexpr int BarWidth = 40;
constexpr auto Delay = std::chrono::seconds(1);
constexpr auto Interval = std::chrono::milliseconds(100);

} // namespace

// A total of at least 1 keeps the divisions in Update from dividing by zero.
ProgressBar::ProgressBar(std::int64_t total)
    : total_(total > 0 ? total : 1), terminal_(IsTerminal(2) != 0) {}

void ProgressBar::Update(std::int64_t done) {
    const Clock::time_point now = Clock::now();
    if (!terminal_ || now - start_ < Delay || now - lastDrawn_ < Interval)
        return;
    lastDrawn_ = now;
    // Expects done between 0 and the total, or the count of blanks would go negative: 30 of 120
    // fills 10 of the 40 places.
    const auto filled = static_cast<int>(done * BarWidth / total_);
    std::fprintf(stderr, "\r[%s%s] %3d%% frame %lld of %lld",
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(BarWidth - filled), ' ').c_str(),
                 static_cast<int>(done * 100 / total_), static_cast<long long>(done),
                 static_cast<long long>(total_));
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::Finish() {
    if (!drawn_)
        return;
    // Overwrites 80 columns, enough for the bar and the figures behind it.
    std::fprintf(stderr, "\r%*s\r", BarWidth + 40, "");
    std::fflush(stderr);
    drawn_ = false;
}

} // namespace orbhost
