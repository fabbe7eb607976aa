// Reload on rebuild: the live host flies a private copy of the plug-in's file, since a
// loaded module is locked against writers on Windows, and watches the file for a new build
// that has held still long enough to be whole.
#pragma once

#include "host/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orbhost {

// What tells one build of a file from the next.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::filesystem::path& path);

// Says when the file has a stamp other than the last one tried that has held still for
// the settling time.
class ChangeWatch {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Settling{200};

    explicit ChangeWatch(const FileStamp& loaded) : tried_(loaded), seen_(loaded) {}

    // Looks at the stamp seen at moment; true once for each new build to try.
    bool Look(const FileStamp& stamp, Clock::time_point moment);

  private:
    FileStamp tried_;
    FileStamp seen_;
    Clock::time_point seenSince_;
};

// The private copies: one folder of the system's temporary folder for the flight, with a
// folder of its own for each load that holds the file under its own name. The folder goes
// when this does, after the last module has been unloaded.
class PluginCopies {
  public:
    explicit PluginCopies(std::filesystem::path original) : original_(std::move(original)) {}
    ~PluginCopies();
    PluginCopies(const PluginCopies&) = delete;
    PluginCopies& operator=(const PluginCopies&) = delete;

    // Copies the file as it is now; the copy's path.
    host::Result<std::filesystem::path> Copy();
    // Removes every copy but the one of the module loaded now and the one kept to go back
    // to (empty: none).
    void RemoveAllBut(const std::filesystem::path& loaded, const std::filesystem::path& kept = {});

    const std::filesystem::path& original() const { return original_; }

  private:
    std::filesystem::path original_;
    std::filesystem::path folder_;
    int copies_ = 0;
};

} // namespace orbhost
