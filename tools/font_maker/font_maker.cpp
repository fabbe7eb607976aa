// Copies the printable ASCII range of a bitmap font, at the one size it was designed for,
// into the host's one-colour bitmap font file. A bitmap font is drawn pixel by pixel for
// its size, so small text stays legible where a scaled outline would run its strokes
// together. The cell is the font's own: its ascent above the baseline and its descent below.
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

constexpr int FirstCode = 32;
constexpr int GlyphCount = 95;

struct Cell {
    int ascent = 0;  // rows above the baseline
    int descent = 0; // rows below it
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "orb_font_maker: %s\n", what.c_str());
    std::exit(1);
}

// Selects the font's strike that is the given number of pixels high; the font must be a
// bitmap font that has one.
Cell SelectStrike(FT_Face face, const std::string& file, int pixels) {
    if (FT_IS_SCALABLE(face) || !FT_HAS_FIXED_SIZES(face))
        Fail(file + " is not a bitmap font");
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (face->available_sizes[i].height != pixels)
            continue;
        if (FT_Select_Size(face, i) != 0)
            Fail("cannot select the " + std::to_string(pixels) + "-pixel size of " + file);
        const FT_Size_Metrics& metrics = face->size->metrics;
        return {static_cast<int>(metrics.ascender >> 6), static_cast<int>(-metrics.descender >> 6)};
    }
    Fail(file + " has no " + std::to_string(pixels) + "-pixel size");
}

// Appends one glyph of the file: its advance, its width and its rows of bits.
void WriteGlyph(std::vector<unsigned char>& out, FT_Face face, int code, Cell cell) {
    const std::string name = "character " + std::to_string(code);
    if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0)
        Fail("the font lacks " + name);
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        Fail("cannot load " + name);
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        Fail(name + " is not one-colour");
    const int rows = static_cast<int>(bitmap.rows);
    if (rows > 0 && (slot->bitmap_left < 0 || slot->bitmap_top > cell.ascent ||
                     rows - slot->bitmap_top > cell.descent))
        Fail(name + " reaches outside the font's cell");

    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const int width = std::max(advance, slot->bitmap_left + static_cast<int>(bitmap.width));
    if (advance > 255 || width > 255)
        Fail(name + " is wider than the file can hold");
    const int rowBytes = (width + 7) / 8;
    out.push_back(static_cast<unsigned char>(advance));
    out.push_back(static_cast<unsigned char>(width));
    for (int row = 0; row < cell.ascent + cell.descent; ++row) {
        std::vector<unsigned char> bits(static_cast<std::size_t>(rowBytes), 0);
        const int y = row - (cell.ascent - slot->bitmap_top);
        for (int x = 0; y >= 0 && y < rows && x < static_cast<int>(bitmap.width); ++x) {
            const unsigned char byte = bitmap.buffer[y * bitmap.pitch + x / 8];
            if (((byte >> (7 - x % 8)) & 1) == 0)
                continue;
            const int column = slot->bitmap_left + x;
            bits[static_cast<std::size_t>(column / 8)] |=
                static_cast<unsigned char>(0x80 >> (column % 8));
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        Fail("usage: orb_font_maker BITMAP-FONT PIXEL-HEIGHT OUT.RAW");
    const std::string file = argv[1];
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0)
        Fail("cannot start FreeType");
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0)
        Fail("cannot open " + file);
    const Cell cell = SelectStrike(face, file, std::atoi(argv[2]));
    const int height = cell.ascent + cell.descent;
    if (height <= 0 || height > 255)
        Fail(file + " has a cell of " + std::to_string(height) + " rows");

    std::vector<unsigned char> out = {
        'O', 'R', 'B', 'F', 1, static_cast<unsigned char>(height), FirstCode, GlyphCount};
    for (int code = FirstCode; code < FirstCode + GlyphCount; ++code)
        WriteGlyph(out, face, code, cell);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Written under another name and renamed when complete, so that a failed write leaves
    // no file that a later build would take as made.
    const std::string target = argv[3];
    const std::string partial = target + ".partial";
    std::ofstream stream(partial, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size()));
    stream.close();
    if (!stream || std::rename(partial.c_str(), target.c_str()) != 0) {
        std::remove(partial.c_str());
        Fail("cannot write " + target);
    }
    return 0;
}
