// The time the plug-in spends in the host's services, as the services measure it themselves:
// each call of one is a slice from its entry to its return, kept in a fixed table, so that
// a frame's calls cost a few reads of the tick clock and no memory. What the plug-in's call
// took less the services it called is the plug-in's own part.
#pragma once

#include "host/tick_clock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace host {

// One call of a host service.
struct ServiceSlice {
    const char* name;    // the service: "DrawText"
    std::uint64_t begin; // ticks, at its entry and at its return
    std::uint64_t end;
    // The calls it was made inside, the plug-in's and the host's: 1 for a service that the
    // plug-in's outermost call made, 3 for one made by a hook that a service called.
    int depth;
};

class ServiceTimes {
  public:
    // More than a frame of this interface makes; the calls past them are counted and timed,
    // but not kept.
    static constexpr std::size_t Room = 1024;

    // Forgets the calls so far: the ones from now on are the next frame's.
    void Clear();
    // A call, begun at begin, that returns now: its end is read last, so that the slice
    // takes in its own keeping. One made inside another service (through a hook it called)
    // is kept, but its time is the outer one's already.
    void Add(const char* name, std::uint64_t begin, int depth, bool insideService);

    // The calls since Clear, in the order they returned, as many as there is room for.
    std::span<const ServiceSlice> slices() const { return {slices_.data(), kept_}; }
    // Every call since Clear, the ones not kept too.
    std::size_t calls() const { return calls_; }
    // The ticks spent in services since Clear, from the plug-in's calls of them to their
    // returns, whatever they called back in the plug-in.
    std::uint64_t ticks() const { return ticks_; }

  private:
    std::array<ServiceSlice, Room> slices_{};
    ServiceSlice unkept_{}; // where a call past the room is made
    std::size_t kept_ = 0;
    std::size_t calls_ = 0;
    std::uint64_t ticks_ = 0;
};

// The process's: the services are plain functions, and one host at a time runs them.
ServiceTimes& TheServiceTimes();

// Times a host service for as long as it lives, from its construction to its end, and adds
// the slice then. Made on the plug-in's call of the service, before the rest of the
// service's bookkeeping, so that all of the host's part is in the slice.
class ServiceTimer {
  public:
    explicit ServiceTimer(const char* name) : name_(name), begin_(Ticks()) {}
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
};

} // namespace host
