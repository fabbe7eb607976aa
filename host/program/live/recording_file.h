// A live flight's recording on disk while the flight goes on, so that it outlives whatever
// ends the program: the temporary file beside the recording (its name with ".part" after
// it) holds every whole statement so far and an end, brought up to date at least every
// second, and plays as it stands. Finishing renames it into place.
#pragma once

#include "host/program/file_writing.h"
#include "host/program/live/recording.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orbhost {

class RecordingFile {
  public:
    // Opens the temporary file; error() when that failed.
    explicit RecordingFile(std::filesystem::path path);

    // Writes what the recording gained since the last call and an end at end. Where the
    // temporary file has gone (its folder removed), it is made again with everything.
    bool Update(const Recording& recording, double end);
    // The last update, and the recording goes into place.
    bool Finish(const Recording& recording, double end);

    // "cannot write PATH: reason"; empty while all went well.
    const std::string& error() const { return file_->error(); }

  private:
    std::filesystem::path path_;
    std::unique_ptr<PartFile> file_;
    std::size_t written_ = 0; // bytes of the recording's statements in the file
};

} // namespace orbhost
