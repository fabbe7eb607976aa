/*
 * Runs the compare command from its arguments to its exit status. RunCompareCommand refuses empty
 * option values, parses the rest and hands the options to Run, which opens the report page if one
 * is asked for, compares, prints and then finishes the page. The page is fed through a watcher
 * that Compare calls pair by pair. Differences go to standard output and errors through Warn, and
 * a failure to finish the page overrides the comparison's own status.
 */
#include "orbhost/compare/compare_command.h"

#include "host/path_text.h"
#include "orbhost/compare/compare_report.h"
#include "orbhost/compare/comparison.h"
#include "orbhost/messages/failure.h"
#include "orbhost/messages/message_text.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>

namespace orbhost {

namespace {

constexpr const char* Description =
    "orbhost compare: compares two PNG pictures, or the PNG pictures of two folders paired by\n"
    "name, by their decoded pixels. For each picture that differs it prints how many pixels\n"
    "differ and the rectangle around them; pictures of different sizes and a picture on one\n"
    "side only differ too.";

constexpr const char* Footer = "Exit status:\n"
                               "  0    every pixel of every picture is the same\n"
                               "  1    some pixels differ, or a picture is on one side only\n"
                               "  2    bad input: a missing file, not a PNG, a file against a\n"
                               "       folder, a diff folder that cannot be written or that holds\n"
                               "       a PNG file that compare did not write, a report that\n"
                               "       cannot be written or would replace a file that compare\n"
                               "       did not write";

// An empty diff or report path means that the option was not given; ValueEmpty keeps an empty
// value on the command line from being read that way.
struct CompareOptions {
    std::filesystem::path expected;
    std::filesystem::path actual;
    std::filesystem::path diff;
    std::filesystem::path report;
};

// An empty --diff would mean no diff folder at all, and an empty --report no page, whether
// written "--diff=" (which the parser takes for a missing value) or "--diff" and an empty
// word: refused as a run refuses its empty values.
bool ValueEmpty(const std::vector<std::string>& arguments, const std::string& option) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Words after "--" are positional, so an empty one there is not an option's value.
        if (arguments[i] == "--")
            return false;
        // Both "--diff=" and "--diff" followed by an empty word match. A "--diff" as the last word
        // does not, and is left to the parser to refuse.
        if (arguments[i] == option + "=" ||
            (arguments[i] == option && i + 1 < arguments.size() && arguments[i + 1].empty()))
            return true;
    }
    return false;
}

void PrintUsage() {
    std::fputs("usage: orbhost compare EXPECTED ACTUAL [--diff DIR] [--report FILE] (orbhost "
               "compare --help for more)\n",
               stderr);
}

// The page is begun before the first picture is compared, so that a report that cannot be
// written stops the comparison before any diff picture is, and ended after the last.
host::Result<std::optional<CompareReport>> OpenReport(const CompareOptions& options) {
    // Success with nothing in it: no page was asked for. Callers therefore test twice, once for
    // failure and once for a page.
    if (options.report.empty())
        return std::optional<CompareReport>{};
    // The pairs are needed before the page is opened, to make sure that it would not replace one
    // of the pictures. Compare pairs the paths again for itself.
    const host::Result<Pairing> pairing = PairPictures(options.expected, options.actual);
    if (!pairing)
        return host::Failure{pairing.error()};
    host::Result<CompareReport> report =
        CompareReport::Open(options.report, options.expected, options.actual, *pairing);
    if (!report)
        return host::Failure{report.error()};
    return std::optional<CompareReport>(std::move(*report));
}

int Run(const CompareOptions& options) {
    host::Result<std::optional<CompareReport>> report = OpenReport(options);
    if (!report) {
        Warn(report.error());
        return CompareBadInput;
    }
    // Stays empty without a report, and Compare then skips the work done for the watcher alone,
    // such as reading a picture that has no partner.
    PairWatcher watcher;
    if (*report)
        watcher = [&report](const PairFinding& finding) { (*report)->Add(finding); };
    const host::Result<Comparison> comparison =
        Compare(options.expected, options.actual, options.diff, watcher);
    // Returning here leaves the page without its Finish, so it is not put in place.
    if (!comparison) {
        Warn(comparison.error());
        return CompareBadInput;
    }
    // Errors met at single pairs do not stop the comparison; they arrive here together, after the
    // last pair.
    for (const std::string& error : comparison->errors)
        Warn(error);
    for (const std::string& line : comparison->lines)
        std::printf("%s\n", EscapedText(line).c_str());
    if (!*report)
        return comparison->status;
    // The page's summary is the errors and then the closing line. Taking back() is valid since a
    // Compare that succeeds has added its summary line last, even when there are no pairs.
    std::vector<std::string> summary = comparison->errors;
    summary.push_back(comparison->lines.back());
    // The results are printed by now, but a page that could not be written still turns the status
    // into bad input, even where the pictures were the same.
    if (const host::Result<> finished = (*report)->Finish(summary); !finished) {
        Warn(finished.error());
        return CompareBadInput;
    }
    std::printf("orbhost: the report is %s\n", EscapedText(host::PathText(options.report)).c_str());
    return comparison->status;
}

} // namespace

int RunCompareCommand(const std::vector<std::string>& arguments) {
    CompareOptions options;
    CLI::App app(Description, "orbhost compare");
    // An absolute path starts with a slash under Wine too; it is not an option.
    app.allow_windows_style_options(false);
    app.footer(Footer);
    app.add_option("EXPECTED", options.expected, "The picture or folder of pictures expected")
        ->type_name("PATH")
        ->required();
    app.add_option("ACTUAL", options.actual, "The picture or folder of pictures to check")
        ->type_name("PATH")
        ->required();
    app.add_option("--diff", options.diff,
                   "Write a diff picture of each differing pair into DIR, under the pair's "
                   "name: the expected picture dimmed, the differing pixels in magenta")
        ->type_name("DIR");
    app.add_option("--report", options.report,
                   "Write a page of every pair into FILE: the same ones named, the differing "
                   "ones expected, actual and the difference side by side with a toggle that "
                   "flips expected and actual in place; it opens in a browser on its own")
        ->type_name("FILE");
    // Tested on the raw arguments before parsing, since the parsed options no longer tell an empty
    // value from an option not given.
    for (const char* option : {"--diff", "--report"})
        if (ValueEmpty(arguments, option)) {
            Warn(std::string(option) + ": the value is empty");
            PrintUsage();
            return CompareBadInput;
        }
    // CLI11 takes the arguments last one first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
    // would be reported as bad input.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return CompareSame;
    } catch (const CLI::ParseError& error) {
        Warn(error.what());
        PrintUsage();
        return CompareBadInput;
    }
    // Keeps exceptions derived from std::exception from leaving the command, among them those of
    // the filesystem calls. After either handler control falls to the return below, so such a
    // failure ends with the status for bad input.
    try {
        return Run(options);
    } catch (const std::bad_alloc&) {
        Warn("out of memory");
    } catch (const std::exception& error) {
        Warn(error.what());
    }
    return CompareBadInput;
}

} // namespace orbhost
