// The recording, if any, kept on disk up to the last frame during the flight, so that a
// flight ended without notice leaves a recording that plays.
#pragma once

#include "orbhost/live/live_clock.h"
#include "orbhost/live/live_session.h"
#include "orbhost/live/recording.h"
#include "orbhost/live/recording_file.h"

namespace orbhost {

class RecordingOnDisk {
  public:
    // Both null, or both the flight's.
    RecordingOnDisk(Recording* recording, RecordingFile* file)
        : recording_(recording), file_(file) {}

    // After a frame, at now: brings the file up to date at most every half second. What
    // fails here fails again when the recording is finished, and is reported then.
    void Update(const LiveSession& session, LiveClock::Clock::time_point now);

  private:
    Recording* recording_;
    RecordingFile* file_;
    LiveClock::Clock::time_point updated_{};
};

} // namespace orbhost
