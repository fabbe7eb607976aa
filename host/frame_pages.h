// A window's frame as the host hands it to DrawHook, laid out so that the plug-in cannot write
// outside its pixels unseen:
//   [no access][pad, filled with a pattern][pixels, ending at a page's end][no access]
// A write past the last pixel, or further back than the pad, is a crash that the guard
// names; one into the pad is found once the call has returned (PadWritten). The pad is what
// lies between the page's start and the first pixel: nothing where the pixels fill whole
// pages, less than a page otherwise. The record is on a read-only page of its own. The
// memory is kept from frame to frame, and laid out again only when the size changes.
// The validator lays a frame the other way round too, so that a touch before the first pixel
// is a crash at once, a read included, which no pad can see:
//   [no access][pixels, starting at a page's start][pad][no access]
#pragma once

#include "host/guarded_region.h"
#include "host/plugin_abi.h"
#include "host/read_only_record.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// Which end of their pages the pixels lie against, with no access right behind it.
enum class FramePlacement { AgainstEnd, AgainstStart };

class FramePages {
  public:
    explicit FramePages(FramePlacement placement = FramePlacement::AgainstEnd);
    ~FramePages();
    FramePages(const FramePages&) = delete;
    FramePages& operator=(const FramePages&) = delete;

    // Makes this the frame of width x height pixels (both at least 1) of window. As long as
    // the size stays, nothing changes; a new size keeps what the pixels held as far as both
    // frames reach, counted in pixels as a resized array keeps them, and the rest is black.
    // The system giving no memory is std::bad_alloc.
    void Fit(WindowHandle window, std::int32_t width, std::int32_t height);

    // The record the plug-in is handed, which it can only read.
    Frame* record() const { return record_.address(); }
    Pixel* pixels() const { return first_; }
    std::size_t count() const { return count_; }

    // A write into the pad in a finding's words: "it wrote before the frame's first pixel, 4
    // bytes before it (x 59, y -1 of a 60 x 40 frame)", or laid against the start "it wrote
    // past the frame's last pixel, 4 bytes after it (x 0, y 40 of a 60 x 40 frame)", for the
    // write furthest back; empty when the pad is as it was laid.
    std::string PadWritten() const;

  private:
    void Lay(std::size_t count);
    void Release();
    static std::string Words(const void* owner, std::uintptr_t address, Access access);

    bool AtEnd() const { return placement_ == FramePlacement::AgainstEnd; }
    // Where the pad is: before the first pixel, or behind the last.
    unsigned char* Pad() const;

    FramePlacement placement_;
    ReadOnlyRecord<Frame> record_;
    GuardedRegion region_;
    unsigned char* pages_ = nullptr; // the whole reservation, the guards included
    std::size_t capacity_ = 0;       // bytes of the pages between the guards
    Pixel* first_ = nullptr;
    std::size_t count_ = 0;
    std::size_t pad_ = 0; // bytes of the pixels' pages that are not theirs
    std::int32_t width_ = 0, height_ = 0;
};

// The words of an access at offset bytes from the first pixel of a frame of width x height,
// outside its pixels: "it wrote past the frame's last pixel, 4 bytes after it (x 0, y 48 of
// a 64 x 48 frame)". The pixel is the one the address would be in if the rows went on.
std::string FrameAccessText(std::int64_t offset, Access access, std::int32_t width,
                            std::int32_t height);

} // namespace host
