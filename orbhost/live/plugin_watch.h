// Reload on rebuild: the live host flies a private copy of the plug-in's file, since a
// loaded module is locked against writers on Windows, and watches the file for a new build
// that has held still long enough to be whole.
#pragma once

#include "host/result.h"
#include "orbhost/live/background_copy.h"
#include "orbhost/live/flight_folder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orbhost {

// The largest file taken for a plug-in. A 32-bit DLL far beyond the plug-in's tens of kB, even
// with every debugging section, is no plug-in, and a copy of it would fill the temporary folder.
constexpr std::uintmax_t MaxPluginBytes = std::uintmax_t{256} << 20;

// What tells one build of a file from the next: its size and its last-write time, in the
// system's 100 ns ticks, so that a rebuild of the same size within a second shows too.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t time = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::filesystem::path& path);

// Refuses the file at path, of that stamp, when it is larger than a plug-in can be.
host::Result<> FitsAPlugin(const std::filesystem::path& path, const FileStamp& stamp);

// Says when the file has a stamp other than the last one tried that has held still for
// the settling time.
class ChangeWatch {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Settling{200};

    explicit ChangeWatch(const FileStamp& loaded) : tried_(loaded), seen_(loaded) {}

    // Looks at the stamp seen at moment; true once for each new build to try.
    bool Look(const FileStamp& stamp, Clock::time_point moment);
    // When the stamp looked at last was first seen: for a build to try, when the host saw
    // the change that made it.
    Clock::time_point seenSince() const { return seenSince_; }

  private:
    FileStamp tried_;
    FileStamp seen_;
    Clock::time_point seenSince_;
};

// A build that has settled, copied on a thread of its own, and flown only if the file is
// still the one copied: a file still being written has changed by the end of its copy.
class BuildCopy {
  public:
    enum class State { Copying, Copied, Changed, Failed };

    BuildCopy(const std::filesystem::path& original, const FileStamp& stamp,
              const std::filesystem::path& to, CopyThread thread = CopyThread::Own)
        : original_(original), stamp_(stamp), to_(to), copy_(original, to, MaxPluginBytes, thread) {
    }

    // Copying until the copy has finished, then how it went, from then on. A copy of a file
    // that has changed is removed.
    State Look();
    const std::filesystem::path& to() const { return to_; }
    // Why there is no copy, once Failed.
    const std::string& error() const { return error_; }

  private:
    std::filesystem::path original_;
    FileStamp stamp_;
    std::filesystem::path to_;
    BackgroundCopy copy_;
    State state_ = State::Copying;
    std::string error_;
};

// The private copies: one folder of the temporary folder for the flight, with a folder of
// its own for each load that holds the file under its own name. Making the folder first
// removes those of flights that have ended; the folder goes when this does, after the last
// module has been unloaded.
class PluginCopies {
  public:
    // temporary: where the flight's folder goes; the system's temporary folder if empty.
    explicit PluginCopies(std::filesystem::path original, std::filesystem::path temporary = {})
        : original_(std::move(original)), temporary_(std::move(temporary)) {}
    ~PluginCopies();
    PluginCopies(const PluginCopies&) = delete;
    PluginCopies& operator=(const PluginCopies&) = delete;

    // Copies the file as it is now; the copy's path.
    host::Result<std::filesystem::path> Copy();
    // Where the next copy goes, for a copy made elsewhere.
    host::Result<std::filesystem::path> NextPlace();
    // Removes every copy but the one of the module loaded now and the one kept to go back
    // to (empty: none).
    void RemoveAllBut(const std::filesystem::path& loaded, const std::filesystem::path& kept = {});

    const std::filesystem::path& original() const { return original_; }

  private:
    std::filesystem::path original_;
    std::filesystem::path temporary_;
    std::optional<FlightFolder> folder_;
    int copies_ = 0;
};

} // namespace orbhost
