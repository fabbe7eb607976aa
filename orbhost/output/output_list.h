// The list that a run keeps in its output folder of the files it wrote there, each with its
// identity and its stamp, so that a later run removes those and nothing else: not a file that
// another program wrote under the same name, nor one that replaced a file of the run's since,
// nor one of the run's that was written again in place.
#pragma once

#include "host/platform/platform.h"
#include "host/result.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

constexpr const char* ListFile = ".orbhost.files";

// The form of a line: that of the system that wrote it, or an earlier orbhost's, which kept
// the volume and the file alone.
enum class ListedForm { VolumeAndFile, Posix, Windows };

struct ListedFile {
    std::string name; // in the folder
    ListedForm form = ListedForm::Posix;
    host::FileIdentity identity;
    host::FileStamp stamp;
};

// One file a line: "posix VOLUME FILE SIZE MODIFIED CHANGED NAME", or "windows" and the
// same in the Windows form; "VOLUME FILE NAME" from an earlier orbhost. A line that does not
// read so, as the last one of a run that was cut off may, lists nothing.
std::vector<ListedFile> ParseOutputList(const std::string& text);
// The line of a file of this system's.
std::string OutputListLine(const std::string& name, const host::FileFacts& facts);

// Whether a plain file found in the folder is still the one listed under its name. In the
// list's own form every fact must match; in the other system's, the file number, the size
// and the times at the coarser unit, the volumes being numbered apart (the file is in the
// folder, on its volume, either way); in an earlier orbhost's, the file number.
bool StillAsListed(const ListedFile& listed, const host::Entry& found);

// This run's list, written as the run goes, each file once it is whole.
class OutputList {
  public:
    // Makes a new, empty list at path, in place of the earlier run's.
    static host::Result<OutputList> Start(const std::filesystem::path& path);
    ~OutputList();
    OutputList(OutputList&& other) noexcept;
    OutputList& operator=(OutputList&&) = delete;
    OutputList(const OutputList&) = delete;
    OutputList& operator=(const OutputList&) = delete;

    // Adds the file at path, which is in the folder, as it is now, and writes the line out at
    // once.
    host::Result<> Add(const std::filesystem::path& path, const host::FileFacts& facts);

  private:
    OutputList(std::filesystem::path path, std::FILE* file) : path_(std::move(path)), file_(file) {}

    std::filesystem::path path_;
    std::FILE* file_;
};

} // namespace orbhost
