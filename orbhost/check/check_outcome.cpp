/*
 * Maps check statuses to words and back, and boils a check's findings down to one outcome. A check
 * adds faults, warnings and notes to a Findings as it meets them, and Outcome then picks the
 * status and joins the texts into one line.
 */
#include "orbhost/check/check_outcome.h"

#include <algorithm>

namespace orbhost {

namespace {

// Read in both directions, so each status needs one entry and the words must differ from one
// another.
constexpr struct {
    CheckStatus status;
    const char* word;
} StatusWords[] = {
    {CheckStatus::Pass, "pass"},          {CheckStatus::Warn, "warn"},
    {CheckStatus::Fail, "fail"},          {CheckStatus::Crashed, "crashed"},
    {CheckStatus::TimedOut, "timed out"}, {CheckStatus::Skipped, "skipped"},
};

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : "; ") + text;
    return joined;
}

} // namespace

// "?" shows a status that has no entry in the table. StatusOfWord does not take it back.
const char* StatusWord(CheckStatus status) {
    for (const auto& entry : StatusWords)
        if (entry.status == status)
            return entry.word;
    return "?";
}

std::optional<CheckStatus> StatusOfWord(std::string_view word) {
    for (const auto& entry : StatusWords)
        if (word == entry.word)
            return entry.status;
    return std::nullopt;
}

bool FailsTheVerdict(CheckStatus status) {
    return status == CheckStatus::Fail || status == CheckStatus::Crashed ||
           status == CheckStatus::TimedOut;
}

// Compares whole texts, so the same fault with another number in it is a new entry. The first
// occurrence keeps its place.
void Findings::Add(std::vector<std::string>& texts, std::string text) {
    if (std::find(texts.begin(), texts.end(), text) == texts.end())
        texts.push_back(std::move(text));
}

// One fault is enough for Fail, and the warnings then follow the faults: fault "a" and warning "b"
// give Fail with "a; b". The passed text is used only when both lists are empty. Notes go along in
// all three cases and never change the status.
CheckOutcome Findings::Outcome(const std::string& passed) const {
    CheckOutcome outcome;
    outcome.notes = notes_;
    if (!fails_.empty()) {
        outcome.status = CheckStatus::Fail;
        std::vector<std::string> all = fails_;
        all.insert(all.end(), warnings_.begin(), warnings_.end());
        outcome.finding = Joined(all);
    } else if (!warnings_.empty()) {
        outcome.status = CheckStatus::Warn;
        outcome.finding = Joined(warnings_);
    } else
        outcome.finding = passed;
    return outcome;
}

} // namespace orbhost
