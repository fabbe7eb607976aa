/*
 * Writes a CheckOutcome as lines of text and reads it back. ResultText and ReadResultText share
 * one format, a keyword, a space and a value up to the line break, and must change together: the
 * reader fails on a keyword it does not know. Values are not escaped, so a break in one comes back
 * as a space.
 */
#include "orbhost/check/child_result.h"

namespace orbhost {

namespace {

// A line break inside a text would start a line of another part.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

std::string ResultText(const CheckOutcome& outcome) {
    std::string text = std::string("status ") + StatusWord(outcome.status) + "\n";
    text += "finding " + OneLine(outcome.finding) + "\n";
    for (const std::string& note : outcome.notes)
        text += "note " + OneLine(note) + "\n";
    // Left out when empty; the reader then leaves the field as a new CheckOutcome has it.
    if (!outcome.hook.empty())
        text += "hook " + OneLine(outcome.hook) + "\n";
    if (!outcome.fingerprint.empty())
        text += "fingerprint " + OneLine(outcome.fingerprint) + "\n";
    return text + "end\n";
}

host::Result<CheckOutcome> ReadResultText(std::string_view text) {
    CheckOutcome outcome;
    bool status = false, ended = false;
    while (!text.empty() && !ended) {
        const std::size_t end = text.find('\n');
        // A last line without its break is dropped, even a bare "end", so that half a word is
        // never taken for a whole one.
        if (end == std::string_view::npos)
            break;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // Only the first space divides: "note a b" gives the key "note" and the value "a b".
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string value(space == std::string_view::npos ? std::string_view{}
                                                                : line.substr(space + 1));
        if (key == "end")
            ended = true;
        else if (key == "status") {
            const std::optional<CheckStatus> read = StatusOfWord(value);
            if (!read)
                return host::Failure{"the check's result has an unknown status '" + value + "'"};
            outcome.status = *read;
            status = true;
        } else if (key == "finding")
            outcome.finding = value;
        else if (key == "note")
            outcome.notes.push_back(value);
        else if (key == "hook")
            outcome.hook = value;
        else if (key == "fingerprint")
            outcome.fingerprint = value;
        else
            return host::Failure{"the check's result has an unknown line '" + std::string(key) +
                                 "'"};
    }
    // A missing finding passes; only the status and "end" are required.
    if (!status || !ended)
        return host::Failure{"the check's result is cut short"};
    return outcome;
}

} // namespace orbhost
