// The plug-in's DrawHook times over a run, or over a second of the live window, for the
// median and the worst: counted in steps of a tenth of a microsecond, so that a day of
// frames takes no more memory than a second. The one median of the batch run's summary,
// the live flight's and the live window's title.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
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
    struct Release {
        void operator()(std::uint32_t* counts) const { std::free(counts); }
    };

    // The count of each step, and of each block of steps: the median is found block by block
    // and then step by step in its block, and forgetting clears only the blocks counted in.
    // The steps are asked for zeroed from the system, so that the pages of the many that are
    // never counted are never touched: writing zeros to every one cost each run, and the live
    // window each second, twelve megabytes of stores and a fault a page.
    std::unique_ptr<std::uint32_t[], Release> steps_;
    std::vector<std::uint32_t> blocks_;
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
