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

std::string GuardedRegion::Say(std::uintptr_t address, Access access) const {
    return words_(owner_, address, access);
}

const GuardedRegion* GuardedRegionAt(std::uintptr_t address) {
    for (const GuardedRegion* region = regions; region != nullptr; region = region->next_)
        if (region->Holds(address))
            return region;
    return nullptr;
}

std::string GuardedAccessText(std::uintptr_t address, Access access) {
    const GuardedRegion* region = GuardedRegionAt(address);
    return region != nullptr ? region->Say(address, access) : std::string();
}

} // namespace host
