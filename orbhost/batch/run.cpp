/*
 * Carries a batch run from its options to an exit status. RunBatch reads the scenario, plans the
 * frames and refuses unusable input before it takes the output folder. PlayToPlugin then sends
 * standard output to the log, and StartAndPlay loads the plug-in, clears the folder and hands Play
 * its sinks. A Failure comes back for the run's own errors, a PlayResult for a finished,
 * interrupted or faulted play. What is still needed after the plug-in has shut down, such as the
 * animation and the report's frames, belongs to RunBatch and is passed down.
 */
#include "orbhost/batch/run.h"

#include "host/crash_guard.h"
#include "host/path_text.h"
#include "host/platform/platform.h"
#include "host/stdout_redirect.h"
#include "orbhost/batch/player.h"
#include "orbhost/batch/run_bounds.h"
#include "orbhost/batch/run_plan.h"
#include "orbhost/batch/run_report_file.h"
#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/batch/summary.h"
#include "orbhost/messages/failure.h"
#include "orbhost/messages/plugin_report.h"
#include "orbhost/output/animation_recorder.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/output/output_folder.h"
#include "orbhost/output/plugin_log.h"
#include "orbhost/output/png_writer.h"
#include "orbhost/output/trace_recorder.h"
#include "orbhost/report/report_page.h"
#include "orbhost/scenario/scenario_file.h"
#include "orbhost/screen/contact_sheet.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace orbhost {

