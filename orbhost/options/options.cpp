#include "orbhost/options/options.h"

#include "host/path_text.h"
#include "host/platform/platform.h"
#include "orbhost/messages/exit_status.h"
#include "orbhost/options/number_option.h"
#include "orbhost/options/path_option.h"
#include "orbhost/output/animation_recorder.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace orbhost {

namespace {

constexpr const char* Description =
    "orbhost: plays a scenario to the plug-in and writes pictures of the screen.\n"
    "With --live it shows the screen in a window instead, playing the scenario in real time\n"
    "and flying on after it with the keys: the arrows pitch and roll, A and Z speed up and\n"
    "slow down, Space levels the wings, Esc or closing the window quits. Every key also\n"
    "goes to the plug-in (W opens, recolours and closes the display), and a click goes to\n"
    "the plug-in's window under it.\n"
    "orbhost compare EXPECTED ACTUAL compares pictures instead (orbhost compare --help).";

constexpr const char* Footer =
    "Exit status:\n"
    "  0    the run went through\n"
    "  1    the run failed: the plug-in, a font or a file to write\n"
    "  2    a bad command line or scenario; nothing was run\n"
    "  3    the plug-in crashed, did not return (--plugin-timeout) or did\n"
    "       what it must not (wrote outside its frame, broke the calling\n"
    "       convention, ended the process, called from its own thread)\n"
    "  130  interrupted (Ctrl-C) after the frame being drawn";

// A whole number of at least lowest; the message follows the option's name.
CLI::Validator AtLeast(int lowest) {
    const auto check = [lowest](std::string& word) -> std::string {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error == std::errc() && end == word.data() + word.size() && value >= lowest)
            return "";
        return "'" + word + "' is not a whole number of at least " + std::to_string(lowest);
    };
    return CLI::Validator(check, "");
}

// A whole number from lowest to highest.
CLI::Validator Between(int lowest, int highest) {
    const auto check = [lowest, highest](std::string& word) -> std::string {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error == std::errc() && end == word.data() + word.size() && value >= lowest &&
            value <= highest)
            return "";
        return "'" + word + "' is not a whole number from " + std::to_string(lowest) + " to " +
               std::to_string(highest);
    };
    return CLI::Validator(check, "");
}

// The words before "--", which ends the options; what follows it is the scenario.
constexpr std::string_view EndOfOptions = "--";

// An option's value that is empty, in either form: "--out=" (which the parser would take as
// "--out" and give the next word) or "--out" followed by an empty word. Empty when none.
std::string EmptyValueError(const CLI::App& app, const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.empty())
            return "an empty word where the scenario's name goes";
        if (!word.starts_with("--"))
            continue;
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const CLI::Option* option = app.get_option_no_throw(name);
        if (option == nullptr || option->get_items_expected_min() == 0)
            continue;
        const bool emptyJoined = equals != std::string::npos && equals + 1 == word.size();
        const bool emptyNext =
            equals == std::string::npos && i + 1 < words.size() && words[i + 1].empty();
        if (emptyJoined || emptyNext)
            return name + ": the value is empty";
        i += equals == std::string::npos ? 1 : 0;
    }
    return "";
}

// Frame number word of --trace-frames, or -1 when it is not one.
std::int64_t TraceFrameNumber(std::string_view word) {
    std::int64_t number = 0;
    const auto [end, failed] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (word.empty() || failed != std::errc{} || end != word.data() + word.size())
        return -1;
    return number;
}

// What is wrong with --trace-frames and its --trace; empty if nothing, the range then set.
std::string TraceFramesError(const CLI::App& app, Options& options) {
    if (app.count("--trace-frames") == 0)
        return "";
    if (options.trace.empty())
        return "--trace-frames requires --trace";
    const std::string& text = options.traceFrames;
    const std::size_t colon = text.find(':');
    const std::string_view whole = text;
    const std::int64_t first =
        colon == std::string::npos ? -1 : TraceFrameNumber(whole.substr(0, colon));
    const std::int64_t last =
        colon == std::string::npos ? -1 : TraceFrameNumber(whole.substr(colon + 1));
    if (first < 0 || last < 0)
        return "--trace-frames " + text + ": expected FIRST:LAST, two frame numbers from 0";
    if (last < first)
        return "--trace-frames " + text + ": the last frame comes before the first";
    if (last - first >= LargestTraceFrames)
        return "--trace-frames " + text + ": at most " + std::to_string(LargestTraceFrames) +
               " frames may be traced";
    options.traceFirst = first;
    options.traceLast = last;
    return "";
}

// The options of a batch run: what it writes to the output folder. The live window writes
// none of it, so they are refused there rather than ignored.
constexpr const char* BatchOptions[] = {"--out",     "--every",     "--sheet",
                                        "--columns", "--animation", "--report"};

