/*
 * Runs one check in a second orbhost process and turns whatever becomes of that process into a
 * CheckOutcome. RunInChild picks a file name, starts the program with the words from
 * InProcessWords and that name, waits, and then reads and removes the file. How the child ended is
 * judged before the file's text, and Broken makes the outcome where the child supplied none that
 * counts.
 */
#include "orbhost/check/check_process.h"

#include "host/path_text.h"
#include "host/platform/platform.h"
#include "host/whole_file.h"
#include "orbhost/check/child_result.h"

#include <cstdio>
#include <system_error>

namespace orbhost {

namespace {

constexpr std::size_t LargestResult = 1024 * 1024;

// Keeps six significant digits: 2.5 gives "2.5" and 1234.5678 gives "1234.57".
std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A file of this run's own in the system's folder for temporary files.
std::filesystem::path ResultPath() {
    // The process id keeps orbhost processes running at the same time apart, and the counter keeps
    // the checks of one process apart, as in orbhost-check-4711-2.result. Without a temporary
    // folder the file goes into the current one.
    static int made = 0;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return (error ? std::filesystem::path(".") : folder) /
           ("orbhost-check-" + std::to_string(host::ProcessId()) + "-" + std::to_string(++made) +
            ".result");
}

CheckOutcome Broken(CheckStatus status, std::string finding) {
    CheckOutcome outcome;
    outcome.status = status;
    outcome.finding = std::move(finding);
    return outcome;
}

} // namespace

// Seed and level are always spelled out, the other settings only where they differ from their
// defaults. The report files and --skip stay with the parent. A new option that affects a check
// must be added here, or the child runs with its default.
std::vector<std::string> InProcessWords(const CheckInfo& check, const CheckOptions& options) {
    std::vector<std::string> words = {"check",
                                      options.pluginWord,
                                      "--in-process",
                                      "--only",
                                      check.name,
                                      "--seed",
                                      std::to_string(options.seed),
                                      "--level",
                                      std::to_string(options.level)};
    if (options.timeout != host::DefaultPluginTimeout)
        words.insert(words.end(), {"--timeout", Figure(options.timeout)});
    if (options.frameBudget != DefaultFrameBudget)
        words.insert(words.end(), {"--frame-budget", Figure(options.frameBudget)});
    if (!options.fonts.empty())
        words.insert(words.end(), {"--fonts", host::PathText(options.fonts)});
    return words;
}

CheckOutcome RunInChild(const CheckInfo& check, const CheckOptions& options, bool& interrupted) {
    const std::filesystem::path result = ResultPath();
    std::vector<std::string> words = InProcessWords(check, options);
    // Added here and not in InProcessWords, whose words alone make a run that prints its result.
    words.insert(words.end(), {"--result", host::PathText(result)});
    // A limit on the whole process, apart from the limit on a single call that the child gets as
    // its timeout: at 2 s a call, the process has 30 * 2 = 60 s.
    const double limit = ProcessTimeouts * options.timeout;
    const host::Result<host::ChildEnd> ended = host::RunChild(host::ProgramPath(), words, limit);
    if (!ended)
        return Broken(CheckStatus::Fail, "cannot start the check's process: " + ended.error());
    // Read and removed before the ending is judged, so that no return below leaves the file
    // behind. A failed removal does not change the outcome.
    const host::Result<std::string> text = host::ReadWholeFile(result, "", LargestResult);
    std::error_code ignored;
    std::filesystem::remove(result, ignored);
    // Interruption and timeout come before the text, so a result file is disregarded in both
    // cases. The flag is only ever set here, never cleared, so the caller must start it as false.
    if (ended->kind == host::ChildEnd::Kind::Interrupted) {
        interrupted = true;
        return Broken(CheckStatus::Skipped, "interrupted");
    }
    if (ended->kind == host::ChildEnd::Kind::TimedOut)
        return Broken(CheckStatus::TimedOut, "the check's process did not end within " +
                                                 Figure(limit) + " s and was ended");
    // A child that crashed inside a plug-in call can still have left its last words, and those are
    // then used like any other result. Only without a file does the way the process ended become
    // the finding.
    if (!text) {
        if (ended->kind == host::ChildEnd::Kind::Crashed)
            return Broken(CheckStatus::Crashed, "the check's process was ended by " +
                                                    host::CrashCodeText(ended->code) +
                                                    " outside any call into the plug-in");
        return Broken(CheckStatus::Crashed, "the check's process ended with status " +
                                                std::to_string(ended->code) + " and no result");
    }
    const host::Result<CheckOutcome> outcome = ReadResultText(*text);
    if (!outcome)
        return Broken(CheckStatus::Fail, outcome.error());
    return *outcome;
}

} // namespace orbhost
