// A folder that orbhost writes into: taken by one run at a time, and cleared of the files that
// an earlier run wrote there, so that what it holds afterwards is this run's alone. Only what
// an earlier run listed as its own, and is still the file it wrote, is removed; a link, or
// a file of anyone else's, where the run's files go stops the run before it starts. The
// output folder of a batch run is one, the diff folder of a comparison another.
#pragma once

#include "host/platform/platform.h"
#include "orbhost/output/output_list.h"
#include "orbhost/output/output_lock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbhost {

// The files a run writes into its output folder.
constexpr const char* SheetFile = "contact_sheet.png";
constexpr const char* LogFile = "plugin.log";
constexpr const char* CallsFile = "first_frame_calls.txt";
constexpr const char* FramesFile = "frames.csv";
constexpr const char* AnimationFile = "animation.frames";
constexpr const char* ReportFile = "report.html";
constexpr const char* LockFile = ".orbhost.lock";

// Whether a file name is of a kind a run writes into its folder: a frame's picture, or one
// of the files above but the lock, compared as the file system compares names.
bool IsOutputFileName(const std::string& name);

// What a folder of orbhost's holds, and how a user chooses it.
struct FolderRules {
    const char* listFile; // the name of its list in the folder
    const char* option;   // that chooses the folder, for messages
    // Whether a name is of a file the run may write there: such a file is either listed,
    // and removed, or it refuses the run; and a list names such files alone.
    bool (*owns)(const std::string& name);
};

constexpr FolderRules OutputFolderRules{ListFile, "--out", IsOutputFileName};

class OutputFolder {
  public:
    explicit OutputFolder(FolderRules rules = OutputFolderRules) : rules_(rules) {}

    // Makes the folder when it is missing, takes it with the lock file and reads the list
    // of the earlier run. Fails, naming the file, where a link or a file that the list does
    // not hold has the name of a file of the run's kinds. Removes nothing.
    host::Result<> Take(const std::filesystem::path& folder);
    // Removes the earlier run's files that are still the ones it wrote, and starts this
    // run's list.
    host::Result<> Clear();
    // This run's list, once cleared.
    OutputList* list() { return list_ ? &*list_ : nullptr; }

  private:
    FolderRules rules_;
    std::filesystem::path folder_;
    host::InspectedFolder inspected_;
    OutputLock lock_;
    std::vector<ListedFile> earlier_; // found in the folder, under their names there, as listed
    std::optional<OutputList> list_;
};

} // namespace orbhost
