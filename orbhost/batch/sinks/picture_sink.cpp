/*
 * Writes the screen as a PNG for every frame whose number divides by the interval, and counts
 * those written in the play's result. The interval must be above 0, so a plan without pictures
 * must not get this output.
 */
#include "orbhost/batch/player.h"
#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/output/png_writer.h"

#include <cstdio>

namespace orbhost {

namespace {

class Pictures final : public FrameSink {
  public:
    Pictures(std::filesystem::path folder, int every, OutputList* list)
        : folder_(std::move(folder)), every_(every), list_(list) {}

    // The same test as in Take, which uses the screen as it finds it and doesn't paint it.
    bool Before(std::int64_t frame, ProgramHost&) override { return frame % every_ == 0; }

    host::Result<> Take(const FrameFacts& facts, ProgramHost& host, PlayResult& played) override {
        if (facts.number % every_ != 0)
            return host::Done{};
        host::Result<> written =
            writer_.Write(folder_ / PictureName(facts.number), host.screen(), list_);
        // A failed picture isn't counted, and its error goes back to the caller.
        played.pictures += written ? 1 : 0;
        return written;
    }

    host::Result<> Stop(bool) override { return host::Done{}; }

  private:
    std::filesystem::path folder_;
    int every_;
    OutputList* list_;
    // Kept from picture to picture, with its rows and packed bytes.
    PngWriter writer_;
};

} // namespace

std::unique_ptr<FrameSink> PictureSink(std::filesystem::path folder, const RunPlan& plan,
                                       OutputList* list) {
    return std::make_unique<Pictures>(std::move(folder), plan.every, list);
}

std::string PictureName(std::int64_t frame) {
    char name[32];
    // Five digits are a minimum: frame 100000 gives frame_100000.png, so names sort in frame order
    // only up to 99999. The longest 64-bit number still fits the 32 characters.
    std::snprintf(name, sizeof name, "frame_%05lld.png", static_cast<long long>(frame));
    return name;
}

} // namespace orbhost
