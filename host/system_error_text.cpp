/*
 * Asks Windows for a code's message and trims its end, falling back to the number when no text is
 * left.
 */
#include "host/system_error_text.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace host {

std::string WindowsErrorText(std::uint32_t code) {
#if defined(_WIN32)
    char text[512];
    // No arguments are passed, so inserts are ignored and a %1 stays as written.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' ||
                          text[length - 1] == '.' || text[length - 1] == ' '))
        --length;
    if (length > 0)
        return std::string(text, length);
#endif
    return "system error " + std::to_string(code);
}

} // namespace host
