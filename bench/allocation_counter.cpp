/*
 * Replaces the program's global operator new and delete with versions built on malloc and free
 * that count each request. Count picks one of two totals by whether an AllocationPause exists at
 * that moment, and callers compare readings taken before and after their work. On Windows the
 * replacements are left out, so both totals stay 0.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t allocations = 0;
std::size_t pausedAllocations = 0;
int pauses = 0;

} // namespace

namespace orbbench {

std::size_t AllocationCount() {
    return allocations;
}

std::size_t PausedAllocationCount() {
    return pausedAllocations;
}

// Pauses are counted rather than flagged, so they may nest: counting as paused ends when the last
// one is destroyed.
AllocationPause::AllocationPause() {
    ++pauses;
}

AllocationPause::~AllocationPause() {
    --pauses;
}

} // namespace orbbench

// A Windows DLL carries its own operator new, so replacing the program's would count none of
// the plug-in's allocations there.
#if !defined(_WIN32)

namespace {

void Count() {
    // The conditional yields the counter itself, not a copy, so the increment lands in the chosen
    // total.
    ++(pauses > 0 ? pausedAllocations : allocations);
}

void* Allocate(std::size_t size) {
    Count();
    // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
    // one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
    // A size of 0 stays 0 and is replaced by one alignment unit below.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// Does not go through Allocate, whose bad_alloc would end the program on leaving a noexcept
// function; failure is returned as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
// free releases memory from both malloc and aligned_alloc, so all the forms of delete can share
// it.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

#endif
