// Chooses the checks the command line asks for and runs them in order: each that runs the
// plug-in in a child process of its own, or with --in-process all in this process.
#pragma once

#include "orbhost/check/check_context.h"
#include "orbhost/check/check_options.h"
#include "orbhost/check/check_report.h"

#include <functional>

namespace orbhost {

// The checks selected: those of the level and below, or those --only names whatever their
// level; --skip takes them out (they show as skipped).
std::vector<const CheckInfo*> SelectedChecks(const CheckOptions& options);

// Runs one check in this process, the plug-in's standard output muted.
CheckOutcome RunHere(const CheckInfo& check, const CheckContext& context);

// Runs the selected checks; done is told of each as it ends. Ctrl-C ends the run after the
// check it came in, which is not reported.
CheckReport RunChecks(const CheckOptions& options, const CheckContext& context,
                      const std::function<void(const CheckRecord&)>& done);

} // namespace orbhost
