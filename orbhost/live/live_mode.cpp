#include "orbhost/live/live_mode.h"

#include "host/discarded_stdout.h"
#include "host/path_text.h"
#include "host/platform/platform.h"
#include "orbhost/hosting/program_host.h"
#include "orbhost/live/help_panel.h"
#include "orbhost/live/live_clock.h"
#include "orbhost/live/live_loop.h"
#include "orbhost/live/live_session.h"
#include "orbhost/live/live_title.h"
#include "orbhost/live/live_window.h"
#include "orbhost/live/plugin_reload.h"
#include "orbhost/live/recording_file.h"
#include "orbhost/live/recording_on_disk.h"
#include "orbhost/messages/draw_hook_summary.h"
#include "orbhost/messages/exit_status.h"
#include "orbhost/messages/failure.h"
#include "orbhost/messages/formatted.h"
#include "orbhost/messages/plugin_report.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/output/png_writer.h"
#include "orbhost/output/same_file.h"
#include "orbhost/output/trace_recorder.h"
#include "orbhost/scenario/scenario_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace orbhost {

namespace {

// Whether a file can be made at path, asked before the flight rather than after it. The
// trial file goes again when it closes.
host::Result<> Writable(const std::filesystem::path& path) {
    std::error_code failed;
    if (std::filesystem::is_directory(path, failed))
        return host::Failure{"cannot write " + host::PathText(path) + ": it is a folder"};
    const host::Result<PartFile> trial = PartFile::Open(path);
    if (!trial)
        return host::Failure{trial.error()};
    return host::Done{};
}

// A flight's files must be apart from each other and from the scenario it plays: else
// the screenshot replaces the recording, or the recording the scenario.
host::Result<> FilesApart(const Options& options) {
    struct Named {
        std::string name;
        const std::filesystem::path* path;
    };
    const Named files[] = {{"--record", &options.record},
                           {"--screenshot", &options.screenshot},
                           {"the scenario", &options.scenario}};
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j = i + 1; j < 3; ++j)
            if (!files[i].path->empty() && !files[j].path->empty() &&
                SameFile(*files[i].path, *files[j].path))
                return host::Failure{files[i].name + " " + host::PathText(*files[i].path) +
                                     " and " + files[j].name + " " +
                                     host::PathText(*files[j].path) + " are one file"};
    return host::Done{};
}

void PrintSummary(const Flown& flown) {
    Warn(Formatted("%s%lld frames in %.1f s, %.1f frames/s%s",
                   flown.interrupted ? "interrupted; " : "", static_cast<long long>(flown.frames),
                   flown.seconds, flown.seconds > 0.0 ? flown.frames / flown.seconds : 0.0,
                   DrawHookSummary(flown.hookTimes).c_str()));
}

// The host's own font for the help panel; null, after saying why, without one.
std::optional<Font> HelpFont(const std::filesystem::path& fontFolder) {
    host::Result<Font> font = ReadFontFile(fontFolder / HelpFontFile);
    if (!font) {
        Warn("no key help: " + font.error());
        return std::nullopt;
    }
    return std::move(*font);
}

} // namespace

