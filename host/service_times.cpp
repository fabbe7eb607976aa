#include "host/service_times.h"

namespace host {

namespace {

ServiceTimes serviceTimes;

} // namespace

void ServiceTimes::Clear() {
    kept_ = 0;
    calls_ = 0;
    ticks_ = 0;
}

void ServiceTimes::Add(const char* name, std::uint64_t begin, int depth, bool insideService) {
    ++calls_;
    ServiceSlice& slice = kept_ < Room ? slices_[kept_++] : unkept_;
    slice.name = name;
    slice.begin = begin;
    slice.depth = depth;
    slice.end = Ticks();
    if (!insideService)
        ticks_ += slice.end - begin;
}

ServiceTimes& TheServiceTimes() {
    return serviceTimes;
}

ServiceTimer::~ServiceTimer() {
    serviceTimes.Add(name_, begin_, depth_, insideService_);
}

} // namespace host
