// The plug-in's DrawHook times over a run, or over a second of the live window, for the
// median and the worst: counted in steps of a tenth of a microsecond, so that a day of
// frames takes no more memory than a second. The one median of the batch run's summary,
// the live flight's and the live window's title.
#pragma once

#include <cstdint>
#include <vector>

namespace orbhost {

class DrawHookTimes {
  public:
    // Times from this on share the last step.
    static constexpr double LongestCounted = 100000.0; // microseconds
    static constexpr double Step = 0.1;

    DrawHookTimes();

    void Add(double microseconds);
    // Forgets every time, as if made anew.
    void Clear();
    std::int64_t count() const { return count_; }
    // The middle time, to a step (the lower middle of an even count); 0 without times.
    double Median() const;
    double worst() const { return worst_; }

  private:
    std::vector<std::uint32_t> steps_;
    std::int64_t count_ = 0;
    double worst_ = 0.0;
};

// A run's DrawHook times, whole and split into the plug-in's own part and the part that
// went to the host's services.
struct DrawHookSplit {
    DrawHookTimes whole, own, services;

    void Add(double wholeMicroseconds, double ownMicroseconds);
    void Clear();
};

} // namespace orbhost
