// The output folder of a run: taken by one run at a time, and cleared of the files that
// an earlier run wrote there, so that what it holds afterwards is this run's alone.
#pragma once

#include "orbhost/output/output_lock.h"

#include <filesystem>
#include <string>

namespace orbhost {

// The files a run writes into its output folder.
constexpr const char* SheetFile = "contact_sheet.png";
constexpr const char* LogFile = "plugin.log";
constexpr const char* CallsFile = "first_frame_calls.txt";
constexpr const char* FramesFile = "frames.csv";
constexpr const char* AnimationFile = "animation.frames";
// Made of the animation's frames by the GIF maker; cleared with them, so that no GIF of an
// earlier run stays beside this run's output.
constexpr const char* AnimationGifFile = "animation.gif";
constexpr const char* LockFile = ".orbhost.lock";

// Whether a file name is of a kind a run writes into its folder (a frame's picture, one of
// the files above but the lock), or the temporary name of one.
bool IsOutputFileName(const std::string& name);

class OutputFolder {
  public:
    // Makes the folder when it is missing, takes it with the lock file and removes the
    // plain files of the run's kinds.
    host::Result<> Take(const std::filesystem::path& folder);

  private:
    OutputLock lock_;
};

} // namespace orbhost
