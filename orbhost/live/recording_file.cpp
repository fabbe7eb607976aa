#include "orbhost/live/recording_file.h"

#include "orbhost/scenario/scenario_text.h"

#include <string>
#include <system_error>

namespace orbhost {

host::Result<RecordingFile> RecordingFile::Open(std::filesystem::path path) {
    host::Result<PartFile> file = PartFile::Open(path);
    if (!file)
        return host::Failure{file.error()};
    return RecordingFile(std::move(path), std::move(*file));
}

host::Result<> RecordingFile::Update(const Recording& recording, double end) {
    return Write(recording, PaddedEnd(end));
}

// One write of whole statements over the last end: the file is a whole scenario before it
// and after it. Where the temporary file has gone, it is made again with everything.
host::Result<> RecordingFile::Write(const Recording& recording, const std::string& endLine) {
    std::error_code failed;
    if (!std::filesystem::exists(file_->temporaryPath(), failed)) {
        if (path_.has_parent_path())
            std::filesystem::create_directories(path_.parent_path(), failed);
        // The old file goes first: closing it would remove the new one of the same name.
        file_.reset();
        host::Result<PartFile> again = PartFile::Open(path_);
        if (!again)
            return host::Failure{again.error()};
        file_.emplace(std::move(*again));
        written_ = 0;
    }
    const std::string& text = recording.statements();
    if (host::Result<> sought = file_->Seek(written_); !sought)
        return sought;
    if (host::Result<> wrote = file_->Write(text.substr(written_) + endLine); !wrote)
        return wrote;
    if (host::Result<> flushed = file_->Flush(); !flushed)
        return flushed;
    written_ = text.size();
    return host::Done{};
}

host::Result<> RecordingFile::Finish(const Recording& recording, double end) {
    // The last end needs no room for another after it: the file ends with its line.
    const std::string last = EndLine(end);
    host::Result<> finished = Write(recording, last);
    if (finished)
        finished = file_->Cut(written_ + last.size());
    if (finished)
        finished = file_->Commit();
    if (finished)
        return finished;
    // Windows lets the open file be deleted and keeps it in sight until it closes: the
    // recording is still whole in memory, and is written again.
    std::error_code failed;
    if (path_.has_parent_path())
        std::filesystem::create_directories(path_.parent_path(), failed);
    if (WriteWholeFile(path_, recording.Finish(end)))
        return host::Done{};
    return finished;
}

} // namespace orbhost
