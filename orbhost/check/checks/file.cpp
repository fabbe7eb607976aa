/*
 * Runs the file check on the plug-in's path and restates its verdict as a check outcome.
 */
#include "host/path_text.h"
#include "orbhost/check/checks/checks.h"
#include "orbhost/check/file_check.h"

namespace orbhost {

CheckOutcome CheckTheFile(const CheckContext& context) {
    const FileVerdict verdict = CheckFile(host::PathFromText(context.plugin));
    CheckOutcome outcome;
    // Any status other than Fail or Warn counts as Pass, so a new FileStatus needs a case here.
    outcome.status = verdict.status == FileStatus::Fail   ? CheckStatus::Fail
                     : verdict.status == FileStatus::Warn ? CheckStatus::Warn
                                                          : CheckStatus::Pass;
    outcome.finding = verdict.finding;
    outcome.notes = verdict.notes;
    return outcome;
}

} // namespace orbhost
