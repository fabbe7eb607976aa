/*
 * Supplies the system's steady clock as one shared object, made at the first call.
 */
#include "orbhost/live/live_clock.h"

namespace orbhost {

namespace {

class Steady final : public LiveClock {
  public:
    Clock::time_point Now() const override { return Clock::now(); }
};

} // namespace

const LiveClock& SteadyClock() {
    static const Steady clock;
    return clock;
}

} // namespace orbhost
