// A file copied on a thread of its own, so that the window keeps answering while a large
// build is read, and given up at once when the flight ends.
#pragma once

#include "host/result.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>

namespace orbhost {

// Copies from into a new file at to, refusing a file that turns out larger than limit bytes
// and stopping once stop is set; what it made is removed when it fails. The bytes copied.
host::Result<std::uintmax_t> CopyAtMost(const std::filesystem::path& from,
                                        const std::filesystem::path& to, std::uintmax_t limit,
                                        const std::atomic<bool>& stop);

// Where a copy runs: on a thread of its own, or on the caller's, when Take is first asked.
// The caller's suits a test that moves the clock itself: the copy is there at the first look.
enum class CopyThread { Own, Callers };

class BackgroundCopy {
  public:
    BackgroundCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::uintmax_t limit, CopyThread thread = CopyThread::Own);
    // Stops the copy and waits for it; the copy goes unless Take handed it over.
    ~BackgroundCopy();
    BackgroundCopy(const BackgroundCopy&) = delete;
    BackgroundCopy& operator=(const BackgroundCopy&) = delete;

    // Nothing while the copy runs; then, once, the bytes copied or why there is no copy.
    // On the caller's thread, the copy runs in the first call.
    std::optional<host::Result<std::uintmax_t>> Take();

  private:
    std::filesystem::path to_;
    std::atomic<bool> stop_{false};
    std::future<host::Result<std::uintmax_t>> copying_;
};

} // namespace orbhost
