#include "host/call_log.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace host {

CallLog::CallLog(CallLog&& other) noexcept
    : entries_(std::move(other.entries_)), count_(std::exchange(other.count_, 0)),
      recording_(other.recording_) {}

CallLog& CallLog::operator=(CallLog&& other) noexcept {
    entries_ = std::move(other.entries_);
    count_ = std::exchange(other.count_, 0);
    recording_ = other.recording_;
    return *this;
}

ServiceCall& CallLog::Add(int slot) {
    if (count_ == entries_.size()) {
        entries_.push_back(ServiceCall{slot, {}, {}, {}});
        ++count_;
        return entries_.back();
    }
    ServiceCall& call = entries_[count_++];
    call.slot = slot;
    call.args.clear();
    call.text.clear();
    call.bytes.clear();
    return call;
}

std::vector<ServiceCall> CallLog::OfSlot(int slot) const {
    const std::span<const ServiceCall> all = calls();
    std::vector<ServiceCall> found;
    std::copy_if(all.begin(), all.end(), std::back_inserter(found),
                 [slot](const ServiceCall& call) { return call.slot == slot; });
    return found;
}

std::size_t CallLog::CountOf(int slot) const {
    const std::span<const ServiceCall> all = calls();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [slot](const ServiceCall& call) { return call.slot == slot; }));
}

} // namespace host
