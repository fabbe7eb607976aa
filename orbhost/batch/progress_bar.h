// The batch run's progress: a bar of the frames drawn on the progress line.
#pragma once

#include "formats/progress_line.h"

#include <cstdint>

namespace orbhost {

class ProgressBar {
  public:
    explicit ProgressBar(std::int64_t total);

    void Update(std::int64_t done);
    // Clears the bar, if one was drawn.
    void Finish() { line_.Clear(); }

  private:
    std::int64_t total_;
    orbhost::ProgressLine line_;
};

} // namespace orbhost
