// Writing output files so that each is complete or absent: the bytes go to a temporary
// file beside the file, made exclusively under a name of its own, which is renamed over it
// only once everything was written. The rename replaces a link of the name, never what the
// link leads to.
#pragma once

#include "host/platform/platform.h"
#include "host/result.h"
#include "orbhost/output/output_list.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace orbhost {

// A file written piece by piece under its temporary name. Failures read
// "cannot write PATH: reason"; after one, every later call fails with it.
class PartFile {
  public:
    // Opens the temporary file. With a list, the file is added to it once it has its name.
    static host::Result<PartFile> Open(std::filesystem::path path, OutputList* list = nullptr);
    // Without Commit, the temporary file is removed.
    ~PartFile();
    PartFile(PartFile&& other) noexcept;
    PartFile& operator=(PartFile&&) = delete;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    host::Result<> Write(std::string_view bytes);
    // Later writes go to this byte of the file.
    host::Result<> Seek(std::uint64_t offset);
    // The file ends at this byte: what was written beyond it is gone.
    host::Result<> Cut(std::uint64_t size);
    // Hands what was written to the system, so that it stays if the program is ended.
    host::Result<> Flush();
    // Renames the file over the path and closes it; with a list, lists it as it is then.
    host::Result<> Commit();

    const std::filesystem::path& temporaryPath() const { return temporary_; }

  private:
    PartFile(std::filesystem::path path, std::filesystem::path temporary, std::FILE* file,
             OutputList* list)
        : path_(std::move(path)), temporary_(std::move(temporary)), file_(file), list_(list) {}
    host::Result<> Fail(const std::string& reason);

    std::filesystem::path path_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    OutputList* list_ = nullptr;
    bool committed_ = false;
    std::string error_;
};

// Writes the whole file.
host::Result<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                              OutputList* list = nullptr);

} // namespace orbhost
