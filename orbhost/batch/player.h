// Playing a scenario: frame after frame the aircraft is set, the events that are due are
// delivered, every open window is drawn, and the frame is handed to the run's outputs.
#pragma once

#include "host/result.h"
#include "orbhost/batch/frame_sink.h"
#include "orbhost/batch/run_plan.h"
#include "orbhost/hosting/program_host.h"
#include "orbhost/messages/draw_hook_times.h"
#include "orbhost/scenario/scenario.h"
#include "orbhost/screen/contact_sheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orbhost {

struct PlayResult {
    std::int64_t frames = 0; // drawn
    int pictures = 0;
    std::vector<SheetFrame> sheet;
    DrawHookSplit drawHookTimes; // of the frames in which a window drew
    bool interrupted = false;    // Ctrl-C stopped the run after frames
    // What stopped the plug-in in the frame after frames; the run stopped there.
    std::optional<host::PluginFault> fault;
    // False when the fault came in the plug-in's start-up: nothing was played, and the
    // earlier run's files are as they were.
    bool started = true;
};

// Said when a call into the plug-in cannot be stopped and the process ends inside it, once
// the frame record is finished and the log flushed: what the run has.
using AbandonedPlay = std::function<void(const PlayResult& played, const host::PluginFault&)>;

// Fails with what stopped the run. A fault of the plug-in's stops it too, with the files
// of the frames before finished: the result tells it.
// Frames 0 to the plan's last are played, each handed to the outputs in their order.
host::Result<PlayResult> Play(const Scenario& scenario, ProgramHost& host, const RunPlan& plan,
                              std::span<const std::unique_ptr<FrameSink>> outputs,
                              const AbandonedPlay& abandoned = {});

} // namespace orbhost
