/*
 * Turns a check report into one XML text: a first pass over the records adds up their times, since
 * the suite's opening tag carries the totals, and a second writes a test case for each record. The
 * status picks the element inside the case, and the status word, finding and notes go into its
 * output whatever the status. Text taken from the report passes through Escaped before it enters
 * the markup, except the status word in an error's type.
 */
#include "orbhost/check/report_junit.h"

#include <cstdio>

namespace orbhost {

namespace {

// Text for an attribute or an element. XML 1.0 allows no control characters but the line
// breaks and tab; the findings hold none, and only system-out breaks its lines.
std::string Escaped(const std::string& text) {
    // Both kinds of quote are replaced along with the markup characters, so the result fits an
    // attribute as well as an element's content.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            // The cast keeps UTF-8 bytes of 0x80 and above from counting as negative and turning
            // into question marks. Among the control characters below 0x20 the line feed alone is
            // kept; a tab or carriage return becomes '?'.
            escaped += static_cast<unsigned char>(c) < 0x20 && c != '\n' ? '?' : c;
        }
    }
    return escaped;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

} // namespace

std::string ReportJunit(const CheckReport& report) {
    const std::array<int, 6> counts = report.counts();
    // The suite's time is the sum of the checks' own times, not the time from start to end of the
    // run.
    double total = 0.0;
    for (const CheckRecord& record : report.records)
        total += record.seconds;
    const auto count = [&counts](CheckStatus status) {
        return std::to_string(counts[static_cast<std::size_t>(status)]);
    };
    // Errors are the crashed and the timed-out checks together: 1 crashed and 2 timed out give
    // errors="3". This has to agree with the switch below, which writes an error element for the
    // same two statuses.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n"
        "  <testsuite name=\"orbhost check " +
        Escaped(report.plugin) + "\" tests=\"" + std::to_string(report.records.size()) +
        "\" failures=\"" + count(CheckStatus::Fail) + "\" errors=\"" +
        std::to_string(counts[static_cast<std::size_t>(CheckStatus::Crashed)] +
                       counts[static_cast<std::size_t>(CheckStatus::TimedOut)]) +
        "\" skipped=\"" + count(CheckStatus::Skipped) + "\" time=\"" + Seconds(total) + "\">\n";
    xml += "    <properties><property name=\"level\" value=\"" + std::to_string(report.level) +
           "\"/><property name=\"seed\" value=\"" + std::to_string(report.seed) +
           "\"/></properties>\n";
    for (const CheckRecord& record : report.records) {
        const CheckOutcome& outcome = record.outcome;
        xml += "    <testcase classname=\"orbhost.check\" name=\"" + Escaped(record.check->name) +
               "\" time=\"" + Seconds(record.seconds) + "\">\n";
        const std::string message = Escaped(outcome.finding);
        switch (outcome.status) {
        case CheckStatus::Fail:
            // The message attribute holds the finding, and the element's content the command that
            // repeats the check.
            xml += "      <failure message=\"" + message + "\">" + Escaped(record.repeat) +
                   "</failure>\n";
            break;
        case CheckStatus::Crashed:
        case CheckStatus::TimedOut:
            xml += "      <error type=\"" + std::string(StatusWord(outcome.status)) +
                   "\" message=\"" + message + "\">" + Escaped(record.repeat) + "</error>\n";
            break;
        case CheckStatus::Skipped:
            xml += "      <skipped message=\"" + message + "\"/>\n";
            break;
        // The other statuses add no element, which readers of JUnit XML take as a passed case. A
        // warning therefore shows in the case's output alone.
        default:
            break;
        }
        // The lines are joined first and escaped together afterwards; Escaped keeps the line feeds
        // between the notes.
        std::string out = std::string(StatusWord(outcome.status)) + ": " + outcome.finding;
        for (const std::string& note : outcome.notes)
            out += "\nnote: " + note;
        xml += "      <system-out>" + Escaped(out) + "</system-out>\n    </testcase>\n";
    }
    return xml + "  </testsuite>\n</testsuites>\n";
}

} // namespace orbhost
