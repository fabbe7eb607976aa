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
    void Record(ServiceCall call);
    void Clear() { calls_.clear(); }

    // Off, nothing is recorded and nothing allocated: for measuring frames.
    void SetRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    const std::vector<ServiceCall>& calls() const { return calls_; }
    std::vector<ServiceCall> OfSlot(int slot) const;
    std::size_t CountOf(int slot) const;

  private:
    std::vector<ServiceCall> calls_;
    bool recording_ = true;
};

} // namespace host
