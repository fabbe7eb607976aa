// A lock file that one process at a time holds: the system lets it go when the process
// ends, however it ends, so that a crash leaves no folder locked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace orbhost {

class OutputLock {
  public:
    OutputLock() = default;
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

    // Takes the lock at path, making the file; false with error() when another process
    // holds it or the file cannot be made.
    bool Take(const std::filesystem::path& path);
    // Lets the lock go and removes its file.
    void Release();

    bool held() const { return held_; }
    // Whether the failure was the lock being held by another process.
    bool heldElsewhere() const { return heldElsewhere_; }
    const std::string& error() const { return error_; }

  private:
    std::filesystem::path path_;
    std::intptr_t handle_ = -1; // a file descriptor, or a Windows handle
    bool held_ = false;
    bool heldElsewhere_ = false;
    std::string error_;
};

} // namespace orbhost
