// What the system tells of files by their paths, on POSIX.
#include "host/platform/file_facts.h"

#include <sys/stat.h>

namespace host {

std::optional<WriteStamp> WriteStampOf(const std::filesystem::path& path) {
    struct stat facts {};
    if (stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    // Seconds are widened before scaling, and nanoseconds are cut down to whole ticks: 2 s and 350
    // ns give 20'000'003.
    return WriteStamp{static_cast<std::uintmax_t>(facts.st_size),
                      static_cast<std::int64_t>(facts.st_mtim.tv_sec) * 10'000'000 +
                          facts.st_mtim.tv_nsec / 100};
}

bool SameFileName(const std::filesystem::path& a, const std::filesystem::path& b) {
    // The raw strings are compared; path's own == goes by elements and would take a//b for a/b.
    return a.native() == b.native();
}

bool IsPlainFolder(const std::filesystem::path& path) {
    struct stat facts {};
    // lstat leaves a link in the last element unfollowed, so S_ISDIR fails for it; links earlier
    // in the path are still followed.
    return lstat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

} // namespace host
