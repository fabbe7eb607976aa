// What the live loop reads the time from: the system's steady clock in a flight. A test's
// own clock moves only when the loop waits, so that a flight of minutes runs in a moment and
// each frame falls where the pace put it.
#pragma once

#include <chrono>

namespace orbhost {

class LiveClock {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~LiveClock() = default;
    virtual Clock::time_point Now() const = 0;
};

// The system's steady clock, the one the platform's window waits by.
const LiveClock& SteadyClock();

} // namespace orbhost
