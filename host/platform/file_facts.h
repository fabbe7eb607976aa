// What the system tells of files by their paths where the C++ library does not tell it alike
// on every platform: a file's last-write time at the system's own resolution (the Windows
// build's last_write_time has whole seconds only), whether two file names name one file, and
// whether a folder is one in its own right rather than a link to one. One file per platform
// behind it, chosen by the build.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace host {

// A regular file's size and last-write time, read through links in one call; the time in
// 100 ns ticks from the system's own epoch, to be compared only with another such time.
struct WriteStamp {
    std::uintmax_t size = 0;
    std::int64_t written = 0;
    bool operator==(const WriteStamp&) const = default;
};
// Nothing where no regular file is, or the system will not tell.
std::optional<WriteStamp> WriteStampOf(const std::filesystem::path& path);

// Whether the system takes two names of files in one folder for the same name:
// case-insensitively on Windows, byte for byte on POSIX.
bool SameFileName(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether path is a folder and not a link to one, nor one that the system finds elsewhere.
bool IsPlainFolder(const std::filesystem::path& path);

} // namespace host
