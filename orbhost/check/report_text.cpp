/*
 * Formats the report for a terminal: CheckLine needs a single record and the seed, so it can be
 * called while the run goes on, and VerdictLine needs the whole report. Neither ends its text with
 * a line break; that is left to the caller.
 */
#include "orbhost/check/report_text.h"

#include <cstdio>

namespace orbhost {

std::string CheckLine(const CheckRecord& record, std::uint64_t seed) {
    const CheckOutcome& outcome = record.outcome;
    char status[16];
    // Pads the status to nine characters, the length of "timed out", and adds a space, so that the
    // names line up: "fail" is followed by six spaces.
    std::snprintf(status, sizeof status, "%-9s ", StatusWord(outcome.status));
    std::string line = status + std::string(record.check->name) + ": " + outcome.finding;
    for (const std::string& note : outcome.notes)
        line += "; note: " + note;
    // The seed and the repeating command are given just for a status that counts against the
    // verdict.
    if (FailsTheVerdict(outcome.status))
        line += " (seed " + std::to_string(seed) + "; again in one process: " + record.repeat + ")";
    return line;
}

std::string VerdictLine(const CheckReport& report) {
    const std::array<int, 6> counts = report.counts();
    std::string line = std::string("check ") +
                       (report.interrupted ? "interrupted"
                        : report.passed()  ? "passed"
                                           : "failed") +
                       " at level " + std::to_string(report.level) + ", seed " +
                       std::to_string(report.seed) + ":";
    for (std::size_t status = 0; status < counts.size(); ++status)
        line += std::string(status == 0 ? " " : ", ") + std::to_string(counts[status]) + " " +
                StatusWord(static_cast<CheckStatus>(status));
    return line;
}

} // namespace orbhost
