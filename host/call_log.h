// What the plug-in asked of the host: one entry per service call, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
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

} // namespace host
