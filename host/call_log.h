// What the plug-in asked of the host: one entry per service call, in order.
#pragma once

#include <cstdint>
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
    // A new last entry for a call of that slot, with no arguments, text or bytes yet. It
    // takes the memory of an entry that Clear dropped, so that a log cleared between frames
    // records each frame without allocating.
    ServiceCall& Add(int slot);
    void Clear();

    // Off, nothing is recorded and nothing allocated: for measuring frames.
    void SetRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    const std::vector<ServiceCall>& calls() const { return calls_; }
    std::vector<ServiceCall> OfSlot(int slot) const;
    std::size_t CountOf(int slot) const;

  private:
    std::vector<ServiceCall> calls_;
    std::vector<ServiceCall> spare_; // dropped entries, whose memory Add reuses
    bool recording_ = true;
};

} // namespace host
