/*
 * Checks the two fonts in the program's fonts folder, the errors for files that cannot be read as
 * fonts, and the drawing of text into a frame. Each test that needs a font reads it anew through
 * Load, so no state passes between tests. The glyph tests look at ink pixel by pixel, while the
 * drawing tests compare the pixels of a GuardedFrame and ask whether its guards are intact.
 * Clipped text is judged against the same text drawn uncut into a much larger frame.
 */
#include "formats/font_file.h"
#include "host/platform/platform.h"
#include "orbhost/screen/text_drawing.h"
#include "tests/support/guarded_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

using namespace orbhost;

namespace {

// Must differ from GuardedFrame::Fill, or the count of inked pixels would take in the background.
constexpr std::uint32_t Colour = 0x00FF00;

// Every printable character, twice: long enough to run off any edge.
std::string Printable() {
    // The 95 characters twice make 190: 1140 pixels at an advance of 6, 950 at 5, both wider than
    // the 400-pixel frames below. The loop can end because '~' is 126, which a signed char can
    // still step past.
    std::string text;
    for (char c = ' '; c <= '~'; ++c)
        text += c;
    return text + text;
}

Font Load(const char* name) {
    // A fatal ASSERT cannot stand in a function that returns a value, so a failed read is noted
    // with its error text and a default Font goes back to the test.
    host::Result<Font> read = ReadFontFile(host::ProgramFolder() / "fonts" / name);
    EXPECT_EQ(read.error(), "");
    return read ? *read : Font{};
}

// The leftmost and rightmost columns of a glyph's ink, or an empty range for no ink.
struct InkColumns {
    // Starting from the opposite extremes lets the first inked pixel set both ends. Without ink,
    // first stays above last, and sums with either may overflow an int.
    int first = INT_MAX, last = INT_MIN;
};

InkColumns InkColumnsOf(const Font& font, const Glyph& glyph) {
    InkColumns columns;
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.Ink(x, y)) {
                columns.first = std::min(columns.first, x);
                columns.last = std::max(columns.last, x);
            }
    return columns;
}

struct FontCase {
    const char* name;
    int height;  // the cell in rows
    int advance; // every character's, in pixels: the fonts are fixed-width
};
const FontCase Fonts[] = {{"FTASCI10.RAW", 10, 6}, {"FTTINY7.RAW", 8, 5}};

} // namespace

TEST(Fonts, HaveAnInkedGlyphForEveryPrintableCharacter) {
    for (const FontCase& c : Fonts) {
        const Font font = Load(c.name);
        EXPECT_EQ(font.height, c.height) << c.name;
        ASSERT_EQ(font.firstCode, ' ');
        // From ' ' (32) to '~' (126) there are 95 codes.
        ASSERT_EQ(font.glyphs.size(), 95u);
        // Starts after the space, which has no need of ink.
        for (char character = '!'; character <= '~'; ++character) {
            const Glyph* glyph = font.Find(character);
            ASSERT_NE(glyph, nullptr);
            bool ink = false;
            for (int y = 0; y < font.height; ++y)
                for (int x = 0; x < glyph->width; ++x)
                    ink = ink || glyph->Ink(x, y);
            EXPECT_TRUE(ink) << c.name << " '" << character << "'";
            EXPECT_EQ(glyph->advance, c.advance) << c.name << " '" << character << "'";
        }
        // 127 is the code just past the last glyph and '\n' lies below the first: both ends of the
        // lookup's range are tried.
        EXPECT_EQ(font.Find('\x7f'), nullptr);
        EXPECT_EQ(font.Find('\n'), nullptr);
    }
}

// Every number on the display is a run of digits: side by side, any two keep a blank
// column between their inks, so that no 8 or 9 runs into its neighbour.
TEST(Fonts, KeepABlankColumnBetweenAnyTwoDigits) {
    for (const FontCase& c : Fonts) {
        const Font font = Load(c.name);
        for (char left = '0'; left <= '9'; ++left)
            for (char right = '0'; right <= '9'; ++right) {
                const Glyph& leftGlyph = *font.Find(left);
                const int leftEnd = InkColumnsOf(font, leftGlyph).last;
                const int rightStart =
                    leftGlyph.advance + InkColumnsOf(font, *font.Find(right)).first;
                // A difference of 1 means touching inks. With an advance of 6, ink ending at
                // column 4 and a right glyph starting at its column 0 give 6 - 4 = 2, which leaves
                // column 5 blank.
                EXPECT_GE(rightStart - leftEnd, 2) << c.name << " \"" << left << right << "\"";
            }
    }
}

