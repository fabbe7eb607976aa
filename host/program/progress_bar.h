// A progress bar on standard error, for runs that take more than a second, and only when
// standard error is a terminal.
#pragma once

#include <chrono>
#include <cstdint>

namespace orbhost {

class ProgressBar {
  public:
    explicit ProgressBar(std::int64_t total);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Update(std::int64_t done);
    // Clears the bar, if one was drawn.
    void Finish();

  private:
    using Clock = std::chrono::steady_clock;
    std::int64_t total_;
    bool terminal_;
    bool drawn_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDrawn_{};
};

} // namespace orbhost
