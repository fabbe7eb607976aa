// What the plug-in asked of the host: one entry per service call, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ServiceCall {
    int slot;
    std::vector<std::uint64_t> args;
    std::string text;                 // DrawText's text, LoadFont's file name
    std::vector<unsigned char> bytes; // a font record as the plug-in handed it over
};

class CallLog {
  public:
    CallLog() = default;
    CallLog(const CallLog&) = default;
    CallLog& operator=(const CallLog&) = default;
    // A log moved from is empty, as the entries it counted went with the move.
    CallLog(CallLog&& other) noexcept;
    CallLog& operator=(CallLog&& other) noexcept;

    // A new last entry for a call of that slot, with no arguments, text or bytes yet. It is
    // an entry that Clear dropped where there is one, kept in place with its memory, so that
    // a log cleared between frames records each frame without allocating or moving entries.
    ServiceCall& Add(int slot);
    void Clear() { count_ = 0; }

    // Off, nothing is recorded and nothing allocated: for measuring frames.
    void SetRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    std::span<const ServiceCall> calls() const { return {entries_.data(), count_}; }
    std::vector<ServiceCall> OfSlot(int slot) const;
    std::size_t CountOf(int slot) const;

  private:
    std::vector<ServiceCall> entries_; // the calls, then dropped entries that Add reuses
    std::size_t count_ = 0;
    bool recording_ = true;
};

// One argument of a call as a person is told it, by name: DrawText's "x" is 90, its "text"
// -90. A number is a number to whoever reads it; the others are texts (a colour as 0x00FF00).
struct CallArgument {
    const char* name;
    std::string value;
    bool number;
};

// What the host tells of a call besides its service's name, from the words the plug-in passed
// and the texts it carried: DrawText's font (the file name its record starts with), place,
// colour and text, PresentFrame's key colour; nothing of the other calls, nor of a call with
// fewer words than its service takes.
std::vector<CallArgument> DescribeArguments(int slot, std::span<const std::uint64_t> words,
                                            std::string_view font, std::string_view text);

} // namespace host
