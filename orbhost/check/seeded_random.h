// The random inputs of a check, from its seed: the same on every system and build, so that a
// seed named in a finding gives the same inputs again (splitmix64).
#pragma once

#include <cstdint>

namespace orbhost {

class SeededRandom {
  public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    // In [0, count).
    std::uint32_t Below(std::uint32_t count) { return static_cast<std::uint32_t>(Next() % count); }

  private:
    std::uint64_t state_;
};

} // namespace orbhost
