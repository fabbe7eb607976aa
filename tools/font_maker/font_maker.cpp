// Copies the printable ASCII range of a bitmap font, at the one size it was designed for,
// into the host's one-colour bitmap font file. A bitmap font is drawn pixel by pixel for
// its size, so small text stays legible where a scaled outline would run its strokes
// together. The cell is the font's own: its ascent above the baseline and its descent below.
//
// File layout (all fields single bytes):
//   "ORBF", version 1, cell height H, first character code, glyph count N,
//   then N glyphs: advance, width W, and H rows of ceil(W / 8) bytes, the leftmost pixel
//   in the most significant bit, a set bit being ink.
#include "host/platform/platform.h"
#include "host/result.h"
#include "host/temporary_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FirstCode = 32;
constexpr int GlyphCount = 95;

struct Cell {
    int ascent = 0;  // rows above the baseline
    int descent = 0; // rows below it
};

// Selects the font's strike that is the given number of pixels high; the font must be a
// bitmap font that has one.
host::Result<Cell> SelectStrike(FT_Face face, const std::string& file, int pixels) {
    if (FT_IS_SCALABLE(face) || !FT_HAS_FIXED_SIZES(face))
        return host::Failure{file + " is not a bitmap font"};
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (face->available_sizes[i].height != pixels)
            continue;
        if (FT_Select_Size(face, i) != 0)
            return host::Failure{"cannot select the " + std::to_string(pixels) + "-pixel size of " +
                                 file};
        const FT_Size_Metrics& metrics = face->size->metrics;
        return Cell{static_cast<int>(metrics.ascender >> 6),
                    static_cast<int>(-metrics.descender >> 6)};
    }
    return host::Failure{file + " has no " + std::to_string(pixels) + "-pixel size"};
}

// Appends one glyph of the file: its advance, its width and its rows of bits.
host::Result<> WriteGlyph(std::vector<unsigned char>& out, FT_Face face, int code, Cell cell) {
    const std::string name = "character " + std::to_string(code);
    if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0)
        return host::Failure{"the font lacks " + name};
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return host::Failure{"cannot load " + name};
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return host::Failure{name + " is not one-colour"};
    const int rows = static_cast<int>(bitmap.rows);
    if (rows > 0 && (slot->bitmap_left < 0 || slot->bitmap_top > cell.ascent ||
                     rows - slot->bitmap_top > cell.descent))
        return host::Failure{name + " reaches outside the font's cell"};

    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const int width = std::max(advance, slot->bitmap_left + static_cast<int>(bitmap.width));
    if (advance > 255 || width > 255)
        return host::Failure{name + " is wider than the file can hold"};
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
    return host::Done{};
}

// The font file of the font's strike of that height.
host::Result<std::vector<unsigned char>> FontFile(const std::string& file, int pixels) {
    FT_Library started;
    if (FT_Init_FreeType(&started) != 0)
        return host::Failure{"cannot start FreeType"};
    const std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> library(started,
                                                                            FT_Done_FreeType);
    FT_Face opened;
    if (FT_New_Face(library.get(), file.c_str(), 0, &opened) != 0)
        return host::Failure{"cannot open " + file};
    const std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> face(opened, FT_Done_Face);
    const host::Result<Cell> cell = SelectStrike(face.get(), file, pixels);
    if (!cell)
        return host::Failure{cell.error()};
    const int height = cell->ascent + cell->descent;
    if (height <= 0 || height > 255)
        return host::Failure{file + " has a cell of " + std::to_string(height) + " rows"};

    std::vector<unsigned char> out = {
        'O', 'R', 'B', 'F', 1, static_cast<unsigned char>(height), FirstCode, GlyphCount};
    for (int code = FirstCode; code < FirstCode + GlyphCount; ++code)
        if (host::Result<> written = WriteGlyph(out, face.get(), code, *cell); !written)
            return host::Failure{written.error()};
    return out;
}

// Written to the host's temporary file and renamed when complete, so that a failed write
// leaves no file that a later build would take as made.
host::Result<> WriteWhole(const std::string& target, const std::vector<unsigned char>& bytes) {
    host::Result<host::TemporaryFile> made = host::CreateTemporaryFile(target);
    if (!made)
        return host::Failure{"cannot write " + target + ": " + made.error()};
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), made->file) == bytes.size();
    written = std::fclose(made->file) == 0 && written;
    host::Result<> named = written ? host::RenameOver(made->path, target)
                                   : host::Result<>(host::Failure{std::strerror(errno)});
    if (named)
        return named;
    (void)host::RemoveFile(made->path);
    return host::Failure{"cannot write " + target + ": " + named.error()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("orb_font_maker: usage: orb_font_maker BITMAP-FONT PIXEL-HEIGHT OUT.RAW\n",
                   stderr);
        return 1;
    }
    host::Result<std::vector<unsigned char>> font = FontFile(argv[1], std::atoi(argv[2]));
    host::Result<> written = font ? WriteWhole(argv[3], *font) : host::Failure{font.error()};
    if (!written) {
        std::fprintf(stderr, "orb_font_maker: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
