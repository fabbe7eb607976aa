// orbhost: the emulated host as a program. Loads a plug-in, plays a scenario to it and
// writes pictures of the screen, a contact sheet, the frames of an animation, a record of
// every frame and the plug-in's output.
#include "host/program/animation_recorder.h"
#include "host/program/contact_sheet.h"
#include "host/program/exit_status.h"
#include "host/program/file_reading.h"
#include "host/program/interrupt.h"
#include "host/program/live/live_mode.h"
#include "host/program/live/live_session.h"
#include "host/program/message_text.h"
#include "host/program/options.h"
#include "host/program/output_folder.h"
#include "host/program/path_text.h"
#include "host/program/player.h"
#include "host/program/plugin_report.h"
#include "host/program/png_writer.h"
#include "host/program/program_folder.h"
#include "host/program/program_host.h"
#include "host/program/scenario.h"
#include "host/stdout_redirect.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

using namespace orbhost;

namespace {

#if defined(_WIN32)
constexpr const char* PluginFileName = "ORB-1.0.dll";
#else
constexpr const char* PluginFileName = "ORB-1.0.so";
#endif
constexpr const char* LabelFontName = "FTASCI10.RAW";
// In bytes, 16 MiB: the limit ReadScenario passes on when it reads the file.
constexpr std::size_t LargestScenarioFile = 16 * 1024 * 1024;

// Reports on stderr and hands the status back, so that a caller can print the reason and return in
// one statement.
int Fail(const std::string& what, int status = ExitRunFailed) {
    std::fprintf(stderr, "orbhost: %s\n", EscapedText(what).c_str());
    return status;
}

// A file that cannot be read leaves scenario as it was, but a parse that fails still replaces it,
// so its contents count only after a true return. On false, error holds the text to print.
bool ReadScenario(const std::filesystem::path& path, Scenario& scenario, std::string& error) {
    const FileRead file = ReadWholeFile(path, "the scenario", LargestScenarioFile);
    if (!file.error.empty()) {
        error = file.error;
        return false;
    }
    ParseResult parsed = ParseScenario(file.bytes, PathText(path));
    error = parsed.error;
    scenario = std::move(parsed.scenario);
    return error.empty();
}

// Before anything runs: a sheet too large to be a picture is refused.
std::string SheetError(const Scenario& scenario, const Options& options, const Font& labelFont) {
    // The size follows from the scenario's length, the sheet options and the height of the label
    // font, so it is known without playing a frame.
    const PictureSize size =
        SheetSizeOf(scenario, options.sheet, options.columns, labelFont.height);
    if (PictureFits(size))
        return "";
    return "a contact sheet of " +
           std::to_string(SheetFrameCount(LastFrameOf(scenario), options.sheet)) + " frames in " +
           std::to_string(options.columns) + " columns would be " + SizeText(size) +
           " pixels, more than a picture may have (" + std::to_string(LargestPicturePixels) +
           " pixels, " + std::to_string(LargestPictureSide) +
           " a side); choose fewer frames with --sheet or other --columns";
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

void PrintSummary(const PlayResult& played, bool sheet, const AnimationRecorder* animation,
                  double seconds, const Options& options) {
    // Joining an empty name ends the path with a separator, so that file names can be put straight
    // after it in the messages below.
    const std::string out = PathText(options.out / "");
    std::string pictures = std::to_string(played.pictures) + " pictures";
    // The list has to read as a sentence: with both extras it is "20 pictures, SHEET and 60 frames
    // of an animation", with the sheet alone "20 pictures and SHEET".
    if (sheet)
        pictures += (animation != nullptr ? ", " : " and ") + out + SheetFile;
    if (animation != nullptr)
        pictures += " and " + std::to_string(animation->frames()) + " frames of an animation in " +
                    out + AnimationFile;
    std::fprintf(stderr,
                 "orbhost: %lld frames drawn in %.1f s; %s in %s; the plug-in's output in %s%s, "
                 "the frames in %s%s%s\n",
                 static_cast<long long>(played.frames), seconds, pictures.c_str(), out.c_str(),
                 out.c_str(), LogFile, out.c_str(), FramesFile,
                 DrawHookSummary(played.drawHookTimes).c_str());
}

void PrintInterrupted(const PlayResult& played, const Scenario& scenario, const Options& options) {
    // Run returns on an interruption before it finishes the animation or writes the sheet, so the
    // message says that they are lacking.
    const char* unmade =
        options.animation > 0 ? "no contact sheet and no animation" : "no contact sheet";
    const std::string out = PathText(options.out / "");
    // Frames count from 0, so the total is the last index plus one, while a frame's time is its
    // index over the rate: at 30 a second, 301 frames end at 10.00 s.
    const std::int64_t frames = LastFrameOf(scenario) + 1;
    std::fprintf(stderr,
                 "orbhost: interrupted after %lld of %lld frames (%s of %s); %d pictures in %s, "
                 "the plug-in's output in %s%s and the frames in %s%s are complete; %s\n",
                 static_cast<long long>(played.frames), static_cast<long long>(frames),
                 Seconds(static_cast<double>(played.frames - 1) / scenario.rate).c_str(),
                 Seconds(static_cast<double>(frames - 1) / scenario.rate).c_str(), played.pictures,
                 out.c_str(), out.c_str(), LogFile, out.c_str(), FramesFile, unmade);
}

// The order matters. The scenario and the size of the sheet are checked before the output folder
// is taken, because taking it deletes an earlier run's files, and a bad request must not cost the
// user those. Playing comes next, and the sheet is put together last from the frames that were
// kept.
int Run(const Options& options) {
    const std::filesystem::path programFolder = ProgramFolder();
    const std::filesystem::path plugin =
        options.plugin.empty() ? programFolder / PluginFileName : options.plugin;
    const std::filesystem::path fontFolder =
        options.fontFolder.empty() ? programFolder / "fonts" : options.fontFolder;

    // A live flight needs no scenario file: it then begins from StandingStart, which ReadScenario
    // replaces when a file is named.
    Scenario scenario = options.live ? StandingStart() : Scenario{};
    std::string error;
    if (!options.scenario.empty() && !ReadScenario(options.scenario, scenario, error))
        return Fail(error, ExitBadInput);
    // Live mode leaves here, before the output folder is taken, so it neither locks that folder
    // nor clears it.
    if (options.live)
        return RunLive(scenario,
                       LiveOptions{plugin, fontFolder, options.record, options.screenshot});
    // Stays empty when no sheet is wanted, so a missing label font stops only the runs that would
    // use it.
    std::optional<Font> labelFont;
    if (options.sheet > 0) {
        FontRead font = ReadFontFile(fontFolder / LabelFontName);
        if (!font.error.empty())
            return Fail(font.error);
        labelFont = std::move(font.font);
        error = SheetError(scenario, options, *labelFont);
        if (!error.empty())
            return Fail(error, ExitBadInput);
    }
    // Declared at this level so that its lock lasts until Run returns: the sheet and the end of
    // the animation are written after the plug-in has gone.
    OutputFolder folder;
    if (!folder.Take(options.out))
        return Fail(folder.error());
    CatchInterrupt();

    const auto start = std::chrono::steady_clock::now();
    const int animationStep = AnimationFrameStep(scenario.rate, options.animation);
    std::optional<AnimationRecorder> animation;
    if (options.animation > 0) {
        // The step over the rate is the time from one animation frame to the next: a step of 3 at
        // 30 frames a second gives 0.1 s.
        animation.emplace(options.out / AnimationFile, animationStep / scenario.rate);
        if (!animation->error().empty())
            return Fail(animation->error());
    }
    PlayResult played;
    {
        const std::filesystem::path logPath = options.out / LogFile;
        host::StdoutRedirect log(logPath);
        if (!log.active())
            return Fail("cannot write " + PathText(logPath) + ": " + std::strerror(errno));
        {
            // The host has a block of its own inside the redirect's, so that it is destroyed
            // first, while stdout still leads to the log.
            ProgramHost host(fontFolder);
            host.SetScreen(scenario.screenWidth, scenario.screenHeight);
            if (!host.Start(plugin))
                return Fail(host.error());
            std::fputs(DescribePlugin(host.host()).c_str(), stderr);
            // Without --every the value is -1 and one picture a second is taken, every 30th frame
            // at a rate of 30. A rate of 0.4 would round to 0, which means no pictures, so the
            // result is held at 1 or more.
            const int every = options.every >= 0
                                  ? options.every
                                  : std::max(1, static_cast<int>(std::lround(scenario.rate)));
            // Play only borrows the recorder, and null stands for no animation. The recorder is
            // finished further down, once the run is known to be whole.
            played = Play(scenario, host,
                          PlayOptions{options.out, every, options.sheet, options.out / CallsFile,
                                      options.out / FramesFile, logPath,
                                      animation ? &*animation : nullptr, animationStep});
        }
        // What the plug-in wrote while it shut down goes into the log too.
        if (played.error.empty())
            played.error = LogWriteError(logPath);
    }
    // Errors are looked at before the interruption, since the message for an interrupted run calls
    // its files complete, which a failed write would make untrue.
    if (!played.error.empty())
        return Fail(played.error);
    if (played.interrupted) {
        PrintInterrupted(played, scenario, options);
        return ExitInterrupted;
    }
    if (animation && !animation->Finish())
        return Fail(animation->error());
    // The frames that Play returned decide, not the option: when there are none, no sheet is
    // written and the summary does not mention one.
    const bool sheet = !played.sheet.empty();
    if (sheet) {
        error = WritePng(options.out / SheetFile,
                         ContactSheet(played.sheet, options.columns, *labelFont));
        if (!error.empty())
            return Fail(error);
    }
    // Covers loading the plug-in, playing and writing the sheet, but not reading the scenario or
    // clearing the folder.
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    PrintSummary(played, sheet, animation ? &*animation : nullptr, taken.count(), options);
    return ExitSuccess;
}

} // namespace

int main(int argc, char** argv) {
    const OptionsRead read = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // With nothing to run, the parser's output goes to stdout and an error adds its message and
    // the usage on stderr. The exit status is the parser's own, so what Fail returns is dropped
    // here.
    if (!read.run) {
        std::fputs(read.output.c_str(), stdout);
        if (!read.error.empty()) {
            Fail(read.error);
            std::fputs("usage: orbhost [OPTIONS] SCENARIO (orbhost --help for more)\n", stderr);
        }
        return read.status;
    }
    // Catching here unwinds Run first, so the host, the redirect and the folder's lock are
    // released before the message is printed. bad_alloc comes first because it is itself a
    // std::exception and the second handler would take it.
    try {
        return Run(read.options);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
