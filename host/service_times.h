// The time the plug-in spends in the host's services, as the services measure it themselves:
// each call of one is a slice from its entry to its return, kept in a fixed table, so that
// a frame's calls cost a few reads of the tick clock and no memory. What the plug-in's call
// took less the services it called is the plug-in's own part. While a trace wants the frame,
// the calls' arguments are kept beside them in fixed room too.
#pragma once

#include "host/tick_clock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace host {

// One call of a host service.
struct ServiceSlice {
    const char* name;    // the service: "DrawText"
    std::uint64_t begin; // ticks, at its entry and at its return
    std::uint64_t end;
    // The calls it was made inside, the plug-in's and the host's: 1 for a service that the
    // plug-in's outermost call made, 3 for one made by a hook that a service called.
    int depth;
    // Its arguments among ServiceTimes::arguments(); -1 when none were kept.
    int call;
};

// What a call was asked and what it answered, as a trace keeps it: the call's words, a getter's
// values, and DrawText's font name and text, which lie in the text room from textBegin on.
struct ServiceArguments {
    std::array<std::uint32_t, 6> words; // every argument of this interface is one 32-bit word
    std::array<double, 3> returned;
    std::uint32_t textBegin;
    std::uint16_t fontSize;
    std::uint16_t textSize;
    std::int16_t slot;
    std::uint8_t wordCount;
    std::uint8_t returnedCount;
    bool returnedFloats; // the values were floats: written as floats are
};

class ServiceTimes {
  public:
    // More than a frame of this interface makes; the calls past them are counted and timed,
    // but not kept.
    static constexpr std::size_t Room = 1024;
    // The bytes of fonts' names and texts that a frame's kept calls carry at most.
    static constexpr std::size_t TextRoom = 16384;

    // Forgets the calls so far: the ones from now on are the next frame's.
    void Clear();
    // A call, begun at begin, that returns now: its end is read last, so that the slice
    // takes in its own keeping. One made inside another service (through a hook it called)
    // is kept, but its time is the outer one's already. call: where its arguments are, or -1.
    void Add(const char* name, std::uint64_t begin, int depth, bool insideService, int call);

    // The calls since Clear, in the order they returned, as many as there is room for.
    std::span<const ServiceSlice> slices() const { return {slices_.data(), kept_}; }
    // Every call since Clear, the ones not kept too.
    std::size_t calls() const { return calls_; }
    // The ticks spent in services since Clear, from the plug-in's calls of them to their
    // returns, whatever they called back in the plug-in.
    std::uint64_t ticks() const { return ticks_; }

    // Whether the calls from now on keep their arguments: for a trace, only in the frames it
    // wants, so that the others pay a test of this and no more.
    void KeepArguments(bool on) { keeping_ = on; }
    bool keeping() const { return keeping_; }
    // Where the call beginning now keeps its arguments, which becomes the open call's; -1
    // when none are kept.
    int Begin();
    // The call that began before the one returning now is the open one again.
    void End(int outer) { open_ = outer; }
    int open() const { return open_; }
    // The open call's words; its text (font and text of DrawText); a getter's values.
    void Keep(int slot, std::span<const std::uint64_t> words);
    void KeepText(std::string_view font, std::string_view text);
    void KeepReturned(std::span<const double> values, bool floats);

    // The kept arguments since Clear, in the order the calls began, and the text room they
    // point into.
    std::span<const ServiceArguments> arguments() const { return {arguments_.data(), begun_}; }
    std::string_view text() const { return {text_.data(), textSize_}; }
    // The calls since Clear that were to keep their arguments but found no room.
    std::size_t unkeptArguments() const { return unkeptArguments_; }

  private:
    std::array<ServiceSlice, Room> slices_{};
    ServiceSlice unkept_{}; // where a call past the room is made
    std::size_t kept_ = 0;
    std::size_t calls_ = 0;
    std::uint64_t ticks_ = 0;

    bool keeping_ = false;
    int open_ = -1;
    std::array<ServiceArguments, Room> arguments_{};
    std::size_t begun_ = 0;
    std::array<char, TextRoom> text_{};
    std::size_t textSize_ = 0;
    std::size_t unkeptArguments_ = 0;
};

// The process's: the services are plain functions, and one host at a time runs them.
ServiceTimes& TheServiceTimes();

// Times a host service for as long as it lives, from its construction to its end, and adds
// the slice then. Made on the plug-in's call of the service, before the rest of the
// service's bookkeeping, so that all of the host's part is in the slice.
class ServiceTimer {
  public:
    explicit ServiceTimer(const char* name);
    ~ServiceTimer();
    ServiceTimer(const ServiceTimer&) = delete;
    ServiceTimer& operator=(const ServiceTimer&) = delete;

    // Where the call runs, as the crash guard knows it.
    void Place(int depth, bool insideService) {
        depth_ = depth;
        insideService_ = insideService;
    }

  private:
    const char* name_;
    std::uint64_t begin_;
    int depth_ = 0;
    bool insideService_ = false;
    int call_ = -1;  // where this call keeps its arguments
    int outer_ = -1; // the call open when this one began
};

} // namespace host
