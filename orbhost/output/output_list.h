// The list that a run keeps in its output folder of the files it wrote there, each with its
// identity, so that a later run removes those and nothing else: not a file that another
// program wrote under the same name, nor one that replaced a file of the run's since.
#pragma once

#include "host/platform/platform.h"
#include "host/result.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

constexpr const char* ListFile = ".orbhost.files";

struct ListedFile {
    std::string name; // in the folder
    host::FileIdentity identity;
};

// One file a line: "VOLUME FILE NAME". A line that does not read so, as the last one of a
// run that was cut off may, lists nothing.
std::vector<ListedFile> ParseOutputList(const std::string& text);
std::string OutputListLine(const ListedFile& file);

// This run's list, written as the run goes, each file once it is whole.
class OutputList {
  public:
    // Makes a new, empty list in the folder, in place of the earlier run's.
    static host::Result<OutputList> Start(const std::filesystem::path& folder);
    ~OutputList();
    OutputList(OutputList&& other) noexcept;
    OutputList& operator=(OutputList&&) = delete;
    OutputList(const OutputList&) = delete;
    OutputList& operator=(const OutputList&) = delete;

    // Adds the file at path, which is in the folder, and writes the line out at once.
    host::Result<> Add(const std::filesystem::path& path, const host::FileIdentity& identity);

  private:
    OutputList(std::filesystem::path path, std::FILE* file) : path_(std::move(path)), file_(file) {}

    std::filesystem::path path_;
    std::FILE* file_;
};

} // namespace orbhost
