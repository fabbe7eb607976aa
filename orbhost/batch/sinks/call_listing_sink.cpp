#include "orbhost/batch/call_listing.h"
#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/hosting/program_host.h"
#include "orbhost/output/file_writing.h"

#include <string>

namespace orbhost {

namespace {

class CallListing final : public FrameSink {
  public:
    CallListing(std::filesystem::path file, OutputList* list)
        : file_(std::move(file)), list_(list) {}

    // The host's call log records the first frame in which a window is open to draw.
    bool Before(std::int64_t, ProgramHost& host) override {
        if (listed_ || host.host().windows().empty())
            return false;
        listed_ = true;
        recording_ = &host.host().log;
        recording_->Clear();
        recording_->SetRecording(true);
        return false;
    }

    host::Result<> Take(const FrameFacts&, ProgramHost&, PlayResult&) override {
        if (recording_ == nullptr)
            return host::Done{};
        recording_->SetRecording(false);
        // The listing names fonts by their records, while the plug-in that made them is
        // still loaded.
        const std::string listing = ListCalls(recording_->calls());
        recording_->Clear();
        recording_ = nullptr;
        return WriteWholeFile(file_, listing, list_);
    }

    // A frame that the plug-in faulted in is not taken: the log that recorded it stops.
    host::Result<> Stop(bool) override {
        if (recording_ != nullptr) {
            recording_->SetRecording(false);
            recording_->Clear();
        }
        return host::Done{};
    }

  private:
    std::filesystem::path file_;
    OutputList* list_;
    bool listed_ = false;
    host::CallLog* recording_ = nullptr; // the log, while it records the frame listed
};

} // namespace

std::unique_ptr<FrameSink> CallListingSink(std::filesystem::path file, OutputList* list) {
    return std::make_unique<CallListing>(std::move(file), list);
}

} // namespace orbhost
