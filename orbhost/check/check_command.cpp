/*
 * Carries the check command from its words to an exit status. RunCheckCommand has the words
 * parsed, refuses a plug-in it cannot open, builds the context that the checks share, and then
 * takes one of two ways. A parent, or a run by hand, goes through RunAll, which prints a line for
 * each record and writes the reports. A child started with --in-process and --result goes through
 * RunChildCheck, which prints no report and leaves its outcome in a file for the parent.
 */
#include "orbhost/check/check_command.h"

#include "host/crash_guard.h"
#include "host/path_text.h"
#include "host/platform/platform.h"
#include "orbhost/check/check_command_line.h"
#include "orbhost/check/check_runner.h"
#include "orbhost/check/child_result.h"
#include "orbhost/check/plugin_session.h"
#include "orbhost/check/report_json.h"
#include "orbhost/check/report_junit.h"
#include "orbhost/check/report_text.h"
#include "orbhost/messages/exit_status.h"
#include "orbhost/messages/failure.h"
#include "orbhost/messages/message_text.h"
#include "orbhost/output/file_writing.h"

#include <cstdio>
#include <new>

namespace orbhost {

namespace {

// The plug-in is a plain file that is not empty: a missing or empty path is never a pass.
std::string PluginError(const std::filesystem::path& plugin, const std::string& word) {
    const host::Result<std::FILE*> opened = host::OpenFileToRead(plugin);
    if (!opened)
        return "cannot open the plug-in " + word + ": " + opened.error();
    // The size is the position at the end of the file. ftell gives -1 when it fails, so the test
    // below refuses that along with 0.
    std::fseek(*opened, 0, SEEK_END);
    const long size = std::ftell(*opened);
    std::fclose(*opened);
    if (size <= 0)
        return "the plug-in " + word + " is empty";
    return "";
}

// Turns the options into what the checks work with. When the absolute path cannot be made, the
// path as typed is used. The UTF-8 bytes are copied one by one because u8string has its own
// character type, which does not convert to std::string.
CheckContext ContextOf(const CheckOptions& options) {
    CheckContext context;
    std::error_code failed;
    const std::filesystem::path whole =
        std::filesystem::absolute(host::PathFromText(options.pluginWord), failed);
    const std::u8string native =
        (failed ? host::PathFromText(options.pluginWord) : whole).u8string();
    context.plugin.assign(native.begin(), native.end());
    context.seed = options.seed;
    context.level = options.level;
    context.frameBudget = options.frameBudget;
    context.fontFolder = options.fonts.empty() ? host::ProgramFolder() / "fonts" : options.fonts;
    return context;
}

// A child's one check, its outcome written for the parent; what the guard cannot stop is
// written in its last words.
int RunChildCheck(const CheckOptions& options, const CheckContext& context) {
    // Neither front() nor the dereference needs a test here: ParseCheckOptions lets --result
    // through only with exactly one --only name, and KnownCheck has found that name in the
    // registry.
    const CheckInfo& check = *FindCheck(options.only.front());
    // Must stand before RunHere, so that a fault during the check finds the handler in place. It
    // writes to the same file as the normal path below, so the parent reads both in one way.
    const host::LastWords lastWords([&options](const host::PluginFault& fault) {
        (void)WriteWholeFile(options.result, ResultText(OutcomeOfFault(fault, "")));
    });
    const CheckOutcome outcome = RunHere(check, context);
    if (host::Result<> written = WriteWholeFile(options.result, ResultText(outcome)); !written)
        return Fail(written.error());
    return ExitSuccess;
}

int RunAll(const CheckOptions& options, const CheckContext& context) {
    // Each line is flushed as its check ends, so it shows at once even when the output is a pipe,
    // and is not lost if a later check ends this process.
    const CheckReport report = RunChecks(options, context, [&options](const CheckRecord& record) {
        std::printf("%s\n", EscapedText(CheckLine(record, options.seed)).c_str());
        std::fflush(stdout);
    });
    std::printf("%s\n", VerdictLine(report).c_str());
    std::fflush(stdout);
    // An interruption outranks failed checks, since the verdict then covers only part of the run.
    int status = report.interrupted ? ExitInterrupted
                 : report.passed()  ? ExitSuccess
                                    : ExitRunFailed;
    // A report that cannot be written replaces the status chosen above, even that of a pass. The
    // JUnit file is still tried when the JSON one fails.
    if (!options.json.empty())
        if (host::Result<> written = WriteWholeFile(options.json, ReportJson(report)); !written)
            status = Fail(written.error(), ExitBadInput);
    if (!options.junit.empty())
        if (host::Result<> written = WriteWholeFile(options.junit, ReportJunit(report)); !written)
            status = Fail(written.error(), ExitBadInput);
    return status;
}

} // namespace

int RunCheckCommand(const std::vector<std::string>& words) {
    const CheckOptionsRead read = ParseCheckOptions(words);
    // Both the help and a bad command line end here. The help fills output and leaves error empty;
    // a mistake does the reverse, so the first fputs then prints nothing.
    if (!read.run) {
        std::fputs(read.output.c_str(), stdout);
        if (!read.error.empty()) {
            Warn(read.error);
            std::fputs("usage: orbhost check PLUGIN [OPTIONS] (orbhost check --help for more)\n",
                       stderr);
        }
        return read.status;
    }
    const CheckOptions& options = read.options;
    // Tested before any check starts, so a wrong path ends as bad input and not as a failed check.
    if (const std::string error =
            PluginError(host::PathFromText(options.pluginWord), options.pluginWord);
        !error.empty())
        return Fail(error, ExitBadInput);
    const CheckContext context = ContextOf(options);
    host::CatchInterrupt();
    // An exception that gets this far ends the command with a message and a failing status instead
    // of terminating the process.
    try {
        if (options.inProcess) {
            // Before any plug-in is loaded: a crash in its entry function is a finding too.
            host::InstallCrashGuard(options.timeout, ExitPluginFault, ExitInterrupted);
            if (!options.result.empty())
                return RunChildCheck(options, context);
        }
        return RunAll(options, context);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

} // namespace orbhost
