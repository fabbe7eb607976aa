/*
 * Builds one JSON text from a finished check report by appending to a single string, with no JSON
 * library behind it. The fields of the run come first, then the counts by status, then one object
 * for each record in the report's order. Commas are written before an item and not after it, so an
 * empty list needs no special case. Text values go through Quoted; numbers are appended bare.
 */
#include "orbhost/check/report_json.h"

#include <cstdio>

namespace orbhost {

namespace {

// A JSON string; bytes that are not valid UTF-8 cannot come, since every text of the
// plug-in's is shown in ASCII, and paths are UTF-8.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Plain char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and pass
        // the test for control characters below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else
            quoted += c;
    }
    return quoted + "\"";
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

} // namespace

std::string ReportJson(const CheckReport& report) {
    // An interrupted run is named so before passed() is asked, whatever the checks that did run
    // came to.
    std::string json = "{\n  \"plugin\": " + Quoted(report.plugin) +
                       ",\n  \"level\": " + std::to_string(report.level) +
                       ",\n  \"seed\": " + std::to_string(report.seed) + ",\n  \"verdict\": " +
                       Quoted(report.interrupted ? "interrupted"
                              : report.passed()  ? "passed"
                                                 : "failed") +
                       ",\n  \"counts\": {";
    // The index into the counts is the numeric value of CheckStatus, which the cast below relies
    // on: a change to the enum's order or size has to be matched here.
    const std::array<int, 6> counts = report.counts();
    for (std::size_t status = 0; status < counts.size(); ++status)
        json += std::string(status == 0 ? "" : ", ") +
                Quoted(StatusWord(static_cast<CheckStatus>(status))) + ": " +
                std::to_string(counts[status]);
    json += "},\n  \"checks\": [";
    for (std::size_t i = 0; i < report.records.size(); ++i) {
        const CheckRecord& record = report.records[i];
        const CheckOutcome& outcome = record.outcome;
        json += std::string(i == 0 ? "\n" : ",\n") +
                "    {\"name\": " + Quoted(record.check->name) +
                ", \"level\": " + std::to_string(record.check->level) +
                ", \"status\": " + Quoted(StatusWord(outcome.status)) +
                ", \"finding\": " + Quoted(outcome.finding) + ", \"notes\": [";
        for (std::size_t note = 0; note < outcome.notes.size(); ++note)
            json += (note == 0 ? "" : ", ") + Quoted(outcome.notes[note]);
        json += "], \"seconds\": " + Seconds(record.seconds);
        // The key is left out when no hook is named, so a reader has to allow for its absence.
        if (!outcome.hook.empty())
            json += ", \"hook\": " + Quoted(outcome.hook);
        json += ", \"repeat\": " + Quoted(record.repeat) + "}";
    }
    return json + "\n  ]\n}\n";
}

} // namespace orbhost
