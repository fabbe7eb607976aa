// Drawing text in a host font: glyphs in one colour from the given top-left position, and
// only the pixels that fall inside the frame, wherever the text lies.
#pragma once

#include "formats/font_file.h"
#include "host/plugin_abi.h"

#include <cstdint>

namespace orbhost {

// Characters the font lacks advance by the width of a space and draw nothing.
void DrawGlyphs(host::Frame& frame, const Font& font, std::int32_t x, std::int32_t y,
                std::uint32_t colour, const char* text);

} // namespace orbhost
