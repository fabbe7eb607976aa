// Renders the printable ASCII range of a scalable font into the host's one-colour bitmap
// font file, at a given pixel size.
//
// File layout (all fields single bytes):
//   "ORBF", version 1, cell height H, first character code, glyph count N,
//   then N glyphs: advance, width W, and H rows of ceil(W / 8) bytes, the leftmost pixel
//   in the most significant bit, a set bit being ink.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Renders each character once with FreeType, then lays them all out in cells of one common height
// and writes the font file in a single go. The two passes are needed because the height and the
// baseline depend on the tallest and the deepest glyph. Any failure ends the program through Fail,
// so the functions return no errors.
constexpr int FirstCode = 32;
// 32 + 95 = 127, so the last character is 126, the tilde.
constexpr int GlyphCount = 95;

// Measures in pixels: left runs from the pen position to the first ink column, top from the
// baseline up to the first ink row.
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<unsigned char> ink; // rows x width, one byte per pixel
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "orb_font_maker: %s\n", what.c_str());
    std::exit(1);
}

Glyph RenderGlyph(FT_Face face, int code) {
    // The mono target makes FreeType render one bit per pixel, which the unpacking below relies
    // on.
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        Fail("cannot render character " + std::to_string(code));
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    // FreeType gives the advance in 64ths of a pixel; adding 32 rounds it, so 544 (8.5 pixels)
    // becomes 9.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // A cell has no room left of the pen, so a glyph that reaches there is moved right to column
    // 0.
    glyph.left = std::max(0, slot->bitmap_left);
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.ink.resize(static_cast<std::size_t>(glyph.width * glyph.rows));
    for (int y = 0; y < glyph.rows; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            // Rows are pitch bytes apart, which may be more than the pixels need. Pixel x = 10 is
            // bit 5 of the row's byte 1.
            const unsigned char byte = bitmap.buffer[y * bitmap.pitch + x / 8];
            glyph.ink[static_cast<std::size_t>(y * glyph.width + x)] = (byte >> (7 - x % 8)) & 1;
        }
    return glyph;
}

void WriteGlyph(std::vector<unsigned char>& out, const Glyph& glyph, int ascent, int height) {
    // Ink may reach beyond the advance: with advance 8, left 1 and 9 columns of ink the cell is 10
    // wide and takes 2 bytes a row.
    const int width = std::max(glyph.advance, glyph.left + glyph.width);
    const int rowBytes = (width + 7) / 8;
    out.push_back(static_cast<unsigned char>(glyph.advance));
    out.push_back(static_cast<unsigned char>(width));
    for (int row = 0; row < height; ++row) {
        std::vector<unsigned char> bits(static_cast<std::size_t>(rowBytes), 0);
        // Puts all glyphs on one baseline: with ascent 12 and top 9 the ink starts at row 3. Rows
        // above and below the ink stay zero.
        const int y = row - (ascent - glyph.top);
        for (int x = 0; y >= 0 && y < glyph.rows && x < glyph.width; ++x)
            if (glyph.ink[static_cast<std::size_t>(y * glyph.width + x)] != 0) {
                const int column = glyph.left + x;
                bits[static_cast<std::size_t>(column / 8)] |=
                    static_cast<unsigned char>(0x80 >> (column % 8));
            }
        out.insert(out.end(), bits.begin(), bits.end());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        Fail("usage: orb_font_maker FONT.ttf PIXEL-SIZE OUT.RAW");
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0)
        Fail("cannot start FreeType");
    if (FT_New_Face(library, argv[1], 0, &face) != 0)
        Fail(std::string("cannot open ") + argv[1]);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::atoi(argv[2]))) != 0)
        Fail("cannot set the size");

    std::vector<Glyph> glyphs;
    int ascent = 0, descent = 0;
    for (int code = FirstCode; code < FirstCode + GlyphCount; ++code) {
        glyphs.push_back(RenderGlyph(face, code));
        ascent = std::max(ascent, glyphs.back().top);
        // The rows under the baseline: 10 rows with top 7 reach 3 below it.
        descent = std::max(descent, glyphs.back().rows - glyphs.back().top);
    }
    const int height = ascent + descent;

    std::vector<unsigned char> out = {
        'O', 'R', 'B', 'F', 1, static_cast<unsigned char>(height), FirstCode, GlyphCount};
    for (const Glyph& glyph : glyphs)
        WriteGlyph(out, glyph, ascent, height);
    std::ofstream file(argv[3], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file)
        Fail(std::string("cannot write ") + argv[3]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
