/*
 * Reads the words after "check" into a CheckOptionsRead. ParseCheckOptions binds each option to a
 * field of CheckOptions, so a field whose option is not given keeps its default. Mistakes are
 * caught in three stages: EmptyValueError looks at the raw words, the parser and its validators
 * judge single values, and OptionsError judges what depends on several options together. The first
 * stage to find something supplies the one error line, and run is true only when none did.
 */
#include "orbhost/check/check_command_line.h"

#include "orbhost/check/check_registry.h"
#include "orbhost/messages/exit_status.h"
#include "orbhost/options/number_option.h"
#include "orbhost/options/path_option.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>

namespace orbhost {

namespace {

constexpr const char* Description =
    "orbhost check: loads a plug-in of this interface and checks that it keeps the host's\n"
    "contract. Each check that runs the plug-in runs in a process of its own, so that a crash\n"
    "or a hang is a finding rather than the end; a line for each check, then the verdict.";

// The names and levels are typed out here and not taken from the registry, so a check added,
// renamed or moved to another level there needs its line changed here too.
constexpr const char* Footer =
    "Checks (the level each starts at):\n"
    "  file            1  a PE32 DLL for i386, its exports and imports (Windows build)\n"
    "  registration    1  the exports' answers and the records DLLInit fills\n"
    "  calling-convention\n"
    "                  1  registers, stack pointer and the FPU's modes on every return\n"
    "  service-calls   2  the services each phase calls\n"
    "  determinism     2  the same pixels in fresh processes and on frames of garbage\n"
    "  load-cycles     2  loads and kills in one process leave nothing behind\n"
    "  cost            2  the time of DLLInit and of the plug-in's own part of a frame\n"
    "  hostile-values  2  values no flight hands out, every key, clicks anywhere\n"
    "  frame-safety    2  no touch outside the frame's pixels or of the records it reads\n"
    "Exit status:\n"
    "  0    nothing failed (warnings allowed)\n"
    "  1    a check failed, crashed or timed out\n"
    "  2    bad input: a missing or empty plug-in, an unknown check, a bad option\n"
    "  130  interrupted (Ctrl-C)";

// Accepts a word only if from_chars reads it to its last character as an unsigned 64-bit number.
// "12x" stops at the x, "-1" and an empty word give no number, and 18446744073709551616 is one too
// large; all are refused. An empty string is how a validator says yes.
CLI::Validator WholeNumber() {
    const auto check = [](std::string& word) -> std::string {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error == std::errc() && end == word.data() + word.size())
            return "";
        return "'" + word + "' is not a whole number from 0 to 18446744073709551615";
    };
    // The empty description keeps the validator from adding text of its own to the option's help.
    return CLI::Validator(check, "");
}

// Takes names exactly as the registry spells them. The refusal lists the known names in registry
// order, built anew each time, so it follows the registry without a change here.
CLI::Validator KnownCheck() {
    const auto check = [](std::string& word) -> std::string {
        if (FindCheck(word) != nullptr)
            return "";
        std::string known;
        for (const CheckInfo& info : Checks())
            known += (known.empty() ? "" : ", ") + std::string(info.name);
        return "unknown check '" + word + "' (the checks: " + known + ")";
    };
    return CLI::Validator(check, "");
}

// An empty value of a path option, "--json=" or "--json" and an empty word, which the parser
// would take for a missing value or no file at all.
std::string EmptyValueError(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        for (const char* name : {"--json", "--junit", "--fonts", "--result"}) {
            // For "--json" two forms count: the single word "--json=", and "--json" followed by an
            // empty word. "--json" as the very last word is not caught here; that is a missing
            // value, which the parser reports itself.
            const std::string joined = std::string(name) + "=";
            if (words[i] == joined ||
                (words[i] == name && i + 1 < words.size() && words[i + 1].empty()))
                return std::string(name) + ": the value is empty";
        }
    return "";
}

// Runs after the parse, when every field has its final value. RunChildCheck relies on the second
// rule, since it takes the first --only name without looking. "--only cost,cost" counts as two
// names and is refused with --result.
std::string OptionsError(const CheckOptions& options) {
    if (options.pluginWord.empty())
        return "the plug-in's path is empty";
    if (!options.result.empty() && (!options.inProcess || options.only.size() != 1))
        return "--result is for one check run --in-process";
    return "";
}

} // namespace

