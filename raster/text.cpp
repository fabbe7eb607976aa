#include "raster/text.h"

#include "shell/host_services.h"
#include "window/window_control.h"

#include <charconv>

char textBuffer[256];

void FormatLabel(std::int32_t value) {
    // to_chars writes the same digits as "%d" and needs no locale; 11 characters at most.
    const auto result = std::to_chars(textBuffer, textBuffer + sizeof textBuffer - 1, value);
    *result.ptr = '\0';
}

void DrawLabel(FrameBuffer* frame, FontRecord* font, std::int32_t x, std::int32_t y) {
    DrawText(frame, font, x, y, currentColour, textBuffer);
}

void DrawNumber(FrameBuffer* frame, FontRecord* font, std::int32_t x, std::int32_t y,
                std::int32_t value) {
    FormatLabel(value);
    DrawLabel(frame, font, x, y);
}

void DrawCaption(FrameBuffer* frame, FontRecord* font, std::int32_t x, std::int32_t y,
                 const char* caption) {
    DrawText(frame, font, x, y, currentColour, caption);
}
