// Writing output files so that each is complete or absent: the bytes go to a temporary
// name beside the file, which is renamed over it only once everything was written.
#pragma once

#include "host/result.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace orbhost {

// The temporary name of a file being written: the name with ".part" after it.
std::filesystem::path PartPathOf(const std::filesystem::path& path);

// A file written piece by piece under its temporary name. Failures read
// "cannot write PATH: reason"; after one, every later call fails with it.
class PartFile {
  public:
    // Opens the temporary file.
    static host::Result<PartFile> Open(std::filesystem::path path);
    // Without Commit, the temporary file is removed.
    ~PartFile();
    PartFile(PartFile&& other) noexcept;
    PartFile& operator=(PartFile&&) = delete;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    host::Result<> Write(std::string_view bytes);
    // Closes the file and renames it over the path.
    host::Result<> Commit();

  private:
    PartFile(std::filesystem::path path, std::FILE* file) : path_(std::move(path)), file_(file) {}
    host::Result<> Fail(const std::string& reason);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    std::string error_;
};

// Writes the whole file.
host::Result<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace orbhost
