// Counts every heap allocation made through operator new in this process: the program
// replaces the global operator new and exports it, so the plug-in module, which takes its
// operator new from the process, is counted as well.
#pragma once

#include <cstddef>

namespace orbbench {

// Allocations made outside any AllocationPause.
std::size_t AllocationCount();
// Allocations made while a pause was in force.
std::size_t PausedAllocationCount();

// While one exists, allocations count as paused: set up around the host's own work, so that
// what remains is the plug-in's.
class AllocationPause {
  public:
    AllocationPause();
    ~AllocationPause();
    AllocationPause(const AllocationPause&) = delete;
    AllocationPause& operator=(const AllocationPause&) = delete;
};

} // namespace orbbench