namespace {

constexpr const char* LabelFontName = "FTASCI10.RAW";

// Before anything runs: a sheet too large to be a picture is refused.
host::Result<> SheetFits(const RunPlan& plan, const Options& options, const Font& labelFont) {
    // The label font's height is part of the sheet's size, so the font has to be read before this
    // can be asked.
    const PictureSize size = SheetSizeOf(plan, options.columns, labelFont.height);
    if (PictureFits(size))
        return host::Done{};
    return host::Failure{"a contact sheet of " + std::to_string(plan.sheetFrames) + " frames in " +
                         std::to_string(options.columns) + " columns would be " + SizeText(size) +
                         " pixels, more than a picture may have (" +
                         std::to_string(LargestPicturePixels) + " pixels, " +
                         std::to_string(LargestPictureSide) +
                         " a side); choose fewer frames with --sheet or other --columns"};
}

// The outputs that the options ask for, in the order in which each frame is written to them.
std::vector<std::unique_ptr<FrameSink>> OutputsOf(const RunPlan& plan, const Options& options,
                                                  AnimationRecorder* animation,
                                                  std::vector<ReportFrame>* report,
                                                  TraceRecorder* trace, OutputList* list) {
    std::vector<std::unique_ptr<FrameSink>> outputs;
    outputs.push_back(
        TimedSink(CallListingSink(options.out / CallsFile, list), "call listing", trace));
    // The plan's zero and the null pointers each leave an output out; the call listing, frame
    // record, log flush and progress are in every run.
    if (plan.every > 0)
        outputs.push_back(TimedSink(PictureSink(options.out, plan, list), "picture", trace));
    if (animation != nullptr)
        outputs.push_back(TimedSink(AnimationSink(*animation, plan), "animation frame", trace));
    if (plan.sheetFrames > 0)
        outputs.push_back(TimedSink(SheetSink(plan), "sheet thumbnail", trace));
    outputs.push_back(
        TimedSink(FrameRecordSink(options.out / FramesFile, list), "frame record", trace));
    if (report != nullptr)
        outputs.push_back(ReportSink(*report));
    outputs.push_back(TimedSink(LogFlushSink(options.out / LogFile), "log flush", trace));
    outputs.push_back(ProgressSink(plan));
    // Last in the list, so it takes a frame after all the others have; Play stops the outputs in
    // reverse, which makes it the first to be stopped.
    if (trace != nullptr)
        outputs.push_back(TraceSink(*trace));
    return outputs;
}

// The plug-in loaded and started on the scenario's screen, and played to; shut down on
// return. The earlier run's files go only once the plug-in and its fonts are there.
host::Result<PlayResult> StartAndPlay(const Scenario& scenario, const RunPlan& plan,
                                      const Options& options, OutputFolder& folder, PluginLog& log,
                                      std::optional<AnimationRecorder>& animation,
                                      std::vector<ReportFrame>* report, TraceRecorder* trace,
                                      const AbandonedPlay& abandoned) {
    ProgramHost host(FontFolderOf(options));
    host.SetScreen(scenario.screenWidth, scenario.screenHeight);
    if (const host::Result<> started = host.Start(PluginOf(options)); !started) {
        // A start that failed without a fault is the run's own error. A plug-in fault goes back as
        // a result instead, with started false, so that RunBatch can tell it through TellFault and
        // end with the fault's status.
        if (!host.host().faulted())
            return host::Failure{started.error()};
        PlayResult faulted;
        faulted.fault = *host.host().fault();
        faulted.started = false;
        return faulted;
    }
    // Has to come before the log is named and before any sink is made, since these put the new
    // run's files into the same folder.
    if (const host::Result<> cleared = folder.Clear(); !cleared)
        return host::Failure{cleared.error()};
    if (const host::Result<> named = log.Name(*folder.list()); !named)
        return host::Failure{named.error()};
    // Goes to standard error because standard output already leads to the log.
    std::fputs(DescribePlugin(host.host()).c_str(), stderr);
    if (options.animation > 0) {
        // The recorder is given the time from one of its frames to the next: frames lie 1/rate
        // seconds apart, so a step of 60 at a rate of 30 makes 2 seconds.
        host::Result<AnimationRecorder> opened = AnimationRecorder::Open(
            options.out / AnimationFile, plan.animationStep / scenario.rate, folder.list());
        if (!opened)
            return host::Failure{opened.error()};
        // Moved into the optional that RunBatch owns, so the recorder outlives this function's
        // host and sinks, and RunBatch can finish it after the plug-in has shut down.
        animation.emplace(std::move(*opened));
    }
    // Declared after the host, so the sinks are destroyed before it.
    const std::vector<std::unique_ptr<FrameSink>> outputs =
        OutputsOf(plan, options, animation ? &*animation : nullptr, report, trace, folder.list());
    return Play(scenario, host, plan, outputs, abandoned);
}

// The run with the plug-in's output in the log.
host::Result<PlayResult> PlayToPlugin(const Scenario& scenario, const RunPlan& plan,
                                      const Options& options, OutputFolder& folder,
                                      std::optional<AnimationRecorder>& animation,
                                      std::vector<ReportFrame>* report, TraceRecorder* trace,
                                      const AbandonedPlay& abandoned) {
    const std::filesystem::path logPath = options.out / LogFile;
    host::Result<PluginLog> log = PluginLog::Open(logPath);
    if (!log)
        return host::Failure{log.error()};
    // In place before the plug-in is loaded, so that what it prints while starting reaches the log
    // too.
    host::StdoutRedirect redirect(log->file());
    if (!redirect.active())
        return host::Failure{"cannot write " + host::PathText(logPath) + ": " +
                             std::strerror(errno)};
    // Where the process ends inside the plug-in, the log is listed as it stands once the
    // play's own last words have flushed it.
    const host::LastWords listing([&log](const host::PluginFault&) { (void)log->Finish(); });
    host::Result<PlayResult> played =
        StartAndPlay(scenario, plan, options, folder, *log, animation, report, trace, abandoned);
    // What the plug-in wrote while it shut down goes into the log too; a log of a run that
    // did not start is never named, and goes.
    if (played && played->started)
        if (const host::Result<> flushed = FlushLog(logPath); !flushed)
            played = host::Failure{flushed.error()};
    // Listed as it is once nothing more goes into it, however the run ended.
    redirect.Restore();
    // If the play has already failed, its error is the one returned and a failure to finish the
    // log is dropped.
    if (const host::Result<> listed = log->Finish(); !listed && played)
        return host::Failure{listed.error()};
    return played;
}

// The plug-in's fault, and what of the run is complete; the run's status.
int TellFault(const PlayResult& played, const host::PluginFault& fault, const Scenario& scenario,
              const RunPlan& plan, const Options& options) {
    // An interrupt that stops a call into the plug-in arrives here as a kind of fault and keeps
    // the interrupt's exit status. One noticed between frames sets the result's interrupted flag
    // instead and does not pass through here.
    const bool interrupted = fault.kind == host::FaultKind::Interrupted;
    const int status =
        Fail(host::FaultText(fault), interrupted ? ExitInterrupted : ExitPluginFault);
    // After a fault in start-up there are no played frames to tell of, so the fault's text stands
    // alone.
    if (played.started)
        PrintInterrupted(played, scenario, plan.frames, options,
                         interrupted ? "interrupted" : "stopped");
    return status;
}

// Removes the temporary files that this process made in the folder: when it ends inside
// the plug-in, no destructor does.
void RemoveOwnPartFiles(const std::filesystem::path& folder) {
    // The dot and the dash close the number in: process 432 looks for ".432-", which a name
    // containing ".4321-7" does not match, so the files of another process stay.
    const std::string mark = "." + std::to_string(host::ProcessId()) + "-";
    std::error_code failed;
    // Given an error code, the iterator of a folder that cannot be opened is simply empty and does
    // not throw.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        const std::string name = host::PathText(entry.path().filename());
        if (name.ends_with(".part") && name.find(mark) != std::string::npos &&
            host::Inspect(entry.path()).kind == host::EntryKind::File)
            (void)host::RemoveFile(entry.path());
    }
}

} // namespace

