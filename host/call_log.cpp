#include "host/call_log.h"

#include <algorithm>
#include <iterator>

namespace host {

ServiceCall& CallLog::Add(int slot) {
    if (spare_.empty()) {
        calls_.push_back(ServiceCall{slot, {}, {}, {}});
        return calls_.back();
    }
    calls_.push_back(std::move(spare_.back()));
    spare_.pop_back();
    ServiceCall& call = calls_.back();
    call.slot = slot;
    call.args.clear();
    call.text.clear();
    call.bytes.clear();
    return call;
}

void CallLog::Clear() {
    std::move(calls_.begin(), calls_.end(), std::back_inserter(spare_));
    calls_.clear();
}

std::vector<ServiceCall> CallLog::OfSlot(int slot) const {
    std::vector<ServiceCall> found;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
                 [slot](const ServiceCall& call) { return call.slot == slot; });
    return found;
}

std::size_t CallLog::CountOf(int slot) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(),
                      [slot](const ServiceCall& call) { return call.slot == slot; }));
}

} // namespace host