int RunLive(const Options& options) {
    Scenario scenario = StandingStart();
    if (!options.scenario.empty()) {
        host::Result<Scenario> read = ReadScenarioFile(options.scenario);
        if (!read)
            return Fail(read.error(), ExitBadInput);
        scenario = std::move(*read);
    }
    for (const std::filesystem::path* path : {&options.record, &options.screenshot})
        if (const host::Result<> writable = path->empty() ? host::Done{} : Writable(*path);
            !writable)
            return Fail(writable.error());
    if (const host::Result<> apart = FilesApart(options); !apart)
        return Fail(apart.error(), ExitBadInput);
    if (!options.trace.empty()) {
        const std::filesystem::path others[] = {options.scenario, PluginOf(options), options.record,
                                                options.screenshot};
        if (const host::Result<> may = MayWriteTrace(options.trace, others); !may)
            return Fail(may.error(), ExitBadInput);
    }
    // Room for every frame traced before the first is flown, so that none allocates.
    std::optional<TraceRecorder> trace;
    if (!options.trace.empty())
        trace.emplace(options.trace, options.traceFirst, options.traceLast, options.traceLast);
    // Copied before the window opens, which would not answer meanwhile; the copies go after
    // the host that loaded them.
    PluginReload reload(PluginOf(options));
    const host::Result<std::filesystem::path> copy = reload.FirstCopy();
    if (!copy)
        return Fail(copy.error());
    host::Result<std::unique_ptr<LiveWindow>> opened =
        OpenLiveWindow(FirstLiveTitle(), scenario.screenWidth, scenario.screenHeight);
    if (!opened)
        return Fail(opened.error());
    std::unique_ptr<LiveWindow> window = std::move(*opened);
    // The screen is the client area that the window got.
    const ClientArea client = window->Client();
    scenario.screenWidth = std::max(client.width, 1);
    scenario.screenHeight = std::max(client.height, 1);

    std::optional<Recording> recording;
    std::optional<RecordingFile> recordingFile;
    if (!options.record.empty()) {
        recording.emplace(scenario.rate, scenario.screenWidth, scenario.screenHeight);
        host::Result<RecordingFile> opening = RecordingFile::Open(options.record);
        if (!opening)
            return Fail(opening.error());
        recordingFile.emplace(std::move(*opening));
    }
    RecordingOnDisk onDisk{recording ? &*recording : nullptr,
                           recordingFile ? &*recordingFile : nullptr};
    host::CatchInterrupt();
    Flown flown;
    Image last;
    double end = 0.0;
    {
        // The plug-in's diagnostic lines would flood the terminal at the frame rate.
        const host::DiscardedStdout quiet;
        ProgramHost host(FontFolderOf(options));
        host.SetScreen(scenario.screenWidth, scenario.screenHeight);
        if (const host::Result<> started = host.Start(*copy); !started)
            return Fail(started.error(), host.host().faulted() ? ExitPluginFault : ExitRunFailed);
        std::fputs(DescribePlugin(host.host()).c_str(), stderr);
        LiveSession session(host, scenario, recording ? &*recording : nullptr);
        // Where a call cannot be stopped, the process ends inside it: the recording and the
        // screenshot are finished first, with the frame being drawn, and the trace of the
        // frames before it.
        const host::LastWords ending([&](const host::PluginFault& fault) {
            Warn(reload.Name() + ": " + host::FaultText(fault));
            if (recordingFile)
                if (const host::Result<> finished =
                        recordingFile->Finish(*recording, session.TimeOf(session.frame()));
                    !finished)
                    Fail(finished.error());
            if (!options.screenshot.empty())
                if (const host::Result<> written = WritePng(options.screenshot, host.screen());
                    !written)
                    Fail(written.error());
            if (trace)
                if (const host::Result<> written = trace->Write(); !written)
                    Fail(written.error());
        });
        const std::optional<Font> helpFont = HelpFont(FontFolderOf(options));
        flown = Fly(FlightParts{*window, SteadyClock(), host, session, reload,
                                helpFont ? &*helpFont : nullptr, onDisk, trace ? &*trace : nullptr},
                    scenario.rate);
        end = session.frame() > 0 ? session.TimeOf(session.frame() - 1) : 0.0;
        last = host.screen();
    }
    window.reset();
    PrintSummary(flown);
    // The recording first: it is kept whatever becomes of the screenshot.
    bool failed = false;
    if (recordingFile)
        if (const host::Result<> finished = recordingFile->Finish(*recording, end); !finished) {
            Fail(finished.error());
            failed = true;
        }
    if (!options.screenshot.empty())
        if (const host::Result<> written = WritePng(options.screenshot, last); !written) {
            Fail(written.error());
            failed = true;
        }
    // The frames flown before a fault are the ones a person wants to see: the trace is
    // written whichever way the flight ended.
    if (trace)
        if (const host::Result<> written = trace->Write(); !written) {
            Fail(written.error());
            failed = true;
        }
    if (failed)
        return ExitRunFailed;
    if (flown.faulted)
        return ExitPluginFault;
    return flown.interrupted ? ExitInterrupted : ExitSuccess;
}

} // namespace orbhost
