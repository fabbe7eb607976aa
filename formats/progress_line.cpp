/*
 * Redraws one line of standard error in place with a carriage return, remembering the longest text
 * since the last Clear so that every column used can be blanked.
 */
#include "formats/progress_line.h"

#include <algorithm>
#include <cstdio>

namespace orbhost {

namespace {

constexpr auto Delay = std::chrono::seconds(1);
constexpr auto Interval = std::chrono::milliseconds(100);

} // namespace

bool ProgressLine::Due() const {
    const Clock::time_point now = Clock::now();
    return terminal_ && now - start_ >= Delay && now - shown_ >= Interval;
}

void ProgressLine::Show(const std::string& text) {
    if (!Due())
        return;
    shown_ = Clock::now();
    // Spaces over what a longer line before left.
    const std::size_t pad = longest_ > text.size() ? longest_ - text.size() : 0;
    std::fprintf(stderr, "\r%s%*s", text.c_str(), static_cast<int>(pad), "");
    std::fflush(stderr);
    // Never lowered here: after texts of 12 and 9 characters it stays 12, so Clear blanks all 12.
    longest_ = std::max(longest_, text.size());
}

void ProgressLine::Clear() {
    if (longest_ == 0)
        return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(longest_), "");
    std::fflush(stderr);
    longest_ = 0;
}

} // namespace orbhost
