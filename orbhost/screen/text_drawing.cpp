#include "orbhost/screen/text_drawing.h"

#include "orbhost/screen/clip_range.h"

namespace orbhost {

namespace {

// Row by row through the glyph's bytes: a text is drawn with every frame, and finding each
// pixel's row again from the glyph's whole bitmap was most of the time its drawing took.
void DrawGlyph(host::Frame& frame, const Glyph& glyph, int height, std::int64_t left,
               std::int64_t top, std::uint32_t colour) {
    const ClipRange rows = ClipToAxis(top, height, frame.height);
    const ClipRange columns = ClipToAxis(left, glyph.width, frame.width);
    if (columns.last <= columns.first)
        return;
    const auto first = static_cast<std::size_t>(columns.first);
    const auto last = static_cast<std::size_t>(columns.last);
    for (std::int64_t row = rows.first; row < rows.last; ++row) {
        const std::uint8_t* bits = glyph.Row(static_cast<int>(row));
        std::uint32_t* pixels = frame.pixels + (top + row) * frame.width + left;
        for (std::size_t column = first; column < last; ++column)
            if (Glyph::InkIn(bits, column))
                pixels[column] = colour;
    }
}

} // namespace

void DrawGlyphs(host::Frame& frame, const Font& font, std::int32_t x, std::int32_t y,
                std::uint32_t colour, const char* text) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0)
        return;
    const std::int64_t top = y;
    if (top >= frame.height || top + font.height <= 0)
        return;
    const Glyph* space = font.Find(' ');
    const int spaceAdvance = space != nullptr ? space->advance : 0;
    std::int64_t pen = x;
    for (const char* c = text; *c != '\0' && pen < frame.width; ++c) {
        const Glyph* glyph = font.Find(*c);
        if (glyph == nullptr) {
            pen += spaceAdvance;
            continue;
        }
        DrawGlyph(frame, *glyph, font.height, pen, top, colour);
        pen += glyph->advance;
    }
}

} // namespace orbhost