TEST(Fonts, RejectFilesOfAnotherFormat) {
    EXPECT_EQ(ParseFont({'R', 'I', 'F', 'F', 1, 10, 32, 1}).error(),
              "not a font file of this host");
    EXPECT_EQ(ParseFont({'O', 'R', 'B', 'F', 2, 10, 32, 1}).error(),
              "font file version 2 is not 1");
    // Marker and version are right here, so that the parser gets as far as the glyph data and
    // finds it cut short.
    EXPECT_EQ(ParseFont({'O', 'R', 'B', 'F', 1, 2, 32, 1, 4, 8, 0xFF}).error(),
              "font file ends inside glyph 0");
    EXPECT_NE(ReadFontFile("no-such-folder/FTASCI10.RAW").error(), "");
}

TEST(Text, IsDrawnInTheOneColourGiven) {
    for (const FontCase& c : Fonts) {
        const Font font = Load(c.name);
        host::GuardedFrame frame(400, 200);
        DrawGlyphs(*frame.frame(), font, 2, 3, Colour, Printable().c_str());
        int inked = 0;
        for (const host::Pixel pixel : frame) {
            EXPECT_TRUE(pixel == Colour || pixel == host::GuardedFrame::Fill);
            inked += pixel == Colour;
        }
        // Keeps a drawing that leaves the frame untouched from passing, since a frame of nothing
        // but Fill meets the colour check above.
        EXPECT_GT(inked, 200) << c.name;
        EXPECT_TRUE(frame.GuardsIntact());
    }
}

// Text cut by an edge shows exactly the pixels of the uncut text that fall inside.
TEST(Text, IsClippedAtEveryEdgeForAnyPosition) {
    // Wider than the 1140 pixels of text, so the uncut text, drawn from 1200 to 2340, fits in the
    // 2800 columns with blank space all round.
    constexpr std::int32_t Margin = 1200;
    const Font font = Load("FTASCI10.RAW");
    const std::string text = Printable();
    host::GuardedFrame whole(400 + 2 * Margin, 200 + 2 * Margin);
    DrawGlyphs(*whole.frame(), font, Margin, Margin, Colour, text.c_str());

    // The cell is 10 rows high: y = -9 leaves one row showing and y = -10 none, as 199 and 200 do
    // at the bottom. INT_MAX - 5 is a start from which a single advance of 6 already passes the
    // largest int.
    const std::int32_t positions[][2] = {
        {-3, 50},           {-700, 50},       {395, 50},        {399, 50},
        {10, -5},           {10, -9},         {10, 195},        {10, 199},
        {-4, -4},           {396, 196},       {10, -10},        {10, 200},
        {400, 50},          {10, -267},       {10, 900},        {INT_MIN, 50},
        {INT_MAX, 50},      {10, INT_MIN},    {10, INT_MAX},    {INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX}, {INT_MAX - 5, 0}, {INT_MIN + 1, 0}, {-1000, INT_MAX - 3},
    };
    for (const auto& position : positions) {
        const std::int32_t x = position[0], y = position[1];
        host::GuardedFrame frame(400, 200);
        DrawGlyphs(*frame.frame(), font, x, y, Colour, text.c_str());
        EXPECT_TRUE(frame.GuardsIntact()) << x << ", " << y;
        for (std::int32_t row = 0; row < 200; ++row)
            for (std::int32_t column = 0; column < 400; ++column) {
                // Maps a pixel of the small frame to its place in the large one: with x = -3,
                // column 0 is u = 1203, the text's fourth column. In 32 bits, column - INT_MIN
                // would overflow.
                const std::int64_t u = std::int64_t{column} - x + Margin;
                const std::int64_t v = std::int64_t{row} - y + Margin;
                const bool inside =
                    u >= 0 && u < 400 + 2 * Margin && v >= 0 && v < 200 + 2 * Margin;
                const host::Pixel expected =
                    inside ? whole.At(static_cast<std::int32_t>(u), static_cast<std::int32_t>(v))
                           : host::GuardedFrame::Fill;
                // Fatal, as one wrong position could otherwise report up to 80000 pixels.
                ASSERT_EQ(frame.At(column, row), expected)
                    << x << ", " << y << " at " << column << ", " << row;
            }
    }
}

TEST(Text, LeavesAFrameWithoutPixelsAlone) {
    const Font font = Load("FTTINY7.RAW");
    host::GuardedFrame frame(400, 200, false);
    DrawGlyphs(*frame.frame(), font, 0, 0, Colour, "AGL");
    EXPECT_TRUE(frame.GuardsIntact());
}
