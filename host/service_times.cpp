/*
 * Keeps the slices and arguments of service calls in fixed arrays. A ServiceTimer opens an
 * argument entry when built, the service fills it through the Keep methods, and the timer's end
 * reopens the outer call's entry and adds the slice. All timers share one table, so nested calls
 * must end in reverse order.
 */
#include "host/service_times.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

ServiceTimes serviceTimes;

} // namespace

// Resets the counts alone: old entries stay until overwritten, and whether arguments are kept does
// not change.
void ServiceTimes::Clear() {
    kept_ = 0;
    calls_ = 0;
    ticks_ = 0;
    open_ = -1;
    begun_ = 0;
    textSize_ = 0;
    unkeptArguments_ = 0;
}

void ServiceTimes::Add(const char* name, std::uint64_t begin, int depth, bool insideService,
                       int call) {
    ++calls_;
    // Past the room, calls share one spare slice, so that the timing below works the same for
    // them.
    ServiceSlice& slice = kept_ < Room ? slices_[kept_++] : unkept_;
    slice.name = name;
    slice.begin = begin;
    slice.depth = depth;
    slice.call = call;
    slice.end = Ticks();
    if (!insideService)
        ticks_ += slice.end - begin;
}

int ServiceTimes::Begin() {
    if (!keeping_)
        return -1;
    if (begun_ == Room) {
        ++unkeptArguments_;
        // With no open entry, the Keep methods do nothing, rather than write this call's arguments
        // over the outer call's.
        open_ = -1;
        return -1;
    }
    ServiceArguments& kept = arguments_[begun_];
    // A call that keeps no words, such as one a test makes, is no call of the interface.
    kept.slot = -1;
    kept.wordCount = 0;
    kept.returnedCount = 0;
    kept.returnedFloats = false;
    kept.textBegin = 0;
    kept.fontSize = 0;
    kept.textSize = 0;
    open_ = static_cast<int>(begun_++);
    return open_;
}

void ServiceTimes::Keep(int slot, std::span<const std::uint64_t> words) {
    if (open_ < 0)
        return;
    ServiceArguments& kept = arguments_[static_cast<std::size_t>(open_)];
    kept.slot = static_cast<std::int16_t>(slot);
    // Words past the sixth are dropped, and each is cut to its low 32 bits.
    kept.wordCount = static_cast<std::uint8_t>(std::min(words.size(), kept.words.size()));
    for (std::size_t i = 0; i < kept.wordCount; ++i)
        kept.words[i] = static_cast<std::uint32_t>(words[i]);
}

void ServiceTimes::KeepText(std::string_view font, std::string_view text) {
    if (open_ < 0)
        return;
    ServiceArguments& kept = arguments_[static_cast<std::size_t>(open_)];
    // Cut short, the text would read as another; a call whose text finds no room keeps
    // nothing, and is counted.
    if (font.size() + text.size() > TextRoom - textSize_ || text.size() > UINT16_MAX ||
        font.size() > UINT16_MAX) {
        // Takes back the slot that Keep set, so KeepText has to come after Keep.
        kept.slot = -1;
        ++unkeptArguments_;
        return;
    }
    kept.textBegin = static_cast<std::uint32_t>(textSize_);
    kept.fontSize = static_cast<std::uint16_t>(font.size());
    kept.textSize = static_cast<std::uint16_t>(text.size());
    // The two lie end to end with no separator; the sizes part them. "Arial" and "Hi" at 100 take
    // 100 to 104 and 105 to 106.
    std::memcpy(text_.data() + textSize_, font.data(), font.size());
    std::memcpy(text_.data() + textSize_ + font.size(), text.data(), text.size());
    textSize_ += font.size() + text.size();
}

void ServiceTimes::KeepReturned(std::span<const double> values, bool floats) {
    if (open_ < 0)
        return;
    ServiceArguments& kept = arguments_[static_cast<std::size_t>(open_)];
    kept.returnedCount = static_cast<std::uint8_t>(std::min(values.size(), kept.returned.size()));
    std::copy_n(values.begin(), kept.returnedCount, kept.returned.begin());
    kept.returnedFloats = floats;
}

ServiceTimes& TheServiceTimes() {
    return serviceTimes;
}

ServiceTimer::ServiceTimer(const char* name) : name_(name), begin_(Ticks()) {
    if (serviceTimes.keeping()) {
        // Read before Begin, which replaces the open call.
        outer_ = serviceTimes.open();
        call_ = serviceTimes.Begin();
    }
}

ServiceTimer::~ServiceTimer() {
    // A nested call that found no room has no entry, but it closed the outer one, which must be
    // opened again.
    if (call_ >= 0 || outer_ >= 0)
        serviceTimes.End(outer_);
    serviceTimes.Add(name_, begin_, depth_, insideService_, call_);
}

} // namespace host
