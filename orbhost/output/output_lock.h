// A lock file that one process at a time holds: the system lets it go when the process
// ends, however it ends, so that a crash leaves no folder locked. The file stays.
#pragma once

#include "host/platform/platform.h"
#include "host/result.h"

#include <filesystem>
#include <optional>

namespace orbhost {

class OutputLock {
  public:
    OutputLock() = default;
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    // Takes the lock at path, making the file: true when taken, false when another process
    // holds it; a failure, with the system's reason, when the file cannot be made.
    host::Result<bool> Take(const std::filesystem::path& path);
    // Lets the lock go.
    void Release();

    bool held() const { return lock_.has_value(); }

  private:
    std::optional<host::FileLock> lock_;
};

} // namespace orbhost
