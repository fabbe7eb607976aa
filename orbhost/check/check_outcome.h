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
    // The same finding again, as a fault met frame after frame is, is said once.
    void Fail(std::string text) { Add(fails_, std::move(text)); }
    void Warn(std::string text) { Add(warnings_, std::move(text)); }
    void Note(std::string text) { Add(notes_, std::move(text)); }
    bool failed() const { return !fails_.empty(); }
    // The outcome; passed says what was seen when nothing was wrong.
    CheckOutcome Outcome(const std::string& passed) const;

  private:
    static void Add(std::vector<std::string>& texts, std::string text);

    std::vector<std::string> fails_;
    std::vector<std::string> warnings_;
    std::vector<std::string> notes_;
};

} // namespace orbhost
