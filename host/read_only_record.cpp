/*
 * Holds a record on whole pages whose access is switched around each write, and words a faulting
 * address in them for the guard.
 */
#include "host/read_only_record.h"

#include "host/platform/platform.h"

namespace host {

// Rounds the size up to whole pages: with pages of 4096 bytes, 5000 becomes 8192. The members'
// order matters, as the reservation uses the rounded size.
ReadOnlyPages::ReadOnlyPages(std::size_t size, const char* name, Part part)
    : size_(size), pagesSize_((size + PageSize() - 1) / PageSize() * PageSize()),
      pages_(ReservePages(pagesSize_)), name_(name), part_(part), region_(this, &Words) {
    if (pages_ == nullptr)
        throw std::bad_alloc();
    region_.Cover(pages_, pagesSize_);
}

ReadOnlyPages::~ReadOnlyPages() {
    ReleasePages(pages_, pagesSize_);
}

void ReadOnlyPages::Unlock() {
    if (!ProtectPages(pages_, pagesSize_, PageAccess::ReadWrite))
        throw std::bad_alloc();
}

void ReadOnlyPages::Lock() {
    // The system keeps a change of a page's access as memory of its own.
    if (!ProtectPages(pages_, pagesSize_, PageAccess::Read))
        throw std::bad_alloc();
}

std::string ReadOnlyPages::Words(const void* owner, std::uintptr_t address, Access access) {
    const ReadOnlyPages& pages = *static_cast<const ReadOnlyPages*>(owner);
    // An offset at or past the record's size lies in the rest of its last page, which has no part
    // to name.
    const std::size_t offset = address - reinterpret_cast<std::uintptr_t>(pages.pages_);
    const std::string what =
        offset < pages.size_ ? pages.part_(offset) : std::string("the page behind ") + pages.name_;
    return std::string("it ") + AccessVerb(access) + " " + what;
}

} // namespace host
