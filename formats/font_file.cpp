/*
 * Parses a font file from bytes already in memory and looks glyphs up by character code.
 * ReadFontFile loads the file under a size cap, passes the bytes to ParseFont and puts the path
 * before a parse error. Glyphs are stored in file order, so a glyph's index plus firstCode is its
 * character code, which Find relies on.
 */
#include "formats/font_file.h"

#include "host/path_text.h"
#include "host/whole_file.h"

namespace orbhost {

namespace {

constexpr std::size_t HeaderSize = 8;
constexpr std::uint8_t Version = 1;
// 255 glyphs of 255 rows of 32 bytes fit well inside.
constexpr std::size_t LargestFontFile = 4 * 1024 * 1024;

} // namespace

const Glyph* Font::Find(char character) const {
    // Through unsigned char, codes from 0x80 up stay positive where char is signed. With firstCode
    // 32, 'A' (65) gives index 33.
    const int index = static_cast<unsigned char>(character) - firstCode;
    if (index < 0 || index >= static_cast<int>(glyphs.size()))
        return nullptr;
    return &glyphs[static_cast<std::size_t>(index)];
}

host::Result<Font> ParseFont(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < HeaderSize || bytes[0] != 'O' || bytes[1] != 'R' || bytes[2] != 'B' ||
        bytes[3] != 'F')
        return host::Failure{"not a font file of this host"};
    if (bytes[4] != Version)
        return host::Failure{"font file version " + std::to_string(bytes[4]) + " is not 1"};
    Font font;
    font.height = bytes[5];
    font.firstCode = bytes[6];
    std::size_t at = HeaderSize;
    for (int i = 0; i < bytes[7]; ++i) {
        // at never passes the end, so this unsigned subtraction cannot wrap.
        if (bytes.size() - at < 2)
            return host::Failure{"font file ends inside glyph " + std::to_string(i)};
        Glyph glyph{bytes[at], bytes[at + 1], {}};
        // Rows are padded to whole bytes: width 9 and height 12 take 2 * 12 = 24 bytes.
        const std::size_t size = static_cast<std::size_t>((glyph.width + 7) / 8 * font.height);
        at += 2;
        if (bytes.size() - at < size)
            return host::Failure{"font file ends inside glyph " + std::to_string(i)};
        glyph.bits.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        font.glyphs.push_back(std::move(glyph));
    }
    return font;
}

host::Result<Font> ReadFontFile(const std::filesystem::path& path) {
    const host::Result<std::string> file = host::ReadWholeFile(path, "", LargestFontFile);
    if (!file)
        return host::Failure{file.error()};
    host::Result<Font> font = ParseFont(std::vector<std::uint8_t>(file->begin(), file->end()));
    if (!font)
        return host::Failure{host::PathText(path) + ": " + font.error()};
    return font;
}

} // namespace orbhost
