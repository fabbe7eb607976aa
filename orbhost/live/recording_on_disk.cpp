#include "orbhost/live/recording_on_disk.h"

namespace orbhost {

namespace {

// How often the recording on disk is brought up to date: it loses at most this much.
constexpr std::chrono::milliseconds UpdateEvery{500};

} // namespace

void RecordingOnDisk::Update(const LiveSession& session, LiveClock::Clock::time_point now) {
    if (recording_ == nullptr || session.frame() == 0)
        return;
    // After the first frame at once: at a low rate the next may be a long way off.
    if (session.frame() > 1 && now - updated_ < UpdateEvery)
        return;
    (void)file_->Update(*recording_, session.TimeOf(session.frame() - 1));
    updated_ = now;
}

} // namespace orbhost