// What is wrong with the words that no option took (left: those and the words after "--",
// the first of which is the scenario if none was given before), with the options that need
// --live or do not go with it, and with the scenario; empty if nothing. Checked here rather than
// declared, so that the help lists these options as it lists the others.
std::string ArgumentsError(const CLI::App& app, std::vector<std::string> left, Options& options) {
    for (const std::string& word : app.remaining())
        if (word.size() > 1 && word[0] == '-')
            return "unknown option " + word;
    if (options.scenario.empty() && !left.empty()) {
        options.scenario = left.front();
        left.erase(left.begin());
    }
    if (options.live)
        for (const char* name : BatchOptions)
            if (app.count(name) > 0)
                return std::string(name) + " is for batch runs; --live writes no pictures";
    if (!options.live && !options.record.empty())
        return "--record requires --live";
    if (!options.live && !options.screenshot.empty())
        return "--screenshot requires --live";
    if (const std::string trace = TraceFramesError(app, options); !trace.empty())
        return trace;
    if (!left.empty())
        return "more than one scenario: " + host::PathText(options.scenario) + ", " + left.front();
    if (options.scenario.empty() && !options.live)
        return "no scenario given";
    return "";
}

} // namespace

void DeclareOptions(CLI::App& app, Options& options) {
    AddPath(app, "SCENARIO", options.scenario, "The scenario to play")->type_name("FILE");
    AddPath(app, "--plugin", options.plugin,
            "The plug-in to load (default: ORB-1.0 beside orbhost)")
        ->type_name("FILE");
    AddPath(app, "--fonts", options.fontFolder,
            "The host's font folder (default: fonts beside orbhost)")
        ->type_name("DIR");
    AddPath(app, "--out", options.out, "Where pictures and the plug-in's log go (default: out)")
        ->type_name("DIR");
    app.add_option("--every", options.every,
                   "A picture of every Nth frame, 0 for none (default: one a second)")
        ->type_name("N")
        ->check(AtLeast(0));
    app.add_option("--sheet", options.sheet,
                   "Frames on the contact sheet, 0 for none (default: 20)")
        ->type_name("N")
        ->check(AtLeast(0));
    app.add_option("--columns", options.columns, "Columns of the contact sheet (default: 4)")
        ->type_name("N")
        ->check(AtLeast(1));
    app.add_option("--animation", options.animation,
                   "The frames of an animation, about N a second (at most 50), for "
                   "orb_gif_maker; 0 for none (default: 0)")
        ->type_name("N")
        ->check(Between(0, FastestAnimation));
    app.add_flag("--report,!--no-report", options.report,
                 "Write report.html, the run's page for a browser, or not (default: --report)");
    app.add_flag("--live", options.live,
                 "Fly in a window (Windows build); no scenario: level on the ground, heading 90");
    AddPath(app, "--record", options.record,
            "With --live: write the flight as a scenario that batch mode plays")
        ->type_name("FILE");
    AddPath(app, "--screenshot", options.screenshot,
            "With --live: write the last screen shown as a PNG")
        ->type_name("FILE");
    AddPath(app, "--trace", options.trace,
            "Write a trace of the frames of --trace-frames, for a trace viewer (JSON)")
        ->type_name("FILE");
    app.add_option("--trace-frames", options.traceFrames,
                   "The frames traced, both counted, at most 10000 (default: 0:59)")
        ->type_name("FIRST:LAST");
    char timeoutHelp[128];
    std::snprintf(timeoutHelp, sizeof timeoutHelp,
                  "Seconds a call into the plug-in may take before it is stopped as hung "
                  "(default: %g)",
                  host::DefaultPluginTimeout);
    app.add_option("--plugin-timeout", options.pluginTimeout, timeoutHelp)
        ->type_name("S")
        ->check(NumberBetween(0.1, 3600.0, "seconds"));
}

OptionsRead ParseOptions(const std::vector<std::string>& arguments) {
    OptionsRead read;
    CLI::App app(Description, "orbhost");
    // An absolute path starts with a slash under Wine too; it is not an option.
    app.allow_windows_style_options(false);
    // Checked here, so that an unknown option is named before a missing scenario.
    app.allow_extras();
    app.set_version_flag("--version", "orbhost " ORB_VERSION);
    app.footer(Footer);
    DeclareOptions(app, read.options);
    const auto end = std::find(arguments.begin(), arguments.end(), EndOfOptions);
    const std::vector<std::string> words(arguments.begin(), end);
    read.error = EmptyValueError(app, words);
    if (!read.error.empty()) {
        read.status = ExitBadInput;
        return read;
    }
    // CLI11 takes the arguments last one first.
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        read.output = app.help();
        return read;
    } catch (const CLI::CallForVersion&) {
        read.output = std::string("orbhost ") + ORB_VERSION + "\n";
        return read;
    } catch (const CLI::ParseError& error) {
        read.status = ExitBadInput;
        read.error = error.what();
        return read;
    }
    std::vector<std::string> scenarios = app.remaining();
    if (end != arguments.end())
        scenarios.insert(scenarios.end(), end + 1, arguments.end());
    read.error = ArgumentsError(app, scenarios, read.options);
    if (!read.error.empty()) {
        read.status = ExitBadInput;
        return read;
    }
    read.run = true;
    return read;
}

std::filesystem::path PluginOf(const Options& options) {
    return options.plugin.empty() ? host::ProgramFolder() / host::PluginFileName() : options.plugin;
}

std::filesystem::path FontFolderOf(const Options& options) {
    return options.fontFolder.empty() ? host::ProgramFolder() / "fonts" : options.fontFolder;
}

} // namespace orbhost
