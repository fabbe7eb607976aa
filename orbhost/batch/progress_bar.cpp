/*
 * Shows on the progress line how many of a known number of frames are done.
 */
#include "orbhost/batch/progress_bar.h"

#include "host/platform/platform.h"

#include <cstdio>
#include <string>

namespace orbhost {

namespace {

constexpr int BarWidth = 40;

} // namespace

// A total below one becomes one, as Update divides by it.
ProgressBar::ProgressBar(std::int64_t total)
    : total_(total > 0 ? total : 1), line_(host::StderrIsTerminal()) {}

void ProgressBar::Update(std::int64_t done) {
    if (!line_.Due())
        return;
    // Multiplied before dividing: 30 of 120 frames fill 10 marks. A count above the total would
    // make the padding's length negative.
    const auto filled = static_cast<int>(done * BarWidth / total_);
    char counts[64];
    std::snprintf(counts, sizeof counts, "] %3d%% frame %lld of %lld",
                  static_cast<int>(done * 100 / total_), static_cast<long long>(done),
                  static_cast<long long>(total_));
    line_.Show("[" + std::string(static_cast<std::size_t>(filled), '#') +
               std::string(static_cast<std::size_t>(BarWidth - filled), ' ') + counts);
}

} // namespace orbhost
