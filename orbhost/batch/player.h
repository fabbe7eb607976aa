// Playing a scenario: frame after frame the aircraft is set, the events that are due are
// delivered, every open window is drawn, and the chosen frames become pictures.
#pragma once

#include "host/result.h"
#include "orbhost/batch/draw_hook_times.h"
#include "orbhost/output/animation_recorder.h"
#include "orbhost/program_host.h"
#include "orbhost/scenario/scenario.h"
#include "orbhost/screen/contact_sheet.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbhost {

struct PlayOptions {
    std::filesystem::path outFolder;
    int every = 0;                          // a picture of every Nth frame; 0 none
    int sheetCount = 0;                     // frames for the contact sheet
    std::filesystem::path callsFile;        // where the first drawn frame's host calls are listed
    std::filesystem::path framesFile;       // the record of every frame
    std::filesystem::path logFile;          // where standard output goes, checked after each frame
                                            // (an empty path: none)
    AnimationRecorder* animation = nullptr; // takes every animationStep-th frame; null none
    int animationStep = 1;
    OutputList* list = nullptr; // where each file written is listed; null none
};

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

// The number of the last frame: frames are 1/rate seconds apart from time 0 to the end,
// and on to the first frame at or after the last event, so that every event is delivered.
std::int64_t LastFrameOf(const Scenario& scenario);

// The size of the contact sheet of count frames of the scenario in columns, with labels of
// labelHeight rows, its thumbnails as large as its largest screen makes them.
PictureSize SheetSizeOf(const Scenario& scenario, int count, int columns, int labelHeight);

// The name of frame n's picture: frame_00042.png.
std::string PictureName(std::int64_t frame);

// Flushes standard output; fails with the error that writing it to log met.
host::Result<> FlushLog(const std::filesystem::path& log);

// Fails with what stopped the run. A fault of the plug-in's stops it too, with the files
// of the frames before finished: the result tells it.
host::Result<PlayResult> Play(const Scenario& scenario, ProgramHost& host,
                              const PlayOptions& options, const AbandonedPlay& abandoned = {});

} // namespace orbhost
