// The outputs of a batch run, one file each: a run lists those its options ask for (see
// frame_sink.h), in the order in which each frame is written to them.
#pragma once

#include "host/result.h"
#include "orbhost/batch/frame_sink.h"
#include "orbhost/batch/run_plan.h"
#include "orbhost/output/animation_recorder.h"
#include "orbhost/output/output_list.h"
#include "orbhost/output/trace_recorder.h"
#include "orbhost/report/run_report.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orbhost {

// The host's calls in the first frame that a window of the plug-in's draws, listed into file.
std::unique_ptr<FrameSink> CallListingSink(std::filesystem::path file, OutputList* list);

// A picture of every plan.every-th frame in folder, each named by PictureName.
std::unique_ptr<FrameSink> PictureSink(std::filesystem::path folder, const RunPlan& plan,
                                       OutputList* list);
// The name of frame n's picture: frame_00042.png.
std::string PictureName(std::int64_t frame);

// Every plan.animationStep-th frame added to the animation.
std::unique_ptr<FrameSink> AnimationSink(AnimationRecorder& animation, const RunPlan& plan);

// The thumbnails of the contact sheet's frames, into the play's result.
std::unique_ptr<FrameSink> SheetSink(const RunPlan& plan);

// A line of every frame in file, which appears once the run stops unfailed.
std::unique_ptr<FrameSink> FrameRecordSink(std::filesystem::path file, OutputList* list);

// Standard output, which goes to log, flushed after every frame.
std::unique_ptr<FrameSink> LogFlushSink(std::filesystem::path log);
// Flushes standard output; fails with the error that writing it to log met.
host::Result<> FlushLog(const std::filesystem::path& log);

// Each frame's facts for the run's report page, into frames, which holds room for them all.
std::unique_ptr<FrameSink> ReportSink(std::vector<ReportFrame>& frames);

// The frames played so far, on the progress line while the run plays.
std::unique_ptr<FrameSink> ProgressSink(const RunPlan& plan);

// Output with its part of each frame traced as name on the host's track; output itself when
// there is no trace.
std::unique_ptr<FrameSink> TimedSink(std::unique_ptr<FrameSink> output, const char* name,
                                     TraceRecorder* trace);
// The frames trace wants, into it, and the trace written once the run stops unfailed; the
// last output, so that the frame's host part takes in the others'.
std::unique_ptr<FrameSink> TraceSink(TraceRecorder& trace);

} // namespace orbhost
