#include "orbhost/batch/frame_record.h"
#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/output/file_writing.h"

namespace orbhost {

namespace {

class FrameRecord final : public FrameSink {
  public:
    FrameRecord(const std::filesystem::path& file, OutputList* list)
        : file_(PartFile::Open(file, list)) {
        if (file_)
            (void)file_->Write(FrameRecordHeader());
    }

    bool Before(std::int64_t, ProgramHost&) override { return false; }

    // A record that could not be opened, or its header not written, fails at the first
    // frame's line.
    host::Result<> Take(const FrameFacts& facts, ProgramHost&, PlayResult&) override {
        if (!file_)
            return host::Failure{file_.error()};
        return file_->Write(FrameRecordLine(facts));
    }

    // Without Commit, the temporary file goes with the output.
    host::Result<> Stop(bool kept) override {
        if (!kept)
            return host::Done{};
        if (!file_)
            return host::Failure{file_.error()};
        return file_->Commit();
    }

    void Abandon() override {
        if (file_)
            (void)file_->Commit();
    }

  private:
    host::Result<PartFile> file_;
};

} // namespace

std::unique_ptr<FrameSink> FrameRecordSink(std::filesystem::path file, OutputList* list) {
    return std::make_unique<FrameRecord>(file, list);
}

} // namespace orbhost