// Whatever can be refused from the options, the scenario and the label font is checked before the
// folder is taken, so such a refusal leaves the earlier output alone. Keep new checks of the input
// above that point.
int RunBatch(const Options& options) {
    host::Result<Scenario> read = ReadScenarioFile(options.scenario);
    if (!read)
        return Fail(read.error(), ExitBadInput);
    const Scenario& scenario = *read;
    const RunPlan plan = PlanRun(scenario, options);
    if (const host::Result<> fits = RunFits(plan); !fits)
        return Fail(fits.error(), ExitBadInput);
    // Filled only when a sheet is asked for. ContactSheet dereferences it further down, so sheet
    // frames may be collected only in a run that has read the font.
    std::optional<Font> labelFont;
    if (options.sheet > 0) {
        host::Result<Font> font = ReadFontFile(FontFolderOf(options) / LabelFontName);
        if (!font)
            return Fail(font.error());
        labelFont = std::move(*font);
        if (const host::Result<> fits = SheetFits(plan, options, *labelFont); !fits)
            return Fail(fits.error(), ExitBadInput);
    }
    if (!options.trace.empty()) {
        // The trace's path is the user's choice and could name a file that the run reads or writes
        // itself. The outputs are listed whether or not their options are on; a new output with a
        // fixed name belongs here too.
        const std::filesystem::path others[] = {
            options.scenario,         PluginOf(options),          options.out / CallsFile,
            options.out / FramesFile, options.out / LogFile,      options.out / ReportFile,
            options.out / SheetFile,  options.out / AnimationFile};
        if (const host::Result<> may = MayWriteTrace(options.trace, others); !may)
            return Fail(may.error(), ExitBadInput);
    }
    // Declared before the animation recorder, which is given this folder's list, so the folder is
    // destroyed after it.
    OutputFolder folder;
    if (const host::Result<> taken = folder.Take(options.out); !taken)
        return Fail(taken.error());
    host::CatchInterrupt();

    const auto start = std::chrono::steady_clock::now();
    std::optional<AnimationRecorder> animation;
    // Where the plug-in cannot be stopped, the process ends inside it: what the run has is
    // told and finished, and no temporary file is left.
    bool told = false;
    const host::LastWords ending([&](const host::PluginFault& fault) {
        // If nothing has been told yet, the process is ending outside Play, for instance while the
        // plug-in starts. The empty result with started false then makes TellFault give the fault
        // without any count of frames.
        PlayResult unstarted;
        unstarted.started = false;
        if (!told)
            TellFault(unstarted, fault, scenario, plan, options);
        RemoveOwnPartFiles(options.out);
    });
    const AbandonedPlay abandoned = [&](const PlayResult& playing, const host::PluginFault& fault) {
        // Keeps the last words above from telling the same fault a second time.
        told = true;
        TellFault(playing, fault, scenario, plan, options);
    };
    // Room for every frame before the first is played, so that none allocates.
    std::optional<TraceRecorder> trace;
    if (!options.trace.empty())
        trace.emplace(options.trace, options.traceFirst, options.traceLast, plan.lastFrame);
    std::vector<ReportFrame> reportFrames;
    if (options.report)
        reportFrames.reserve(static_cast<std::size_t>(plan.frames));
    // A null pointer for the report or the trace means it was not asked for, and OutputsOf then
    // adds no sink for it.
    const host::Result<PlayResult> played = PlayToPlugin(scenario, plan, options, folder, animation,
                                                         options.report ? &reportFrames : nullptr,
                                                         trace ? &*trace : nullptr, abandoned);
    if (!played)
        return Fail(played.error());
    // Play returns a fault or an interrupt as a result, not as a failure, so both must be ruled
    // out before the run counts as complete. Past these checks all planned frames have been
    // played; an interrupt noticed after the last frame still ends the run here, without sheet or
    // report.
    if (played->fault)
        return TellFault(*played, *played->fault, scenario, plan, options);
    if (played->interrupted) {
        PrintInterrupted(*played, scenario, plan.frames, options);
        return ExitInterrupted;
    }
    // Finished before the summary, which gives its number of frames.
    if (animation)
        if (const host::Result<> finished = animation->Finish(); !finished)
            return Fail(finished.error());
    const bool sheet = !played->sheet.empty();
    PictureSize sheetSize;
    if (sheet) {
        const Image contactSheet = ContactSheet(played->sheet, options.columns, *labelFont);
        // Taken from the finished image for the report; without a sheet the size keeps its
        // default.
        sheetSize = {contactSheet.width, contactSheet.height};
        const host::Result<> written =
            WritePng(options.out / SheetFile, contactSheet, folder.list());
        if (!written)
            return Fail(written.error());
    }
    // Measured before the report is written, because the summary that carries this time is itself
    // part of the page. The time covers loading, playing, the animation and the sheet.
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    const std::string summary =
        SummaryText(*played, sheet, animation.has_value(), animation ? animation->frames() : 0,
                    options.report, taken.count(), options);
    if (options.report) {
        // The frames are moved into the report, so reportFrames must not be used after this.
        const RunReport report =
            ReportOf({std::move(reportFrames), summary, sheetSize, animation.has_value()}, scenario,
                     plan, options);
        const host::Result<> written =
            WriteWholeFile(options.out / ReportFile, ReportPage(report), folder.list());
        if (!written)
            return Fail(written.error());
    }
    // Told last, so a run whose report or sheet could not be written ends with that error and no
    // summary.
    Warn(summary);
    return ExitSuccess;
}

} // namespace orbhost
