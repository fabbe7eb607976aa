#include "host/call_log.h"

#include <algorithm>

namespace host {

void CallLog::Record(ServiceCall call) {
    if (recording_)
        calls_.push_back(std::move(call));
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
