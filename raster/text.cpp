#include "raster/text.h"

#include "raster/host_drawing.h"

#include <charconv>

const char* FormatLabel(std::int32_t value) {
    // to_chars writes the same digits as "%d" and needs no locale; 11 characters at most.
    const auto result = std::to_chars(textBuffer, textBuffer + sizeof textBuffer - 1, value);
    *result.ptr = '\0';
    return textBuffer;
}

void DrawLabel(const Pen& pen, FontRecord* font, std::int32_t x, std::int32_t y, const char* text) {
    DrawText(pen.frame, font, x, y, pen.colour, text);
}

void DrawNumber(const Pen& pen, FontRecord* font, std::int32_t x, std::int32_t y,
                std::int32_t value) {
    DrawLabel(pen, font, x, y, FormatLabel(value));
}
