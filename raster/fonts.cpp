#include "raster/fonts.h"

#include "shell/host_services.h"

#include <cstring>

FontRecord LargeFont;
FontRecord SmallFont;

namespace {

template <std::size_t Size> void NameFontFile(FontRecord& record, const char (&fileName)[Size]) {
    static_assert(Size <= sizeof(FontRecord));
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
