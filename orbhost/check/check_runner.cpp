/*
 * Turns the command line's options into a report by running the selected checks one after another.
 * RunChecks takes the list from SelectedChecks, then for each check skips it, runs it here through
 * RunHere, or hands it to InFreshProcesses, which starts child processes and compares their
 * fingerprints. Each finished record goes to the caller's callback and then into the report. An
 * interrupt ends the loop and marks the report, so it cannot pass.
 */
#include "orbhost/check/check_runner.h"

#include "host/discarded_stdout.h"
#include "host/platform/platform.h"
#include "orbhost/check/check_process.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace orbhost {

namespace {

// Whether the modules this build loads are Windows DLLs: the build says.
constexpr bool WindowsModules = ORB_WINDOWS_MODULES;

bool Named(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string CommandText(const std::vector<std::string>& words) {
    std::string text = "orbhost";
    for (const std::string& word : words) {
        // An empty word is quoted too, or it would vanish from the command: a b becomes 'a b', and
        // an empty word ''.
        const bool plain = !word.empty() && word.find_first_of(" \t'\"\\$`") == std::string::npos;
        text += " " + (plain ? word : "'" + word + "'");
    }
    return text;
}

CheckOutcome Skipped(std::string why) {
    CheckOutcome outcome;
    outcome.status = CheckStatus::Skipped;
    outcome.finding = std::move(why);
    return outcome;
}

// A check of fresh processes: run again, and the fingerprints compared.
CheckOutcome InFreshProcesses(const CheckInfo& check, const CheckOptions& options,
                              bool& interrupted) {
    CheckOutcome first = RunInChild(check, options, interrupted);
    // Counts from 1 because the first run is already done: with processes at 2 the body runs once.
    for (int process = 1; process < check.processes && !interrupted; ++process) {
        if (FailsTheVerdict(first.status))
            break;
        const CheckOutcome other = RunInChild(check, options, interrupted);
        if (FailsTheVerdict(other.status))
            return other;
        // Every run is compared with the first. The Fail set here ends the loop at its next turn.
        if (other.fingerprint != first.fingerprint) {
            first.status = CheckStatus::Fail;
            first.finding = "the pixels differ between two fresh processes";
        }
    }
    return first;
}

} // namespace

std::vector<const CheckInfo*> SelectedChecks(const CheckOptions& options) {
    std::vector<const CheckInfo*> selected;
    // Names given in options.only replace the level test, and the result keeps the order of
    // Checks(), not that of the names.
    for (const CheckInfo& check : Checks())
        if (options.only.empty() ? check.level <= options.level : Named(options.only, check.name))
            selected.push_back(&check);
    return selected;
}

CheckOutcome RunHere(const CheckInfo& check, const CheckContext& context) {
    // The plug-in's lines would mix with the check's own.
    const host::DiscardedStdout muted;
    // Only running out of memory becomes a failed outcome; any other exception passes to the
    // caller.
    try {
        return check.run(context);
    } catch (const std::bad_alloc&) {
        CheckOutcome outcome;
        outcome.status = CheckStatus::Fail;
        outcome.finding = "out of memory";
        return outcome;
    }
}

CheckReport RunChecks(const CheckOptions& options, const CheckContext& context,
                      const std::function<void(const CheckRecord&)>& done) {
    CheckReport report;
    report.plugin = options.pluginWord;
    report.level = options.level;
    report.seed = options.seed;
    for (const CheckInfo* check : SelectedChecks(options)) {
        CheckRecord record{check, {}, 0.0, CommandText(InProcessWords(*check, options))};
        const auto start = std::chrono::steady_clock::now();
        bool interrupted = false;
        if (Named(options.skip, check->name))
            record.outcome = Skipped("left out by --skip");
        else if (!WindowsModules && check->nativeSkip != nullptr)
            record.outcome = Skipped(check->nativeSkip);
        else if (!check->runsPlugin || options.inProcess)
            record.outcome = RunHere(*check, context);
        else
            record.outcome = InFreshProcesses(*check, options, interrupted);
        // The flag is set through InFreshProcesses alone, so the host is asked as well for checks
        // run here. Breaking before done drops the unfinished record.
        if (interrupted || host::Interrupted()) {
            report.interrupted = true;
            break;
        }
        record.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Must come before the push, which moves the record's contents away.
        done(record);
        report.records.push_back(std::move(record));
    }
    return report;
}

} // namespace orbhost
