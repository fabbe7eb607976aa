// A record of the host's that the plug-in is handed only to read, on pages of its own that
// stay read-only but while the host writes it: a write by the plug-in is a crash that the
// guard names after the record.
#pragma once

#include "host/guarded_region.h"

#include <cstddef>
#include <new>
#include <string>
#include <type_traits>

namespace host {

// The pages, untyped. The system giving no memory for them is std::bad_alloc, as for any
// other memory of the host's.
class ReadOnlyPages {
  public:
    // part words what lies at an offset of the record: "the FrameBuffer record's width";
    // name, what follows the record on its page: "the page behind NAME".
    using Part = std::string (*)(std::size_t offset);
    ReadOnlyPages(std::size_t size, const char* name, Part part);
    ~ReadOnlyPages();
    ReadOnlyPages(const ReadOnlyPages&) = delete;
    ReadOnlyPages& operator=(const ReadOnlyPages&) = delete;

    void* data() const { return pages_; }
    void Unlock();
    void Lock();

  private:
    static std::string Words(const void* owner, std::uintptr_t address, Access access);

    std::size_t size_;
    std::size_t pagesSize_;
    void* pages_;
    const char* name_;
    Part part_;
    GuardedRegion region_;
};

template <typename T> class ReadOnlyRecord {
    // Made and dropped in place on the pages, with no constructor or destructor to run.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    ReadOnlyRecord(const char* name, ReadOnlyPages::Part part) : pages_(sizeof(T), name, part) {
        pages_.Unlock();
        ::new (pages_.data()) T{};
        pages_.Lock();
    }

    const T& operator*() const { return *address(); }
    const T* operator->() const { return address(); }
    // The record as the plug-in is handed it: its interface takes it writable.
    T* address() const { return std::launder(static_cast<T*>(pages_.data())); }

    // Runs write(T&) with the record writable.
    template <typename Fn> void Write(Fn&& write) {
        pages_.Unlock();
        write(*address());
        pages_.Lock();
    }

  private:
    ReadOnlyPages pages_;
};

} // namespace host
