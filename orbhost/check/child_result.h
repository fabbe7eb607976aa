// The file in which a check's child process hands its outcome to the parent: a line for each
// part ("status fail", "finding ...", "note ...", "hook ...", "fingerprint ..."), and "end"
// last, so that a file cut short is told from a whole one.
#pragma once

#include "host/result.h"
#include "orbhost/check/check_outcome.h"

#include <string>
#include <string_view>

namespace orbhost {

std::string ResultText(const CheckOutcome& outcome);
host::Result<CheckOutcome> ReadResultText(std::string_view text);

} // namespace orbhost
