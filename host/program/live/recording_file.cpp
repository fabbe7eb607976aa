#include "host/program/live/recording_file.h"

#include <string_view>
#include <system_error>

namespace orbhost {

RecordingFile::RecordingFile(std::filesystem::path path)
    : path_(std::move(path)), file_(std::make_unique<PartFile>(path_)) {}

bool RecordingFile::Update(const Recording& recording, double end) {
    std::error_code failed;
    if (file_->error().empty() && !std::filesystem::exists(PartPathOf(path_), failed)) {
        if (path_.has_parent_path())
            std::filesystem::create_directories(path_.parent_path(), failed);
        // The old file goes first: closing it would remove the new one of the same name.
        file_.reset();
        file_ = std::make_unique<PartFile>(path_);
        written_ = 0;
    }
    // One write of whole statements over the last end: the file is a whole scenario before
    // it and after it.
    const std::string& text = recording.statements();
    const std::string bytes = text.substr(written_) + PaddedEnd(end);
    if (!file_->Seek(written_) || !file_->Write(bytes) || !file_->Flush())
        return false;
    written_ = text.size();
    return true;
}

bool RecordingFile::Finish(const Recording& recording, double end) {
    return Update(recording, end) && file_->Commit();
}

} // namespace orbhost
