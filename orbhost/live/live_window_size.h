// The window's client area kept to the screen's size: the pilot's resizes give the screen a
// new size, and a new size the scenario or a replay gives the screen resizes the window.
#pragma once

#include "orbhost/live/live_window.h"

#include <vector>

namespace orbhost {

class ClientSize {
  public:
    explicit ClientSize(ClientArea client) : client_(client) {}

    // The sizes the window reported since the last frame.
    void Take(const std::vector<WindowInput>& inputs);
    // After a screen was shown: asks the window for the screen's size when its client area
    // has another, once for each new size, so that a desktop that gives less is not asked
    // again at every frame.
    void Fit(LiveWindow& window, const Image& screen);

  private:
    ClientArea client_;
};

} // namespace orbhost
