// Labels and captions, drawn by the host in the pen's colour. Inline: each runs for every label
// of a frame.
#pragma once

#include "raster/fonts.h"
#include "raster/host_drawing.h"
#include "raster/label_text.h"
#include "raster/pen.h"

#include <charconv>
#include <cstdint>
#include <cstring>

// The one buffer that every numeric label is formatted into just before it is drawn.
extern char textBuffer[256];

// Formats value into textBuffer as "%d" does and returns textBuffer.
inline const char* FormatLabel(std::int32_t value) {
    // to_chars writes the same digits as "%d" and needs no locale; 11 characters at most.
    const auto result = std::to_chars(textBuffer, textBuffer + sizeof textBuffer - 1, value);
    *result.ptr = '\0';
    return textBuffer;
}

// Copies a constant label's text into textBuffer, in one move of all its bytes, and returns
// textBuffer: what formatting its value would have left there, up to the NUL.
inline const char* CopyLabel(const LabelText& label) {
    std::memcpy(textBuffer, label.text, sizeof label.text);
    return textBuffer;
}

// Has the host draw text with its top-left corner at (x, y), wherever that lies: a
// formatted label or a constant caption.
inline void DrawLabel(const Pen& pen, FontRecord* font, std::int32_t x, std::int32_t y,
                      const char* text) {
    DrawText(pen.frame, font, x, y, pen.colour, text);
}

// Formats value and draws it.
inline void DrawNumber(const Pen& pen, FontRecord* font, std::int32_t x, std::int32_t y,
                       std::int32_t value) {
    DrawLabel(pen, font, x, y, FormatLabel(value));
}

// Copies a constant label and draws it.
inline void DrawConstantLabel(const Pen& pen, FontRecord* font, std::int32_t x, std::int32_t y,
                              const LabelText& label) {
    DrawLabel(pen, font, x, y, CopyLabel(label));
}
