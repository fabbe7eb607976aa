/*
 * Links every living GuardedRegion into a list, newest first, so that GuardedAccessText can find
 * the one that holds an address and let its callback word the access.
 */
#include "host/guarded_region.h"

namespace host {

namespace {

GuardedRegion* regions = nullptr;

} // namespace

const char* AccessVerb(Access access) {
    return access == Access::Write ? "wrote" : access == Access::Read ? "read" : "executed";
}

GuardedRegion::GuardedRegion(const void* owner, Words words)
    : owner_(owner), words_(words), next_(regions) {
    regions = this;
}

GuardedRegion::~GuardedRegion() {
    // link is the pointer that leads to the current region, so the head of the list is unlinked
    // like one in the middle.
    for (GuardedRegion** link = &regions; *link != nullptr; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            return;
        }
    }
}

void GuardedRegion::Cover(const void* begin, std::size_t size) {
    begin_ = reinterpret_cast<std::uintptr_t>(begin);
    end_ = begin_ + size;
}

std::string GuardedAccessText(std::uintptr_t address, Access access) {
    // The end is exclusive: 16 bytes at 0x1000 hold 0x100F but not 0x1010. A region not yet
    // covered has both ends zero and matches nothing.
    for (const GuardedRegion* region = regions; region != nullptr; region = region->next_)
        if (address >= region->begin_ && address < region->end_)
            return region->words_(region->owner_, address, access);
    return std::string();
}

} // namespace host
