// A live flight's recording on disk while the flight goes on, so that it outlives whatever
// ends the program: the temporary file beside the recording (its name followed by
// ".PID-N.part") holds every whole statement so far and an end, brought up to date at least
// every second, and plays as it stands. Finishing cuts it after its end and renames it into
// place.
#pragma once

#include "host/result.h"
#include "orbhost/live/recording.h"
#include "orbhost/output/file_writing.h"

#include <filesystem>
#include <optional>

namespace orbhost {

class RecordingFile {
  public:
    // Opens the temporary file.
    static host::Result<RecordingFile> Open(std::filesystem::path path);

    // Writes what the recording gained since the last call and an end at end. Where the
    // temporary file has gone (its folder removed), it is made again with everything.
    host::Result<> Update(const Recording& recording, double end);
    // The last update, its end the file's last line, and the recording goes into place;
    // where its temporary file was lost, the recording is written into place whole.
    host::Result<> Finish(const Recording& recording, double end);

    // Where the recording is until it is finished.
    const std::filesystem::path& temporaryPath() const { return file_->temporaryPath(); }

  private:
    host::Result<> Write(const Recording& recording, const std::string& endLine);
    RecordingFile(std::filesystem::path path, PartFile file)
        : path_(std::move(path)), file_(std::move(file)) {}

    std::filesystem::path path_;
    std::optional<PartFile> file_;
    std::size_t written_ = 0; // bytes of the recording's statements in the file
};

} // namespace orbhost
