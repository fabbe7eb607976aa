// The line on standard error that long runs of orbhost and the GIF maker show while they
// work: only on a terminal, only after the first second, redrawn at most ten times a
// second, and cleared when the work is done.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace orbhost {

class ProgressLine {
  public:
    // terminal: whether standard error is one; without, nothing is shown.
    explicit ProgressLine(bool terminal) : terminal_(terminal) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Whether a line shown now would be drawn; the text need be made only then.
    bool Due() const;
    // Shows the line in place of the last one.
    void Show(const std::string& text);
    // Clears the line, if one was shown.
    void Clear();

  private:
    using Clock = std::chrono::steady_clock;
    bool terminal_;
    std::size_t longest_ = 0;
    Clock::time_point start_ = Clock::now();
    Clock::time_point shown_{};
};

} // namespace orbhost
