// orbhost: the emulated host as a program. Loads a plug-in, plays a scenario to it and
// writes pictures of the screen, a contact sheet and the plug-in's output.
#include "host/program/contact_sheet.h"
#include "host/program/exit_status.h"
#include "host/program/file_reading.h"
#include "host/program/message_text.h"
#include "host/program/options.h"
#include "host/program/path_text.h"
#include "host/program/player.h"
#include "host/program/plugin_report.h"
#include "host/program/png_writer.h"
#include "host/program/program_folder.h"
#include "host/program/program_host.h"
#include "host/program/scenario.h"
#include "host/stdout_redirect.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace orbhost;

namespace {

#if defined(_WIN32)
constexpr const char* PluginFileName = "ORB-1.0.dll";
#else
constexpr const char* PluginFileName = "ORB-1.0.so";
#endif
constexpr const char* LabelFontName = "FTASCI10.RAW";
constexpr const char* SheetName = "contact_sheet.png";
constexpr const char* LogName = "plugin.log";
constexpr const char* CallsName = "first_frame_calls.txt";
constexpr std::size_t LargestScenarioFile = 16 * 1024 * 1024;

int Fail(const std::string& what, int code = 1) {
    std::fprintf(stderr, "orbhost: %s\n", EscapedText(what).c_str());
    return code;
}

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

bool WriteSheet(const std::vector<SheetFrame>& frames, const Options& options,
                const std::filesystem::path& fontFolder, std::string& error) {
    const FontRead font = ReadFontFile(fontFolder / LabelFontName);
    if (!font.error.empty()) {
        error = font.error;
        return false;
    }
    const std::filesystem::path path = options.out / SheetName;
    if (!WritePng(path, ContactSheet(frames, options.columns, font.font))) {
        error = "cannot write " + PathText(path);
        return false;
    }
    return true;
}

void PrintSummary(const PlayResult& played, bool sheet, double seconds, const Options& options) {
    const std::string out = PathText(options.out / "");
    std::string pictures = std::to_string(played.pictures) + " pictures";
    if (sheet)
        pictures += " and " + out + SheetName;
    std::fprintf(stderr,
                 "orbhost: %lld frames drawn in %.1f s; %s in %s; the plug-in's output in %s%s\n",
                 static_cast<long long>(played.frames), seconds, pictures.c_str(), out.c_str(),
                 out.c_str(), LogName);
}

} // namespace

int main(int argc, char** argv) {
    const OptionsRead read = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!read.run) {
        std::fputs(read.output.c_str(), stdout);
        if (!read.error.empty()) {
            Fail(read.error);
            std::fputs("usage: orbhost [OPTIONS] SCENARIO (orbhost --help for more)\n", stderr);
        }
        return read.status;
    }
    const Options& options = read.options;
    const std::filesystem::path programFolder = ProgramFolder();
    const std::filesystem::path plugin =
        options.plugin.empty() ? programFolder / PluginFileName : options.plugin;
    const std::filesystem::path fontFolder =
        options.fontFolder.empty() ? programFolder / "fonts" : options.fontFolder;

    Scenario scenario;
    std::string error;
    if (!ReadScenario(options.scenario, scenario, error))
        return Fail(error, 2);
    std::error_code made;
    std::filesystem::create_directories(options.out, made);
    if (made)
        return Fail("cannot make the folder " + PathText(options.out) + ": " + made.message());

    const auto start = std::chrono::steady_clock::now();
    PlayResult played;
    {
        host::StdoutRedirect log(options.out / LogName);
        if (!log.active())
            return Fail("cannot write " + PathText(options.out / LogName));
        ProgramHost host(fontFolder);
        host.SetScreen(scenario.screenWidth, scenario.screenHeight);
        if (!host.Start(plugin))
            return Fail(host.error());
        std::fputs(DescribePlugin(host.host()).c_str(), stderr);
        const int every = options.every >= 0
                              ? options.every
                              : std::max(1, static_cast<int>(std::lround(scenario.rate)));
        played = Play(scenario, host,
                      PlayOptions{options.out, every, options.sheet, options.out / CallsName});
    }
    if (!played.error.empty())
        return Fail(played.error);
    const bool sheet = !played.sheet.empty();
    if (sheet && !WriteSheet(played.sheet, options, fontFolder, error))
        return Fail(error);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    PrintSummary(played, sheet, taken.count(), options);
    return 0;
}
