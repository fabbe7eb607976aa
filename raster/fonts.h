// The two font records that the host loads for the plug-in and fills in its own way.
#pragma once

#include <cstdint>

// The plug-in writes only the file name at the start; the rest belongs to the host.
struct FontRecord {
    std::uint32_t word[17];
};

static_assert(sizeof(FontRecord) == 68);

extern FontRecord LargeFont;
extern FontRecord SmallFont;

// Names each record's font file and has the host load it: LargeFont first.
void LoadFonts();

// Has the host release both fonts, LargeFont first. The records keep their contents.
void UnloadFonts();
