// What one check found: its status, the finding in one line, and notes that say what was
// seen without being a fault.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbhost {

enum class CheckStatus { Pass, Warn, Fail, Crashed, TimedOut, Skipped };

// The word the output and the files use: "pass", "warn", "fail", "crashed", "timed out",
// "skipped".
const char* StatusWord(CheckStatus status);
std::optional<CheckStatus> StatusOfWord(std::string_view word);
// Whether the status makes the verdict a failure: failed, crashed or timed out.
bool FailsTheVerdict(CheckStatus status);

struct CheckOutcome {
    CheckStatus status = CheckStatus::Pass;
    std::string finding;
    std::vector<std::string> notes;
    // The plug-in's call that crashed or did not return, when one did.
    std::string hook;
    // What a check that compares fresh processes compares: the same in each.
    std::string fingerprint;
};

// Gathers a check's faults and warnings as it goes; the outcome says the worst, with every
// fault and warning in the finding.
class Findings {
  public:
    void Fail(std::string text) { fails_.push_back(std::move(text)); }
    void Warn(std::string text) { warnings_.push_back(std::move(text)); }
    void Note(std::string text) { notes_.push_back(std::move(text)); }
    bool failed() const { return !fails_.empty(); }
    // The outcome; passed says what was seen when nothing was wrong.
    CheckOutcome Outcome(const std::string& passed) const;

  private:
    std::vector<std::string> fails_;
    std::vector<std::string> warnings_;
    std::vector<std::string> notes_;
};

} // namespace orbhost
