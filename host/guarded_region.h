// The host's memory that the plug-in is handed but must not touch as it did, known to the
// crash guard: a crash that is an access inside such a region is told in the words of what
// the memory is ("it wrote past the frame's last pixel ...") rather than as a bare address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

enum class Access { Read, Write, Execute };

// "wrote", "read", "executed"
const char* AccessVerb(Access access);

// A range of addresses, known to the guard while this lives. Its owner sets the range and
// says what an access at an address in it was.
class GuardedRegion {
  public:
    // "it wrote the FrameBuffer record's width", for an address in the range.
    using Words = std::string (*)(const void* owner, std::uintptr_t address, Access access);
    GuardedRegion(const void* owner, Words words);
    ~GuardedRegion();
    GuardedRegion(const GuardedRegion&) = delete;
    GuardedRegion& operator=(const GuardedRegion&) = delete;

    // The range from now on, set again where the owner's memory moves.
    void Cover(const void* begin, std::size_t size);

  private:
    std::uintptr_t begin_ = 0, end_ = 0;
    const void* owner_;
    Words words_;
    GuardedRegion* next_;

    friend std::string GuardedAccessText(std::uintptr_t address, Access access);
};

// The words of an access at address when a region holds it; empty when none does. For the
// crash guard once the faulting thread is back on its own stack: the regions change only on
// the host's own thread, outside the plug-in's calls, so the guard takes no lock.
std::string GuardedAccessText(std::uintptr_t address, Access access);

} // namespace host
