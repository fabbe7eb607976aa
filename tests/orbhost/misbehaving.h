// Functions that break the calling convention in one way each, written out for each
// processor, as a plug-in's code could come back; with the words that the checked call
// should find in each, worked out by hand.
#pragma once

#include <cstdint>

namespace misbehaving {

struct Case {
    const char* name;
    void (*function)();
    const char* found; // what the checked call says of it; empty for a function that keeps all
};

extern const Case Cases[];
extern const int CaseCount;

// Gives back the flags it was called with.
extern "C" std::uintptr_t orb_test_flags();
// Calls back(context) with the machine state as the convention wants it.
extern "C" void orb_test_calls_back(void (*back)(void*), void* context);
// Sets flush to zero and rounding toward zero, then calls back(context).
extern "C" void orb_test_flushes_then_calls_back(void (*back)(void*), void* context);
// As flushes, and also leaves a value on the x87 stack and sets the direction flag first.
extern "C" void orb_test_spoils_then_calls_back(void (*back)(void*), void* context);

} // namespace misbehaving
