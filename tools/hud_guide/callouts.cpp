/*
 * Draws a labelled guide to the display: the picture is copied into a larger canvas, names are
 * written in the margins at its sides, and a line joins each name to the part it means. A
 * callout's point is in the display's pixels and is moved by Margin and Border, while its row is
 * already the canvas's. The canvas is enlarged last, so all positions before that are in unscaled
 * pixels.
 */
#include "tools/hud_guide/callouts.h"

#include "orbhost/screen/text_drawing.h"

#include <cstdlib>
#include <cstring>

namespace orbguide {

namespace {

using orbhost::Image;

constexpr std::int32_t Margin = 180; // beside the display, for the names
constexpr std::int32_t Border = 24;  // above and below it
constexpr std::int32_t Scale = 2;    // the whole guide is enlarged, pixels kept square
constexpr host::Pixel Background = 0x202020;
constexpr host::Pixel TextColour = 0xE8E8E8;
constexpr host::Pixel LeaderColour = 0x9A9A9A;
// The names at the left are placed by this width, so it has to match the font's step from one
// character to the next.
constexpr std::int32_t CharWidth = 6;
constexpr std::int32_t TextRows = 10;

enum class Side { Left, Right };

// A part of the display: its name, the side and row where the name stands, and the point
// in the display's own pixels that the leader line reaches.
struct Callout {
    const char* text;
    Side side;
    std::int32_t row;
    std::int32_t x, y;
};

// A name at the left has room for 28 characters: 180 - 8 - 28 * 6 = 4, while one more would start
// at -2. The longest here has 27.
constexpr Callout Callouts[] = {
    {"heading: falls to the right", Side::Left, 2, 152, 4},
    {"airspeed tape, knots", Side::Left, 40, 60, 58},
    {"pitch scale: + is nose up", Side::Left, 100, 96, 126},
    {"pitch marker: pitch now", Side::Left, 140, 103, 111},
    {"vertical speed, feet/min", Side::Left, 214, 150, 186},
    {"close box: click to close", Side::Right, 2, 392, 12},
    {"height tape, 100s of feet", Side::Right, 40, 358, 58},
    {"horizon", Side::Right, 96, 280, 76},
    {"value now: beside the tick", Side::Right, 128, 336, 100},
    {"reticle: the nose", Side::Right, 170, 275, 100},
};

// The callouts' points are fixed, so on a smaller display a leader may run off the canvas; those
// pixels are dropped.
void Plot(Image& image, std::int32_t x, std::int32_t y, host::Pixel colour) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
        image.At(x, y) = colour;
}

// A line of single pixels between the two points, both ends included.
void DrawLeader(Image& image, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // Bresenham's line for any direction: dy is kept negative, so one error term serves both axes.
    // From (0, 0) to (4, 2) it starts at 4 - 2 = 2 and plots (0, 0), (1, 1), (2, 1), (3, 2) and
    // (4, 2).
    const std::int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const std::int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    std::int32_t error = dx + dy;
    for (;;) {
        Plot(image, x0, y0, LeaderColour);
        if (x0 == x1 && y0 == y1)
            return;
        // Both tests use the value from before either step, so one turn can move along x and y
        // together.
        const std::int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

Image Enlarged(const Image& image) {
    Image large(image.width * Scale, image.height * Scale);
    // Whole division repeats each pixel Scale times along both axes: with a Scale of 2, columns 6
    // and 7 both read column 3.
    for (std::int32_t y = 0; y < large.height; ++y)
        for (std::int32_t x = 0; x < large.width; ++x)
            large.At(x, y) = image.At(x / Scale, y / Scale);
    return large;
}

} // namespace

Image AnnotatedDisplay(const Image& display, const orbhost::Font& font) {
    Image guide(display.width + 2 * Margin, display.height + 2 * Border, Background);
    for (std::int32_t y = 0; y < display.height; ++y)
        for (std::int32_t x = 0; x < display.width; ++x)
            guide.At(x + Margin, y + Border) = display.At(x, y);
    host::Frame surface = guide.AsFrame();
    for (const Callout& callout : Callouts) {
        const auto width = static_cast<std::int32_t>(std::strlen(callout.text)) * CharWidth;
        const bool left = callout.side == Side::Left;
        // Names at the left end 8 pixels short of the display, those at the right start 8 past it.
        // One of 20 characters at the left is 120 wide and starts at 180 - 8 - 120 = 52.
        const std::int32_t textX = left ? Margin - 8 - width : guide.width - Margin + 8;
        orbhost::DrawGlyphs(surface, font, textX, callout.row, TextColour, callout.text);
        const std::int32_t leaderX = left ? Margin - 4 : guide.width - Margin + 3;
        // The leader starts between the name and the display, halfway down the text: row 40 gives
        // 45.
        const std::int32_t leaderY = callout.row + TextRows / 2;
        // Drawn after the display was copied in, so the line lies over it. The point (60, 58)
        // becomes (240, 82) on the canvas.
        DrawLeader(guide, leaderX, leaderY, callout.x + Margin, callout.y + Border);
    }
    return Enlarged(guide);
}

} // namespace orbguide
