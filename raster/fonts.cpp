/*
 * Writes each font's file name into its shared record before the host loads it, and later releases
 * both.
 */
#include "raster/fonts.h"

#include "raster/host_drawing.h"

#include <cstring>

namespace {

template <std::size_t Size> void NameFontFile(FontRecord& record, const char (&fileName)[Size]) {
    static_assert(Size <= sizeof(FontRecord));
    // Size counts the terminating NUL: "FTTINY7.RAW" copies 12 bytes and leaves the record's other
    // 56 as they were.
    std::memcpy(&record, fileName, Size);
}

} // namespace

void LoadFonts() {
    NameFontFile(LargeFont, "FTASCI10.RAW");
    LoadFont(&LargeFont);
    NameFontFile(SmallFont, "FTTINY7.RAW");
    LoadFont(&SmallFont);
}

void UnloadFonts() {
    UnloadFont(&LargeFont);
    UnloadFont(&SmallFont);
}