CheckOptionsRead ParseCheckOptions(const std::vector<std::string>& words) {
    CheckOptionsRead read;
    CheckOptions& options = read.options;
    CLI::App app(Description, "orbhost check");
    // On Windows the parser would otherwise take words that begin with a slash for options, and a
    // plug-in path may begin with one.
    app.allow_windows_style_options(false);
    app.footer(Footer);
    app.add_option("PLUGIN", options.pluginWord, "The plug-in module to check")
        ->type_name("PLUGIN")
        ->required();
    app.add_option("--level", options.level,
                   "1: the file and the records; 2 (default): adding what runs the plug-in; "
                   "3: pedantic, long seeded runs")
        ->type_name("1|2|3")
        ->check(NumberBetween(LowestLevel, HighestLevel, "a level"));
    app.add_option("--seed", options.seed, "The seed of the random inputs (default: 1)")
        ->type_name("N")
        ->check(WholeNumber());
    // The delimiter lets names be given in one word, as "--only cost,file", as well as in separate
    // words. The validator sees them after the split, one name at a time.
    app.add_option("--only", options.only, "Run only these checks, whatever their level")
        ->type_name("NAME...")
        ->delimiter(',')
        ->check(KnownCheck());
    app.add_option("--skip", options.skip, "Leave these checks out")
        ->type_name("NAME...")
        ->delimiter(',')
        ->check(KnownCheck());
    AddPath(app, "--json", options.json, "Write the report as JSON to FILE")->type_name("FILE");
    AddPath(app, "--junit", options.junit, "Write the report as JUnit XML to FILE")
        ->type_name("FILE");
    // The bounds run from one microsecond to a whole second. The default is 1e6 / 60 / 10, about
    // 1667 microseconds.
    app.add_option("--frame-budget", options.frameBudget,
                   "Microseconds of the plug-in's own part of a frame above which cost warns "
                   "(default: a tenth of a 60 Hz frame)")
        ->type_name("US")
        ->check(NumberBetween(1.0, 1e6, "microseconds"));
    // The default is printed from the host's constant, so the help cannot fall out of step with
    // it. add_option keeps its own copy of the text, so a local buffer is enough.
    char timeoutHelp[128];
    std::snprintf(timeoutHelp, sizeof timeoutHelp,
                  "Seconds a call into the plug-in may take before it is stopped as timed out "
                  "(default: %g)",
                  host::DefaultPluginTimeout);
    app.add_option("--timeout", options.timeout, timeoutHelp)
        ->type_name("S")
        ->check(NumberBetween(0.1, 3600.0, "seconds"));
    app.add_flag("--in-process", options.inProcess,
                 "Run the checks in this process, one after another: for a debugger");
    AddPath(app, "--fonts", options.fonts, "The host's font folder (default: fonts beside orbhost)")
        ->type_name("DIR");
    // The file a child process writes its check's outcome to; the parent's, not the user's.
    AddPath(app, "--result", options.result, "")->group("");
    // Has to come before the parse, because the parser would not report an empty path in these
    // words.
    read.error = EmptyValueError(words);
    if (read.error.empty()) {
        // This form of parse takes its words from the back of the vector and uses them up, so it
        // gets a reversed copy: "p.dll --seed 7" is handed over as "7", "--seed", "p.dll".
        std::vector<std::string> reversed(words.rbegin(), words.rend());
        try {
            app.parse(reversed);
            read.error = OptionsError(options);
        } catch (const CLI::CallForHelp&) {
            read.output = app.help();
            return read;
        } catch (const CLI::ParseError& error) {
            read.error = error.what();
        }
    }
    read.status = read.error.empty() ? ExitSuccess : ExitBadInput;
    read.run = read.error.empty();
    return read;
}

} // namespace orbhost
