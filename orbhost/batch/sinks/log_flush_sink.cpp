/*
 * Pushes the plug-in's buffered output to the log after each frame, so that the log keeps pace
 * with the run, and turns a failed write into a failure of that frame.
 */
#include "host/path_text.h"
#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/hosting/program_host.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orbhost {

namespace {

class LogFlush final : public FrameSink {
  public:
    explicit LogFlush(std::filesystem::path log) : log_(std::move(log)) {}

    bool Before(std::int64_t, ProgramHost&) override { return false; }

    // The plug-in's output of the frame is in the log before the next frame starts.
    host::Result<> Take(const FrameFacts&, ProgramHost&, PlayResult&) override {
        return FlushLog(log_);
    }

    host::Result<> Stop(bool) override { return host::Done{}; }

    // Nothing can be returned from here, so a failed flush is dropped.
    void Abandon() override { (void)FlushLog(log_); }

  private:
    std::filesystem::path log_;
};

} // namespace

std::unique_ptr<FrameSink> LogFlushSink(std::filesystem::path log) {
    return std::make_unique<LogFlush>(std::move(log));
}

host::Result<> FlushLog(const std::filesystem::path& log) {
    // Cleared so that an older error isn't reported as this one.
    errno = 0;
    // The stream's error flag stays set, so an earlier failed write is caught even when this flush
    // succeeds; errno may then be 0, hence the fallback text.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return host::Done{};
    // Saved before the message is built, as those calls may change errno.
    const int error = errno;
    return host::Failure{
        "cannot write " + host::PathText(log) + ": " +
        (error != 0 ? std::strerror(error) : "an error writing the plug-in's output")};
}

} // namespace orbhost
