// The processor's time-stamp counter as a clock for the host's own figures: a read costs a
// few nanoseconds where the steady clock costs about a hundred under Wine, so that every
// call of a host service can be timed. The counter runs at a constant rate on every
// processor this host runs on; the rate is learnt once against the steady clock.
#pragma once

#include <cstdint>

namespace host {

// Inline, so that a service's slice begins at its first instructions.
inline std::uint64_t Ticks() {
    return __builtin_ia32_rdtsc();
}

// Ticks in microseconds. The first call learns the counter's rate, which takes about a
// millisecond.
double TicksToMicroseconds(std::uint64_t ticks);

} // namespace host
