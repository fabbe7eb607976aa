/*
 * Holds the text of the key help, tells whether a batch of inputs switches it, and lays it over an
 * image. DrawHelpPanel measures every line before it sizes and centres the box, then darkens the
 * pixels under the box and writes the text last, so that the text keeps its full brightness.
 * Whether the panel is on is for the caller to remember.
 */
#include "orbhost/live/help_panel.h"

#include "orbhost/screen/text_drawing.h"

#include <algorithm>

namespace orbhost {

namespace {

constexpr std::int32_t Margin = 8;
constexpr std::int32_t LineGap = 2;
constexpr host::Pixel Ink = 0xFFFFFF;
constexpr host::Pixel Border = 0xC0C0C0;

// Halves each channel: the screen stays visible behind the panel.
host::Pixel Dimmed(host::Pixel pixel) {
    // The shift pushes each channel's lowest bit into the top of the next one, and the mask clears
    // it: 0xFF8001 becomes 0x7FC000, then 0x7F4000.
    return (pixel >> 1) & 0x7F7F7F;
}

std::int32_t TextWidth(const Font& font, const char* text) {
    const Glyph* space = font.Find(' ');
    std::int32_t width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const Glyph* glyph = font.Find(*c);
        // A character that the font lacks counts as wide as a space, or as nothing if there is no
        // space either.
        width += glyph != nullptr ? glyph->advance : space != nullptr ? space->advance : 0;
    }
    return width;
}

} // namespace

bool TogglesHelp(const std::vector<WindowInput>& inputs) {
    const auto presses = std::count_if(inputs.begin(), inputs.end(), [](const WindowInput& input) {
        return input.kind == InputKind::Key && input.key == keys::F1;
    });
    // Two presses among the same inputs cancel out.
    return presses % 2 == 1;
}

const std::vector<const char*>& HelpLines() {
    static const std::vector<const char*> lines = {
        "Arrows   pitch and roll",
        "A, Z     airspeed up, down",
        "Space    level the wings",
        "W        the display (the plug-in's key)",
        "P        pause, resume",
        ".        one frame on, while paused",
        "S        a quarter of real time, or real time",
        "F1       this help",
        "Esc      quit",
        "",
        "A new build of the plug-in's file is flown at once.",
    };
    return lines;
}

void DrawHelpPanel(Image& shown, const Font& font) {
    std::int32_t textWidth = 0;
    for (const char* line : HelpLines())
        textWidth = std::max(textWidth, TextWidth(font, line));
    const std::int32_t lineHeight = font.height + LineGap;
    const std::int32_t width = textWidth + 2 * Margin;
    // The last line needs no gap below it: 11 lines in a font 10 high take 11 * 12 + 16 - 2 = 146.
    const std::int32_t height =
        static_cast<std::int32_t>(HelpLines().size()) * lineHeight + 2 * Margin - LineGap;
    // Both are negative when the panel is larger than the image. The loops clip to the image,
    // while the border is judged by the unclipped box, so a side that falls outside is not drawn.
    const std::int32_t left = (shown.width - width) / 2, top = (shown.height - height) / 2;
    for (std::int32_t y = std::max(top, 0); y < std::min(top + height, shown.height); ++y)
        for (std::int32_t x = std::max(left, 0); x < std::min(left + width, shown.width); ++x) {
            const bool edge =
                x == left || y == top || x == left + width - 1 || y == top + height - 1;
            shown.At(x, y) = edge ? Border : Dimmed(shown.At(x, y));
        }
    host::Frame frame = shown.AsFrame();
    std::int32_t y = top + Margin;
    for (const char* line : HelpLines()) {
        DrawGlyphs(frame, font, left + Margin, y, Ink, line);
        y += lineHeight;
    }
}

} // namespace orbhost
