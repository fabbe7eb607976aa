// Reload on rebuild during a flight: the plug-in's file is looked at a few times a second,
// and each new build that has settled is flown from a private copy of its own, made on a
// thread of its own while the window flies on.
#pragma once

#include "orbhost/live/live_session.h"
#include "orbhost/live/plugin_watch.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace orbhost {

class PluginReload {
  public:
    using Clock = std::chrono::steady_clock;

    // thread: where each new build is copied; a flight's window flies on meanwhile.
    explicit PluginReload(const std::filesystem::path& plugin, CopyThread thread = CopyThread::Own)
        : copies_(plugin), thread_(thread) {}

    // The private copy to start the flight with.
    host::Result<std::filesystem::path> FirstCopy();

    // Looks at the file if it is time to; when a new build has settled, flies it in the
    // session, or says on standard error why it cannot. True when the title has changed.
    // A new build whose start-up faults is left for the last good one, as GoBack does.
    bool Poll(LiveSession& session, Clock::time_point now);
    // After the build flown faulted: says so on standard error, and flies the build flown
    // before it again, from its start-up on with the flight's inputs replayed. False when
    // there is none to go back to, or it could not be flown: then nothing flies.
    bool GoBack(LiveSession& session);
    // After each frame shown, at now: the first one of a new build says how long it took.
    void FrameShown(Clock::time_point now);

    // "ORB-1.0.dll, load 2"
    std::string Name() const;
    // Why the newest build is not flown; empty when it is.
    const std::string& problem() const { return problem_; }

  private:
    // Starts copying a build that has settled.
    host::Result<> StartCopy(const FileStamp& stamp);
    // Once the copy has finished, flies it if the file is still the one copied.
    bool TakeCopy(LiveSession& session);
    bool Load(LiveSession& session, const host::Result<std::filesystem::path>& copy);

    PluginCopies copies_;
    CopyThread thread_;
    std::optional<BuildCopy> copying_; // given up before the copies go
    std::filesystem::path loaded_;     // the copy flown now
    int loadNumber_ = 0;               // its load
    // The copy of the build flown before it, kept to go back to; empty when there is none.
    std::filesystem::path good_;
    int goodNumber_ = 0;
    std::optional<ChangeWatch> watch_;
    Clock::time_point lastLook_;
    Clock::time_point changeSeen_; // of the build copied or loaded last
    int loads_ = 0;
    std::string problem_;
    bool justLoaded_ = false; // until its first frame is shown
};

} // namespace orbhost
