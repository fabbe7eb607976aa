// Writing output files so that each is complete or absent: the bytes go to a temporary
// name beside the file, which is renamed over it only once everything was written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace orbhost {

// The temporary name of a file being written: the name with ".part" after it.
std::filesystem::path PartPathOf(const std::filesystem::path& path);

// A file written piece by piece under its temporary name.
class PartFile {
  public:
    // Opens the temporary file; error() when that failed.
    explicit PartFile(std::filesystem::path path);
    // Without Commit, the temporary file is removed.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // False, with error(), when the bytes could not be written; later writes do nothing.
    bool Write(std::string_view bytes);
    // Later writes go to this byte of the file; false with error().
    bool Seek(std::uint64_t offset);
    // Hands what was written to the system, so that it stays if the program is ended;
    // false with error().
    bool Flush();
    // Closes the file and renames it over the path; false with error().
    bool Commit();

    // "cannot write PATH: reason"; empty while all went well.
    const std::string& error() const { return error_; }

  private:
    void Fail(const std::string& reason);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    std::string error_;
};

// Writes the whole file; the error, or empty.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace orbhost
