/*
 * Keeps service calls in a vector whose first count_ entries are live; the rest are spares that
 * Add takes up again. Lookups go through calls(), so they see live entries only. DescribeArguments
 * is separate from the log and turns a call's raw words into named values.
 */
#include "host/call_log.h"

#include "host/plugin_abi.h"

#include <algorithm>
#include <cstdio>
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

// The reference holds only until an Add that grows the vector, which may move the entries.
ServiceCall& CallLog::Add(int slot) {
    if (count_ == entries_.size()) {
        entries_.push_back(ServiceCall{slot, {}, {}, {}});
        ++count_;
        return entries_.back();
    }
    // Clearing the members keeps their capacity, but each must be emptied here or the dropped
    // call's data would show in the new one.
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

namespace {

// Six digits are the least, not the most: a word with its top byte set prints eight, which still
// fits the buffer.
std::string Colour(std::uint64_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(word));
    return text;
}

// Only the low 32 bits count, read as signed: 0xFFFFFFA6 gives -90.
std::string Signed(std::uint64_t word) {
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(word)));
}

} // namespace

std::vector<CallArgument> DescribeArguments(int slot, std::span<const std::uint64_t> words,
                                            std::string_view font, std::string_view text) {
    // The frame's words, as the plug-in passed them: frame, record, x, y, colour.
    if (slot == SlotDrawText && words.size() >= 5)
        return {{"font", std::string(font), false},
                {"x", Signed(words[2]), true},
                {"y", Signed(words[3]), true},
                {"colour", Colour(words[4]), false},
                {"text", std::string(text), false}};
    if (slot == SlotPresentFrame && words.size() >= 2)
        return {{"keyColour", Colour(words[1]), false}};
    return {};
}

} // namespace host
